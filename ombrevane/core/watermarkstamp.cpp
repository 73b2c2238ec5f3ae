#include "ombrevane/core/watermarkstamp.h"

#include "ombrevane/core/drawimage.h"
#include "platform/image/ximage.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace ombrevane {

namespace {

// Distances are float32 from a hostile or careless design; keep the
// conversion to int defined.
double Bounded(double v) {
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(v, -1.0e9, 1.0e9);
}
int RoundCoord(double v) { return int(Bounded(v) + 0.5); }   // truncates toward zero
int TruncCoord(double v) { return int(Bounded(v)); }

// Output coordinates (x1, x2) of one axis, before conversion to pixels.
std::pair<double, double> OutputAxis(float a1, float a2, int32_t unit, float percent, int size, bool fromFarEdge) {
    if (unit == UnitPixels) {
        if (!fromFarEdge) return {a1, a2};
        return {size - double(a1), size - double(a2)};
    }
    // The percentage factor is a float32 0.01 (0.0099999998), the product
    // formed in double.
    const double v = double(size) * double(percent) * double(0.01f);
    if (!fromFarEdge) return {v, v + double(a2) - double(a1)};
    return {size - (v + double(a1) - double(a2)), size - v};
}

QImage SurfaceView(CxImage& image) {
    return QImage(image.GetBits(0), int(image.GetWidth()), int(image.GetHeight()), int(image.GetEffWidth()),
                  QImage::Format_BGR888);
}

}  // namespace

CRect OutputRect(const CDrawObj& obj, int w, int h, OutputRounding rounding) {
    const auto [x1, x2] = OutputAxis(obj.m_rcAnchored.left, obj.m_rcAnchored.right, obj.m_nHUnit, obj.m_fHPercent, w,
                                     obj.IsRightAnchor());
    const auto [y1, y2] = OutputAxis(obj.m_rcAnchored.top, obj.m_rcAnchored.bottom, obj.m_nVUnit, obj.m_fVPercent, h,
                                     obj.IsBottomAnchor());
    if (rounding == OutputRounding::Image)
        return CRect(RoundCoord(x1), RoundCoord(y1), RoundCoord(x2), RoundCoord(y2));
    const bool roundVertical = obj.m_nAnchor == AnchorTopLeft && obj.m_nVUnit == UnitPixels;
    if (roundVertical) return CRect(TruncCoord(x1), RoundCoord(y1), TruncCoord(x2), RoundCoord(y2));
    return CRect(TruncCoord(x1), TruncCoord(y1), TruncCoord(x2), TruncCoord(y2));
}

bool ConvertTo24Bits(CxImage& image) {
    if (!image.IsValid()) return false;
    if (image.GetBpp() == 24) {
        image.AlphaDelete();
        image.SetTransIndex(-1);
        return true;
    }
    const uint32_t w = image.GetWidth();
    const uint32_t h = image.GetHeight();
    CxImage out;
    if (!out.Create(w, h, 24)) {
        image.SetLastError(out.GetLastError());
        return false;
    }
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* dst = out.GetBits(y);
        for (uint32_t x = 0; x < w; ++x) {
            const RGBQUAD c = image.BlindGetPixelColor(long(x), long(y), false);
            dst[3 * x] = c.rgbBlue;
            dst[3 * x + 1] = c.rgbGreen;
            dst[3 * x + 2] = c.rgbRed;
        }
    }
    image.Transfer(out);
    image.AlphaDelete();
    image.SetTransIndex(-1);
    return true;
}

