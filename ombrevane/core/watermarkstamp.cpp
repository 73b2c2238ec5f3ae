#include "ombrevane/core/watermarkstamp.h"

#include "ombrevane/core/drawimage.h"
#include "platform/geometry/geometry.h"
#include "platform/image/ximage.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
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
int RoundCoord(double v) { return RoundHalfUp(Bounded(v)); }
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
    if (rounding == OutputRounding::Image) return CRect(RoundCoord(x1), RoundCoord(y1), RoundCoord(x2), RoundCoord(y2));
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

namespace {

// Where a text object goes in its output rectangle: the layout is centred
// on the rectangle's centre, its halves whole pixels.
struct TextPlacement {
    int64_t cx, cy;
    int hw, hh;
    QRectF Layout() const { return QRectF(-double(hw), -double(hh), 2.0 * double(hw), 2.0 * double(hh)); }
};

TextPlacement PlaceText(const CRect& rc) {
    TextPlacement t;
    t.cx = (int64_t(rc.left) + rc.right) / 2;
    t.cy = (int64_t(rc.top) + rc.bottom) / 2;
    // Rectangle coordinates are ints, so the halves fit one.
    t.hw = int(std::abs((int64_t(rc.right) - rc.left) / 2));
    t.hh = int(std::abs((int64_t(rc.bottom) - rc.top) / 2));
    return t;
}

void FillTextBack(QPainter& p, const CRect& rc, const CDrawText& text) {
    if (text.m_crBack == CLR_NONE_COLOR) return;
    CRect fill = rc;
    fill.NormalizeRect();
    // Axis-aligned even when the text is rotated.
    p.fillRect(fill.ToQRect(), ToQColor(text.m_crBack));
}

double TextAngle(const CDrawText& text) { return std::isfinite(text.m_fAngle) ? double(text.m_fAngle) : 0.0; }

// Largest text layer kept for a job; larger texts are drawn onto each
// picture directly (no less exact, only slower).
constexpr int64_t kMaxLayerPixels = 8ll * 1024 * 1024;
constexpr double kMaxLayerSide = 30000.0;

}  // namespace

void DrawTextObject(QPainter& p, const CRect& rc, const CDrawText& text, const BlurKernel& kernel) {
    FillTextBack(p, rc, text);
    const TextPlacement t = PlaceText(rc);
    text.PaintText(p, QPointF(double(t.cx), double(t.cy)), 1.0, t.Layout(), kernel);
}

// A text object drawn on its own, in output pixels: the object's centre lies
// on the corner of layer pixel `anchor` (pictures are drawn upside down, as
// their rows are stored bottom row first).
struct CWatermarkStamp::TextLayer {
    QImage image;  // premultiplied; null when nothing is drawn
    QPoint anchor;
};

std::shared_ptr<const CWatermarkStamp::TextLayer> CWatermarkStamp::Layer(size_t n, int hw, int hh) const {
    std::lock_guard lock(m_layerMutex);
    auto [it, fresh] = m_layers.try_emplace(LayerKey{n, hw, hh});
    if (!fresh) return it->second;

    const auto& text = static_cast<const CDrawText&>(*m_objects[n]);
    const TextPlacement place{0, 0, hw, hh};
    const QRectF local = text.PaintBounds(place.Layout());
    auto layer = std::make_shared<TextLayer>();
    if (!(local.width() > 0 && local.height() > 0)) {
        it->second = layer;  // draws nothing
        return layer;
    }
    if (local.width() > kMaxLayerSide || local.height() > kMaxLayerSide) return nullptr;
    QTransform turn;
    turn.scale(1, -1);
    turn.rotate(TextAngle(text));
    // Two pixels of margin for anti-aliasing and smooth image edges.
    const QRect box = turn.mapRect(local).toAlignedRect().adjusted(-2, -2, 2, 2);
    if (int64_t(box.width()) * box.height() > kMaxLayerPixels) return nullptr;
    layer->image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer->image.isNull()) return nullptr;
    layer->image.fill(Qt::transparent);
    layer->anchor = -box.topLeft();
    QPainter lp(&layer->image);
    lp.translate(layer->anchor);
    lp.scale(1, -1);
    text.PaintText(lp, QPointF(0, 0), 1.0, place.Layout(), m_kernels[n]);
    lp.end();
    it->second = layer;
    return layer;
}

size_t CWatermarkStamp::TextLayerCount() const {
    std::lock_guard lock(m_layerMutex);
    size_t n = 0;
    for (const auto& [key, layer] : m_layers) n += layer && !layer->image.isNull();
    return n;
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
    if (!Begin(image)) return false;
    DrawRows(image, 0, image.GetHeight());
    return true;
}

bool CWatermarkStamp::Apply(CxImage& image, const CSize& full) const {
    if (!Begin(image)) return false;
    DrawRows(image, 0, image.GetHeight(), full);
    return true;
}

