#include "ombrevane/core/drawtext.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ombrevane {

IMPLEMENT_SERIAL(CDrawText, CDrawRect, 0)

namespace {

QColor Argb(int alpha, COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c), std::clamp(alpha, 0, 255));
}

// One laid-out line: where its baseline starts and its characters.
struct LaidLine {
    QPointF origin;
    QString text;
};

struct TextBlock {
    std::vector<LaidLine> lines;
    double width = 0;   // widest line
    double height = 0;  // all lines
};

// Lays the text out in `box`: words wrapped at the box width (a word longer
// than a line is broken), lines aligned by `align` (0 near, 2 far, other
// values centred) and the block centred vertically.
TextBlock LayOutText(const QString& text, const QFont& font, const QRectF& box, int align) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(u'\n', QChar::LineSeparator);
    t.replace(u'\r', QChar::LineSeparator);

    QTextLayout layout(t, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    TextBlock block;
    const double lineWidth = std::max(0.0, box.width());
    struct Raw {
        double y, ascent, natural;
        int start, length;
    };
    std::vector<Raw> raws;
    layout.beginLayout();
    double y = 0;
    // A hostile text cannot make more lines than characters; the cap keeps
    // a zero-width box from looping long.
    for (int guard = 0; guard <= t.size(); ++guard) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        raws.push_back({y, line.ascent(), line.naturalTextWidth(), line.textStart(), line.textLength()});
        y += line.height();
    }
    layout.endLayout();

    block.height = y;
    for (const Raw& r : raws) block.width = std::max(block.width, r.natural);

    const double top = box.top() + (box.height() - block.height) * 0.5;
    for (const Raw& r : raws) {
        double x = box.left();
        if (align == 2)
            x = box.right() - r.natural;
        else if (align != 0)
            x = box.left() + (box.width() - r.natural) * 0.5;
        QString s = t.mid(r.start, r.length);
        s.remove(QChar::LineSeparator);
        block.lines.push_back({QPointF(x, top + r.y + r.ascent), s});
    }
    return block;
}

QPainterPath BlockPath(const TextBlock& block, const QFont& font, const QPointF& shift) {
    QPainterPath path;
    for (const LaidLine& l : block.lines) path.addText(l.origin + shift, font, l.text);
    return path;
}

// Text is filled as glyph outlines, never drawn through the painter's glyph
// cache: cached glyph images depend on what the thread drew before (sub-pixel
// buckets, formats), outlines do not, so every thread draws the same pixels.
void DrawBlock(QPainter& p, const TextBlock& block, const QFont& font, const QBrush& brush) {
    p.fillPath(BlockPath(block, font, QPointF(0, 0)), brush);
}

// The font of the emboss outlines: bold only for weight 700 exactly.
QFont OutlineFont(const QFont& font, const LOGFONTA& lf) {
    QFont pathFont = font;
    pathFont.setWeight(lf.lfWeight == FW_BOLD ? QFont::Bold : QFont::Normal);
    pathFont.setItalic(lf.lfItalic != 0);
    pathFont.setUnderline(lf.lfUnderline != 0);
    pathFont.setStrikeOut(lf.lfStrikeOut != 0);
    return pathFont;
}

}  // namespace

#if defined(__SSE2__)
namespace {

// The kernel sums of eight neighbouring pixels: `s` is the top-left corner
// of the first one's window in an alpha plane of `stride` bytes. Two taps go
// per multiply-add: the bytes under taps j and j + 1 are interleaved as
// 16-bit pairs and multiplied with (w[j], w[j + 1]).
void BlurEight(const uint8_t* s, size_t stride, const BlurKernel& kernel, int32_t* out) {
    const int n = 2 * kernel.radius + 1;
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = zero, hi = zero;
    for (int i = 0; i < n; ++i, s += stride) {
        const int32_t* k = kernel.weights.data() + size_t(i) * size_t(n);
        for (int j = 0; j < n; j += 2) {
            const int32_t w0 = k[j], w1 = j + 1 < n ? k[j + 1] : 0;
            if ((w0 | w1) == 0) continue;
            const __m128i w = _mm_set1_epi32(int32_t(uint32_t(w0) | uint32_t(w1) << 16));
            const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + j)), zero);
            const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + j + 1)), zero);
            lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
        }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), hi);
}

}  // namespace
#endif

BlurKernel BuildBlurKernel(int radius) {
    BlurKernel k;
    const int r = std::clamp(radius, 0, kMaxShadowRadius);
    k.radius = r;
    double sigma = r * 0.5;
    if (sigma == 0) sigma = 0.1;
    const int n = 2 * r + 1;
    k.weights.resize(size_t(n) * size_t(n));
    int64_t sum = 0;
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            const double g = std::exp(-double(i * i + j * j) / (2 * sigma * sigma)) / (6.2831852 * sigma * sigma);
            const auto w = int32_t(std::lround(g * 1000));
            k.weights[size_t(i + r) * size_t(n) + size_t(j + r)] = w;
            sum += w;
        }
    }
    k.sum = sum;
    return k;
}

