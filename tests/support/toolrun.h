#pragma once
// Runs one of the tree's command-line tools (build/tools/<name>) as a real
// process, as outside checks do, and collects what it said.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

struct ToolRun {
    int exitCode = -1;  // -1: did not finish in time; -2: crashed
    QByteArray out, err;
};

// `setup` may prepare the process before it starts (its environment, limits,
// how its arguments are passed); its program and arguments are set by then.
inline ToolRun RunTool(const QString& tool, const QStringList& args, int timeoutMs = 30000,
                       const std::function<void(QProcess&)>& setup = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(QL_BINARY_DIR "/tools/") + tool);
    p.setArguments(args);
    if (setup) setup(p);
    p.start();
    ToolRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "timeout";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
