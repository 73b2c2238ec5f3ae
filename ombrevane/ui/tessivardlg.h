#pragma once
// The batch program's main dialog: a folder tree on the left, a splitter
// bar, and the tab control with the pages "Select Images" and "Batch
// Settings" on the right, with Export, Help, About and Quit along the
// bottom. Closing it ends the program.
//
// Its controls are placed by computation (Layout), from the positions of
// the original dialog template in dialog units.

#include "ombrevane/core/batchexporter.h"
#include "ombrevane/core/exportoptions.h"
#include "platform/geometry/geometry.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;
class CFolderTreeModel;
class CRichToolTip;

namespace ombrevane {

class CBatchSettingsPage;
class CExportOptionDlg;
class CPageTabCtrl;
class CSelectImagesPage;
class CSplitterBar;
class CVolumeWatcher;

class CTessivarDlg : public QDialog {
    Q_OBJECT
public:
    // The smallest size the window can be made (pixels).
    static constexpr int kMinWidth = 890;
    static constexpr int kMinHeight = 665;
    // The splitter may be dragged this far left and right of where it
    // first stood.
    static constexpr int kSplitterBefore = 350;
    static constexpr int kSplitterAfter = 50;

    explicit CTessivarDlg(QWidget* parent = nullptr);
    ~CTessivarDlg() override;

    // Dialog units of the template's font to pixels.
    static CRect DluToPixels(const CRect& dlu);
    // Shows the help page at `path` in the desktop's browser; a missing page
    // or a desktop that cannot show it is reported. False then.
    static bool OpenHelpPage(const QString& path);

    // The folder whose pictures the Select Images page shows ("" before the
    // first; always ends with "/").
    QString CurrentFolder() const { return m_strCurFolder; }
    // Shows `folder` in the tree and selects it (which loads the page).
    bool SelectFolder(const QString& folder);

    // What the export dialog reads of the pages.
    CSelectImagesPage* SelectImagesPage() const { return m_pSelectImagesPage; }
    CBatchSettingsPage* BatchSettingsPage() const { return m_pBatchSettingsPage; }
    // Where Export takes its pictures from: the Select Images page's list,
    // unless another source is set (an empty one puts the page back).
    using RowsSource = std::function<std::vector<BatchRow>()>;
    void SetExportRows(RowsSource rows) { m_exportRows = std::move(rows); }

    // The controls, for those who drive the dialog.
    QTreeView* FolderTree() const { return m_pFolderTree; }
    CFolderTreeModel* FolderModel() const { return m_pFolderModel; }
    CSplitterBar* SplitterBar() const { return m_pSplitter; }
    CPageTabCtrl* TabCtrl() const { return m_pTabCtrl; }
    QPushButton* ExportButton() const { return m_pExport; }
    QPushButton* HelpButton() const { return m_pHelp; }
    QPushButton* AboutButton() const { return m_pAbout; }
    QPushButton* QuitButton() const { return m_pQuit; }
    CRichToolTip* ToolTip() const { return m_pToolTip; }
    CVolumeWatcher* VolumeWatcher() const { return m_pVolumes; }

signals:
    // A volume was mounted (removed) while the program runs; the Select
    // Images tab has been brought to the front.
    void VolumeArrived(const QString& mountPoint);
    void VolumeRemoved(const QString& mountPoint);
    // The export options dialog is about to run (before exec), so that
    // others can drive it.
    void ExportDialogOpened(ombrevane::CExportOptionDlg* dialog);

public slots:
    void OnExport();
    void OnAbout();
    void OnHelp();
    void OnSplitterMoved(int delta);
    void OnVolumeArrived(const QString& mountPoint);
    void OnVolumeRemoved(const QString& mountPoint);
    // The Select Images page's current row: its picture, turned as the row
    // says, becomes the Batch Settings sample.
    void OnSampleSelected(const QString& path, QuarterTurn turn, const QString& properties);
    // The Batch Settings page's View: the sample with the watermark, full
    // screen, paging through the rows.
    void OnViewSample();

    // Closing keeps the watermark design for the next start.
    void done(int result) override;
    // The design kept by an earlier run replaces the page's objects; the
    // picture files that are gone are listed for ReportMissingPictures.
    void RestoreDesign();
    // Says which picture files of the restored design could not be read
    // (nothing when all were there); shown once the window is up.
    void ReportMissingPictures();
    QStringList MissingPictures() const { return m_missingPictures; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Esc asks before the program ends.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void OnFolderSelChanged(const QModelIndex& current);
    void OnFolderShown(const QString& folder);
    void OnFolderTyped(const QString& typed);
    void RevealFolder();

    CFolderTreeModel* m_pFolderModel = nullptr;
    QTreeView* m_pFolderTree = nullptr;
    QString m_strCurFolder;
    QString m_strRevealFolder;  // chosen for the tree: kept in view while the tree loads
    CBatchSettingsPage* m_pBatchSettingsPage = nullptr;
    CSelectImagesPage* m_pSelectImagesPage = nullptr;
    CRichToolTip* m_pToolTip = nullptr;
    CSplitterBar* m_pSplitter = nullptr;
    QPushButton* m_pHelp = nullptr;
    QPushButton* m_pExport = nullptr;
    QPushButton* m_pAbout = nullptr;
    QPushButton* m_pQuit = nullptr;
    CPageTabCtrl* m_pTabCtrl = nullptr;
    QLabel* m_pFolderLabel = nullptr;
    CVolumeWatcher* m_pVolumes = nullptr;
    RowsSource m_exportRows;
    // What the export dialog held when it last closed, however it closed:
    // it opens with that again while the program runs.
    std::optional<CExportOptions> m_exportEntered;
    QStringList m_missingPictures;
    bool m_shownOnce = false;
};

}  // namespace ombrevane
