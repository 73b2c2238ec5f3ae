/*
 * Loads and draws the picture preview. LoadPreviewPicture returns the picture with only its shape
 * edits applied, and the widget paints its Look inside a cell that has the object's proportions.
 * Cell() and Scale() are the base of all other geometry: PictureArea is the cell less a margin and
 * the caption strip, PictureRect fits the picture into that area, and CaptionRect is the band left
 * below it. paintEvent draws in that order, with the picture and frame clipped to the picture
 * area, then the outline and the caption.
 */
#include "quillane/layout/dialogs/picturepreview.h"

#include "platform/image/drawing.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/previewfit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillane {

std::shared_ptr<CxImage> LoadPreviewPicture(const QString& path, const std::vector<ImageEditOp>& edits) {
    if (path.isEmpty()) return nullptr;
    auto image = std::make_shared<CxImage>();
    if (!ximage::Load(*image, path) || !image->IsValid()) return nullptr;
    std::vector<ImageEditOp> shape;
    // Only crop, rotate and flip records are kept, in their original order, so the previewed shape
    // matches the document while colour and filter records are skipped.
    for (const ImageEditOp& op : edits)
        if (op.op == ImageEditOp::OpCrop || op.op == ImageEditOp::OpRotate || op.op == ImageEditOp::OpFlip)
            shape.push_back(op);
    ReplayImageEdits(*image, shape, 1.0f, ImageEditOp::kRenderExact);
    return image;
}

CPicturePreview::CPicturePreview(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Preview"));
    setMinimumSize(150, 150);
}

CPicturePreview::~CPicturePreview() = default;

void CPicturePreview::SetObject(const CRect& object) {
    m_object = object;
    update();
}

CRect CPicturePreview::Cell() const {
    const CRect area(1, 1, width() - 1, height() - 1);
    // The object's size is taken as absolute, so a rectangle stored with swapped corners still
    // gives a cell. Mode 1 fits the whole shape inside the widget less a 1-pixel border.
    return CalcPreviewFitRect(std::abs(m_object.Width()), std::abs(m_object.Height()), area, 1);
}

double CPicturePreview::Scale() const {
    const int h = std::abs(m_object.Height());
    // Preview pixels per page unit, taken from the heights. An object of height zero gives 0,
    // which also makes the caption strip zero.
    return h > 0 ? double(Cell().Height()) / h : 0.0;
}

CRect CPicturePreview::PictureArea(double captionMm) const {
    CRect area = Cell();
    area.DeflateRect(2, 2);
    // The strip height is truncated to whole pixels. The bottom is never moved above the top, so a
    // strip taller than the area leaves an empty picture area.
    const int strip = int(Scale() * captionMm * kPageUnitsPerMm);
    area.bottom = std::max(area.top, area.bottom - strip);
    return area;
}

CRect CPicturePreview::PictureRect() const {
    const CxImage* image = m_look.image.get();
    if (!image || !image->IsValid()) return {};
    // The pan is copied, so the clamped values used for this rectangle are not written back into
    // the Look.
    int panX = m_look.panX, panY = m_look.panY;
    return CalcPreviewFitRect(int(image->GetWidth()), int(image->GetHeight()), PictureArea(m_look.captionMm),
                              m_look.fitMode, true, &panX, &panY);
}

QRect CPicturePreview::CaptionRect() const {
    const CRect area = PictureArea(m_look.captionMm);
    CRect inner = Cell();
    inner.DeflateRect(2, 2);
    if (inner.IsRectEmpty() || area.bottom >= inner.bottom) return {};
    // The band runs from the bottom of the picture area to the bottom of the inner cell, inset one
    // pixel on each side. It is empty when no strip was taken off.
    return QRect(inner.left + 1, area.bottom, inner.Width() - 2, inner.bottom - area.bottom);
}

void CPicturePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Tells the dialogs that pixel-based placement, such as the pan range, must be worked out
    // again for the new size.
    emit resized();
}

void CPicturePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(rect(), face);
    CRect cell = Cell();
    if (cell.IsRectEmpty()) return;
    // The cell sunk into the dialog.
    CRect outer = cell;
    outer.InflateRect(1, 1);
    // A dark top and left edge with a light bottom and right edge make the cell look sunk.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(outer.left, outer.top, outer.right - 1, outer.top);
    p.drawLine(outer.left, outer.top, outer.left, outer.bottom - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(outer.left, outer.bottom - 1, outer.right - 1, outer.bottom - 1);
    p.drawLine(outer.right - 1, outer.top, outer.right - 1, outer.bottom - 1);

    const CRect area = PictureArea(m_look.captionMm);
    const QRect qarea = area.ToQRect();
    p.fillRect(qarea, IsNoColor(m_look.backColor) ? face : ToQColor(m_look.backColor));
    p.save();
    // The clip cuts off any part of the picture that overflows the area, as a picture that fills
    // the area and is then panned does.
    p.setClipRect(qarea);
    CxImage* image = m_look.image.get();
    if (image && image->IsValid()) {
        // With its transparency, or opaque.
        const CRect r = PictureRect();
        if (m_look.transparent)
            ximage::Draw(*image, &p, r, &area);
        else
            ximage::Stretch1(*image, &p, r, &area);
    }
    if (m_look.frame && m_look.frame->IsValid()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(qarea, ximage::ToQImage(*m_look.frame));
    }
    // Restoring removes the clip and the smoothing hint, so the outline and caption are drawn
    // unclipped.
    p.restore();
    // The sides are drawn only when the pen selection returns true.
    if (CDrawObj::SelectFramePen(&p, m_look.lineStyle, m_look.lineColor, m_look.lineWeight))
        CDrawRect::DrawFrameSides(&p, area, m_look.lineSides);

    if (const QRect strip = CaptionRect(); !strip.isEmpty()) {
        p.fillRect(strip, Qt::white);
        QFont font = this->font();
        // The caption's sample as large as at print size, but never taller
        // than its band.
        font.setPixelSize(std::clamp(int(std::lround(Scale() * 40)), 1, std::max(1, strip.height() - 2)));
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(strip, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("text"));
    }
}

}  // namespace quillane
