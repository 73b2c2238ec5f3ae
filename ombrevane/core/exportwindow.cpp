/*
 * Implements the export host over the installed progress window and the platform message boxes.
 * Every progress call fetches ProgressWindow() anew and forwards to it, while the messages and the
 * overwrite question are modal boxes.
 */
#include "ombrevane/core/exportwindow.h"

#include "common/progresswindow.h"
#include "platform/fileio/followlinks.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>

namespace ombrevane {

void CExportWindow::Tell(const QString& text, Tone tone, const QString& details) {
    // Plain tone shows no icon.
    const unsigned icon = tone == Tone::Information ? MB_ICONINFORMATION : tone == Tone::Stop ? MB_ICONSTOP : 0;
    AfxMessageBox(text, MB_OK | icon, QString(), details);
}

// The four named buttons map one to one; IDNO and any other result, such as a closed box, read as
// No.
IExportHost::Answer CExportWindow::AskOverwrite(const QString& path, const QString& question) {
    switch (AfxMessageBox(fileio::ReplaceQuestion(path, question, fileio::Reach::NameItself),
                          MB_YESNOALLCANCEL | MB_ICONQUESTION)) {
    case IDYES: return Answer::Yes;
    case IDYESTOALL: return Answer::YesToAll;
    case IDNOTOALL: return Answer::NoToAll;
    case IDCANCEL: return Answer::Cancel;
    default: return Answer::No;
    }
}

void CExportWindow::Begin(int count) {
    IProgressWindow& progress = ProgressWindow();
    progress.GoModal(QCoreApplication::translate("ombrevane::CBatchExporter", "Export Progress"), false);
    // The pictures in preparation take a moment to stop after a Cancel:
    // the window stays and says so meanwhile.
    progress.KeepUpOnCancel(true);
    progress.SetPos(0);
    progress.SetRange(0, count, 1);
    progress.ShowCounts(true);
    progress.SetPos(0);
    progress.SetText(QCoreApplication::translate("ombrevane::CBatchExporter", "Export image file:"));
    // Pumping once here lets the window appear and accept Escape before the first picture starts.
    progress.PeekAndPump(true);
}

void CExportWindow::Show(const QString& text) { ProgressWindow().SetText(text); }

void CExportWindow::Pump(bool escapeCancels) { ProgressWindow().PeekAndPump(escapeCancels); }

bool CExportWindow::Cancelled() const { return ProgressWindow().IsCancelled(); }

void CExportWindow::Step() { ProgressWindow().StepIt(); }

void CExportWindow::End() { ProgressWindow().EndTask(); }

}  // namespace ombrevane
