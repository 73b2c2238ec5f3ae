#pragma once
// The item model of a thumbnail list, shared by both programs' lists (the
// thumbnail list view owns one; each list draws it with a delegate of its
// own): the rows are the items of a CThumbListCore, in its order. The model
// keeps its own copy of the item pointers and changes it only when the core
// reports a change, so a view never reads an item the core has already
// dropped; and it tells the view which row went where, so the selection and
// the current item stay on the same pictures when others come, go or move.
// Besides the names it holds what a list says of each item: its tooltip and
// two short texts, composed by the list.

#include <QAbstractListModel>
#include <QHash>

#include <functional>
#include <vector>

class CThumbListCore;
class CThumbListItem;

class CThumbListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CThumbListModel(CThumbListCore& core, QObject* parent = nullptr);

    // The label under a thumbnail in the list's own text: the first eight
    // characters of the file name (the drawn badge shows it whole).
    static constexpr int kShortLabel = 8;
    // The item's full path.
    static constexpr int kPathRole = Qt::UserRole;
    // The two short texts a list may show of a picture beside its tooltip
    // (Qt::ToolTipRole): the file's size and its "WxHxColours".
    static constexpr int kSizeTextRole = Qt::UserRole + 1;
    static constexpr int kDimensionTextRole = Qt::UserRole + 2;

    // What a list says of an item beyond its name.
    struct ItemTexts {
        QString tip;
        QString size;
        QString dimensions;
    };
    using ComposeTexts = std::function<ItemTexts(CThumbListItem&)>;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    // A drag of the list carries its items twice: as files for other
    // programs (text/uri-list, text/plain) and in this list-private type,
    // which names the model the drag comes from and its items' files (names
    // as bytes), so that a window of the program takes the very thumbnails
    // that were dragged.
    static constexpr char kDragMimeType[] = "application/x-brenmoor-thumbnails";
    // The files of the items a drag of this model carries, in row order;
    // none when the drag comes from elsewhere.
    QStringList DraggedPaths(const QMimeData* data) const;

    CThumbListItem* ItemAt(int row) const;
    int RowOf(const CThumbListItem* item) const;
    // Composes the texts of the tooltip and the two text roles (none while
    // unset). They are composed when first asked for (composing may read the
    // file) and kept until the item's row changes or the rows follow the
    // core again; texts without a tooltip are composed again next time. The
    // tooltip of a picture too large to be read (CThumbObj::GetFailure) is
    // its path and the reason, whatever the list composes.
    void SetItemTexts(ComposeTexts compose);

    // The core's items were inserted, removed, reordered or cleared: the
    // rows follow, and each selected or current row stays with its item.
    void Sync();
    // The core removed the item at `row`.
    void RemoveRow(int row);
    // The item at `row` got its thumbnail or a new name.
    void RowChanged(int row);

private:
    // The texts of an item, composed on demand.
    ItemTexts TextsOf(CThumbListItem& item) const;

    CThumbListCore& m_core;
    std::vector<CThumbListItem*> m_rows;
    ComposeTexts m_compose;
    mutable QHash<const CThumbListItem*, ItemTexts> m_texts;
};
