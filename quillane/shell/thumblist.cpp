/*
 * Wraps the thumbnail core in a list view. The constructor sets up the grid, dragging, the palette
 * and the delegate, plus the link shown while the list is empty, and it hands the context-menu
 * commands to CThumbListCommands. The selection-based edits (rotate, flip, rename, remove) read
 * GetSelectedRows and change the items through the model and their thumbnail objects, then repaint
 * or report a row change. As the core's host, the list answers which item is visible first and
 * relays status text as a signal. It also keeps the scroll position and the browse link in step
 * when items change.
 */
#include "quillane/shell/thumblist.h"

#include "common/imageeditop.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/thumbs/thumbobj.h"
#include "common/widgets/browselink.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/renamefile.h"
#include "platform/image/ximagebmp.h"
#include "platform/ui/messagebox.h"
#include "quillane/document/imageeditorservices.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/shell/thumblistcommands.h"
#include "quillane/shell/thumblistdelegate.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace quillane {

CThumbList::CThumbList(QWidget* parent) : CThumbListView(parent) {
    // Thumbnails are made for this size; the cells leave room for the
    // shadow and the name badge.
    SetThumbnailSize(70, 65);
    // Each cell is a fixed 90 by 109 grid slot, larger than the 70 by 65 thumbnail.
    setGridSize(QSize(kIconSpacingX, kIconSpacingY));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(CThumbListDelegate::kBackground));
    setPalette(pal);
    // Without auto-fill the viewport would not paint the Base colour set just above.
    viewport()->setAutoFillBackground(true);

    // The tooltip, and the size and picture texts the image editor shows
    // of the selected picture.
    Model()->SetItemTexts([](CThumbListItem& item) {
        CThumbListModel::ItemTexts texts;
        texts.tip = CThumbListDelegate::ComposeTip(item, &texts.size, &texts.dimensions);
        return texts;
    });
    m_delegate = new CThumbListDelegate(this);
    setItemDelegate(m_delegate);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CThumbList::OnSelectionChanged);

    PauseLoaderWhileDragging(Qt::Horizontal | Qt::Vertical);

    m_browseLink = new CBrowseLink(viewport());
    // Its y of 100 stays from here on: UpdateBrowseLink only changes its x, width and visibility.
    m_browseLink->setGeometry(0, 100, 400, 14);
    connect(m_browseLink, &CBrowseLink::clicked, this, &CThumbList::browseImagesRequested);
    UpdateBrowseLink();
    // The commands object takes the list as its QObject parent, so it goes away with the list.
    m_commands = new CThumbListCommands(*this);
}

bool CThumbList::ShowThumbnails() {
    // Only the first call lays out and starts the core; later calls return false and do nothing.
    if (Core().AreThumbnailsShown()) return false;
    doItemsLayout();
    viewport()->update();
    return Core().ShowThumbnails();
}

void CThumbList::LoadFolder(const QString& folder) { Core().LoadFolder(folder); }

bool CThumbList::GetScanComplete() const { return Core().GetScanComplete(); }

void CThumbList::RefreshKey(int repeatCount) {
    Core().RefreshKey(repeatCount);
    if (currentIndex().isValid()) scrollTo(currentIndex(), QAbstractItemView::EnsureVisible);
}

void CThumbList::SortBy(int column, bool byType) {
    CThumbListCore& core = Core();
    // Counts as the same order only when the list is sorted, with the same column and type flag,
    // and that column was also the last request. For example, when the list is sorted by size,
    // SortBy(kSortSize) again flips m_bAscending. Switching between name and type on the shared
    // column resets to ascending. Any other column leaves the flag as it is for core.Sort.
    const bool same = core.m_bSorted && column == core.m_nSortColumn && byType == core.m_bSortByType &&
                      column == core.m_nSortRequest;
    if (same)
        core.m_bAscending = !core.m_bAscending;
    else if (column == core.m_nSortColumn)
        core.m_bAscending = true;  // names and types share a column: a switch starts from A
    core.m_bSortByType = byType;
    core.m_nSortRequest = column;
    core.m_bSorted = true;
    core.Sort(column);
}