void BlurAlpha(QImage& image, const BlurKernel& kernel) {
    if (image.isNull() || !kernel.IsBuilt()) return;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) return;
    const int r = kernel.radius;
    const int w = image.width();
    const int h = image.height();
    if (w <= 2 * r || h <= 2 * r) return;
    const int n = 2 * r + 1;

    // Source alpha, and a count of non-zero alphas (summed-area table) so
    // that windows over empty areas are skipped: their result is 0 and so is
    // their centre already.
    std::vector<uint8_t> src(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* out = src.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) out[x] = uint8_t(qAlpha(row[x]));
    }
    const size_t W1 = size_t(w) + 1;
    std::vector<uint32_t> sat(W1 * (size_t(h) + 1), 0);
    for (int y = 0; y < h; ++y) {
        uint32_t rowSum = 0;
        for (int x = 0; x < w; ++x) {
            rowSum += src[size_t(y) * size_t(w) + size_t(x)] != 0;
            sat[(size_t(y) + 1) * W1 + size_t(x) + 1] = sat[size_t(y) * W1 + size_t(x) + 1] + rowSum;
        }
    }
    auto count = [&](int x0, int y0, int x1, int y1) {  // [x0, x1) x [y0, y1)
        return sat[size_t(y1) * W1 + size_t(x1)] - sat[size_t(y0) * W1 + size_t(x1)] -
               sat[size_t(y1) * W1 + size_t(x0)] + sat[size_t(y0) * W1 + size_t(x0)];
    };

    // Weights fit 16 bits and the sums 32 (at most 255 x 15915 for the
    // sharpest kernel), so eight pixels at a time take the same integers.
    [[maybe_unused]] const bool wide = std::all_of(kernel.weights.begin(), kernel.weights.end(),
                                                   [](int32_t k) { return k >= 0 && k <= 32767; }) &&
                                       kernel.sum > 0 && kernel.sum <= INT32_MAX / 255;
    for (int y = r; y < h - r; ++y) {
        uint8_t* row = image.scanLine(y);
        int x = r;
#if defined(__SSE2__)
        // Eight outputs need the source up to x + 7 + r, and the paired
        // loads read one byte more.
        for (; wide && x + 8 + r < w; x += 8) {
            if (count(x - r, y - r, x + 8 + r, y + r + 1) == 0) continue;
            int32_t sums[8];
            BlurEight(src.data() + size_t(y - r) * size_t(w) + size_t(x - r), size_t(w), kernel, sums);
            QRgb* px = reinterpret_cast<QRgb*>(row) + x;
            for (int k = 0; k < 8; ++k)
                px[k] = qRgba(qRed(px[k]), qGreen(px[k]), qBlue(px[k]),
                              std::clamp(sums[k] / int32_t(kernel.sum), 0, 255));
        }
#endif
        for (; x < w - r; ++x) {
            if (count(x - r, y - r, x + r + 1, y + r + 1) == 0) continue;
            int64_t acc = 0;
            for (int i = 0; i < n; ++i) {
                const uint8_t* s = src.data() + size_t(y - r + i) * size_t(w) + size_t(x - r);
                const int32_t* k = kernel.weights.data() + size_t(i) * size_t(n);
                for (int j = 0; j < n; ++j) acc += int64_t(s[j]) * k[j];
            }
            const int64_t a = acc / kernel.sum;
            QRgb* px = reinterpret_cast<QRgb*>(row) + x;
            *px = qRgba(qRed(*px), qGreen(*px), qBlue(*px), int(std::clamp<int64_t>(a, 0, 255)));
        }
    }
}

// ------------------------------------------------------------------ CDrawText

CDrawText::CDrawText() { SetNewTextDefaults(); }

CDrawText::CDrawText(const CRect& canvasRect, const IDesignPage* page) : CDrawRect(canvasRect, page) {
    SetNewTextDefaults();
}

// A new text watermark: no outline pen or fill, 24-pixel Arial, the default text.
void CDrawText::SetNewTextDefaults() {
    m_bPen = 0;
    m_bBrush = 0;
    m_logpen.lopnStyle = PS_NULL;
    LOGFONTA lf = m_font.GetLogFont();
    lf.lfHeight = -24;
    m_font.SetLogFont(lf);
    m_font.SetFaceName(QStringLiteral("Arial"));
    m_strText = DefaultText();
}

QString CDrawText::DefaultText() { return QStringLiteral("Ombrevane"); }

