/*
 * Draws each cell of the thumbnail list and edits its name in place. paint gets the item from the
 * list's model by row. Until the item has an image, it draws the file type's icon, or the
 * unreadable mark, with the name. Once the image is there, it draws the thumbnail through the
 * item, then the name badge, the sunken border, the frame and the shadow. IconRect and LabelRect
 * give the layout that paint and updateEditorGeometry share, and m_editingRow, set by createEditor
 * and cleared by destroyEditor, turns off the selected look while a name is being edited.
 */
#include "quillane/shell/thumblistdelegate.h"

#include "common/thumbs/extensioncolor.h"
#include "common/thumbs/thumbdraw.h"
#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumblistmodel.h"
#include "platform/image/ximagebmp.h"
#include "quillane/shell/thumblist.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace quillane {

// The list is also the delegate's QObject parent, so the delegate is deleted with it.
CThumbListDelegate::CThumbListDelegate(CThumbList* list) : QStyledItemDelegate(list), m_list(list) {}

// textHeight is not used: the picture box starts two pixels below the cell's top and is always 89
// by 84 pixels.
QRect CThumbListDelegate::IconRect(const QRect& cell, int /*textHeight*/) {
    // Wide enough for the widest thumbnail (the thumbnail box plus its
    // margin) and the shadow right of it: a landscape thumbnail is drawn
    // as made, never squeezed by a column.
    return QRect(cell.x(), cell.y() + 2, kCellWidth - 1, kIconHeight);
}

QRect CThumbListDelegate::LabelRect(const QRect& cell, int textHeight) {
    const QRect icon = IconRect(cell, textHeight);
    const int top = icon.y() + icon.height() + 2;
    // Example: cell at y 0 with a 16-pixel font: the box's top is 2 + 84 + 2 = 88 and its height
    // is min(20, 109 - 1 - 88 = 20) = 20; a 20-pixel font also gets 20, clipped at the cell's
    // bottom, and std::max keeps the height at least 1 for a very tall font.
    const int height = std::min(textHeight + 4, cell.y() + kCellHeight - 1 - top);
    return QRect(icon.x() + 1, top, icon.width() - 2, std::max(height, 1));
}

// Every row gets the same fixed cell whatever the option or index, matching the constants IconRect
// and LabelRect are built on.
QSize CThumbListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(kCellWidth, kCellHeight);
}

// The cache key is the lowercased extension, so the first item of each extension fixes the icon
// for all of them. The fallbacks run in order: the item's own icon, the platform's icon for its
// path, then the style's plain file icon.
QIcon CThumbListDelegate::FileIcon(const CThumbListItem& item) const {
    const QString ext = item.GetRawExtension().toLower();
    auto it = m_icons.find(ext);
    if (it != m_icons.end()) return *it;
    QIcon icon = item.GetIcon();
    if (icon.isNull()) icon = QFileIconProvider().icon(QFileInfo(item.GetFullPath()));
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    m_icons.insert(ext, icon);
    return icon;
}