CSelectedThumb CThumbList::ThumbOfRow(int row) const {
    const QRect cell = visualRect(Model()->index(row, 0));
    // The cell size comes from the view's rect for the row; the item may be null, which callers
    // check.
    return {Model()->ItemAt(row), CSize(cell.width(), cell.height())};
}

std::vector<CSelectedThumb> CThumbList::GetSelectedThumbs() const {
    std::vector<CSelectedThumb> thumbs;
    for (int row : GetSelectedRows())
        if (const CSelectedThumb thumb = ThumbOfRow(row); thumb.item) thumbs.push_back(thumb);
    return thumbs;
}

std::vector<CSelectedThumb> CThumbList::DraggedThumbs(const QMimeData* data) const {
    std::vector<CSelectedThumb> thumbs;
    const QStringList paths = Model()->DraggedPaths(data);
    if (paths.isEmpty()) return thumbs;
    QSet<QString> dragged;
    // Paths are compared after QDir::cleanPath, so "a/./b.jpg" in the drag matches "a/b.jpg" in
    // the list. The result follows list order, not drag order.
    for (const QString& path : paths) dragged.insert(QDir::cleanPath(path));
    for (int row = 0; row < Model()->rowCount(); ++row) {
        const CSelectedThumb thumb = ThumbOfRow(row);
        if (thumb.item && dragged.contains(QDir::cleanPath(thumb.item->GetFullPath()))) thumbs.push_back(thumb);
    }
    return thumbs;
}

void CThumbList::DeleteSelected() {
    const QList<int> rows = GetSelectedRows();
    if (rows.isEmpty()) return;
    setUpdatesEnabled(false);
    // Items are removed from the last selected row back: with ascending rows, each removal leaves
    // the rows still to go at their indices. Updates are off meanwhile, so the view repaints once.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) Core().DeleteItem(*it);
    setUpdatesEnabled(true);
    SetStatusText(tr("Total %1 Images").arg(Core().GetItemCount()));
    viewport()->update();
}

bool CThumbList::EditSelectedLabel() {
    const QList<int> rows = GetSelectedRows();
    if (rows.size() != 1) return false;
    const QModelIndex index = Model()->index(rows.front());
    setCurrentIndex(index);
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool CThumbList::RenameItem(int row, const QString& newName) {
    CThumbListItem* item = Model()->ItemAt(row);
    if (!item || !item->GetThumbObj()) return false;
    const QString oldName = item->GetFileName();
    // Compared case-insensitively: renaming "a.jpg" to "A.JPG" returns false without touching the
    // file, as does the unchanged name.
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0) return false;
    const QString oldPath = item->GetFullPath();
    const QString newPath = item->GetDriveDir() + newName;
    // A name is a name: no separators (which would move the file), no
    // empty or dot names.
    const bool validName = !newName.trimmed().isEmpty() && newName != QLatin1String(".") &&
                           newName != QLatin1String("..") && !newName.contains(QLatin1Char('/')) &&
                           !newName.contains(QChar(0));
    // Only a valid name reaches the existence check, so an invalid one gets the plain refusal
    // below.
    if (validName && fileio::Exists(newPath)) {
        // The name is taken: say so, as the plain refusal would not.
        AfxMessageBox(
            tr("Could not rename '%1'.\nA file named '%2' already exists in its folder.").arg(oldPath, newName),
            MB_OK | MB_ICONSTOP);
        return false;
    }
    if (!validName || !fileio::RenameWithoutReplacing(oldPath, newPath)) {
        AfxMessageBox(tr("Could not rename '%1'.").arg(oldPath), MB_OK | MB_ICONSTOP);
        return false;
    }
    CThumbObj* obj = item->GetThumbObj();
    // The thumbnail object and the item both take the new path before RowChanged redraws the row.
    obj->SetPath(newPath);
    obj->SetFileName(newName);
    item->SetPath(newPath);
    Model()->RowChanged(row);
    return true;
}

