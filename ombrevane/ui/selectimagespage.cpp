/*
 * Lets the user pick the batch's pictures: a thumbnail list of one folder above, and the selected
 * rows, held in a CSelectedRowsModel, in a tree view below. The thumbnail list adds rows through
 * the addToSelected callback; selecting a row emits sampleSelected with its path, turn and size,
 * taken from the decoded thumbnail or else the picture's header. Acquire runs a two-page wizard,
 * and while it is open m_pSheet and its page pointers let volume arrivals and removals steer it.
 * Once accepted, pictures are copied from removable media or scanned through TWAIN into a target
 * folder that the list then shows and watches.
 */
#include "ombrevane/ui/selectimagespage.h"

#include "ombrevane/core/exportoptions.h"
#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"
#include "ombrevane/ui/dialogs/wizcameradlg.h"
#include "ombrevane/ui/richtips.h"
#include "ombrevane/ui/selectedrowsmodel.h"
#include "ombrevane/ui/thumblist.h"
#include "ombrevane/ui/viewpicture.h"

#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizpropertysheet.h"

#include "platform/fileio/filenames.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/ximage.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/richtooltip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ombrevane {

// m_copy is built with a test that accepts a file entry only when CxIsPictureName accepts its
// name, so only pictures are copied from removable media.
CSelectImagesPage::CSelectImagesPage(QWidget* parent)
    : QWidget(parent),
      CTwainAcquirer(false),
      m_copy([](const QFileInfo& entry) { return CxIsPictureName(entry.fileName()); }) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 3, 3);

    auto* top = new QHBoxLayout;
    auto* folderLabel = new QLabel(tr("Folder"), this);
    m_pFolderEdit = new QLineEdit(this);
    m_pFolderEdit->setAccessibleName(folderLabel->text());
    folderLabel->setBuddy(m_pFolderEdit);
    // The folder shown, and where a typed folder is asked for: Return
    // turns there (the folder tree follows).
    m_pFolderEdit->installEventFilter(this);
    m_pView = new QPushButton(tr("View"), this);
    m_pAcquire = new QPushButton(tr("Acquire"), this);
    top->addWidget(folderLabel);
    top->addWidget(m_pFolderEdit, 1);
    top->addWidget(m_pView);
    top->addWidget(m_pAcquire);
    layout->addLayout(top);

    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pThumbList = new CThumbList(m_pSplitter);
    m_pThumbList->setFrameShape(QFrame::StyledPanel);
    m_pThumbList->setFrameShadow(QFrame::Sunken);

    auto* lower = new QWidget(m_pSplitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(4);
    auto* bar = new QHBoxLayout;
    m_pStatus = new QLabel(lower);
    m_pAdd = new QPushButton(tr("Add"), lower);
    m_pAddAll = new QPushButton(tr("Add All"), lower);
    m_pRemove = new QPushButton(tr("Remove"), lower);
    m_pRemoveAll = new QPushButton(tr("Remove All"), lower);
    // Every button the size of the widest one, "Remove All".
    const int width = m_pRemoveAll->sizeHint().width();
    for (QPushButton* b : {m_pAdd, m_pAddAll, m_pRemove, m_pRemoveAll}) b->setFixedWidth(width);
    bar->addWidget(m_pStatus, 1);
    bar->setSpacing(10);
    bar->addWidget(m_pAdd);
    bar->addWidget(m_pAddAll);
    bar->addWidget(m_pRemove);
    bar->addWidget(m_pRemoveAll);
    bar->addSpacing(7);
    lowerLayout->addLayout(bar);

    m_pRows = new CSelectedRowsModel(this);
    m_pRows->SetHeaderLabels(
        {tr("Name"), tr("Size"), tr("Type"), tr("Modified"), tr("Properties"), tr("Path"), tr("Rotated(°)")});
    m_pReport = new QTreeView(lower);
    m_pReport->setModel(m_pRows);
    // The widths the columns were laid out for, widened where this font and
    // scale would cut a title, a time or a camera photo's size short.
    const int widths[CSelectedRowsModel::ColumnCount] = {
        150,
        80,
        125,
        std::max(130, CellWidth(QStringLiteral("0000-00-00 00:00:00"))),
        std::max(90, CellWidth(QStringLiteral("4000x3000x16M"))),
        260,
        80};
    // Each column takes the larger of its planned width and the header's own size hint; if a
    // translated Modified title needs 160 pixels, that column is 160 wide, not 130.
    for (int c = 0; c < CSelectedRowsModel::ColumnCount; ++c)
        m_pReport->setColumnWidth(c, std::max(widths[c], m_pReport->header()->sectionSizeHint(c)));
    // The columns of numbers grow to show each row's whole.
    connect(m_pRows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // rowsInserted comes from endInsertRows, after the push, so Rows() already holds the rows
        // first to last.
        for (int row = first; row <= last; ++row) FitColumnsTo(Rows()[size_t(row)]);
    });
    m_pReport->setRootIsDecorated(false);
    m_pReport->setUniformRowHeights(true);
    m_pReport->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pReport->setAllColumnsShowFocus(true);
    m_pReport->installEventFilter(this);
    lowerLayout->addWidget(m_pReport, 1);
    m_pSplitter->addWidget(m_pThumbList);
    m_pSplitter->addWidget(lower);
    m_pSplitter->setStretchFactor(0, 3);
    m_pSplitter->setStretchFactor(1, 2);
    m_pSplitter->setChildrenCollapsible(false);
    // The bar moves from 50 pixels above to 200 pixels below where the page
    // first placed it.
    connect(m_pSplitter, &QSplitter::splitterMoved, this, [this](int pos) {
        // m_nSplitterStart stays negative until showEvent records it; until then the bar moves
        // freely.
        if (m_nSplitterStart < 0) return;
        // A move beyond the range is pulled back to the nearest bound: with a start of 300, a drag
        // to 600 sets the top pane to 500 and gives the lower pane the rest of the same total.
        const int clamped = std::clamp(pos, m_nSplitterStart - 50, m_nSplitterStart + 200);
        if (clamped == pos) return;
        const int total = m_pSplitter->sizes().value(0) + m_pSplitter->sizes().value(1);
        m_pSplitter->setSizes({clamped, total - clamped});
    });
    layout->addWidget(m_pSplitter, 1);

    m_pSelection = new QLabel(this);
    layout->addWidget(m_pSelection);

    m_pToolTip = CreateTipWindow(this);
    const std::pair<QPushButton*, QString> tips[] = {
        {m_pAcquire, TipMarkup(tr("Acquire"), tr("Retrieve photos from digital camera(TWAIN device compatible),<br> "
                                                 "scanners or removable media for your Digital Camera."))},
        {m_pView, TipMarkup(tr("View image"), tr("View the image with full screen mode in the image list."))},
        {m_pAdd,
         TipMarkup(tr("Add"), tr("Add one or more images <br>from the above image list to the below image list."))},
        {m_pAddAll,
         TipMarkup(tr("Add All"), tr("Add all images <br>from the above image list to the below image list."))},
        {m_pRemove, TipMarkup(tr("Remove"), tr("Remove one or more images from the below image list."))},
        {m_pRemoveAll, TipMarkup(tr("Remove All"), tr("Remove all images from the below image list."))},
    };
    // Each button gets its own markup and the shared tip icon.
    for (const auto& [button, markup] : tips) m_pToolTip->AddTool(button, markup, TipIcon());

    // The thumbnail list adds items through the page, which returns the row index, and asks the
    // page to select a row.
    m_pThumbList->addToSelected = [this](CThumbListItem& item) { return AddToSelected(item); };
    m_pThumbList->selectRow = [this](int row) { SelectRow(row); };
    connect(m_pThumbList, &CThumbList::statusTextChanged, m_pStatus, &QLabel::setText);
    // Add and Add All depend on the list's items, so they are rechecked whenever loading or the
    // items change.
    connect(m_pThumbList, &CThumbList::loadingChanged, this, [this] { UpdateButtons(); });
    connect(m_pThumbList, &CThumbList::thumbnailReady, this, &CSelectImagesPage::OnThumbnailReady);
    connect(m_pThumbList, &CThumbList::itemsChanged, this, &CSelectImagesPage::UpdateButtons);
    // The add buttons act through the thumbnail list, which calls addToSelected for each item it
    // adds.
    connect(m_pAdd, &QPushButton::clicked, m_pThumbList, &CThumbList::AddSelectedToSelected);
    connect(m_pAddAll, &QPushButton::clicked, m_pThumbList, &CThumbList::AddAllToSelected);
    connect(m_pRemove, &QPushButton::clicked, this, &CSelectImagesPage::OnRemove);
    connect(m_pRemoveAll, &QPushButton::clicked, this, &CSelectImagesPage::OnRemoveAll);
    connect(m_pView, &QPushButton::clicked, this, &CSelectImagesPage::OnView);
    // Mode 0 opens the wizard at its first page.
    connect(m_pAcquire, &QPushButton::clicked, this, [this] { Acquire(0); });
    // A new selection updates the Remove button and emits the chosen sample.
    connect(m_pReport->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSelectImagesPage::OnSelItemChanged);
    connect(m_pReport, &QTreeView::doubleClicked, this, [this] { emit rowActivated(); });

    // The starting state is set once all signals are connected, so the first status and button
    // states are shown. TWAIN starts last.
    m_pThumbList->ShowThumbnails();
    UpdateSelectionText();
    UpdateButtons();
    InitTwain();
}

void CSelectImagesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show records the top pane's size, so the allowed range stays tied to where
    // the bar was first placed.
    if (m_nSplitterStart < 0) m_nSplitterStart = m_pSplitter->sizes().value(0);
}

CSelectImagesPage::~CSelectImagesPage() {
    // The scanner's worker ends before the page it delivers to.
    ReleaseTwain();
}

// ---------------------------------------------------------------- folder

void CSelectImagesPage::SetFolder(const QString& folder) {
    // m_strFolder is the shown folder: DefaultFolder falls back to it and RunAcquire unwatches it.
    m_strFolder = folder;
    m_pFolderEdit->setText(folder);
    m_pThumbList->LoadFolder(folder);
}

QString CSelectImagesPage::StatusText() const { return m_pStatus->text(); }

void CSelectImagesPage::UpdateButtons() {
    // The pictures listed can be added while their thumbnails are still
    // being made: a row takes its picture's size when its thumbnail comes.
    const bool listed = m_pThumbList->GetItemCount() > 0;
    m_pAdd->setEnabled(listed);
    m_pAddAll->setEnabled(listed);
}

void CSelectImagesPage::OnThumbnailReady(int index) {
    CThumbListItem* item = m_pThumbList->GetItem(index);
    if (!item) return;
    // Only a listed row that still lacks a size takes the decoded one; a size found earlier, from
    // the header or a previous thumbnail, is kept.
    const int row = m_pRows->Find(item->GetFullPath());
    if (row < 0 || Rows()[size_t(row)].dimensions) return;
    const std::optional<PictureSize> size = CThumbList::DecodedSize(*item);
    if (!size) return;
    m_pRows->SetDimensions(row, *size);
    const BatchRow& described = Rows()[size_t(row)];
    FitColumnsTo(described);
    // Only the selected sample is described again, with width and height swapped for a quarter
    // turn.
    if (row == CurrentRow()) emit sampleDescribed(described.path, SampleProperties(described));
}