QString CThumbListDelegate::GroupDigits(uint64_t value) {
    QString digits = QString::number(value);
    // Commas go in from the right so earlier positions stay valid: 1234567 gets one at 4
    // ("1234,567"), then at 1 ("1,234,567"); the i > 0 test keeps 123456 from getting a leading
    // comma.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

QString CThumbListDelegate::ComposeTip(CThumbListItem& item, QString* sizeText, QString* dimText) {
    const CThumbObj* obj = item.GetThumbObj();
    const CxImage* image = obj ? obj->GetImage() : nullptr;
    // With no object or no image the tip is empty and sizeText and dimText are left as they were.
    if (!image) return {};
    // The picture as it was read, not the thumbnail made of it.
    const int width = int(image->GetOrignWidth() ? image->GetOrignWidth() : image->GetWidth());
    const int height = int(image->GetOrignHeight() ? image->GetOrignHeight() : image->GetHeight());
    const unsigned bpp = unsigned(image->GetOrignBpp() ? image->GetOrignBpp() : image->GetBpp());
    // The shift is capped at 63 so it stays inside 64 bits: 8 bpp gives "256", 16 bpp 65536 / 1024
    // = "64K", and 24 bpp 16777216 / 1048576 = "16M".
    const uint64_t colors = uint64_t(1) << std::min(bpp, 63u);
    QString colorText;
    if (colors < 1024)
        colorText = QString::number(colors);
    else if (colors < 1048576)
        colorText = QStringLiteral("%1K").arg(colors / 1024);
    else
        colorText = QStringLiteral("%1M").arg(colors / 1048576);
    const QString dims = QStringLiteral("%1x%2x%3").arg(width).arg(height).arg(colorText);
    const QString size = GroupDigits(item.GetFileSize());
    // A resolution of 0 or 1 counts as 72 DPI; e.g. 720 pixels at 72 DPI is 10 inches, shown as
    // 254.00 mm.
    const int dpi = obj->m_nResolution <= 1 ? 72 : obj->m_nResolution;
    const float mmWidth = float(width) / float(dpi) * 25.4f;
    const float mmHeight = float(height) / float(dpi) * 25.4f;
    const QString resolution = tr("Resolution:%1 DPI\r\n%2x%3 mm\r\n%4")
                                   .arg(dpi)
                                   .arg(double(mmWidth), 0, 'f', 2)
                                   .arg(double(mmHeight), 0, 'f', 2)
                                   .arg(item.GetFileTypeName());
    const QString time = item.GetFileTime(2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (sizeText) *sizeText = size;
    if (dimText) *dimText = dims;
    // Lines are joined with \r\n, and the resolution part adds three lines of its own.
    return tr("%1\r\n%2 bytes\r\n%3\r\n%4\r\n%5").arg(item.GetFullPath(), size, dims, resolution, time);
}

void CThumbListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    CThumbListItem* item = m_list->Model()->ItemAt(index.row());
    // Returns before save(), so there is nothing to restore; a row whose pointer the model has
    // cleared is drawn as nothing.
    if (!item || !m_list->Core().AreThumbnailsShown()) return;
    const int textHeight = option.fontMetrics.height();
    const QRect icon = IconRect(option.rect, textHeight);
    QRect label = LabelRect(option.rect, textHeight);
    const QString name = item->GetFileName();

    painter->save();
    painter->setFont(option.font);
    CThumbObj* obj = item->GetThumbObj();
    // The 32-pixel icon is centred in the 89 by 84 box, 28 pixels in and 26 down.
    if (!obj || !obj->HasImage()) {
        // Not made yet: the file type's icon and the name; a picture too
        // large to be read has its mark instead (the tooltip says why).
        const QRect iconBox(icon.x() + (icon.width() - kShellIconSize) / 2,
                            icon.y() + (icon.height() - kShellIconSize) / 2, kShellIconSize, kShellIconSize);
        // A recorded failure replaces the file icon with the unreadable mark across the whole
        // picture box.
        if (obj && !obj->GetFailure().isEmpty())
            DrawUnreadablePicture(*painter, icon);
        else
            FileIcon(*item).paint(painter, iconBox);
        painter->setPen(Qt::black);
        painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(name, Qt::ElideRight, label.width()));
        // Pairs with the save() above before the early return.
        painter->restore();
        return;
    }

    // The box passed to Draw ends four pixels short of the picture box on the right and the
    // bottom; the rectangle the object reports afterwards places the cut-off mark, the frame and
    // the shadow.
    item->Draw(painter, icon.x(), icon.y(), icon.x() + icon.width() - 4, icon.y() + icon.height() - 4);
    const CRect drawn = obj->GetDrawRect();
    if (!obj->GetWarning().isEmpty())
        DrawCutOffMark(*painter, QRect(drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top));

    // While any name is being edited, no row is painted as selected. With focus the text is white
    // and the badge and frame take kSelectedFocus; without focus they turn grey and the text stays
    // black; otherwise the badge takes the extension's colour.
    const bool selected = (option.state & QStyle::State_Selected) && m_editingRow < 0;
    const bool focus = m_list->hasFocus();
    COLORREF text = RGB(0, 0, 0);
    COLORREF badge = LookupExtensionColor(item->GetExtension());
    COLORREF frame = kFrame;
    if (selected && focus) {
        text = RGB(255, 255, 255);
        badge = frame = kSelectedFocus;
    } else if (selected) {
        badge = frame = kSelectedNoFocus;
    }
    painter->fillRect(label, ToQColor(badge));
    // The dotted focus rectangle appears only when the item has focus and the list itself has
    // focus.
    if ((option.state & QStyle::State_HasFocus) && focus) {
        QPen dotted(ToQColor(text), 1, Qt::DotLine);
        painter->setPen(dotted);
        painter->drawRect(label.adjusted(0, 0, -1, -1));
    }
    painter->setPen(ToQColor(text));
    painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(name, Qt::ElideRight, label.width() - 4));

    // The sunken rectangle around the badge row.
    const QRect sunken(icon.x(), label.y() - 1, icon.width(), label.height() + 2);
    const QColor dark(128, 128, 128), light(255, 255, 255);
    painter->fillRect(QRect(sunken.x(), sunken.y(), sunken.width() - 1, 1), dark);
    painter->fillRect(QRect(sunken.x(), sunken.y(), 1, sunken.height() - 1), dark);
    painter->fillRect(QRect(sunken.right(), sunken.y(), 1, sunken.height()), light);
    painter->fillRect(QRect(sunken.x(), sunken.bottom(), sunken.width(), 1), light);

    // A three-pixel frame over the picture's edge.
    if (drawn.Width() > 0 && drawn.Height() > 0) {
        const QColor f = ToQColor(frame);
        const int L = drawn.left, T = drawn.top, R = drawn.right, B = drawn.bottom;
        // Four 3-pixel bars run inside the edges of the drawn rectangle, whose right and bottom
        // are counted inclusively.
        painter->fillRect(QRect(L, T, R - L + 1, 3), f);
        painter->fillRect(QRect(L, B - 2, R - L + 1, 3), f);
        painter->fillRect(QRect(L, T, 3, B - T + 1), f);
        painter->fillRect(QRect(R - 2, T, 3, B - T + 1), f);

        // Above 256 colours the soft shadow is drawn against kBackground; otherwise a flat 2-pixel
        // strip in the palette's dark colour runs down the right edge from four pixels below the
        // top.
        if (GetNumColors() > 256) {
            DrawThumbShadow(*painter, drawn, kBackground);
        } else {
            const QColor shadow = QApplication::palette().color(QPalette::Dark);
            painter->fillRect(QRect(R, T + 4, 2, B - 1 - (T + 4)), shadow);
        }
    }
    painter->restore();

    // The two texts the image editor shows of the selected picture.
    if (option.state & QStyle::State_Selected)
        m_list->SetSelectedTexts(index.data(CThumbListModel::kSizeTextRole).toString(),
                                 index.data(CThumbListModel::kDimensionTextRole).toString());
}

