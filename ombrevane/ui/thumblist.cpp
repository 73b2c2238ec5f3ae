/*
 * The thumbnail list of the Select Images page: a list view that draws each file as a cell with
 * its picture (or the file type's icon), a drop shadow and a coloured name label, and builds the
 * tooltip, size and properties texts. LoadFolder starts the core's scan. The core then reports
 * back through ItemsChanged, ItemRemoved and ThumbnailReady, which pass the news on as signals.
 * SetStatusText recounts the items after each report and ends the loading state once the scan is
 * complete and every item holds its thumbnail. Double-clicks and the Add methods hand items to the
 * addToSelected callback and then select the row it returned last through selectRow.
 */
#include "ombrevane/ui/thumblist.h"

#include "common/thumbs/extensioncolor.h"
#include "common/thumbs/thumbdraw.h"
#include "common/thumbs/thumblistmodel.h"

#include "platform/fileio/filenames.h"
#include "platform/image/ximage.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ombrevane {

namespace {

// Geometry of a cell: the picture box on top, the label below it.
constexpr int kPictureWidth = 100;
// Size of the picture box in each cell; the space for the shadow is taken from its right and
// bottom edges.
constexpr int kPictureHeight = 94;
// Width of the drop shadow in pixels.
constexpr int kShadow = 4;

// Label and outline colour of a selected item while the list has focus.
const QColor kFocusFill(119, 152, 234);
const QColor kSelectedFill(100, 100, 100);
const QColor kPlainOutline(204, 204, 204);

}  // namespace

// ---------------------------------------------------------------- drawing

class CThumbList::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CThumbList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Six pixels less than the grid set in the constructor, which leaves a margin between
        // cells.
        return QSize(kCellWidth - 6, kCellHeight - 6);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        CThumbListItem* item = m_list->GetItem(index.row());
        if (!item) return;
        const QRect cell = option.rect;
        const int textHeight = option.fontMetrics.height();
        // Centres the picture box across the cell, 2 px below its top; a cell 120 px wide puts it
        // 10 px in from the left.
        const QRect iconRect(cell.x() + (cell.width() - kPictureWidth) / 2, cell.y() + 2, kPictureWidth,
                             kPictureHeight);
        const QRect labelRect(cell.x() + 2, iconRect.bottom() + 3, cell.width() - 4, textHeight + 2);
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = m_list->hasFocus();
        const QString name = item->GetFileName();
        p->save();
        // Made now or taken from the folder's cache file.
        const CThumbObj* obj = item->GetThumbObj();
        // The icon fallback is taken if there is no thumbnail object, if the item is neither
        // loaded nor holding a thumbnail, or if the object has no image.
        if (!obj || !(item->IsLoaded() || item->HasThumbnail()) || !obj->HasImage()) {
            // Not made yet: the file type's icon and the name; a picture
            // too large to be read has its mark instead (the tooltip says
            // why).
            if (obj && !obj->GetFailure().isEmpty()) {
                DrawUnreadablePicture(*p, iconRect);
            } else {
                const QPixmap icon = item->GetIcon().pixmap(32, 32);
                p->drawPixmap(iconRect.center() - QPoint(16, 16), icon);
            }
            p->setPen(option.palette.color(QPalette::Text));
            p->drawText(labelRect, Qt::AlignCenter | Qt::TextSingleLine,
                        option.fontMetrics.elidedText(name, Qt::ElideRight, labelRect.width()));
            p->restore();
            return;
        }
        // QRect's right() and bottom() are inclusive, hence the +1. A 100x94 box at (x, y) gives a
        // drawing area from x to x+96 and from y to y+90, which keeps kShadow pixels free for the
        // shadow.
        item->Draw(p, iconRect.left(), iconRect.top(), iconRect.right() + 1 - kShadow, iconRect.bottom() + 1 - kShadow);
        // The rectangle the picture actually landed in, so that the shadow and outline follow the
        // picture rather than the box.
        const CRect drawn = item->GetThumbObj()->GetDrawRect();
        const QRect pic(drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top);
        // A non-empty warning on the object puts the cut-off mark over the picture.
        if (!item->GetThumbObj()->GetWarning().isEmpty()) DrawCutOffMark(*p, pic);

        // Drop shadow, darker towards the picture.
        const QColor base = option.palette.color(QPalette::Window);
        for (int k = 0; k < kShadow; ++k) {
            // Inner strips are darkest: k=0 gives 30 and darker(160), while k=3 gives 12 and
            // darker(124).
            const int amount = 6 * (kShadow - k) + 6;
            const QColor c = base.darker(100 + amount * 2);
            // The right strip starts kShadow lower and the bottom strip starts kShadow further
            // right, which gives the offset look of a shadow.
            p->fillRect(QRect(pic.right() + 1 + k, pic.top() + kShadow, 1, pic.height()), c);
            p->fillRect(QRect(pic.left() + kShadow, pic.bottom() + 1 + k, pic.width(), 1), c);
        }

        QColor fill, text = Qt::black, outline;
        // Label colours: focused selection, unfocused selection, or for an unselected item the
        // colour of its file extension with a light grey outline.
        if (selected && focused) {
            fill = kFocusFill;
            text = Qt::white;
            outline = kFocusFill;
        } else if (selected) {
            fill = kSelectedFill;
            outline = kSelectedFill;
        } else {
            fill = ToQColor(LookupExtensionColor(item->GetExtension()));
            outline = kPlainOutline;
        }
        const QRect label = labelRect.adjusted(1, 0, -1, 0);
        p->fillRect(label, fill);
        p->setPen(text);
        p->drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(name, Qt::ElideRight, label.width() - 2));
        // The item with keyboard focus gets a dotted rectangle inside its label, in the text
        // colour.
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(text, 1, Qt::DotLine));
            p->drawRect(label.adjusted(1, 1, -2, -2));
        }
        // Sunken frame of the label.
        p->setPen(QColor(128, 128, 128));
        p->drawLine(label.topLeft(), label.topRight());
        p->drawLine(label.topLeft(), label.bottomLeft());
        p->setPen(Qt::white);
        p->drawLine(label.bottomLeft(), label.bottomRight());
        p->drawLine(label.topRight(), label.bottomRight());
        // Outline of the picture.
        p->setPen(QPen(outline, 3));
        p->setBrush(Qt::NoBrush);
        // Three-pixel frame around the drawn picture, coloured by selection state.
        p->drawRect(pic.adjusted(-1, -1, 0, 0));
        p->restore();
    }