void CSelectImagesPage::DescribeFromHeader(int row) {
    // Only a header reader answers: a picture whose format has none is
    // described when its thumbnail comes.
    const ViewHeader head = ReadViewHeader(Rows()[size_t(row)].path);
    // An empty stored size or a bit depth of zero or less counts as no answer and leaves the row
    // as it is.
    if (head.stored.isEmpty() || head.bitsPerPixel <= 0) return;
    m_pRows->SetDimensions(row, PictureSize{head.stored.width(), head.stored.height(), head.bitsPerPixel});
    FitColumnsTo(Rows()[size_t(row)]);
}

// ---------------------------------------------------------------- rows

int CSelectImagesPage::CellWidth(const QString& text) const {
    // Measured as a cell of the report in its own style and font, so the padding and margins
    // around the text are counted in the pixel width.
    QStyleOptionViewItem option;
    option.initFrom(m_pReport);
    option.font = m_pReport->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return m_pReport->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_pReport).width();
}

void CSelectImagesPage::FitColumnsTo(const BatchRow& row) {
    // A name or a path is long at times and cut at its end; a size cut
    // short would read as another number.
    for (const int column : {CSelectedRowsModel::ColSize, CSelectedRowsModel::ColModified,
                             CSelectedRowsModel::ColProperties, CSelectedRowsModel::ColRotated}) {
        const int width = CellWidth(CSelectedRowsModel::CellText(row, column));
        // Columns only grow: removing a wide row leaves the width it caused.
        if (width > m_pReport->columnWidth(column)) m_pReport->setColumnWidth(column, width);
    }
}

