/*
 * Drives a delayed progress window for one save. The constructor starts a clock, and At() does
 * nothing until the delay has passed; it then shows the window and, from then on, flushes and
 * pumps at most once per pump interval. The delay and the interval are file-scope values shared by
 * every instance. MayTakeName() and CancelledTooLate() each pump once more at the full count to
 * read Cancel. End() or the destructor closes the window only if it was shown.
 */
#include "quillane/document/saveprogress.h"

#include "quillane/document/document.h"

#include "common/progresswindow.h"
#include "platform/archive/archive.h"
#include "platform/fileio/filenames.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace quillane {

namespace {

int g_nDelayMs = 1000;
int g_nPumpEveryMs = 50;

}  // namespace

CSaveProgress::CSaveProgress(const QString& path, int count) : m_path(path), m_count(count) { m_clock.start(); }

int CSaveProgress::SetDelay(int ms) { return std::exchange(g_nDelayMs, ms); }

int CSaveProgress::SetPumpInterval(int ms) { return std::exchange(g_nPumpEveryMs, ms); }

void CSaveProgress::At(CArchive& ar, int written) {
    const qint64 now = m_clock.elapsed();
    if (!m_shown) {
        if (now < g_nDelayMs) return;
        Show();
    } else if (now - m_lastPump < g_nPumpEveryMs && written < m_count) {
        return;
    }
    // The count shows what the file has taken, not what waits in the
    // archive's buffer.
    ar.Flush();
    if (Pump(written)) throw CUserException();
}

// Before the delay no window exists, so nothing can have been cancelled and the name may be taken.
bool CSaveProgress::MayTakeName() { return !m_shown || !Pump(m_count); }

bool CSaveProgress::CancelledTooLate() { return m_shown && Pump(m_count); }

void CSaveProgress::End() {
    if (std::exchange(m_shown, false)) ProgressWindow().EndTask();
}

void CSaveProgress::Show() {
    m_shown = true;
    IProgressWindow& progress = ProgressWindow();
    progress.GoModal(QCoreApplication::translate("CQuillaneDoc", "Save Progress"));
    progress.SetText(QCoreApplication::translate("CQuillaneDoc", "Saving %1...")
                         .arg(fileio::ShownName(QFileInfo(m_path).fileName())));
    progress.SetRange(0, m_count);
    progress.ShowCounts(true);
}

// Shows `written`, answers the user; whether Cancel was pressed.
bool CSaveProgress::Pump(int written) {
    m_lastPump = m_clock.elapsed();
    IProgressWindow& progress = ProgressWindow();
    progress.SetPos(written);
    progress.PeekAndPump(true);
    return progress.IsCancelled();
}

}  // namespace quillane
