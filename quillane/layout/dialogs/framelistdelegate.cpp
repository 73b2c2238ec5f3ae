#include "quillane/layout/dialogs/framelistdelegate.h"

#include "common/thumbs/thumbdraw.h"
#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumblistmodel.h"
#include "quillane/layout/dialogs/framelist.h"

#include <QPainter>

namespace quillane {

CFrameListDelegate::CFrameListDelegate(CFrameList* list) : QStyledItemDelegate(list), m_list(list) {}

void CFrameListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    CThumbListItem* item = m_list->Model()->ItemAt(index.row());
    if (!item) return;
    const int textHeight = option.fontMetrics.height();
    const QRect cell = option.rect;
    const QRect icon(cell.x() + 4, cell.y() + 4, cell.width() - 8, cell.height() - textHeight - 14);
    const QRect label(cell.x() + 2, icon.bottom() + 4, cell.width() - 4, textHeight + 4);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    // Loaded is all it takes: a thumbnail read back from the folder's cache
    // file is drawn as one just made.
    if (!item->IsLoaded()) {
        painter->drawText(icon, Qt::AlignCenter | Qt::TextSingleLine, tr("Loading..."));
        painter->restore();
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const CThumbObj* thumb = item->GetThumbObj();
    // A picture too large to be read (the tooltip says why).
    if (thumb && !thumb->HasImage()) DrawUnreadablePicture(*painter, icon);
    if (selected)
        painter->fillRect(icon.adjusted(-2, -2, 2, 2), option.palette.color(QPalette::Highlight).lighter(160));
    item->Draw(painter, icon.x(), icon.y(), icon.x() + icon.width() - 4, icon.y() + icon.height() - 4);
    if (thumb && thumb->HasImage()) DrawThumbShadow(*painter, thumb->GetDrawRect(), COLORREF(kBackground));
    if (selected) {
        painter->fillRect(label, option.palette.color(QPalette::Highlight));
        painter->setPen(option.palette.color(QPalette::HighlightedText));
    }
    // The whole name, shortened in the middle only when it does not fit:
    // pictures of a camera share their first characters.
    const QString name = option.fontMetrics.elidedText(index.data(Qt::EditRole).toString(), Qt::ElideMiddle,
                                                       label.width() - 4);
    painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine, name);
    painter->restore();
}

}  // namespace quillane
