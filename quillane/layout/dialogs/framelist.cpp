#include "quillane/layout/dialogs/framelist.h"

#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/thumbs/thumbobj.h"
#include "platform/fileio/filenames.h"
#include "quillane/layout/dialogs/framelistdelegate.h"

#include <QMouseEvent>

namespace quillane {

CFrameList::CFrameList(QWidget* parent) : CThumbListView(parent) {
    SetThumbnailSize(70, 65);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(0xeb, 0xeb, 0xeb));
    setPalette(pal);
    // The label shows the name's start; the tooltip names the file.
    Model()->SetItemTexts([](CThumbListItem& item) { return CThumbListModel::ItemTexts{item.GetFullPath(), {}, {}}; });
    setItemDelegate(new CFrameListDelegate(this));
    SetIconSpacing(120, 109);
    // The dialogs' lists keep no watch on their folders.
}

void CFrameList::SetIconSpacing(int width, int height) {
    setGridSize(QSize(width, height));
    static_cast<CFrameListDelegate*>(itemDelegate())->SetCellSize(QSize(width, height));
}

void CFrameList::ActivateIconView() {
    if (Core().ShowThumbnails()) Core().ScheduleNext();
}

bool CFrameList::SetFolder(const QString& folder) {
    // By the name's bytes: a folder whose name is not valid UTF-8 is one.
    if (!fileio::IsFolder(folder) || !fileio::IsReadable(folder)) {
        Core().Clear();
        Model()->Sync();
        return false;
    }
    Core().LoadFolder(folder);
    return true;
}

void CFrameList::AddFile(int index, const CThumbListItem& source) {
    auto item = std::make_unique<CThumbListItem>(source.GetFullPath());
    if (const CThumbObj* thumb = source.GetThumbObj()) item->SetThumbObj(thumb->Copy());
    Core().InsertItem(index, std::move(item));
}

QString CFrameList::PathAt(int row) const {
    const CThumbListItem* item = ItemAt(row);
    return item ? item->GetFullPath() : QString();
}

int CFrameList::FindPath(const QString& path) const {
    if (path.isEmpty()) return -1;
    for (int row = 0; row < Model()->rowCount(); ++row)
        if (PathAt(row) == path) return row;
    return -1;
}

void CFrameList::RemoveSelected() {
    const QList<int> rows = SelectedRows();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) Core().DeleteItem(*it);
}

void CFrameList::ItemsChanged() {
    CThumbListView::ItemsChanged();
    doItemsLayout();
}

void CFrameList::mousePressEvent(QMouseEvent* event) {
    // A click on empty space chooses nothing.
    if (!indexAt(event->position().toPoint()).isValid()) clearSelection();
    QListView::mousePressEvent(event);
}

void CFrameList::scrollContentsBy(int dx, int dy) {
    CThumbListView::scrollContentsBy(dx, dy);
    // The loader goes on from what is visible now.
    Core().ScheduleNext();
}

}  // namespace quillane
