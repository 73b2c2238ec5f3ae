#pragma once
// Draws the cells of the thumbnail list: the file's icon until its
// thumbnail is there, then the thumbnail with its frame, soft shadow and a
// name badge coloured by the file type; composes the items' tooltips; and
// edits the file name in place.

#include "platform/geometry/geometry.h"

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

class CThumbListItem;

namespace quillane {

class CThumbList;

class CThumbListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The cell of one item (the list's icon spacing).
    static constexpr int kCellWidth = 90;
    static constexpr int kCellHeight = 109;
    // The picture box: the thumbnail box plus room for the shadow.
    static constexpr int kIconHeight = 84;
    static constexpr int kShellIconSize = 32;
    static constexpr int kMaxNameLength = 280;

    static constexpr COLORREF kBackground = RGB(235, 235, 235);
    static constexpr COLORREF kFrame = RGB(204, 204, 204);
    static constexpr COLORREF kSelectedFocus = RGB(119, 152, 234);
    static constexpr COLORREF kSelectedNoFocus = RGB(100, 100, 100);

    explicit CThumbListDelegate(CThumbList* list);

    // The picture box and the label box of an item whose cell is `cell`,
    // for a font of `textHeight` pixels.
    static QRect IconRect(const QRect& cell, int textHeight);
    static QRect LabelRect(const QRect& cell, int textHeight);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The item's tooltip: path, size, picture size and colours, resolution
    // and print size, type name and time. sizeText and dimText get the two
    // short texts the image editor shows of the selected picture.
    static QString ComposeTip(CThumbListItem& item, QString* sizeText = nullptr, QString* dimText = nullptr);
    // Decimal digits with a comma before every group of three from the right.
    static QString GroupDigits(uint64_t value);

private:
    QIcon FileIcon(const CThumbListItem& item) const;

    CThumbList* m_list;
    mutable int m_editingRow = -1;
    mutable QHash<QString, QIcon> m_icons;  // by extension
};

}  // namespace quillane
