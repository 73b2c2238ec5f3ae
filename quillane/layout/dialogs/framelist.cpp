#include "quillane/layout/dialogs/framelist.h"

#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/thumbs/thumbobj.h"
#include "platform/image/ximagebmp.h"
#include "quillane/layout/dialogs/framelistdelegate.h"

#include <QFileInfo>
#include <QMouseEvent>

namespace quillane {

namespace {

// A thumbnail of its own for a copied row: two rows never share one.
std::unique_ptr<CThumbObj> CopyThumbnail(const CThumbObj& src) {
    auto copy = std::make_unique<CThumbObj>(src.GetPath());
    if (const CxImage* image = src.GetImage()) copy->m_pImage->Copy(*image);
    copy->m_bLoaded = src.m_bLoaded;
    copy->m_bHasThumbnail = src.m_bHasThumbnail;
    copy->m_editOps = src.m_editOps;
    copy->m_mtime = src.m_mtime;
    copy->m_stamp = src.m_stamp;
    copy->m_nResolution = src.m_nResolution;
    copy->m_nThumbWidth = src.m_nThumbWidth;
    copy->m_nThumbHeight = src.m_nThumbHeight;
    return copy;
}

}  // namespace

CFrameList::CFrameList(QWidget* parent) : QListView(parent), m_core(this) {
    SetThumbnailSize(70, 65);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(0xeb, 0xeb, 0xeb));
    setPalette(pal);
    m_model = new CThumbListModel(m_core, this);
    // The label shows the name's start; the tooltip names the file.
    m_model->SetTipText([](CThumbListItem& item) { return item.GetFullPath(); });
    setModel(m_model);
    setItemDelegate(new CFrameListDelegate(this));
    SetIconSpacing(120, 109);
    // The dialogs' lists keep no watch on their folders.
    m_core.StartLoader();
}

CFrameList::~CFrameList() {
    // The workers end before the items and the window they report to.
    m_core.StopLoader();
    m_core.SetHost(nullptr);
    m_core.Clear();
    m_model->Sync();
}

void CFrameList::SetIconSpacing(int width, int height) {
    setGridSize(QSize(width, height));
    static_cast<CFrameListDelegate*>(itemDelegate())->SetCellSize(QSize(width, height));
}

void CFrameList::ActivateIconView() {
    if (m_core.ShowThumbnails()) m_core.ScheduleNext();
}

bool CFrameList::SetFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable()) {
        m_core.Clear();
        m_model->Sync();
        return false;
    }
    m_core.LoadFolder(folder);
    return true;
}

void CFrameList::AddFile(int index, const CThumbListItem& source) {
    auto item = std::make_unique<CThumbListItem>(source.GetFullPath());
    if (const CThumbObj* thumb = source.GetThumbObj()) item->SetThumbObj(CopyThumbnail(*thumb));
    m_core.InsertItem(index, std::move(item));
}

QString CFrameList::PathAt(int row) const {
    const CThumbListItem* item = m_model->ItemAt(row);
    return item ? item->GetFullPath() : QString();
}

int CFrameList::FindPath(const QString& path) const {
    if (path.isEmpty()) return -1;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (PathAt(row) == path) return row;
    return -1;
}

QList<int> CFrameList::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CFrameList::RemoveSelected() {
    const QList<int> rows = SelectedRows();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) m_core.DeleteItem(*it);
}

int CFrameList::FirstVisibleItem() {
    const QModelIndex index = indexAt(QPoint(gridSize().width() / 2, gridSize().height() / 2));
    return index.isValid() ? index.row() : 0;
}

void CFrameList::ItemsChanged() {
    m_model->Sync();
    doItemsLayout();
}

void CFrameList::ItemRemoved(int index) { m_model->RemoveRow(index); }

void CFrameList::ThumbnailReady(int index) { m_model->RowChanged(index); }

void CFrameList::mousePressEvent(QMouseEvent* event) {
    // A click on empty space chooses nothing.
    if (!indexAt(event->position().toPoint()).isValid()) clearSelection();
    QListView::mousePressEvent(event);
}

void CFrameList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    emit frameClicked();
}

void CFrameList::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // The loader goes on from what is visible now.
    m_core.ScheduleNext();
}

}  // namespace quillane
