#pragma once
// The thumbnail list's model: the rows are the items of the list core, in
// its order. The model keeps its own copy of the item pointers and changes
// it only when the core reports a change, so the view never reads an item
// the core has already dropped.

#include <QAbstractListModel>

#include <vector>

class CThumbListCore;
class CThumbListItem;

namespace quillane {

class CThumbListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CThumbListModel(CThumbListCore& core, QObject* parent = nullptr);

    // The label under a thumbnail in the list's own text: the first eight
    // characters of the file name (the drawn badge shows it whole).
    static constexpr int kShortLabel = 8;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    CThumbListItem* ItemAt(int row) const;
    int RowOf(const CThumbListItem* item) const;

    // The core's items were replaced, reordered or cleared.
    void ResetRows();
    // The core removed the item at `row`.
    void RemoveRow(int row);
    // The item at `row` got its thumbnail or a new name.
    void RowChanged(int row);

private:
    CThumbListCore& m_core;
    std::vector<CThumbListItem*> m_rows;
};

}  // namespace quillane