QString CDrawText::DrawnText() const { return m_strText.left(kMaxWatermarkChars); }

QSizeF CDrawText::TextExtent() const {
    const QString text = DrawnText();
    if (text.isEmpty()) return {};
    constexpr double kUnbounded = 1e7;
    const TextBlock block = LayOutText(text, CTextFont::MakeFont(m_font.GetLogFont()),
                                       QRectF(0, 0, kUnbounded, kUnbounded), m_nAlign);
    const double outline = m_bEmboss ? 2 * (EmbossWidth() + std::abs(EmbossOffset())) : 0.0;
    return {block.width + outline, block.height + outline};
}

bool CDrawText::GrowToHoldText() {
    const QSizeF need = TextExtent();
    // A pixel to spare for antialiased edges.
    const float w = float(std::ceil(need.width())) + 2.f;
    const float h = float(std::ceil(need.height())) + 2.f;
    AnchoredRect& r = m_rcAnchored;
    bool grew = false;
    // Right anchors measure from the right edge (left > right), bottom
    // anchors from the bottom (top > bottom): the far edge moves.
    if (std::abs(r.right - r.left) < w) {
        if (IsRightAnchor())
            r.left = r.right + w;
        else
            r.right = r.left + w;
        grew = true;
    }
    if (std::abs(r.bottom - r.top) < h) {
        if (IsBottomAnchor())
            r.top = r.bottom + h;
        else
            r.bottom = r.top + h;
        grew = true;
    }
    return grew;
}

const BlurKernel& CDrawText::EnsureBlurKernel() {
    const int r = std::clamp(m_nShadowRadius, 0, kMaxShadowRadius);
    if (!m_kernel.IsBuilt() || m_kernel.radius != r) m_kernel = BuildBlurKernel(r);
    return m_kernel;
}

void CDrawText::DrawContent(QPainter* painter, const IDesignPage* page) {
    if (!painter || !page || !page->HasSample()) return;
    const double s = EffectiveZoom(page->GetZoom());
    m_position = CanvasRect(*page);
    if (m_position.IsRectEmpty()) return;

    if (m_crBack != CLR_NONE_COLOR) painter->fillRect(m_position.ToQRect(), ToQColor(m_crBack));

    // Layout in picture pixels about the centre.
    CRect a(int(m_rcAnchored.left), int(m_rcAnchored.top), int(m_rcAnchored.right), int(m_rcAnchored.bottom));
    a.NormalizeRect();
    const int hw = (a.right - a.left) / 2;
    const int hh = (a.bottom - a.top) / 2;
    const CPoint c = m_position.CenterPoint();
    const BlurKernel& kernel = m_bShadow ? EnsureBlurKernel() : m_kernel;
    PaintText(*painter, QPointF(c.x, c.y), s, QRectF(-hw, -hh, 2 * hw, 2 * hh), kernel);
}

void CDrawText::PaintText(QPainter& p, const QPointF& centre, double scale, const QRectF& layout,
                          const BlurKernel& kernel) const {
    const QString text = DrawnText();
    if (text.isEmpty()) return;
    if (!BeginObjectFrame(p, centre, scale)) return;
    p.setRenderHint(QPainter::TextAntialiasing, true);

    const LOGFONTA& lf = m_font.GetLogFont();
    // A font of its own for every paint: fonts cache their engines lazily and
    // must not be shared between threads that stamp at the same time.
    const QFont font = CTextFont::MakeFont(lf);
    const int opacity = std::clamp(int(m_nOpacity), 0, 255);
    const QColor fill = Argb(opacity, m_crText);

    if (m_bShadow) DrawShadow(p, font, layout, kernel);

    const TextBlock block = LayOutText(text, font, layout, m_nAlign);

    // Text strings are clipped to the layout rectangle; outlines are not.
    auto drawClipped = [&](const QBrush& brush) {
        p.save();
        p.setClipRect(layout, Qt::IntersectClip);
        DrawBlock(p, block, font, brush);
        p.restore();
    };

    auto outline = [&](const QBrush& brush) {
        const QFont pathFont = OutlineFont(font, lf);
        const TextBlock pathBlock = LayOutText(text, pathFont, layout, m_nAlign);
        const double off = EmbossOffset();
        const double width = EmbossWidth();
        p.setBrush(Qt::NoBrush);
        QPen dark(Argb(m_nEmbossOpacity, m_crEmbossDark), width);
        dark.setJoinStyle(Qt::MiterJoin);
        p.setPen(dark);
        p.drawPath(BlockPath(pathBlock, pathFont, QPointF(off, off)));
        QPen light(brush, width);
        light.setJoinStyle(Qt::MiterJoin);
        p.setPen(light);
        p.drawPath(BlockPath(pathBlock, pathFont, QPointF(0, 0)));
    };

    if (m_bGradient) {
        // The gradient spans the measured text box, centred in the layout.
        const double mw = block.width;
        const double mh = block.height;
        const QRectF g(layout.x() + (layout.width() - mw) * 0.5, layout.y() + (layout.height() - mh) * 0.5, mw, mh);
        const double t = double(m_fGradientAngle) * kRadPerDeg;
        const QPointF d(std::cos(t), std::sin(t));
        const double half = (std::abs(g.width() * d.x()) + std::abs(g.height() * d.y())) * 0.5;
        QLinearGradient grad(g.center() - d * half, g.center() + d * half);
        grad.setColorAt(0, Argb(opacity, m_crGradientFrom));
        grad.setColorAt(1, Argb(opacity, m_crGradientTo));
        grad.setSpread(QGradient::RepeatSpread);
        const QBrush brush(grad);
        if (m_bEmboss)
            outline(brush);
        else
            drawClipped(brush);
    } else if (m_bEmboss) {
        outline(QBrush(Argb(opacity, m_crEmbossLight)));
    } else {
        drawClipped(QBrush(fill));
    }
    p.restore();
}

