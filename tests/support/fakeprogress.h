#pragma once
// The progress window the tests install in place of the real one: it shows
// nothing, records what a long task tells it, and presses Cancel when a test
// asks it to. Every task starts afresh at GoModal (the counters, the texts
// and the cancelled flag), so one fake serves several runs in a row.
//
//   CFakeProgress progress;
//   ScopedInstall<IProgressWindow> guard(InstallProgressWindow, &progress);
//   progress.cancelAtPump = 2;  // Cancel is pressed during the second pump
//
// Header-only: the tests that include it link `common`, which declares the
// interface.

#include "common/progresswindow.h"

#include <QString>
#include <QStringList>

class CFakeProgress : public IProgressWindow {
public:
    // With a log, every call is also appended to it as one line ("modal
    // <title>", "range <lower> <upper> <step>", "pos <n>", "step",
    // "text <text>", "pump", "counts <0|1>", "end"): for tests that check
    // the order of what a task shows.
    explicit CFakeProgress(QStringList* log = nullptr) : m_log(log) {}

    // When to press Cancel in a task: at its n-th pump, counted from 1, or
    // once it made n steps; 0 never.
    int cancelAtPump = 0;
    int cancelAtStep = 0;

    // What the last task showed.
    QString title;
    QStringList texts;
    int lower = 0;
    int upper = 0;
    int step = 1;
    int pos = 0;
    int steps = 0;  // StepIt calls
    int pumps = 0;  // PeekAndPump calls
    bool counts = false;
    bool ended = false;
    bool cancelled = false;
    int tasks = 0;  // GoModal calls over the fake's life

    bool GoModal(const QString& t, bool) override {
        ++tasks;
        title = t;
        texts.clear();
        lower = upper = pos = steps = pumps = 0;
        step = 1;
        counts = ended = cancelled = false;
        Log(QStringLiteral("modal ") + t);
        return true;
    }
    void SetRange(int lo, int hi, int st) override {
        lower = lo;
        upper = hi;
        step = st;
        Log(QStringLiteral("range %1 %2 %3").arg(lo).arg(hi).arg(st));
    }
    int SetPos(int p) override {
        Log(QStringLiteral("pos %1").arg(p));
        const int previous = pos;
        pos = p;
        return previous;
    }
    int StepIt() override {
        Log(QStringLiteral("step"));
        const int previous = pos;
        pos += step;
        if (++steps == cancelAtStep) cancelled = true;
        return previous;
    }
    void SetText(const QString& text) override {
        texts << text;
        Log(QStringLiteral("text ") + text);
    }
    void PeekAndPump(bool) override {
        Log(QStringLiteral("pump"));
        if (++pumps == cancelAtPump) cancelled = true;
    }
    bool IsCancelled() const override { return cancelled; }
    void ShowCounts(bool c) override {
        counts = c;
        Log(QStringLiteral("counts %1").arg(c));
    }
    void EndTask() override {
        ended = true;
        Log(QStringLiteral("end"));
    }

private:
    void Log(const QString& line) {
        if (m_log) m_log->append(line);
    }

    QStringList* m_log;
};