QWidget* CThumbListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    // The name is limited to kMaxNameLength characters. Remembering the row turns off the selected
    // colours in paint until destroyEditor.
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kMaxNameLength);
    edit->setAlignment(Qt::AlignCenter);
    m_editingRow = index.row();
    return edit;
}

void CThumbListDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Cleared before the editor goes, then the viewport is repainted so the selected colours come
    // back.
    m_editingRow = -1;
    QStyledItemDelegate::destroyEditor(editor, index);
    m_list->viewport()->update();
}

void CThumbListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The cast holds because createEditor always makes a QLineEdit.
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString());
    // The whole name is selected so that typing replaces it.
    edit->selectAll();
}

void CThumbListDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    // An edit left unchanged renames nothing.
    if (!edit->isModified()) return;
    m_list->RenameItem(index.row(), edit->text());
}

void CThumbListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
    const QRect label = LabelRect(option.rect, option.fontMetrics.height());
    const int height = std::max(label.height(), editor->sizeHint().height());
    // The editor spans the full cell width and keeps its bottom on the label's bottom, growing
    // upward: a label at 88 with height 20 and an editor hint of 24 puts its top at 84.
    editor->setGeometry(QRect(option.rect.x(), label.y() + label.height() - height, option.rect.width(), height));
}

}  // namespace quillane