void CDrawText::DrawShadow(QPainter& p, const QFont& font, const QRectF& layout, const BlurKernel& given) const {
    const BlurKernel own = given.IsBuilt() && given.radius == std::clamp(m_nShadowRadius, 0, kMaxShadowRadius)
                               ? BlurKernel{}
                               : BuildBlurKernel(m_nShadowRadius);
    const BlurKernel& kernel = own.IsBuilt() ? own : given;
    const int r = kernel.radius;
    const QRectF dest = ShadowRect(layout);
    if (dest.isEmpty()) return;
    QImage shadow(int(layout.width()) + 4 * r, int(layout.height()) + 4 * r, QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull()) return;
    shadow.fill(Qt::transparent);
    {
        QPainter sp(&shadow);
        sp.setRenderHint(QPainter::Antialiasing, true);
        sp.setRenderHint(QPainter::TextAntialiasing, true);
        const QRectF box(2 * r, 2 * r, layout.width(), layout.height());
        const TextBlock block = LayOutText(DrawnText(), font, box, m_nAlign);
        sp.setClipRect(box);
        DrawBlock(sp, block, font, QBrush(QColor(0, 0, 0, m_nShadowOpacity)));
    }
    BlurAlpha(shadow, kernel);
    p.drawImage(dest.topLeft(), shadow, QRectF(r, r, dest.width(), dest.height()));
}

double CDrawText::EmbossOffset() const { return std::isfinite(m_fEmbossOffset) ? m_fEmbossOffset : 0.0; }

double CDrawText::EmbossWidth() const {
    return std::isfinite(m_fEmbossWidth) ? std::clamp(double(m_fEmbossWidth), 0.0, 1000.0) : 1.0;
}

QRectF CDrawText::ShadowRect(const QRectF& layout) const {
    const int r = std::clamp(m_nShadowRadius, 0, kMaxShadowRadius);
    const int64_t bw = int64_t(layout.width()) + 4 * r;
    const int64_t bh = int64_t(layout.height()) + 4 * r;
    // The shadow bitmap is the text box plus a margin; a box beyond any
    // picture size gets no shadow rather than an unbounded allocation.
    if (bw <= 0 || bh <= 0 || bw > 30000 || bh > 30000 || bw * bh > 16ll * 1024 * 1024) return {};
    const double a = m_dShadowAngle * kRadPerDeg;
    const double d = std::isfinite(m_fShadowDistance) ? m_fShadowDistance : 0.0;
    const QPointF at(layout.x() + d * std::cos(a) - r, layout.y() + d * std::sin(a) - r);
    if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return {};
    return QRectF(at, QSizeF(layout.width() + 2 * r, layout.height() + 2 * r));
}

QRectF CDrawText::PaintBounds(const QRectF& layout) const {
    const QString text = DrawnText();
    if (text.isEmpty()) return {};
    QRectF bounds = layout;  // filled text is clipped to the layout
    if (m_bShadow) bounds |= ShadowRect(layout);
    if (m_bEmboss) {
        const QFont pathFont = OutlineFont(CTextFont::MakeFont(m_font.GetLogFont()), m_font.GetLogFont());
        const QRectF glyphs =
            BlockPath(LayOutText(text, pathFont, layout, m_nAlign), pathFont, QPointF(0, 0)).controlPointRect();
        const double off = EmbossOffset();
        // Miter joins reach out up to the miter limit (2) times the pen width.
        const double reach = 2.0 * EmbossWidth() + 1.0;
        bounds |= (glyphs | glyphs.translated(off, off)).adjusted(-reach, -reach, reach, reach);
    }
    return bounds;
}

}  // namespace ombrevane
