#include "ombrevane/ui/tessivardlg.h"

#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/watermarkdesign.h"
#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/dialogs/aboutboxdlg.h"
#include "ombrevane/ui/dialogs/exportoptiondlg.h"
#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"
#include "ombrevane/ui/examplepicture.h"
#include "ombrevane/ui/pagetabctrl.h"
#include "ombrevane/ui/programinfo.h"
#include "ombrevane/ui/richtips.h"
#include "ombrevane/ui/selectimagespage.h"
#include "ombrevane/ui/splitterbar.h"
#include "ombrevane/ui/thumblist.h"
#include "ombrevane/ui/volumewatcher.h"
#include "ombrevane/ui/watermarkoverlay.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/foldertreemodel.h"
#include "platform/widgets/richtooltip.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace ombrevane {

namespace {

// The template's font averages 6 x 13 pixels: a dialog unit is a quarter of
// the width and an eighth of the height.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

int MulDiv(int a, int b, int c) {
    // Rounded like the system's: halves away from zero.
    const long long p = (long long)a * b;
    return int(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// The template, in dialog units.
constexpr CRect kFolderLabelDlu(5, 4, 5 + 60, 4 + 8);
constexpr CRect kTreePlaceholderDlu(3, 17, 3 + 132, 17 + 310);
constexpr CRect kSplitterPlaceholderDlu(144, 17, 144 + 3, 17 + 309);
constexpr CRect kTabDlu(152, 4, 152 + 363, 4 + 323);
constexpr CRect kExportDlu(305, 332, 305 + 47, 332 + 17);
constexpr CRect kHelpDlu(359, 332, 359 + 47, 332 + 17);
constexpr CRect kAboutDlu(413, 332, 413 + 47, 332 + 17);
constexpr CRect kQuitDlu(467, 332, 467 + 47, 332 + 17);
constexpr CRect kDialogDlu(0, 0, 520, 352);

// Bottom margin under the tree and the tab control, the buttons' distance
// from the bottom and right edges and between each other.
constexpr int kBottomBand = 35;
constexpr int kButtonBottomGap = 4;
constexpr int kButtonRightGap = 6;
constexpr int kButtonSpacing = 11;
constexpr int kSplitterWidth = 4;
constexpr int kSplitterGap = 1;  // tree right edge to splitter
constexpr int kTabGap = 7;       // tree right edge to tab control
constexpr int kTabRightGap = 8;

void SetRect(QWidget* w, const CRect& r) { w->setGeometry(r.ToQRect()); }
CRect RectOf(const QWidget* w) { return CRect::FromQRect(w->geometry()); }

}  // namespace

CRect CTessivarDlg::DluToPixels(const CRect& dlu) {
    return CRect(MulDiv(dlu.left, kBaseUnitX, 4), MulDiv(dlu.top, kBaseUnitY, 8), MulDiv(dlu.right, kBaseUnitX, 4),
                 MulDiv(dlu.bottom, kBaseUnitY, 8));
}

CTessivarDlg::CTessivarDlg(QWidget* parent) : QDialog(parent) {
    CProgramInfo::InitResources();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/ombrevane/ombrevane.png")));
    setWindowTitle(CProgramInfo::Title());
    const CRect dialog = DluToPixels(kDialogDlu);
    resize(std::max(dialog.Width(), kMinWidth), std::max(dialog.Height(), kMinHeight));
    setMinimumSize(kMinWidth, kMinHeight);
    setSizeGripEnabled(true);

    m_pFolderLabel = new QLabel(tr("Select Folder:"), this);
    SetRect(m_pFolderLabel, DluToPixels(kFolderLabelDlu));

    // The tree lies over its template place, one pixel inside it.
    CRect treeRect = DluToPixels(kTreePlaceholderDlu);
    treeRect.InflateRect(-1, -1);
    // Two roots: the home folder, and the file system root, under which
    // every mounted volume appears at its mount point (a card mounted under
    // /media shows up by itself).
    m_pFolderModel = new CFolderTreeModel(this, {QDir::homePath(), QDir::rootPath()},
                                          {tr("Home Folder"), tr("File System")});
    m_pFolderTree = new QTreeView(this);
    m_pFolderModel->ShowIn(m_pFolderTree);
    m_pFolderTree->setHeaderHidden(true);
    m_pFolderTree->setRootIsDecorated(true);
    m_pFolderTree->setUniformRowHeights(true);
    m_pFolderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pFolderTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pFolderTree->header()->setStretchLastSection(false);
    SetRect(m_pFolderTree, treeRect);
    connect(m_pFolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnFolderSelChanged(current); });
    // A folder chosen for the tree is listed and sorted in the background:
    // it is brought into view again once the folders around it are in
    // place.
    connect(m_pFolderModel, &CFolderTreeModel::FolderLoaded, this, [this] { RevealFolder(); });
    connect(m_pFolderModel, &QAbstractItemModel::layoutChanged, this, [this] { RevealFolder(); });
    // A long name the listing brings shows the horizontal bar, which takes
    // the bottom rows' room.
    connect(m_pFolderTree->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { RevealFolder(); });

    m_pTabCtrl = new CPageTabCtrl(this);
    SetRect(m_pTabCtrl, DluToPixels(kTabDlu));
    m_pSelectImagesPage = new CSelectImagesPage(m_pTabCtrl);
    m_pTabCtrl->AddTab(m_pSelectImagesPage, tr("Select Images"));
    m_pBatchSettingsPage = new CBatchSettingsPage(m_pTabCtrl);
    m_pTabCtrl->AddTab(m_pBatchSettingsPage, tr("Batch Settings"));
    // The pages meet here: the current row is the design sample, the design
    // page steps through the rows and turns them, a double click goes to the
    // design, and a folder the page turns to is selected in the tree.
    m_pBatchSettingsPage->SetSampleList(m_pSelectImagesPage);
    connect(m_pSelectImagesPage, &CSelectImagesPage::sampleSelected, this, &CTessivarDlg::OnSampleSelected);
    connect(m_pSelectImagesPage, &CSelectImagesPage::sampleDescribed, this,
            [this](const QString& path, const QString& properties) {
                if (path == m_pBatchSettingsPage->PreviewPath()) m_pBatchSettingsPage->ShowResolution(properties);
            });
    connect(m_pSelectImagesPage, &CSelectImagesPage::rowActivated, this, [this] { m_pTabCtrl->SelectTab(1); });
    connect(m_pSelectImagesPage, &CSelectImagesPage::folderShown, this, &CTessivarDlg::OnFolderShown);
    connect(m_pSelectImagesPage, &CSelectImagesPage::folderTyped, this, &CTessivarDlg::OnFolderTyped);
    connect(m_pBatchSettingsPage, &CBatchSettingsPage::ViewRequested, this, &CTessivarDlg::OnViewSample);

    m_pExport = new QPushButton(tr("Export"), this);
    m_pHelp = new QPushButton(tr("Help"), this);
    m_pAbout = new QPushButton(tr("About"), this);
    m_pQuit = new QPushButton(tr("Quit"), this);
    SetRect(m_pExport, DluToPixels(kExportDlu));
    SetRect(m_pHelp, DluToPixels(kHelpDlu));
    SetRect(m_pAbout, DluToPixels(kAboutDlu));
    SetRect(m_pQuit, DluToPixels(kQuitDlu));
    for (QPushButton* b : {m_pExport, m_pHelp, m_pAbout, m_pQuit}) b->setAutoDefault(false);
    connect(m_pExport, &QPushButton::clicked, this, &CTessivarDlg::OnExport);
    connect(m_pHelp, &QPushButton::clicked, this, &CTessivarDlg::OnHelp);
    connect(m_pAbout, &QPushButton::clicked, this, &CTessivarDlg::OnAbout);
    connect(m_pQuit, &QPushButton::clicked, this, &CTessivarDlg::reject);

    m_pToolTip = CreateTipWindow(this);
    m_pToolTip->AddTool(m_pExport,
                        TipMarkup(tr("Export"), tr("Set file format, size and path for saving selected images.")),
                        TipIcon());

    m_pSplitter = new CSplitterBar(this);
    m_pSplitter->Create(DluToPixels(kSplitterPlaceholderDlu));
    m_pSplitter->SetRange(kSplitterBefore, kSplitterAfter, -1);
    connect(m_pSplitter, &CSplitterBar::Moved, this, &CTessivarDlg::OnSplitterMoved);

    m_pVolumes = new CVolumeWatcher(this);
    connect(m_pVolumes, &CVolumeWatcher::VolumeArrived, this, &CTessivarDlg::OnVolumeArrived);
    connect(m_pVolumes, &CVolumeWatcher::VolumeRemoved, this, &CTessivarDlg::OnVolumeRemoved);
    m_pVolumes->Start();

    Layout();
    RestoreDesign();

    // The first root (the home folder) is opened and selected.
    const QModelIndex first = m_pFolderModel->index(0, 0);
    m_pFolderTree->expand(first);
    m_pFolderTree->setCurrentIndex(first);
}

CTessivarDlg::~CTessivarDlg() {
    // Nothing may report to a dialog that is going.
    m_pVolumes->Stop();
}

void CTessivarDlg::RestoreDesign() {
    std::optional<WatermarkDesign> design = LoadDesign();
    if (!design || design->objects.empty()) return;
    const QString example = ExamplePicturePath();
    for (const QString& path : design->missingPictures) {
        if (path != example) m_missingPictures << path;
    }
    // The program's own example picture serves when its file is not beside
    // the program, as it does for a new picture object.
    for (auto& o : design->objects)
        if (auto* picture = dynamic_cast<CDrawImage*>(o.get());
            picture && !picture->HasImage() && picture->m_strPath == example)
            picture->SetImage(ExamplePicture());
    m_pBatchSettingsPage->Canvas()->ReplaceObjects(std::move(design->objects));
}

void CTessivarDlg::ReportMissingPictures() {
    if (m_missingPictures.isEmpty()) return;
    QStringList shown;
    for (const QString& p : m_missingPictures) shown << QDir::toNativeSeparators(p);
    m_missingPictures.clear();
    AfxMessageBox(tr("The watermark's picture file can't be read:\r\n%1\r\n\r\nIts object stays in the design "
                     "without a picture; choose the picture again in its Image Properties.")
                      .arg(shown.join(QStringLiteral("\r\n"))),
                  MB_OK | MB_ICONWARNING);
}

void CTessivarDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    // Over the window, once it is up.
    QTimer::singleShot(0, this, [this] { ReportMissingPictures(); });
}

void CTessivarDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (AfxMessageBox(tr("Quit Ombrevane?"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTessivarDlg::done(int result) {
    if (m_pBatchSettingsPage) SaveDesign(m_pBatchSettingsPage->Canvas()->Objects());
    QDialog::done(result);
}

void CTessivarDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

void CTessivarDlg::Layout() {
    if (!m_pFolderTree) return;
    const CRect c = CRect::FromQRect(rect());

    // The tree keeps its left, top and width and ends kBottomBand above the
    // bottom.
    CRect tree = RectOf(m_pFolderTree);
    tree.bottom = tree.top + (c.Height() - tree.top - kBottomBand);
    SetRect(m_pFolderTree, tree);

    // The splitter right of it, as tall.
    if (m_pSplitter) {
        CRect bar = RectOf(m_pSplitter);
        bar.left = tree.right + kSplitterGap;
        bar.right = bar.left + kSplitterWidth;
        bar.bottom = bar.top + tree.Height();
        SetRect(m_pSplitter, bar);
    }

    CRect tab = RectOf(m_pTabCtrl);
    tab.left = tree.right + kTabGap;
    tab.right = tab.left + (c.right - tab.left - c.left - kTabRightGap);
    tab.bottom = tab.top + (c.Height() - tab.top - kBottomBand);
    SetRect(m_pTabCtrl, tab);

    // Buttons keep their size along the bottom right, Quit outermost.
    int right = c.right - kButtonRightGap;
    for (QPushButton* b : {m_pQuit, m_pAbout, m_pHelp, m_pExport}) {
        const CRect r = RectOf(b);
        const CRect placed(right - r.Width(), c.bottom - kButtonBottomGap - r.Height(), right,
                           c.bottom - kButtonBottomGap);
        SetRect(b, placed);
        right = placed.left - kButtonSpacing;
    }
}

void CTessivarDlg::OnSplitterMoved(int delta) {
    CSplitterBar::ChangeWidth(m_pFolderTree, delta, CSplitterBar::KeepLeft);
    CSplitterBar::ChangeWidth(m_pTabCtrl, -delta, CSplitterBar::KeepRight);
    Layout();
    update();
}

bool CTessivarDlg::SelectFolder(const QString& folder) {
    const QModelIndex idx = m_pFolderModel->IndexOf(folder);
    if (!idx.isValid()) return false;
    m_pFolderTree->scrollTo(idx);
    m_pFolderTree->setCurrentIndex(idx);
    m_strRevealFolder = m_pFolderModel->FilePath(idx);
    return true;
}

void CTessivarDlg::RevealFolder() {
    if (m_strRevealFolder.isEmpty()) return;
    // After the model's own sorting, which follows its listing.
    QTimer::singleShot(0, this, [this] {
        const QModelIndex current = m_pFolderTree->currentIndex();
        if (!m_strRevealFolder.isEmpty() && m_pFolderModel->FilePath(current) == m_strRevealFolder)
            m_pFolderTree->scrollTo(current);
    });
}

void CTessivarDlg::OnFolderSelChanged(const QModelIndex& current) {
    if (!m_pSelectImagesPage || !m_pFolderTree) return;
    QString path = m_pFolderModel->FilePath(current);
    if (path.isEmpty()) {
        // Nothing that is a folder: the page shows nothing.
        m_pSelectImagesPage->SetFolder(QString());
        return;
    }
    // Another folder chosen by hand is where the tree stays.
    if (path != m_strRevealFolder) m_strRevealFolder.clear();
    if (!path.endsWith(u'/')) path += u'/';
    // The thumbnails follow the folder's changes while it is shown.
    CThumbList* list = m_pSelectImagesPage->ThumbList();
    if (!m_strCurFolder.isEmpty()) list->UnwatchFolder(m_strCurFolder);
    // The page may show it already (it turned there itself).
    if (QDir::cleanPath(path) != QDir::cleanPath(m_pSelectImagesPage->CurrentFolder()))
        m_pSelectImagesPage->SetFolder(path);
    list->WatchFolder(path);
    m_strCurFolder = path;
    m_pTabCtrl->SelectTab(0);
}

void CTessivarDlg::OnFolderTyped(const QString& typed) {
    QLineEdit* field = m_pSelectImagesPage->FolderEdit();
    const QString folder = QDir::fromNativeSeparators(typed.trimmed());
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !SelectFolder(QDir::cleanPath(folder))) {
        // No folder there: the typed text stays, selected, to be mended.
        QApplication::beep();
        field->selectAll();
        return;
    }
    // The tree's selection shows it on the page; one already shown is said
    // again as the page names it.
    field->setText(m_pSelectImagesPage->CurrentFolder());
}

void CTessivarDlg::OnFolderShown(const QString& folder) {
    SelectFolder(folder);
    // Also when the tree had it selected already, or cannot show it.
    m_strCurFolder = folder.endsWith(u'/') ? folder : folder + u'/';
}

void CTessivarDlg::OnVolumeArrived(const QString& mountPoint) {
    // The tree shows the new mount point by itself; the Acquire wizard
    // opens on its card page with the volume chosen (or an open wizard
    // turns there).
    m_pTabCtrl->SelectTab(0);
    emit VolumeArrived(mountPoint);
    m_pSelectImagesPage->Acquire(1, mountPoint);
}

void CTessivarDlg::OnVolumeRemoved(const QString& mountPoint) {
    m_pTabCtrl->SelectTab(0);
    emit VolumeRemoved(mountPoint);
    // An open wizard turns to its card page; the card chosen stays.
    m_pSelectImagesPage->Acquire(2);
}

void CTessivarDlg::OnSampleSelected(const QString& path, QuarterTurn turn, const QString& properties) {
    // A file that cannot be read leaves the canvas without a sample. The
    // picture is decoded on a thread of the canvas's own: no wait here.
    m_pBatchSettingsPage->ShowTurn(turn);
    m_pBatchSettingsPage->ShowSampleFile(path, turn, properties);
}

void CTessivarDlg::OnViewSample() {
    CBatchSettingsPage* batch = m_pBatchSettingsPage;
    if (!batch->Canvas()->HasPicture()) return;
    // On the screen of the window it is opened from.
    CFullScreenViewDlg viewer(batch);
    viewer.m_bDesignMode = true;
    // The sample as the screen shows it: a file decoded for the screen, a
    // picture given whole as the canvas holds it. A sample that gives no
    // picture leaves the last one on show.
    const auto show = [batch, &viewer] {
        const CDesignCanvas* canvas = batch->Canvas();
        // A file is shown while the canvas still decodes it (its size may
        // be known only then).
        if (!canvas->SamplePath().isEmpty()) {
            if (canvas->Failure().isEmpty()) viewer.ShowFile(canvas->SamplePath(), canvas->SampleTurn());
            return;
        }
        if (!canvas->HasPicture()) return;
        auto whole = std::make_unique<CxImage>();
        ximage::FromQImage(*whole, canvas->Picture().convertToFormat(QImage::Format_RGB888));
        const CSize full = canvas->GetSampleSize();
        viewer.SetPicture(std::move(whole), QSize(full.cx, full.cy));
    };
    show();
    viewer.designStep = [batch, show](int key) {
        if (key == Qt::Key_PageUp) batch->SelectPrevImage();
        if (key == Qt::Key_PageDown) batch->SelectNextImage();
        if (key == Qt::Key_Home) batch->SelectFirstImage();
        if (key == Qt::Key_End) batch->SelectLastImage();
        show();
    };
    // The viewer's own shadow kernels, for the run.
    auto kernels = std::make_shared<std::map<int, BlurKernel>>();
    viewer.drawOverlay = [batch, kernels, &viewer](QPainter& p, const QRect& pictureRect, double scale) {
        const QSize full = viewer.PictureSize();
        if (full.isEmpty()) return;
        DrawWatermarkOverlay(p, batch->Canvas()->Objects(), pictureRect, scale, CSize(full.width(), full.height()),
                             *kernels);
    };
    viewer.exec();
}

void CTessivarDlg::OnExport() {
    CSelectImagesPage* select = m_pSelectImagesPage;
    CBatchSettingsPage* batch = m_pBatchSettingsPage;
    CExportOptionDlg::RowsProvider rows = m_exportRows;
    if (!rows) rows = [select] { return select->Rows(); };
    CExportOptionDlg dlg(
        std::move(rows), [batch] { return batch->Canvas()->Objects(); }, this,
        m_exportEntered ? &*m_exportEntered : nullptr);
    emit ExportDialogOpened(&dlg);
    // The design goes to the profile with the export options.
    SaveDesign(batch->Canvas()->Objects());
    dlg.exec();
    // Cancel stores nothing in the profile, but what was typed is not lost.
    m_exportEntered = dlg.Entered();
}

void CTessivarDlg::OnAbout() {
    CAboutBoxDlg dlg(this);
    dlg.exec();
}

void CTessivarDlg::OnHelp() { OpenHelpPage(CProgramInfo::HelpFilePath()); }

bool CTessivarDlg::OpenHelpPage(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        AfxMessageBox(tr("The help page [%1] is missing. Reinstall the program to get it back.")
                          .arg(QDir::toNativeSeparators(path)),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        AfxMessageBox(tr("The help page [%1] can't be shown: no web browser or program for HTML pages is set up "
                         "on this desktop.")
                          .arg(QDir::toNativeSeparators(path)),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

}  // namespace ombrevane