void CThumbList::RotateSelected(int value, COLORREF background) {
    const ImageEditOp turn(ImageEditOp::OpRotate, value, GetRValue(background), GetGValue(background),
                           GetBValue(background));
    for (int row : GetSelectedRows()) {
        CThumbObj* obj = Model()->ItemAt(row) ? Model()->ItemAt(row)->GetThumbObj() : nullptr;
        // Items without a loaded image are skipped, so they get no record either.
        if (!obj || !obj->HasImage()) continue;
        turn.Replay(*obj->GetImage(), 1.0f, ImageEditOp::kRenderExact);
        obj->FitThumbnail();
        // The edit list is replaced by what EditRecordsToExtend returns before the turn is
        // appended, so the new turn always ends the list.
        obj->m_editOps = obj->EditRecordsToExtend();
        obj->m_editOps.push_back(std::make_shared<ImageEditOp>(turn));
    }
    viewport()->update();
}

void CThumbList::FlipSelected(bool flip, bool mirror) {
    // flip stores 1 for upside down and mirror stores 1 for left-right; each selected picture is
    // then handled as in RotateSelected.
    const ImageEditOp record(ImageEditOp::OpFlip, flip ? 1 : 0, mirror ? 1 : 0);
    for (int row : GetSelectedRows()) {
        CThumbObj* obj = Model()->ItemAt(row) ? Model()->ItemAt(row)->GetThumbObj() : nullptr;
        if (!obj || !obj->HasImage()) continue;
        record.Replay(*obj->GetImage(), 1.0f, ImageEditOp::kRenderExact);
        obj->FitThumbnail();
        obj->m_editOps = obj->EditRecordsToExtend();
        obj->m_editOps.push_back(std::make_shared<ImageEditOp>(record));
    }
    viewport()->update();
}

void CThumbList::EditSelected() {
    const QList<int> rows = GetSelectedRows();
    const CThumbListItem* item = rows.isEmpty() ? nullptr : Model()->ItemAt(rows.front());
    const CThumbObj* obj = item ? item->GetThumbObj() : nullptr;
    // The refusal needs all of these: the item is loaded, has no image and has a non-empty failure
    // text. A loaded item with an image goes to the editor; an unloaded one does nothing.
    if (item && item->IsLoaded() && obj && !obj->HasImage() && !obj->GetFailure().isEmpty()) {
        // The list shows it with its mark: the editor would open on nothing.
        AfxMessageBox(tr("The picture \"%1\" cannot be edited: %2").arg(item->GetFullPath(), obj->GetFailure()),
                      MB_OK | MB_ICONSTOP);
    } else if (item && item->IsLoaded()) {
        if (ImageEditorServices().RunImageEditor(EDITOR_SOURCE_THUMBNAIL)) {
            // Only a successful edit marks the row changed, so its thumbnail redraws.
            Model()->RowChanged(rows.front());
        }
    }
    // Focus returns to the list in every case, after the editor, after the message, or when
    // nothing happened.
    setFocus();
}

void CThumbList::AddToPage(CPageLayoutWnd& wnd) { wnd.AddListSelectionToPage(GetSelectedThumbs()); }

void CThumbList::ReplaceSelected(CPageLayoutWnd& wnd) { wnd.ReplaceSelectionFromList(GetSelectedThumbs()); }

int CThumbList::SelectFiles(const QStringList& paths) {
    QSet<QString> wanted;
    // Duplicate or unclean paths collapse in the set, so each matching row is selected once.
    for (const QString& path : paths) wanted.insert(QDir::cleanPath(path));
    QItemSelection selection;
    QModelIndex first;
    for (int row = 0; row < Model()->rowCount(); ++row) {
        const CThumbListItem* item = Model()->ItemAt(row);
        if (!item || !wanted.contains(QDir::cleanPath(item->GetFullPath()))) continue;
        const QModelIndex index = Model()->index(row, 0);
        if (!first.isValid()) first = index;
        selection.select(index, index);
    }
    // ClearAndSelect with an empty selection clears it, so paths with no match leave nothing
    // selected and 0 is returned.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first.isValid()) {
        // NoUpdate moves the current item to the first match without altering the selection just
        // made.
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        scrollTo(first, QAbstractItemView::EnsureVisible);
    }
    return int(selection.indexes().size());
}