const std::vector<BatchRow>& CSelectImagesPage::Rows() const { return m_pRows->Rows(); }

int CSelectImagesPage::AddToSelected(CThumbListItem& item) {
    // One row per file (file names are case-sensitive here).
    BatchRow row;
    row.path = item.GetFullPath();
    // A file already listed only refreshes the count and returns its existing row.
    if (const int found = m_pRows->Find(row.path); found >= 0) {
        UpdateSelectionText();
        return found;
    }
    row.name = item.GetFileName();
    row.size = item.GetFileSize();
    row.typeName = item.GetFileTypeName();
    row.modified = item.GetFileTime(2);
    // DecodedSize may give nothing; the row then waits for OnThumbnailReady or a header read when
    // it is selected.
    row.dimensions = CThumbList::DecodedSize(item);
    const int added = m_pRows->Add(std::move(row));
    UpdateSelectionText();
    return added;
}

QString CSelectImagesPage::SampleProperties(const BatchRow& row) {
    // The sample's size as the design shows it: a quarter turn swaps its
    // width and height.
    std::optional<PictureSize> size = row.dimensions;
    // For example, 4000x3000 turned Left or Right shows as 3000x4000; any other turn keeps it as
    // it is.
    if (size && (row.turn == QuarterTurn::Left || row.turn == QuarterTurn::Right)) std::swap(size->width, size->height);
    return CThumbList::PropertiesText(size);
}

int CSelectImagesPage::RowCount() const { return int(Rows().size()); }

int CSelectImagesPage::CurrentRow() const {
    const QModelIndexList selected = m_pReport->selectionModel()->selectedRows();
    // Single selection means at most one row is selected; -1 when none is.
    return selected.isEmpty() ? -1 : selected.front().row();
}

void CSelectImagesPage::SelectRow(int row) {
    // An index out of range is ignored.
    if (row < 0 || row >= RowCount()) return;
    const QModelIndex index = m_pRows->index(row, 0);
    m_pReport->setCurrentIndex(index);
    // Setting the selection fires selectionChanged, so OnSelItemChanged emits the sample.
    // Scrolling brings the row into view.
    m_pReport->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pReport->scrollTo(index);
}

void CSelectImagesPage::SetRotated(int row, QuarterTurn turn) {
    if (row < 0 || row >= RowCount()) return;
    m_pRows->SetTurn(row, turn);
    // Running the selection handler again for the selected row sends sampleSelected with the new
    // turn and the swapped size.
    if (row == CurrentRow()) OnSelItemChanged();
}

void CSelectImagesPage::OnSelItemChanged() {
    UpdateRemoveButtons();
    const int row = CurrentRow();
    // Nothing is emitted with no row selected, or for a row without a path.
    if (row < 0) return;
    if (Rows()[size_t(row)].path.isEmpty()) return;
    // The sample is described at once, its thumbnail may come much later
    // (or never, once the list shows another folder).
    if (!Rows()[size_t(row)].dimensions) DescribeFromHeader(row);
    // The path is copied: what the sample's receivers do may change the rows.
    const BatchRow& shown = Rows()[size_t(row)];
    const QString path = shown.path;
    emit sampleSelected(path, shown.turn, SampleProperties(shown));
}

