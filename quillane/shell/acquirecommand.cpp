/*
 * Runs File > Acquire. A two-page wizard collects an AcquireChoice, and RunAcquire then settles
 * the save folder and points the thumbnail pane at it. It then either copies pictures from
 * removable media or drives a scan through the inherited TWAIN acquirer. Scanned images come back
 * through CopyImage, which hands each one to the scan saver with the folder, prefix and format
 * kept in members. Those members persist between runs, so the next wizard starts from the last
 * choices.
 */
#include "quillane/shell/acquirecommand.h"

#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizcameradlg.h"
#include "common/widgets/wizpropertysheet.h"
#include "platform/fileio/filenames.h"
#include "platform/image/codecs/codectable.h"
#include "platform/ui/messagebox.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillane {

CAcquireCommand::CAcquireCommand(CMainFrame& frame)
    : CTwainAcquirer(false),
      m_frame(frame),
      m_copy([](const QFileInfo& entry) { return CxIsPictureName(entry.fileName()); }) {
    // Each failed copy is named and the others still come over.
    m_copy.m_bGoOnAfterFailure = true;
}

CAcquireCommand::~CAcquireCommand() { DisableSource(); }

void CAcquireCommand::AddCommands(CCommandSet& commands) {
    commands.Add(cmd::kAcquire, [this] { OnAcquire(); });
}

void CAcquireCommand::OnAcquire() {
    CWizPropertySheet sheet(QString(), &m_frame);
    auto* first = new CWizAcquireDlg(CWizPropertyPage::kFirst);
    auto* camera = new CWizCameraDlg(CWizPropertyPage::kLast);
    // Empty remembered values fall back to the frame's browsed image folder and the prefix Photo,
    // which is what a first run shows.
    camera->m_strSaveFolder = m_strAcquireFolder.isEmpty() ? m_frame.m_strImageFolder : m_strAcquireFolder;
    camera->m_strInitPrefix = m_strAcquirePrefix.isEmpty() ? QStringLiteral("Photo") : m_strAcquirePrefix;
    camera->m_nFormat = m_nAcquireFormat;
    if (enumVolumes) camera->enumVolumes = enumVolumes;
    sheet.AddPage(first);
    sheet.AddPage(camera);
    // Cancel returns here and leaves every remembered setting as it was.
    if (sheet.exec() != QDialog::Accepted) return;
    RunAcquire(camera->Choice());
}

void CAcquireCommand::RunAcquire(const AcquireChoice& choice) {
    const QString imageFolder = m_frame.m_strImageFolder;
    // An empty wizard folder means the browsed image folder.
    m_strAcquireFolder = choice.folder.isEmpty() ? imageFolder : choice.folder;
    // By its bytes: a folder whose name is not valid UTF-8 is there.
    if (m_strAcquireFolder.isEmpty() || !fileio::IsFolder(m_strAcquireFolder)) {
        if (AfxMessageBox(QCoreApplication::translate("CMainFrame", "Folder not exists, create or not?"),
                          MB_YESNO | MB_ICONQUESTION) != IDYES) {
            // Declining resets the remembered folder, so the next wizard does not offer the
            // missing path again.
            m_strAcquireFolder = imageFolder;
            AfxMessageBox(QCoreApplication::translate("CMainFrame", "Failure to acquire image file!"));
            return;
        }
        if (m_strAcquireFolder.isEmpty() || !fileio::MakeFolders(m_strAcquireFolder)) {
            AfxMessageBox(QCoreApplication::translate("CMainFrame", "The folder [%1] could not be created.")
                              .arg(m_strAcquireFolder),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // The browser shows the save folder and watches it; the browsed folder
    // stays the one the profile keeps.
    if (CListContainerWnd* pane = m_frame.GetListContainer()) pane->SetFolder(m_strAcquireFolder);

    // Media copies need neither a browsed folder nor TWAIN, so they leave before those checks and
    // do not store the prefix or format.
    if (choice.acquireFrom != CWizAcquireDlg::kScanner && choice.sourceKind == CWizCameraDlg::kRemovableSource) {
        m_copy.Run(choice.mediaRoot, m_strAcquireFolder);
        return;
    }
    // Scans need a browsed folder even when the wizard named a save folder of its own.
    if (imageFolder.isEmpty()) {
        AfxMessageBox(
            QCoreApplication::translate(
                "CMainFrame", "To acquire image, please click \"Browse Image\" button in toolbar and select a folder."),
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The scanner library is started when it is first needed.
    if (!IsValid()) InitTwain();
    if (!IsValid()) {
        AfxMessageBox(QCoreApplication::translate("CMainFrame", "Error loading TWAIN manager."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The prefix and format are stored only once TWAIN is loaded; CopyImage reads them for every
    // page that arrives.
    m_strAcquirePrefix = choice.prefix;
    m_nAcquireFormat = choice.format;
    if (ChooseSource(choice.twainSource == 1)) Acquire(-1);
}

void CAcquireCommand::CopyImage(const CxImage& image, const TwainImageInfo&) {
    // Each page pushes the current folder, prefix and format into the saver before saving, so
    // changes between runs take effect.
    if (m_strAcquireFolder.isEmpty()) m_strAcquireFolder = m_frame.m_strImageFolder;
    m_scans.m_strFolder = m_strAcquireFolder;
    m_scans.m_strPrefix = m_strAcquirePrefix;
    m_scans.m_nFormat = m_nAcquireFormat;
    m_scans.Save(image);
}

}  // namespace quillane