bool CWatermarkStamp::DrawsInBands(int w, int h) const {
    for (size_t n = 0; n < m_objects.size(); ++n) {
        const CDrawObj* obj = m_objects[n].get();
        // A turned picture is sampled from where each span starts, which a
        // band's edge moves: its pixels would not be those of the whole.
        if (dynamic_cast<const CDrawImage*>(obj) && std::isfinite(obj->m_fAngle) && obj->m_fAngle != 0.f) return false;
        const auto* t = dynamic_cast<const CDrawText*>(obj);
        if (!t || t->DrawnText().isEmpty()) continue;
        const TextPlacement place = PlaceText(OutputRect(*t, w, h, OutputRounding::Text));
        if (!Layer(n, place.hw, place.hh)) return false;
    }
    return true;
}

bool CWatermarkStamp::Begin(CxImage& image) const {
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
    return true;
}

void CWatermarkStamp::DrawRows(CxImage& image, uint32_t first, uint32_t count) const {
    DrawRows(image, first, count, CSize(int(image.GetWidth()), int(image.GetHeight())));
}

void CWatermarkStamp::DrawRows(CxImage& image, uint32_t first, uint32_t count, const CSize& full) const {
    if (m_objects.empty() || count == 0 || !image.IsValid() || image.GetBpp() != 24) return;
    if (full.cx <= 0 || full.cy <= 0) return;
    const int w = int(image.GetWidth());
    const int h = int(image.GetHeight());
    // Objects are placed on the full picture; on a reduced one they are
    // drawn through the scale between the two, and texts straight onto it
    // (a layer holds a text in the full picture's pixels).
    const bool scaled = full.cx != w || full.cy != h;
    QImage surface = SurfaceView(image);
    QPainter p(&surface);
    if (!p.isActive()) return;
    // Surface rows are library rows. Every band is drawn with the same
    // transform and only its rows are touched, so a picture drawn band by
    // band gets the very pixels it gets drawn whole.
    p.setClipRect(QRect(0, int(first), w, int(std::min<uint32_t>(count, uint32_t(h) - first))));
    // Rows are stored bottom row first: draw in top-down picture coordinates.
    p.setWorldTransform(QTransform(double(w) / full.cx, 0, 0, -double(h) / full.cy, 0, h));
    for (size_t n = 0; n < m_objects.size(); ++n) {
        const CDrawObj* obj = m_objects[n].get();
        if (const auto* t = dynamic_cast<const CDrawText*>(obj)) {
            const CRect rc = OutputRect(*t, full.cx, full.cy, OutputRounding::Text);
            FillTextBack(p, rc, *t);
            if (t->DrawnText().isEmpty()) continue;
            const TextPlacement place = PlaceText(rc);
            const std::shared_ptr<const TextLayer> layer = scaled ? nullptr : Layer(n, place.hw, place.hh);
            if (!layer) {
                t->PaintText(p, QPointF(double(place.cx), double(place.cy)), 1.0, place.Layout(), m_kernels[n]);
                continue;
            }
            if (layer->image.isNull()) continue;
            // The layer's top-left corner on the surface, and the part of it
            // that lies on the picture.
            const int64_t ox = place.cx - layer->anchor.x();
            const int64_t oy = (int64_t(h) - place.cy) - layer->anchor.y();
            const int64_t x0 = std::max<int64_t>(ox, 0), y0 = std::max<int64_t>(oy, 0);
            const int64_t x1 = std::min<int64_t>(ox + layer->image.width(), w);
            const int64_t y1 = std::min<int64_t>(oy + layer->image.height(), h);
            if (x0 >= x1 || y0 >= y1) continue;
            if (y1 <= int64_t(first) || y0 >= int64_t(first) + int64_t(count)) continue;  // not in this band
            p.save();
            p.setWorldTransform(QTransform());
            p.drawImage(QPoint(int(x0), int(y0)), layer->image,
                        QRect(int(x0 - ox), int(y0 - oy), int(x1 - x0), int(y1 - y0)));
            p.restore();
        } else if (const auto* i = dynamic_cast<const CDrawImage*>(obj)) {
            if (!i->HasImage()) continue;
            const CRect rc = OutputRect(*i, full.cx, full.cy, OutputRounding::Image);
            const int fw = std::abs(rc.right - rc.left);
            const int fh = std::abs(rc.bottom - rc.top);
            const CSize fit = i->m_nFitMode == FitStretch
                                  ? CSize(fw, fh)
                                  : FitSize(i->m_image.width(), i->m_image.height(), fw, fh, i->m_nFitMode);
            const int hw = fit.cx / 2;
            const int hh = fit.cy / 2;
            const int64_t cx = (int64_t(rc.left) + rc.right) / 2;
            const int64_t cy = (int64_t(rc.top) + rc.bottom) / 2;
            i->PaintImage(p, QPointF(double(cx), double(cy)), 1.0, QRectF(-hw, -hh, 2 * hw, 2 * hh));
        }
    }
    p.end();
}

bool ApplyWatermarks(CxImage& image, const std::vector<const CDrawObj*>& objects) {
    return CWatermarkStamp(objects).Apply(image);
}

}  // namespace ombrevane
