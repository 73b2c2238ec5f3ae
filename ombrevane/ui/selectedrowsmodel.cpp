/*
 * Keeps the selected rows in one vector, with a hash from each row's path to its index, and
 * updates both together. Add refuses a second row for a listed path, and Remove rebuilds the whole
 * hash because later rows shift. The two setters change one field and tell views about that one
 * cell only. CellText turns a row's typed values into the column text, which data serves for
 * display.
 */
#include "ombrevane/ui/selectedrowsmodel.h"

#include "ombrevane/ui/thumblist.h"

namespace ombrevane {

CSelectedRowsModel::CSelectedRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

int CSelectedRowsModel::Find(const QString& path) const { return m_rowOfPath.value(path, -1); }

int CSelectedRowsModel::Add(BatchRow row) {
    // A listed path inserts nothing and returns its row, so the hash never points two rows at one
    // path.
    if (const int found = Find(row.path); found >= 0) return found;
    // The size before the push is the new row's index, so the hash entry made next is already
    // correct.
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at);
    // Both the hash and the vector change before endInsertRows, so a view reacting to the
    // insertion finds the row and its path.
    m_rowOfPath.insert(row.path, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

void CSelectedRowsModel::Remove(int row) {
    // An index out of range is ignored.
    if (row < 0 || row >= int(m_rows.size())) return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    // Erasing shifts every later row up by one, so the hash is rebuilt: removing row 1 of 3 maps
    // the old row 2's path to 1. This happens before endRemoveRows, so views never see a stale
    // index.
    IndexPaths();
    endRemoveRows();
}

void CSelectedRowsModel::Clear() {
    // A reset tells views to drop everything at once instead of one removal per row.
    beginResetModel();
    m_rows.clear();
    m_rowOfPath.clear();
    endResetModel();
}

void CSelectedRowsModel::SetTurn(int row, QuarterTurn turn) {
    if (row < 0 || row >= int(m_rows.size())) return;
    m_rows[size_t(row)].turn = turn;
    // Only the Rotated cell changes, so only it repaints.
    const QModelIndex cell = index(row, ColRotated);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void CSelectedRowsModel::SetDimensions(int row, const PictureSize& size) {
    if (row < 0 || row >= int(m_rows.size())) return;
    m_rows[size_t(row)].dimensions = size;
    const QModelIndex cell = index(row, ColProperties);
    // The picture's size shows in the Properties column.
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void CSelectedRowsModel::IndexPaths() {
    m_rowOfPath.clear();
    // Each path maps to its current position; one pass over all rows.
    for (size_t i = 0; i < m_rows.size(); ++i) m_rowOfPath.insert(m_rows[i].path, int(i));
}

void CSelectedRowsModel::SetHeaderLabels(const QStringList& labels) {
    m_headers = labels;
    // All seven columns, 0 to ColumnCount - 1, are announced, since any label may have changed.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QString CSelectedRowsModel::CellText(const BatchRow& row, int column) {
    switch (column) {
    case ColName: return row.name;
    case ColSize: return CThumbList::SizeText(row.size);
    case ColType: return row.typeName;
    case ColModified: return row.modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case ColProperties: return CThumbList::PropertiesText(row.dimensions);
    case ColPath: return row.path;
    // The turn shows as its angle in degrees.
    case ColRotated: return QString::number(TurnDegrees(row.turn));
    // A column outside the enum shows nothing.
    default: return QString();
    }
}

// A flat table: no row has children.
int CSelectedRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int CSelectedRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CSelectedRowsModel::data(const QModelIndex& index, int role) const {
    // Rows past the end give no data instead of reading beyond the vector.
    if (!index.isValid() || index.row() >= int(m_rows.size())) return QVariant();
    if (role == Qt::DisplayRole) return CellText(m_rows[size_t(index.row())], index.column());
    // Sizes are right-aligned in both cells and header so the digits line up.
    if (role == Qt::TextAlignmentRole && index.column() == ColSize) return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant CSelectedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    // A section with no label yields an empty string rather than failing.
    if (role == Qt::DisplayRole) return m_headers.value(section);
    if (role == Qt::TextAlignmentRole && section == ColSize) return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

}  // namespace ombrevane
