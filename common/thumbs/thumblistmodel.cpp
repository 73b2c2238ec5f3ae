#include "common/thumbs/thumblistmodel.h"

#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblistitem.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/urilist.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

CThumbListModel::CThumbListModel(CThumbListCore& core, QObject* parent) : QAbstractListModel(parent), m_core(core) {}

int CThumbListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

CThumbListItem* CThumbListModel::ItemAt(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

int CThumbListModel::RowOf(const CThumbListItem* item) const {
    const auto it = std::find(m_rows.begin(), m_rows.end(), item);
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

QVariant CThumbListModel::data(const QModelIndex& index, int role) const {
    CThumbListItem* item = ItemAt(index.row());
    if (!item || index.column() != 0) return {};
    switch (role) {
    case Qt::DisplayRole: return item->GetFileName().left(kShortLabel);
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return item->GetFileName();  // a screen reader reads the whole name
    case Qt::ToolTipRole:
    case kSizeTextRole:
    case kDimensionTextRole: {
        if (!m_compose) return {};
        const ItemTexts texts = TextsOf(*item);
        return role == Qt::ToolTipRole ? texts.tip : role == kSizeTextRole ? texts.size : texts.dimensions;
    }
    case kPathRole: return item->GetFullPath();
    default: return {};
    }
}

void CThumbListModel::SetItemTexts(ComposeTexts compose) {
    m_compose = std::move(compose);
    m_texts.clear();
}

CThumbListModel::ItemTexts CThumbListModel::TextsOf(CThumbListItem& item) const {
    const auto it = m_texts.constFind(&item);
    if (it != m_texts.cend()) return *it;
    ItemTexts texts = m_compose(item);
    // A picture too large to be read says why in every list.
    if (const CThumbObj* obj = item.GetThumbObj(); obj && !obj->HasImage() && !obj->GetFailure().isEmpty())
        texts.tip = item.GetFullPath() + QLatin1Char('\n') + obj->GetFailure();
    // So does one that shows only part of its picture, below what the
    // list says of it.
    else if (obj && obj->HasImage() && !obj->GetWarning().isEmpty())
        texts.tip = (texts.tip.isEmpty() ? item.GetFullPath() : texts.tip) + QLatin1Char('\n') + obj->GetWarning();
    if (!texts.tip.isEmpty()) m_texts.insert(&item, texts);
    return texts;
}

Qt::ItemFlags CThumbListModel::flags(const QModelIndex& index) const {
    if (!ItemAt(index.row())) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEditable |
           Qt::ItemNeverHasChildren;
}

QStringList CThumbListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain"), QString::fromLatin1(kDragMimeType)};
}

namespace {

// Which model of which process a drag comes from.
QByteArray DragOrigin(const CThumbListModel* model) {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(model), 16);
}

}  // namespace

QStringList CThumbListModel::DraggedPaths(const QMimeData* data) const {
    QStringList paths;
    if (!data || !data->hasFormat(QString::fromLatin1(kDragMimeType))) return paths;
    // The origin, then each file name, each ended by a zero byte.
    const QList<QByteArray> parts = data->data(QString::fromLatin1(kDragMimeType)).split('\0');
    if (parts.size() < 2 || parts.front() != DragOrigin(this)) return paths;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty()) paths << fileio::DecodeName(parts[i]);
    return paths;
}

QMimeData* CThumbListModel::mimeData(const QModelIndexList& indexes) const {
    QModelIndexList sorted = indexes;
    std::sort(sorted.begin(), sorted.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : sorted)
        if (const CThumbListItem* item = ItemAt(index.row())) paths << item->GetFullPath();
    if (paths.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    // The names' own bytes, whether they are valid UTF-8 or not.
    fileio::SetDraggedFiles(*mime, paths);
    mime->setText(paths.join(QLatin1Char('\n')));
    QByteArray own = DragOrigin(this) + '\0';
    for (const QString& path : paths) own += fileio::EncodeName(path) + '\0';
    mime->setData(QString::fromLatin1(kDragMimeType), own);
    return mime;
}

Qt::DropActions CThumbListModel::supportedDragActions() const { return Qt::CopyAction; }

void CThumbListModel::Sync() {
    // Whatever the core changed, texts are composed afresh.
    m_texts.clear();
    std::vector<CThumbListItem*> now;
    now.reserve(size_t(m_core.GetItemCount()));
    for (int i = 0; i < m_core.GetItemCount(); ++i) now.push_back(m_core.GetItem(i));
    if (now == m_rows) return;

    // Rows whose items are gone, from the bottom, a run at a time. (Only
    // the pointers are compared: the core reports every single removal
    // at once, so no address here can belong to a new item.)
    const std::unordered_set<const CThumbListItem*> present(now.begin(), now.end());
    for (int last = int(m_rows.size()) - 1; last >= 0;) {
        if (present.count(m_rows[size_t(last)])) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !present.count(m_rows[size_t(first - 1)])) --first;
        std::fill(m_rows.begin() + first, m_rows.begin() + last + 1, nullptr);
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    // New items at the end...
    const std::unordered_set<const CThumbListItem*> shown(m_rows.begin(), m_rows.end());
    std::vector<CThumbListItem*> added;
    for (CThumbListItem* item : now)
        if (!shown.count(item)) added.push_back(item);
    if (!added.empty()) {
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(added.size()) - 1);
        m_rows.insert(m_rows.end(), added.begin(), added.end());
        endInsertRows();
    }

    // ...then every row to its place in the core's order.
    if (now != m_rows) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::unordered_map<const CThumbListItem*, int> rowOf;
        for (size_t i = 0; i < now.size(); ++i) rowOf.emplace(now[i], int(i));
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before) {
            const auto it = rowOf.find(ItemAt(index.row()));
            after << (it == rowOf.end() ? QModelIndex() : createIndex(it->second, index.column()));
        }
        m_rows = std::move(now);
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

void CThumbListModel::RemoveRow(int row) {
    if (row < 0 || row >= int(m_rows.size())) return;
    // The item is gone already: nothing may read it while the view lets go.
    m_texts.remove(m_rows[size_t(row)]);
    m_rows[size_t(row)] = nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void CThumbListModel::RowChanged(int row) {
    if (row < 0 || row >= int(m_rows.size())) return;
    m_texts.remove(m_rows[size_t(row)]);
    emit dataChanged(index(row), index(row));
}
