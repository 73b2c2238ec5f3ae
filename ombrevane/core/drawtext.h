#pragma once
// Text watermark: a text in a font and colour, aligned in the object's
// rectangle, with optional back colour, drop shadow, linear gradient and
// emboss outline, all drawn with the object's opacity.

#include "common/textfont.h"
#include "ombrevane/core/drawrect.h"

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

class QFont;
class QImage;
class QPointF;
class QRectF;

namespace ombrevane {

// Text drawn at most (the rest of a longer text is left out).
constexpr int kMaxWatermarkChars = 255;

// The shadow's blur kernel: (2r + 1)^2 integer weights, row by row, and their sum.
struct BlurKernel {
    int radius = -1;
    std::vector<int32_t> weights;
    int64_t sum = 0;
    bool IsBuilt() const { return sum != 0; }
};

// Builds the kernel for radius r (sigma r / 2, 0.1 for r = 0); weights are
// scaled by 1000 and rounded.
BlurKernel BuildBlurKernel(int radius);

// Blurs the alpha channel of a 32-bit image in place with the kernel: every
// pixel at least r from the border gets the weighted window sum / kernel sum;
// colour channels and the r-pixel border keep their values.
void BlurAlpha(QImage& image, const BlurKernel& kernel);

// Largest shadow blur radius the drawing accepts (the panel offers 1 to 5).
constexpr int kMaxShadowRadius = 20;

class CDrawText : public CDrawRect {
    DECLARE_SERIAL(CDrawText)

public:
    CDrawText();
    CDrawText(const CRect& canvasRect, const IDesignPage* page);

    std::unique_ptr<CDrawObj> Clone() const override { return std::make_unique<CDrawText>(*this); }

    // Paints the object on the design canvas: position from the anchored
    // rectangle, back colour, then the text scaled by the zoom and rotated.
    void DrawContent(QPainter* painter, const IDesignPage* page);

    // The text drawing shared by the canvas, the viewer and the export:
    // origin at `centre`, scaled by `scale`, rotated by the angle; `layout`
    // in unscaled pixels about the centre. The kernel serves the shadow.
    void PaintText(QPainter& painter, const QPointF& centre, double scale, const QRectF& layout,
                   const BlurKernel& kernel) const;

    // What PaintText may cover, in the coordinates of `layout` (before the
    // centre, scale and angle are applied); empty when it draws nothing.
    QRectF PaintBounds(const QRectF& layout) const;

    // Builds the object's kernel when it is missing or was built for another
    // radius; returns it.
    const BlurKernel& EnsureBlurKernel();
    const BlurKernel& GetBlurKernel() const { return m_kernel; }

    // The text as drawn (at most kMaxWatermarkChars characters).
    QString DrawnText() const;

    // The size the text takes in picture pixels with no line wrapped but
    // its own (the widest line by all lines), outline included.
    QSizeF TextExtent() const;
    // Grows the rectangle, never shrinks it, so that it holds the text
    // unwrapped; the edges at the anchor corner stay. True when it grew.
    bool GrowToHoldText();

    // Default text of a new text watermark.
    static QString DefaultText();

    // ---- fields
    BlurKernel m_kernel;
    QString m_strText;
    CTextFont m_font;
    COLORREF m_crBack = CLR_NONE_COLOR;
    COLORREF m_crText = 0;
    int32_t m_nAlign = 1;                // 0 left, 1 centre, 2 right; others centre
    uint32_t m_nOutlineStyle = PS_NULL;  // outline pen: draws nothing
    COLORREF m_crOutline = 0;
    int32_t m_nOutlineWidth = 1;
    int32_t m_nOpacity = 100;  // 0..255, alpha of text, gradient and emboss colours
    int32_t m_bGradient = 0;
    COLORREF m_crGradientFrom = 0;
    COLORREF m_crGradientTo = 0;
    float m_fGradientAngle = 0.f;
    int32_t m_bEmboss = 0;
    uint8_t m_nEmbossOpacity = 60;
    float m_fEmbossOffset = 2.0f;
    float m_fEmbossWidth = 2.0f;
    COLORREF m_crEmbossLight = 0xFFFFFF;
    COLORREF m_crEmbossDark = 0;
    double m_dShadowAngle = 60.0;
    int32_t m_nShadowRadius = 5;
    float m_fShadowDistance = 2.0f;
    uint8_t m_nShadowOpacity = 100;
    int32_t m_bShadow = 0;

private:
    void SetNewTextDefaults();
    double EmbossOffset() const;
    double EmbossWidth() const;
    // Where the shadow lands about the layout; empty when none is drawn.
    QRectF ShadowRect(const QRectF& layout) const;
    void DrawShadow(QPainter& painter, const QFont& font, const QRectF& layout, const BlurKernel& kernel) const;
};

}  // namespace ombrevane
