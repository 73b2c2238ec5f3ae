/*
 * Holds RTF content and lays it out with a QTextDocument for measuring and drawing. SetRtf and
 * SetRtfBytes parse text into m_content using m_defaults and mark the cached layout as stale.
 * LayoutFor then rebuilds the document only when the dpi changes and rewraps it only when the
 * width changes. Every method except SetScreenResolution fails until Init has been called.
 * DrawRichTextBox uses a temporary host to fill, rotate, vertically align and draw RTF inside a
 * box.
 */
#include "platform/richtext/richtexthost.h"

#include "platform/richtext/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The layout's extent when measuring the natural width.
constexpr double kUnwrappedExtent = 10000.0;
// Degrees to radians as the layout program has always converted rotations.
constexpr double kRadiansPerDegree = 0.017453292222222222;

// The vertical logical dpi is used; a null device or a non-positive dpi gives the fallback.
int DeviceDpi(const QPaintDevice* device, int fallback) {
    if (!device) return fallback;
    const int dpi = device->logicalDpiY();
    return dpi > 0 ? dpi : fallback;
}

// Zero, negative or NaN values give 0, and very large values are capped. The 1e-6 slack keeps
// float noise from rounding up, so 12.0000001 gives 12 rather than 13.
int CeilToInt(double v) {
    if (!(v > 0.0)) return 0;
    return v >= 1e9 ? 1000000000 : int(std::ceil(v - 1e-6));
}

}  // namespace

CRichTextHost::CRichTextHost() = default;
CRichTextHost::~CRichTextHost() = default;

void CRichTextHost::SetScreenResolution(int dpiX, int dpiY) {
    // A non-positive dpi falls back to kRtfScreenDpi.
    m_screenDpiX = dpiX > 0 ? dpiX : kRtfScreenDpi;
    m_screenDpiY = dpiY > 0 ? dpiY : kRtfScreenDpi;
}

bool CRichTextHost::Init() {
    m_initialised = true;
    return true;
}

bool CRichTextHost::SetRtf(const QString& rtf) {
    if (!m_initialised) return false;
    m_content = ReadRtf(QStringView(rtf), m_defaults);
    // Resetting the cached dpi makes the next LayoutFor convert the new content again.
    m_layoutDpi = 0;
    return true;
}

bool CRichTextHost::SetRtfBytes(QByteArrayView rtf) {
    if (!m_initialised) return false;
    m_content = ReadRtf(rtf, m_defaults);
    m_layoutDpi = 0;
    return true;
}

bool CRichTextHost::GetText(QString* text) {
    if (!m_initialised || !text) return false;
    *text = m_content.PlainText();
    return true;
}

// The document is created on first use and converted from m_content only when the dpi differs; the
// width is set only when it changes, so repeated calls do not relayout.
QTextDocument* CRichTextHost::LayoutFor(int dpi, double width) {
    if (!m_layout) m_layout = std::make_unique<QTextDocument>();
    if (m_layoutDpi != dpi) {
        RtfToTextDocument(m_content, m_layout.get(), dpi);
        m_layoutDpi = dpi;
    }
    if (m_layout->textWidth() != width) m_layout->setTextWidth(width);
    return m_layout.get();
}

bool CRichTextHost::GetHeightForWidthOnDC(const QPaintDevice* device, int width, int* height) {
    if (!m_initialised || !height) return false;
    // The width is clamped to at least 1 pixel.
    QTextDocument* doc = LayoutFor(DeviceDpi(device, m_screenDpiY), std::max(width, 1));
    *height = CeilToInt(doc->documentLayout()->documentSize().height());
    return true;
}

bool CRichTextHost::GetHeightForWidth(int width, int* height) {
    if (!m_initialised || !height) return false;
    QTextDocument* doc = LayoutFor(m_screenDpiY, std::max(width, 1));
    *height = CeilToInt(doc->documentLayout()->documentSize().height());
    return true;
}

// The height is ignored: the text is laid out at a very wide extent and its ideal width is
// reported.
bool CRichTextHost::GetWidthForHeight(int, int* width) {
    if (!m_initialised || !width) return false;
    QTextDocument* doc = LayoutFor(m_screenDpiY, kUnwrappedExtent);
    *width = CeilToInt(doc->idealWidth());
    return true;
}