void DrawTextObject(QPainter& p, const CRect& rc, const CDrawText& text, const BlurKernel& kernel) {
    if (text.m_crBack != CLR_NONE_COLOR) {
        CRect fill = rc;
        fill.NormalizeRect();
        // Axis-aligned even when the text is rotated.
        p.fillRect(fill.ToQRect(), ToQColor(text.m_crBack));
    }
    const int64_t cx = (int64_t(rc.left) + rc.right) / 2;
    const int64_t cy = (int64_t(rc.top) + rc.bottom) / 2;
    const int64_t hw = std::abs((int64_t(rc.right) - rc.left) / 2);
    const int64_t hh = std::abs((int64_t(rc.bottom) - rc.top) / 2);
    text.PaintText(p, QPointF(double(cx), double(cy)), 1.0,
                   QRectF(-double(hw), -double(hh), 2.0 * double(hw), 2.0 * double(hh)), kernel);
}

CWatermarkStamp::CWatermarkStamp(const std::vector<const CDrawObj*>& objects) {
    for (const CDrawObj* obj : objects) {
        if (const auto* t = dynamic_cast<const CDrawText*>(obj)) {
            m_objects.push_back(t->Clone());
            m_kernels.push_back(t->m_bShadow ? BuildBlurKernel(t->m_nShadowRadius) : BlurKernel{});
        } else if (const auto* i = dynamic_cast<const CDrawImage*>(obj)) {
            auto copy = i->Clone();
            // Each stamp owns a detached picture, so that threads never
            // share one image's reference count with the design page.
            auto* img = static_cast<CDrawImage*>(copy.get());
            img->m_image = i->m_image.copy();
            m_objects.push_back(std::move(copy));
            m_kernels.emplace_back();
        }
    }
}

CWatermarkStamp::~CWatermarkStamp() = default;

bool CWatermarkStamp::Apply(CxImage& image) const {
    if (!image.IsValid() || image.GetWidth() == 0 || image.GetHeight() == 0) {
        image.Destroy();
        return false;
    }
    if (!ConvertTo24Bits(image)) {
        image.Destroy();
        return false;
    }
    // The stamped picture is a new one: the library's default resolution and
    // quality, not the source's.
    {
        const CxImage fresh;
        image.SetXDPI(fresh.GetXDPI());
        image.SetYDPI(fresh.GetYDPI());
        image.SetJpegQuality(fresh.GetJpegQuality());
    }
    if (m_objects.empty()) return true;

    const int w = int(image.GetWidth());
    const int h = int(image.GetHeight());
    QImage surface = SurfaceView(image);
    QPainter p(&surface);
    if (!p.isActive()) return true;
    // Rows are stored bottom row first: draw in top-down picture coordinates.
    p.setWorldTransform(QTransform(1, 0, 0, -1, 0, h));
    for (size_t n = 0; n < m_objects.size(); ++n) {
        const CDrawObj* obj = m_objects[n].get();
        if (const auto* t = dynamic_cast<const CDrawText*>(obj)) {
            DrawTextObject(p, OutputRect(*t, w, h, OutputRounding::Text), *t, m_kernels[n]);
        } else if (const auto* i = dynamic_cast<const CDrawImage*>(obj)) {
            if (!i->HasImage()) continue;
            const CRect rc = OutputRect(*i, w, h, OutputRounding::Image);
            const int fw = std::abs(rc.right - rc.left);
            const int fh = std::abs(rc.bottom - rc.top);
            const CSize fit = i->m_nFitMode == FitStretch ? CSize(fw, fh)
                                                          : FitSize(i->m_image.width(), i->m_image.height(), fw, fh,
                                                                    i->m_nFitMode);
            const int hw = fit.cx / 2;
            const int hh = fit.cy / 2;
            const int64_t cx = (int64_t(rc.left) + rc.right) / 2;
            const int64_t cy = (int64_t(rc.top) + rc.bottom) / 2;
            i->PaintImage(p, QPointF(double(cx), double(cy)), 1.0, QRectF(-hw, -hh, 2 * hw, 2 * hh));
        }
    }
    p.end();
    return true;
}

bool ApplyWatermarks(CxImage& image, const std::vector<const CDrawObj*>& objects) {
    return CWatermarkStamp(objects).Apply(image);
}

}  // namespace ombrevane
