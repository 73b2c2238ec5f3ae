// The quillane program as a user starts it: offscreen, with a layout on its
// command line and a fresh settings folder; it paints its window, quits and
// ends cleanly.

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <utility>

namespace {

// The outcome of one run: exitCode stays -1 if the program has not finished within a minute and is
// killed, becomes -2 if it ends abnormally, and err holds what it wrote to standard error.
struct ProgramRun {
    int exitCode = -1;
    QByteArray err;
};

class SmokeTest : public testing::Test {
protected:
    // Runs the program with args plus --quit-after-paint, offscreen, with HOME, the config folder
    // and the runtime folder inside m_home, so Setting later reads what this run wrote. extraEnv
    // goes in first, so the four fixed variables override any entry with the same name.
    ProgramRun Start(const QStringList& args, const QList<std::pair<QString, QString>>& extraEnv = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : extraEnv) env.insert(name, value);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", m_home.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QL_BINARY_DIR "/quillane/quillane"), args + QStringList{"--quit-after-paint"});
        ProgramRun r;
        // A run that hangs past 60000 ms is killed and waited for, so no process outlives the
        // test.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.err = p.readAllStandardError();
        return r;
    }
    // Saves a new empty document to path and returns OnSaveDocument's result. The global undo
    // manager points at the local one only while the document lives; the document is unregistered
    // before its block ends, and the pointer is cleared before undo goes out of scope.
    static bool WriteEmptyLayout(const QString& path) {
        quillane::UndoManager undo;
        quillane::g_pUndoManager = &undo;
        bool ok = false;
        {
            quillane::CQuillaneDoc doc;
            doc.OnNewDocument();
            ok = doc.OnSaveDocument(path);
            undo.Unregister(&doc);
        }
        quillane::g_pUndoManager = nullptr;
        return ok;
    }
    // Reads key from the INI file under the test's own config folder; a missing key or file gives
    // an empty string.
    QString Setting(const QString& key) {
        QSettings s(m_home.filePath("config/Brenmoor/Quillane.conf"), QSettings::IniFormat);
        return s.value(key).toString();
    }

    // A fresh folder for each test, used as home, config and runtime folder, and removed when the
    // fixture is destroyed.
    QTemporaryDir m_home;
};

TEST_F(SmokeTest, OpensTheLayoutOnItsCommandLineAndQuitsCleanly) {
    const QString layout = m_home.filePath("Album.qlx");
    ASSERT_TRUE(WriteEmptyLayout(layout));
    const ProgramRun r = Start({layout});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Invalid file format.")) << r.err.toStdString();
    // The layout was opened: it heads the recent files.
    EXPECT_EQ(Setting("Recent File List/File1"), layout);
}

// A file holding only "broken" must be reported with the program's error text, yet the run ends
// with code 0 and the file stays out of the recent files.
TEST_F(SmokeTest, UnreadableLayoutIsReportedAndTheProgramStillRuns) {
    const QString layout = m_home.filePath("broken.qlx");
    QFile f(layout);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("broken");
    f.close();
    const ProgramRun r = Start({layout});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Invalid file format.")) << r.err.toStdString();
    EXPECT_TRUE(Setting("Recent File List/File1").isEmpty());
}

// A scaled desktop: the window and its page are painted at a device pixel
// ratio other than 1, whole and fractional.
TEST_F(SmokeTest, StartsPaintsAndQuitsOnScaledDesktops) {
    const QString layout = m_home.filePath("Album.qlx");
    ASSERT_TRUE(WriteEmptyLayout(layout));
    // Each factor is a separate run; SCOPED_TRACE names the factor in any failure.
    for (const char* factor : {"2", "1.25"}) {
        SCOPED_TRACE(factor);
        const ProgramRun r = Start({layout}, {{"QT_SCALE_FACTOR", factor}});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
}

// An unknown option is named on standard error but does not stop the run.
TEST_F(SmokeTest, UnknownOptionIsReportedAndTheProgramStillRuns) {
    const ProgramRun r = Start({"--no-such-option"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no-such-option")) << r.err.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
