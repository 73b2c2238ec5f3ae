/*
 * Exposes the core's items as one column of rows through its own vector of item pointers.
 * ResetRows rebuilds the vector from the core, and RemoveRow and RowChanged update one row at a
 * time; the model does not watch the core, so its owner must call these. Display text is cut to
 * kShortLabel characters while the edit role gives the full name, and a drag carries file URLs
 * plus newline-joined paths, as a copy only.
 */
#include "quillane/shell/thumblistmodel.h"

#include "common/thumbs/thumblistcore.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace quillane {

CThumbListModel::CThumbListModel(CThumbListCore& core, QObject* parent) : QAbstractListModel(parent), m_core(core) {}

// A flat list: a valid parent has no child rows.
int CThumbListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

CThumbListItem* CThumbListModel::ItemAt(int row) const {
    // Any out-of-range row, including the -1 of an invalid index, gives nullptr; data, flags,
    // mimeData and the delegate's paint all test for it.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

int CThumbListModel::RowOf(const CThumbListItem* item) const {
    // A linear search that gives -1 for an item not in the rows.
    const auto it = std::find(m_rows.begin(), m_rows.end(), item);
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

QVariant CThumbListModel::data(const QModelIndex& index, int role) const {
    const CThumbListItem* item = ItemAt(index.row());
    if (!item || index.column() != 0) return {};
    switch (role) {
    case Qt::DisplayRole: return item->GetFileName().left(kShortLabel);
    case Qt::EditRole: return item->GetFileName();
    default: return {};
    }
}

Qt::ItemFlags CThumbListModel::flags(const QModelIndex& index) const {
    if (!ItemAt(index.row())) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEditable |
           Qt::ItemNeverHasChildren;
}

QStringList CThumbListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
}

QMimeData* CThumbListModel::mimeData(const QModelIndexList& indexes) const {
    // Sorting by row puts the URLs in list order whatever order the selection was made in.
    QModelIndexList sorted = indexes;
    std::sort(sorted.begin(), sorted.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<QUrl> urls;
    QStringList paths;
    for (const QModelIndex& index : sorted) {
        const CThumbListItem* item = ItemAt(index.row());
        if (!item) continue;
        urls << QUrl::fromLocalFile(item->GetFullPath());
        paths << item->GetFullPath();
    }
    // With no item behind any index the result is null and no drag data is made.
    if (urls.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    mime->setText(paths.join(QLatin1Char('\n')));
    return mime;
}

Qt::DropActions CThumbListModel::supportedDragActions() const { return Qt::CopyAction; }

void CThumbListModel::ResetRows() {
    beginResetModel();
    m_rows.clear();
    // The loop asks the core for its count again on each pass.
    m_rows.reserve(size_t(m_core.GetItemCount()));
    for (int i = 0; i < m_core.GetItemCount(); ++i) m_rows.push_back(m_core.GetItem(i));
    endResetModel();
}

void CThumbListModel::RemoveRow(int row) {
    if (row < 0 || row >= int(m_rows.size())) return;
    // The item is gone already: nothing may read it while the view lets go.
    m_rows[size_t(row)] = nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void CThumbListModel::RowChanged(int row) {
    if (row < 0 || row >= int(m_rows.size())) return;
    // Signals one row, covering all roles, so the view repaints that cell.
    emit dataChanged(index(row), index(row));
}

}  // namespace quillane
