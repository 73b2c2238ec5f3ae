/*
 * Draws each watermark object over a picture shown on screen, placed as the design canvas places
 * it. Every object's anchored rectangle is turned into a screen rectangle from the picture's
 * origin, the scale and the picture size. Text is then painted about that rectangle's centre with
 * its optional background and shadow, and images at the size their fit mode gives. Blur kernels
 * live in the caller's map across calls and are built once per radius, when a shadow first needs
 * one.
 */
#include "ombrevane/ui/watermarkoverlay.h"

#include "ombrevane/core/drawimage.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace ombrevane {

void DrawWatermarkOverlay(QPainter& painter, const std::vector<const CDrawObj*>& objects, const QRect& pictureRect,
                          double scale, const CSize& pictureSize, std::map<int, BlurKernel>& kernels) {
    // A zero, negative, NaN or infinite scale, or an empty picture, would give meaningless
    // rectangles, so nothing is drawn at all.
    if (!(scale > 0.0) || !std::isfinite(scale) || pictureSize.cx <= 0 || pictureSize.cy <= 0) return;
    const CRect origin = CRect::FromQRect(pictureRect);
    for (const CDrawObj* obj : objects) {
        if (!obj) continue;
        const CRect r = CanvasRectFromAnchored(obj->m_rcAnchored, obj->m_nAnchor, obj->m_nHUnit, obj->m_nVUnit,
                                               obj->m_fHPercent, obj->m_fVPercent, origin, float(scale), pictureSize);
        if (r.IsRectEmpty()) continue;
        const CPoint c = r.CenterPoint();
        // The layout in picture pixels about the centre, as on the canvas.
        CRect a(int(obj->m_rcAnchored.left), int(obj->m_rcAnchored.top), int(obj->m_rcAnchored.right),
                int(obj->m_rcAnchored.bottom));
        a.NormalizeRect();
        if (const auto* text = dynamic_cast<const CDrawText*>(obj)) {
            if (text->m_crBack != CLR_NONE_COLOR) painter.fillRect(r.ToQRect(), ToQColor(text->m_crBack));
            // The radius is clamped before it indexes the map, so only a bounded set of keys can
            // appear. operator[] adds an unbuilt entry even for text without a shadow, but the
            // kernel is built only when a shadow is drawn.
            const int radius = std::clamp(int(text->m_nShadowRadius), 0, kMaxShadowRadius);
            BlurKernel& kernel = kernels[radius];
            if (text->m_bShadow && !kernel.IsBuilt()) kernel = BuildBlurKernel(radius);
            // Half sizes centre the box on c; an odd width loses one pixel, e.g. a width of 101
            // gives a box from -50 to 50.
            const int hw = a.Width() / 2, hh = a.Height() / 2;
            text->PaintText(painter, QPointF(c.x, c.y), scale, QRectF(-hw, -hh, 2 * hw, 2 * hh), kernel);
        } else if (const auto* image = dynamic_cast<const CDrawImage*>(obj)) {
            if (!image->HasImage()) continue;
            // The fit settles the pan offsets; a copy keeps the object's own.
            CDrawImage fitted(*image);
            const CRect fit = fitted.CalcFitRect(image->m_image.width(), image->m_image.height(), a, image->m_nFitMode,
                                                 float(scale));
            const int hw = std::abs(fit.right - fit.left) / 2, hh = std::abs(fit.bottom - fit.top) / 2;
            image->PaintImage(painter, QPointF(c.x, c.y), scale, QRectF(-hw, -hh, 2 * hw, 2 * hh));
        }
    }
}

}  // namespace ombrevane
