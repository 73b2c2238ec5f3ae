#include "quillane/editor/dialogs/imagepreview.h"

#include "common/fitimagerect.h"
#include "platform/image/drawing.h"
#include "platform/image/ops/resample.h"
#include "platform/image/ximage.h"

#include <QPainter>

#include <algorithm>

namespace quillane {

CImagePreview::CImagePreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth + 2, kHeight + 2);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CImagePreview::~CImagePreview() = default;

std::unique_ptr<CxImage> CImagePreview::FittedCopy(CxImage* source, bool smooth) {
    auto copy = std::make_unique<CxImage>();
    if (!source || !source->IsValid()) return copy;
    const CRect fit = FitImageRect(int(source->GetWidth()), int(source->GetHeight()), CRect(0, 0, kWidth, kHeight));
    const long w = std::max<long>(1, fit.Width()), h = std::max<long>(1, fit.Height());
    // Resampled straight from the source: a 12-megapixel picture is never
    // copied whole.
    if (!ximage::Resample(*source, w, h, smooth ? RS_BILINEAR : RS_NEAREST, copy.get())) copy->Copy(*source);
    copy->SetTransIndex(source->GetTransIndex());
    if (source->GetTransIndex() >= 0) copy->SetTransColor(source->GetTransColor());
    copy->AlphaSetMax(source->AlphaGetMax());
    return copy;
}

void CImagePreview::SetImage(const CxImage* image) {
    m_pImage = image;
    update();
}

void CImagePreview::paintEvent(QPaintEvent*) {
    // Composed off-screen: the picture is drawn onto a plain image, whatever
    // the widget's painter is redirected to.
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(palette().color(QPalette::Button));
    if (m_pImage && m_pImage->IsValid()) {
        QPainter p(&buffer);
        const CRect frame(1, 1, 1 + kWidth, 1 + kHeight);
        const CRect r = FitImageRect(int(m_pImage->GetWidth()), int(m_pImage->GetHeight()), frame);
        // Sunken: shadow on the top and left, highlight on the bottom and right.
        const QRect outer(int(r.left) - 1, int(r.top) - 1, int(r.Width()) + 1, int(r.Height()) + 1);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(outer.topLeft(), outer.topRight());
        p.drawLine(outer.topLeft(), outer.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(outer.bottomLeft(), outer.bottomRight());
        p.drawLine(outer.topRight(), outer.bottomRight());
        ximage::Draw(*m_pImage, &p, r);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

}  // namespace quillane