private:
    CThumbList* m_list;
};

// ---------------------------------------------------------------- list

CThumbList::CThumbList(QWidget* parent) : CThumbListView(parent) {
    SetThumbnailSize(80, 75);
    // The tooltip is TipText once the item has a thumbnail object and the full path before that;
    // the other two texts are left empty.
    Model()->SetItemTexts([](CThumbListItem& item) {
        return CThumbListModel::ItemTexts{item.GetThumbObj() ? TipText(item) : item.GetFullPath(), {}, {}};
    });
    setItemDelegate(new Delegate(this));
    setGridSize(QSize(kCellWidth, kCellHeight));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    PauseLoaderWhileDragging(Qt::Vertical);
}

bool CThumbList::ShowThumbnails() {
    QPalette pal = palette();
    // The list background takes the Window colour, the same colour the delegate darkens for the
    // shadow, so the shadow blends into the background.
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    setPalette(pal);
    return Core().ShowThumbnails();
}

void CThumbList::LoadFolder(const QString& folder) {
    SetLoading(true);
    Core().LoadFolder(folder);
    // For a path that is not a folder, LoadFolder clears the loading flag and the status at once,
    // because no loading pass will end them.
    if (!fileio::IsFolder(folder)) {
        // Nothing to scan: the list stays empty and no pass runs.
        SetLoading(false);
        m_strStatus.clear();
        emit statusTextChanged(m_strStatus);
    }
}

int CThumbList::GetItemCount() const { return Model()->rowCount(); }

std::vector<int> CThumbList::GetSelectedItems() const {
    const QList<int> rows = SelectedRows();
    return std::vector<int>(rows.begin(), rows.end());
}

int CThumbList::GetFocusedItem() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// NoUpdate moves the current item without touching the selection; an index out of range is
// ignored.
void CThumbList::SetFocusedItem(int index) {
    if (index < 0 || index >= GetItemCount()) return;
    selectionModel()->setCurrentIndex(Model()->index(index), QItemSelectionModel::NoUpdate);
}

void CThumbList::SelectAll() { selectAll(); }

void CThumbList::AddSelectedToSelected() {
    // Without an addToSelected callback nothing happens. Only the row returned by the last call is
    // selected, and only if it is 0 or more.
    if (!addToSelected) return;
    int row = -1;
    for (int i : GetSelectedItems())
        if (CThumbListItem* item = GetItem(i)) row = addToSelected(*item);
    if (row >= 0 && selectRow) selectRow(row);
}

void CThumbList::AddAllToSelected() {
    if (!addToSelected) return;
    int row = -1;
    for (int i = 0; i < GetItemCount(); ++i) row = addToSelected(*GetItem(i));
    if (row >= 0 && selectRow) selectRow(row);
}

// ---------------------------------------------------------------- texts

QString CThumbList::LabelText(const QString& fileName) { return fileName.left(kLabelLength); }

