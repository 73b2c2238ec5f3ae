#pragma once
// The main dialog's "Select Images" page: the browsed folder's thumbnails
// above, the list of pictures to export below (one row per picture: name,
// size, type, time, properties, path and quarter turn; the list is a view
// of the page's rows, CSelectedRowsModel), and the Acquire command that
// brings pictures in from a memory card or a scanner.

#include "ombrevane/core/batchrow.h"
#include "ombrevane/ui/samplelist.h"

#include "common/acquire/mediacopy.h"
#include "common/acquire/removablemedia.h"
#include "common/acquire/scansaver.h"
#include "common/acquire/twainacquirer.h"
#include "common/widgets/wizcameradlg.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CRichToolTip;
class CThumbListItem;
class CWizAcquireDlg;
class CWizPropertySheet;
class QFileInfo;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeView;

namespace ombrevane {

class CSelectedRowsModel;
class CThumbList;
class CWizCameraDlg;

// Its rows are the list the Batch Settings page steps through (ISampleList).
class CSelectImagesPage : public QWidget, public CTwainAcquirer, public ISampleList {
    Q_OBJECT
public:
    explicit CSelectImagesPage(QWidget* parent = nullptr);
    ~CSelectImagesPage() override;

    // The selected pictures in list order: what the list shows and what
    // the export reads.
    const std::vector<BatchRow>& Rows() const;
    // Shows another folder (the main dialog's folder tree).
    void SetFolder(const QString& folder);
    QString CurrentFolder() const { return m_strFolder; }
    QLineEdit* FolderEdit() const { return m_pFolderEdit; }

    CThumbList* ThumbList() const { return m_pThumbList; }
    CRichToolTip* ToolTip() const { return m_pToolTip; }
    QTreeView* ReportList() const { return m_pReport; }

    // ---------------------------------------------------------------- rows
    // Adds the thumbnail's file (or finds its row) and returns the row.
    int AddToSelected(CThumbListItem& item);
    int RowCount() const override;
    int CurrentRow() const override;  // the selected row, -1 when none
    void SelectRow(int row) override;
    // The quarter turn of a row; the sample is shown again when the row is
    // the selected one.
    void SetRotated(int row, QuarterTurn turn) override;
    void OnRemove();
    void OnRemoveAll();
    void UpdateRemoveButtons();
    void OnView();
    QString SelectionText() const;
    QString StatusText() const;

    // ---------------------------------------------------------------- acquire
    using AcquireChoice = ::AcquireChoice;
    // Runs the Acquire wizard (mode 0 the button, 1 a volume arrived at
    // `arrivedRoot`, 2 a volume was removed) and acts on its answer.
    void Acquire(int mode = 0, const QString& arrivedRoot = QString());
    // What follows a finished wizard: the target folder, the copy run or the
    // scanner.
    void RunAcquire(const AcquireChoice& choice);
    bool CopyCancelled() const { return m_copy.m_bCopyCancelled; }
    static QString NextScanName(const QString& folder, const QString& prefix, const QString& extension,
                                bool* listed = nullptr) {
        return CScanSaver::NextScanName(folder, prefix, extension, listed);
    }
    // Saves one scanned picture as the next free name.
    void OnImageAcquired(const CxImage& image, const TwainImageInfo& info);
    QString TargetFolder() const { return m_strTargetFolder; }
    void SetAcquireSettings(const QString& folder, const QString& prefix, int format) {
        m_strTargetFolder = folder;
        m_strPrefix = prefix;
        m_nFormat = format;
    }
    // The removable volumes the wizard's card page lists (unset: the mounted
    // removable USB volumes).
    std::function<std::vector<RemovableVolume>()> enumVolumes;
    // Scans saved in the order they came (their paths).
    const QStringList& SavedScans() const { return m_scans.SavedScans(); }

signals:
    // The selected row's picture becomes the design sample.
    void sampleSelected(const QString& path, ombrevane::QuarterTurn turn, const QString& properties);
    // The selected row's picture got its size: its thumbnail came after the
    // row was selected.
    void sampleDescribed(const QString& path, const QString& properties);
    // Double click in the list: show the Batch Settings page.
    void rowActivated();
    // The acquire road shows its target folder; the folder tree follows.
    void folderShown(const QString& folder);
    // A folder typed into the Folder field and confirmed with Return.
    void folderTyped(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void CopyImage(const CxImage& image, const TwainImageInfo& info) override;

private:
    void OnSelItemChanged();
    void UpdateSelectionText();
    void UpdateButtons();
    // A thumbnail came: a row of its picture takes the picture's size.
    void OnThumbnailReady(int index);
    // A row not described yet takes the size its file's header tells.
    void DescribeFromHeader(int row);
    // A row's properties as the design shows its picture (turned).
    static QString SampleProperties(const BatchRow& row);
    QString DefaultFolder() const;
    // The width a cell of the list needs to show `text` whole, measured
    // with the list's font and style.
    int CellWidth(const QString& text) const;
    // Widens the columns of numbers that would cut a cell of `row`.
    void FitColumnsTo(const BatchRow& row);

    QLineEdit* m_pFolderEdit;
    CThumbList* m_pThumbList;
    CSelectedRowsModel* m_pRows;
    QTreeView* m_pReport;
    QLabel* m_pStatus;
    QLabel* m_pSelection;
    QSplitter* m_pSplitter;
    int m_nSplitterStart = -1;  // the thumbnail list's first height
    QPushButton* m_pView;
    QPushButton* m_pAddAll;
    QPushButton* m_pAdd;
    QPushButton* m_pRemoveAll;
    QPushButton* m_pRemove;
    QPushButton* m_pAcquire;
    CRichToolTip* m_pToolTip = nullptr;

    QString m_strFolder;
    QString m_strTargetFolder;
    int m_nFormat = 0;
    QString m_strPrefix;
    CMediaCopy m_copy;
    CScanSaver m_scans;

    // The wizard while it runs.
    QPointer<CWizPropertySheet> m_pSheet;
    CWizAcquireDlg* m_pFirstPage = nullptr;
    CWizCameraDlg* m_pCameraPage = nullptr;
};

}  // namespace ombrevane
