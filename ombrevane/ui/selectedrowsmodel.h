#pragma once
// The list of selected pictures as the Select Images page shows it: a table
// over the page's one vector of rows. The rows hold typed values (BatchRow);
// the columns are only how the list shows them. Every change of the rows
// (add, remove, turn) goes through here, so the list shows it at once, and
// the export takes the vector itself.

#include "ombrevane/core/batchrow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <vector>

namespace ombrevane {

class CSelectedRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColName, ColSize, ColType, ColModified, ColProperties, ColPath, ColRotated, ColumnCount };

    explicit CSelectedRowsModel(QObject* parent = nullptr);

    // The rows in list order.
    const std::vector<BatchRow>& Rows() const { return m_rows; }
    // The row of `path` (compared as written), -1 when none.
    int Find(const QString& path) const;
    // Adds a row for a path that has none yet and returns its index; a path
    // already listed keeps its row, whose index is returned.
    int Add(BatchRow row);
    void Remove(int row);
    void Clear();
    void SetTurn(int row, QuarterTurn turn);
    // The picture's size, told once its thumbnail is made.
    void SetDimensions(int row, const PictureSize& size);

    // The column titles, as the page words them.
    void SetHeaderLabels(const QStringList& labels);
    // The text a row shows in a column.
    static QString CellText(const BatchRow& row, int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void IndexPaths();

    std::vector<BatchRow> m_rows;
    QHash<QString, int> m_rowOfPath;
    QStringList m_headers;
};

}  // namespace ombrevane