QString CThumbList::SizeText(uint64_t bytes) {
    QString digits = QString::number(bytes);
    // Inserts commas from the right every three digits: for 1234567, i=4 gives "1234,567" and i=1
    // gives "1,234,567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

QString CThumbList::PropertiesText(int width, int height, int bitsPerPixel) {
    // Clamping to 63 keeps the shift inside 64 bits. 8 bpp gives "256", 16 gives "64K" and 24
    // gives "16M", so the text reads like "640x480x16M".
    const int bits = std::clamp(bitsPerPixel, 0, 63);
    const uint64_t colours = uint64_t(1) << bits;
    QString count;
    if (colours < 1024)
        count = QString::number(colours);
    else if (colours < 1048576)
        count = QStringLiteral("%1K").arg(colours / 1024);
    else
        count = QStringLiteral("%1M").arg(colours / 1048576);
    return QStringLiteral("%1x%2x%3").arg(width).arg(height).arg(count);
}

std::optional<PictureSize> CThumbList::DecodedSize(const CThumbListItem& item) {
    const CThumbObj* obj = item.GetThumbObj();
    const CxImage* image = obj ? obj->GetImage() : nullptr;
    if (!image) return std::nullopt;
    const BITMAPINFOHEADER& h = image->GetOrignHeader();
    // When the original header holds no size, the decoded image's own width, height and bits per
    // pixel are used.
    if (h.biWidth == 0 && h.biHeight == 0)
        return PictureSize{int(image->GetWidth()), int(image->GetHeight()), int(image->GetBpp())};
    return PictureSize{h.biWidth, h.biHeight, h.biBitCount};
}

QString CThumbList::PropertiesText(const std::optional<PictureSize>& size) {
    return size ? PropertiesText(size->width, size->height, size->bitsPerPixel) : QString();
}

QString CThumbList::TipText(CThumbListItem& item) {
    const CThumbObj* obj = item.GetThumbObj();
    const CxImage* image = obj ? obj->GetImage() : nullptr;
    int w = 0, h = 0;
    if (image) {
        w = image->GetOrignHeader().biWidth;
        h = image->GetOrignHeader().biHeight;
    }
    // Resolutions below 2 fall back to 72 DPI. Millimetres are pixels / dpi × 25.4, so 720 px at
    // 72 DPI gives 254.00 mm.
    const int dpi = obj && obj->m_nResolution >= 2 ? obj->m_nResolution : 72;
    const QString resolution = tr("Resolution:%1 DPI\n%2x%3 mm\n%4")
                                   .arg(dpi)
                                   .arg(w / double(dpi) * 25.4, 0, 'f', 2)
                                   .arg(h / double(dpi) * 25.4, 0, 'f', 2)
                                   .arg(item.GetFileTypeName());
    // The tooltip lines, in order: path, size in bytes, properties (empty when there is no image),
    // the resolution block, and the file time.
    return tr("%1\n%2 bytes\n%3\n%4\n%5")
        .arg(item.GetFullPath(), SizeText(item.GetFileSize()), PropertiesText(DecodedSize(item)), resolution,
             item.GetFileTime(2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// ---------------------------------------------------------------- host

void CThumbList::ItemsChanged() {
    CThumbListView::ItemsChanged();
    // A scan that found nothing schedules no loading: its pass ends here.
    if (Core().GetScanComplete() && GetItemCount() == 0) SetStatusText(QString());
    emit itemsChanged();
}

void CThumbList::ItemRemoved(int index) {
    CThumbListView::ItemRemoved(index);
    emit itemsChanged();
}

void CThumbList::ThumbnailReady(int index) {
    CThumbListView::ThumbnailReady(index);
    emit thumbnailReady(index);
}

void CThumbList::SetLoading(bool loading) {
    // Repeated calls with the same value emit nothing, so loadingChanged fires only on real
    // changes.
    if (loading == m_bLoading) return;
    m_bLoading = loading;
    emit loadingChanged(loading);
}

// The status is recomputed from the items' states each time; the text passed in is not used.
void CThumbList::SetStatusText(const QString&) {
    // The core's pass is over once every item holds its thumbnail (or the
    // list is empty).
    bool done = true;
    for (int i = 0; i < GetItemCount() && done; ++i) {
        CThumbListItem* item = GetItem(i);
        done = item->IsLoaded() || item->HasThumbnail();
    }
    const int loaded = Core().GetLoadedCount();
    // "Loading" shows only while some items are loaded and not all are done; every other case
    // shows the total.
    const QString text = loaded != 0 && !done ? tr("Loading [%1/%2] Images...").arg(loaded).arg(GetItemCount())
                                              : tr("Total:[%1] Images").arg(GetItemCount());
    // The loading flag changes only after the scan completes, so it stays set while files are
    // still being found.
    if (Core().GetScanComplete()) SetLoading(!done);
    if (text != m_strStatus) {
        m_strStatus = text;
        emit statusTextChanged(text);
    }
}

void CThumbList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        // After the refresh, the current item, if there is one, is scrolled back into view.
        Core().RefreshKey(1);
        if (currentIndex().isValid()) scrollTo(currentIndex());
        return;
    }
    // Other keys go to QListView directly, bypassing any keyPressEvent of CThumbListView.
    QListView::keyPressEvent(event);
}

void CThumbList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    // The base handler runs first so the clicked item is already selected. A double-click on empty
    // space adds nothing.
    if (indexAt(event->position().toPoint()).isValid()) AddSelectedToSelected();
}

}  // namespace ombrevane
