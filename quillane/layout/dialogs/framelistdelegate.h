#pragma once
// Draws a cell of the frame list: "Loading..." until the thumbnail is
// there, then the thumbnail with its shadow and the short name below.

#include <QStyledItemDelegate>

namespace quillane {

class CFrameList;

class CFrameListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kBackground = 0xebebeb;

    explicit CFrameListDelegate(CFrameList* list);
    void SetCellSize(QSize size) { m_cell = size; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_cell; }

private:
    CFrameList* m_list;
    QSize m_cell{120, 109};
};

}  // namespace quillane