// Removes the selected row, if any. Clearing the selection then leaves no chosen row, so Remove
// stays disabled until another row is picked.
void CSelectImagesPage::OnRemove() {
    const int row = CurrentRow();
    if (row >= 0) m_pRows->Remove(row);
    m_pReport->clearSelection();
    UpdateSelectionText();
}

void CSelectImagesPage::OnRemoveAll() {
    // The model reset also drops the view's selection.
    m_pRows->Clear();
    UpdateSelectionText();
}

QString CSelectImagesPage::SelectionText() const { return m_pSelection->text(); }

void CSelectImagesPage::UpdateSelectionText() {
    // %1 is the number of rows selected.
    m_pSelection->setText(tr("Selected:[%1] Images").arg(RowCount()));
    UpdateRemoveButtons();
}

// Remove needs a chosen row, Remove All any row.
void CSelectImagesPage::UpdateRemoveButtons() {
    m_pRemove->setEnabled(CurrentRow() >= 0);
    m_pRemoveAll->setEnabled(RowCount() > 0);
}

// Shows the first selected thumbnail full screen. It is made the focused item first, because the
// viewer is given the whole list. exec blocks until the viewer closes.
void CSelectImagesPage::OnView() {
    const std::vector<int> selected = m_pThumbList->GetSelectedItems();
    if (selected.empty()) return;
    CThumbListItem* item = m_pThumbList->GetItem(selected.front());
    if (!item) return;
    m_pThumbList->SetFocusedItem(selected.front());
    CFullScreenViewDlg viewer(this);
    viewer.SetThumbList(m_pThumbList);
    viewer.ShowFile(item->GetFullPath());
    viewer.exec();
}

bool CSelectImagesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pFolderEdit && event->type() == QEvent::KeyPress) {
        // Return is the field's own: it reaches no button of the dialog.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit folderTyped(m_pFolderEdit->text());
            return true;
        }
    }
    // Delete in the report removes the selected row, as Remove does, and is consumed there.
    if (watched == m_pReport && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnRemove();
        return true;
    }
    // All other events pass on unchanged.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- acquire