void CThumbList::AddSelectionWhenLoaded() {
    // One timer is made on first use and reused; each call restarts its 500 ms wait.
    if (!m_pAddTimer) {
        m_pAddTimer = new QTimer(this);
        m_pAddTimer->setInterval(kAddWaitMs);
        connect(m_pAddTimer, &QTimer::timeout, this, [this] {
            const QList<int> rows = GetSelectedRows();
            // std::all_of is true on no rows, so an emptied selection stops the timer without
            // emitting. A missing or unloaded item keeps it polling.
            const bool loaded = std::all_of(rows.begin(), rows.end(), [this](int row) {
                const CThumbListItem* item = Model()->ItemAt(row);
                return item && item->IsLoaded();
            });
            if (!loaded) return;
            m_pAddTimer->stop();
            if (!rows.isEmpty()) emit addToPageRequested();
        });
    }
    m_pAddTimer->start();
}

QString CThumbList::FirstSelectedPath() const {
    const QList<int> rows = GetSelectedRows();
    const CThumbListItem* item = rows.isEmpty() ? nullptr : Model()->ItemAt(rows.front());
    return item ? item->GetFullPath() : QString();
}

CThumbObj* CThumbList::FirstSelectedThumbObj() const {
    const QList<int> rows = GetSelectedRows();
    CThumbListItem* item = rows.isEmpty() ? nullptr : Model()->ItemAt(rows.front());
    CThumbObj* obj = item ? item->GetThumbObj() : nullptr;
    // A selected item whose picture has not loaded yields null, as does an empty selection.
    return obj && obj->HasImage() ? obj : nullptr;
}

void CThumbList::SetSelectedTexts(const QString& size, const QString& dim) {
    m_strSelSize = size;
    m_strSelDim = dim;
}

QRect CThumbList::ItemIconRect(int row) const {
    // Both rects derive from the row's cell and the font height through the delegate, so they
    // follow font changes.
    return CThumbListDelegate::IconRect(visualRect(Model()->index(row)), fontMetrics().height());
}

QRect CThumbList::ItemLabelRect(int row) const {
    return CThumbListDelegate::LabelRect(visualRect(Model()->index(row)), fontMetrics().height());
}

// ---------------------------------------------------------------- the core's host