bool CRichTextHost::Draw(QPainter* painter, const CRect& rect) {
    if (!m_initialised || !painter) return false;
    if (rect.IsRectEmpty()) return true;
    // The text wraps at the rect's width, is clipped to the rect and is drawn from the rect's
    // top-left corner.
    QTextDocument* doc = LayoutFor(DeviceDpi(painter->device(), m_screenDpiY), rect.Width());
    painter->save();
    painter->setClipRect(rect.ToQRect(), Qt::IntersectClip);
    painter->translate(rect.left, rect.top);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text in the automatic colour is window text: black.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(0, 0, rect.Width(), rect.Height());
    doc->documentLayout()->draw(painter, context);
    painter->restore();
    return true;
}

double DevicePixelRatio(const QPainter* painter) {
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    // A ratio that is non-positive or not finite counts as 1.
    return ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
}

void DrawRichTextBox(QPainter* painter, const CRect& box, const QString& rtf, const RichTextBoxStyle& style) {
    if (!painter || box.IsRectEmpty()) return;
    CRect b = box;
    b.NormalizeRect();
    // On a scaled screen the text is laid out in the device's own pixels, so
    // that its sizes are rounded as finely as the pixels drawn and the text
    // keeps its size relative to the page at any scale.
    const double ratio = DevicePixelRatio(painter);
    if (ratio != 1.0) {
        // The box is scaled into device pixels, clamped to the int range; the painter is later
        // scaled by 1/ratio so the drawing maps back.
        auto px = [ratio](int v) { return int(std::clamp(std::lround(v * ratio), -1000000000L, 1000000000L)); };
        b = CRect(px(b.left), px(b.top), px(b.right), px(b.bottom));
    }
    // The centre of the box is the pivot for rotation.
    const int cx = (b.left + b.right) / 2;
    const int cy = (b.top + b.bottom) / 2;
    const int w = b.Width();
    const int h = b.Height();

    double degrees = std::isfinite(style.rotation) ? double(style.rotation) : 0.0;
    CRect layout = b;
    QTransform turn;
    if (std::fmod(degrees, 90.0) == 0.0) {
        // Quarter turns exactly, so that the text stays on the pixel grid.
        const int quarter = ((int(std::fmod(degrees, 360.0)) / 90) % 4 + 4) % 4;
        static constexpr int kCos[4] = {1, 0, -1, 0};
        static constexpr int kSin[4] = {0, 1, 0, -1};
        turn = QTransform(kCos[quarter], kSin[quarter], -kSin[quarter], kCos[quarter], cx, cy);
        // Odd quarter turns swap the box's width and height about the centre, so a 200 x 100 box
        // is laid out 100 wide and 200 tall.
        if (quarter % 2 == 1) layout = CRect(cx - h / 2, cy - w / 2, cx - h / 2 + h, cy - w / 2 + w);
    } else {
        const double a = degrees * kRadiansPerDegree;
        turn = QTransform(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), cx, cy);
    }
    // The layout box is made relative to the centre, because the transform translates to (cx, cy).
    layout.OffsetRect(-cx, -cy);

    painter->save();
    if (ratio != 1.0) painter->scale(1.0 / ratio, 1.0 / ratio);
    // The turn is combined with the existing transform, after the device-pixel scale.
    painter->setTransform(turn, true);
    painter->setBackgroundMode(Qt::TransparentMode);
    // The background fills the whole turned box before the text is aligned within it.
    if (style.background != CLR_NONE_COLOR) painter->fillRect(layout.ToQRect(), ToQColor(style.background));

    CRichTextHost host;
    host.Init();
    host.SetDefaults(style.defaults);
    host.SetRtf(rtf);
    int textHeight = 0;
    host.GetHeightForWidthOnDC(painter->device(), layout.Width(), &textHeight);
    // With alignOnlyWhenShorter set, text that does not fit stays at the top. Bit 4 centres the
    // text vertically and bit 8 aligns it to the bottom: a box 100 high with text 40 high centred
    // gives top += 30.
    const bool align = !style.alignOnlyWhenShorter || textHeight < layout.Height();
    if (align && (style.textAlign & 4)) {
        layout.top += (layout.bottom - layout.top - textHeight) / 2;
        layout.bottom = layout.top + textHeight;
    } else if (align && (style.textAlign & 8)) {
        layout.top = layout.bottom - textHeight;
    }
    host.Draw(painter, layout);
    painter->restore();
}