QString CSelectImagesPage::DefaultFolder() const {
    // The shown folder, else the user's Documents location, which may be empty.
    if (!m_strFolder.isEmpty()) return m_strFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Modes: 0 from the Acquire button, 1 when a volume arrives (arrivedRoot names it), 2 when one is
// removed.
void CSelectImagesPage::Acquire(int mode, const QString& arrivedRoot) {
    if (mode == 2) {
        // A volume went away: only a wizard past its first page cares.
        if (!m_pSheet || m_pSheet->currentId() <= 0) return;
        // A removal in a running wizard is handled like an arrival, which brings the card page
        // back.
        mode = 1;
    }
    if (m_pSheet) {
        // A volume arrived while the wizard runs: show the card page.
        if (mode == 1) {
            m_pFirstPage->SetAcquireFrom(CWizAcquireDlg::kCamera);
            m_pCameraPage->m_nMode = 1;
            // A removal names no volume: the last one that came stays chosen.
            if (!arrivedRoot.isEmpty()) m_pCameraPage->m_strArrivedRoot = arrivedRoot;
            m_pSheet->SetActivePage(m_pCameraPage);
        }
        // Any other event while the wizard runs leaves it as it is; no second wizard opens.
        return;
    }
    // The sheet lives on the stack only for the modal exec below.
    CWizPropertySheet sheet(tr("Acquire photos"), window());
    auto* first = new CWizAcquireDlg(CWizPropertyPage::kFirst);
    auto* camera = new CWizCameraDlg(CWizPropertyPage::kLast);
    // The save folder is the last target, else the shown folder or Documents.
    camera->m_strSaveFolder = m_strTargetFolder.isEmpty() ? DefaultFolder() : m_strTargetFolder;
    camera->m_strInitPrefix = m_strPrefix.isEmpty() ? QStringLiteral("Photo") : m_strPrefix;
    camera->m_nFormat = m_nFormat;
    // A volume lister set on the page replaces the camera page's own.
    if (enumVolumes) camera->enumVolumes = enumVolumes;
    sheet.AddPage(first);
    sheet.AddPage(camera);
    // An arrival opens the wizard straight on the camera page for that volume.
    if (mode == 1) {
        first->SetAcquireFrom(CWizAcquireDlg::kCamera);
        camera->m_nMode = 1;
        camera->m_strArrivedRoot = arrivedRoot;
        sheet.SetActivePage(camera);
    }
    // These pointers stay set only while exec runs, so volume events reach the open wizard. They
    // are cleared before RunAcquire, so a later arrival opens a new wizard.
    m_pSheet = &sheet;
    m_pFirstPage = first;
    m_pCameraPage = camera;
    const int result = sheet.exec();
    // The choice is read while the sheet, and so the camera page, still exist.
    const AcquireChoice choice = camera->Choice();
    m_pSheet = nullptr;
    m_pFirstPage = nullptr;
    m_pCameraPage = nullptr;
    if (result == QDialog::Accepted) RunAcquire(choice);
}

void CSelectImagesPage::RunAcquire(const AcquireChoice& choice) {
    const QString defaultFolder = DefaultFolder();
    // An empty folder in the choice means the default folder.
    m_strTargetFolder = choice.folder.isEmpty() ? defaultFolder : choice.folder;
    // By its bytes: a folder whose name is not valid UTF-8 is found, not
    // asked about and made again under another name.
    if (!fileio::IsFolder(m_strTargetFolder)) {
        // Declining leaves the target at the default folder, reports the failure and acquires
        // nothing.
        if (AfxMessageBox(tr("Folder not exists, create or not?"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
            m_strTargetFolder = defaultFolder;
            AfxMessageBox(tr("Failure to acquire image file!"));
            return;
        }
        fileio::MakeFolders(m_strTargetFolder);  // a failure shows with the copies
    }
    // The list turns to the target folder and watches it.
    if (!m_strFolder.isEmpty()) m_pThumbList->UnwatchFolder(m_strFolder);
    SetFolder(m_strTargetFolder);
    emit folderShown(m_strTargetFolder);
    // The watcher takes a folder by its trailing separator (without one it
    // would watch the folder above).
    m_pThumbList->WatchFolder(m_strTargetFolder.endsWith(QLatin1Char('/')) ? m_strTargetFolder
                                                                           : m_strTargetFolder + QLatin1Char('/'));

    // Removable media, unless the scanner was chosen, is copied straight into the target without
    // TWAIN.
    if (choice.acquireFrom != CWizAcquireDlg::kScanner && choice.sourceKind == CWizCameraDlg::kRemovableSource) {
        m_copy.Run(choice.mediaRoot, m_strTargetFolder);
        return;
    }
    // The scan path needs a default folder, which is empty when no folder is shown and the
    // Documents location is unknown.
    if (defaultFolder.isEmpty()) {
        AfxMessageBox(tr("To acquire image, please click \"Browse Image\" button in toolbar and select a folder."),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Without a working TWAIN manager nothing is scanned.
    if (!IsValid()) {
        AfxMessageBox(tr("Error loading TWAIN manager."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Prefix and format are kept for OnImageAcquired and for the next wizard's defaults.
    m_strPrefix = choice.prefix;
    m_nFormat = choice.format;
    // The scan starts only if a source is chosen.
    if (ChooseSource(choice.twainSource == 1)) CTwainAcquirer::Acquire(-1);
}

void CSelectImagesPage::CopyImage(const CxImage& image, const TwainImageInfo& info) { OnImageAcquired(image, info); }

void CSelectImagesPage::OnImageAcquired(const CxImage& image, const TwainImageInfo&) {
    // Scans are saved in the target folder, or in the shown folder when no target is set.
    m_scans.m_strFolder = !m_strTargetFolder.isEmpty() ? m_strTargetFolder : m_strFolder;
    m_scans.m_strPrefix = m_strPrefix;
    m_scans.m_nFormat = m_nFormat;
    m_scans.Save(image);
}

}  // namespace ombrevane