int CThumbList::FirstVisibleItem() {
    const int n = Model()->rowCount();
    if (n == 0) return 0;
    // Items flow in rows, so the bottoms grow with the index.
    auto visible = [this](int row) {
        const QRect icon = ItemIconRect(row);
        // A row counts as visible when its picture box is non-empty and its bottom is at or below
        // the viewport top, so a row half scrolled away counts.
        return !icon.isEmpty() && icon.y() + icon.height() >= 0;
    };
    // Binary search for the first visible row, valid because visibility only switches on as the
    // index grows. Example with 10 rows, rows 0 to 3 above the top: mid 5 is visible, so hi=5; mid
    // 2 is not, so lo=3; mid 4 is visible, so hi=4; mid 3 is not, so lo=4. The search returns 4.
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (visible(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    // When no row qualifies the search ends at n, and 0 is returned, as for an empty list.
    return lo < n ? lo : 0;
}

void CThumbList::ItemsChanged() {
    // The scroll value is saved before the base class and the relayout run, then put back, so a
    // change in the items does not make the view jump.
    const int scroll = verticalScrollBar()->value();
    CThumbListView::ItemsChanged();
    doItemsLayout();
    verticalScrollBar()->setValue(scroll);
    UpdateBrowseLink();
}

void CThumbList::ItemRemoved(int index) {
    CThumbListView::ItemRemoved(index);
    UpdateBrowseLink();
}

void CThumbList::SetStatusText(const QString& text) { emit statusTextChanged(text); }

void CThumbList::OnSelectionChanged() {
    // The count in the status pane follows the selection once loading is
    // over.
    if (Core().GetLoadedCount() == 0 && Core().GetScanComplete())
        SetStatusText(tr("Total:[%1] Selected:[%2]").arg(Core().GetItemCount()).arg(SelectedCount()));
}

// ---------------------------------------------------------------- input

void CThumbList::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_A:
        if (control) {
            // Ctrl+A selects all and returns before QListView sees the key.
            selectAll();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        // Shift+Delete moves the files to the trash; plain Delete only removes the items from the
        // list.
        if (event->modifiers() & Qt::ShiftModifier)
            m_commands->MoveSelectedToTrash();
        else
            DeleteSelected();
        break;
    case Qt::Key_F2: EditSelectedLabel(); break;
    case Qt::Key_R:
        // Alt+R starts a rename and is consumed; Ctrl+R and Ctrl+L turn a quarter right and left.
        if (alt) {
            EditSelectedLabel();
            event->accept();
            return;
        }
        if (control) RotateSelected(ImageEditOp::kTurnRight);
        break;
    case Qt::Key_L:
        if (control) RotateSelected(ImageEditOp::kTurnLeft);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The Enter that ends a rename passes through the name's editor to
        // the list; it must not open the image editor as well.
        if (state() != EditingState) EditSelected();
        break;
    case Qt::Key_F5: {
        RefreshKey(event->count());
        // A folder that is gone is no longer watched.
        const QString folder = Core().GetFolder();
        if (!folder.isEmpty() && !fileio::IsFolder(folder)) UnwatchFolder(Core().GetWatchedFolder());
        break;
    }
    default: break;
    }
    // Every key that did not return above still reaches the default handling, so navigation keys
    // keep working.
    QListView::keyPressEvent(event);
}

void CThumbList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection already reflects the double-clicked item when
    // it is counted.
    QListView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (SelectedCount() > 0)
        emit addToPageRequested();
    else
        emit browseImagesRequested();
}

bool CThumbList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        QString tip;
        // On the picture or the name, and never over a name being edited.
        if (index.isValid() && state() != QAbstractItemView::EditingState &&
            (ItemIconRect(index.row()).contains(help->pos()) || ItemLabelRect(index.row()).contains(help->pos())))
            tip = index.data(Qt::ToolTipRole).toString().left(511);
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Line breaks are normalised to \n. The rect passed is the item's cell, so the tip
            // goes once the pointer leaves that cell.
            tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
        }
        // Tooltip events are always consumed here, shown or not, so QListView never shows its own.
        return true;
    }
    return QListView::viewportEvent(event);
}

void CThumbList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    UpdateBrowseLink();
}

void CThumbList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    viewport()->update();  // selected badges change colour with the focus
}

void CThumbList::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

void CThumbList::contextMenuEvent(QContextMenuEvent* event) {
    // MakeContextMenu gives null on an empty list or while the first selected item is loading, and
    // then no menu appears.
    if (const std::unique_ptr<QMenu> menu = m_commands->MakeContextMenu(this)) menu->exec(event->globalPos());
}

void CThumbList::UpdateBrowseLink() {
    if (!m_browseLink) return;
    // Any row hides the link; it shows only on an empty list.
    if (Model()->rowCount() > 0) {
        m_browseLink->hide();
        return;
    }
    const QRect client = viewport()->rect();
    // An empty viewport leaves the link untouched; resizeEvent calls this again once the viewport
    // has a size.
    if (client.isEmpty()) return;
    m_browseLink->setGeometry(client.x(), m_browseLink->y(), client.width(), 14);
    m_browseLink->show();
}

}  // namespace quillane
