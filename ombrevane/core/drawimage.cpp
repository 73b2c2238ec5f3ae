/*
 * Places and paints picture watermarks. FitSize gives the drawn size for a fit mode. It handles
 * only the case where the picture's height limits and swaps the axes for the other one.
 * CalcFitRectCentred and CDrawImage::CalcFitRect place that size in a frame, the latter with pan
 * offsets clamped in mode 0. LoadImageFile reads a file through ximage, and SetImage converts it
 * to premultiplied ARGB, clearing keyed transparent pixels. DrawContent computes the object's
 * canvas rectangle and fitted size and hands them to PaintImage.
 */
#include "ombrevane/core/drawimage.h"

#include "platform/image/imageerror.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ombrevane {

IMPLEMENT_SERIAL(CDrawImage, CDrawRect, 0)

namespace {

// a * b / c in 64 bits, truncated, clamped to int.
int MulDivTrunc(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    // The product is taken in 64 bits so large sides cannot overflow, e.g. 3000 * 4000 / 2000 =
    // 6000.
    const int64_t v = a * b / c;
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// FitSize of a picture that is relatively taller than its frame (its height
// limits); a relatively wider one is the same with the axes swapped.
CSize FitSizeHeightLimits(int W, int H, int FW, int FH, int mode) {
    switch (mode) {
    // Fill meets the frame width and lets the height overflow: a 100x200 picture in a 50x50 frame
    // gives 50x100.
    case FitFill: return CSize(FW, MulDivTrunc(H, FW, W));
    // Whole fills the frame height instead: the same picture gives 25x50.
    case FitWhole: return CSize(MulDivTrunc(W, FH, H), FH);
    case FitActual: {
        // Actual size only when both sides are smaller than the frame, otherwise the Whole size.
        const int dh = (H < FH && W < FW) ? H : FH;
        return CSize(MulDivTrunc(W, dh, H), dh);
    }
    case FitActualLimit: {
        // The height is capped at the frame's, so a shorter picture keeps its own size.
        const int dh = std::min(H, FH);
        return CSize(MulDivTrunc(W, dh, H), dh);
    }
    // Stretch (mode 4) gets the frame itself.
    default: return CSize(FW, FH);
    }
}

}  // namespace

CSize FitSize(int W, int H, int FW, int FH, int mode) {
    // Inverted frames give negative sides; only their magnitude counts.
    FW = std::abs(FW);
    FH = std::abs(FH);
    if (mode < FitFill || mode > FitStretch) mode = FitActual;
    if (W <= 0 || H <= 0) return CSize(0, 0);
    // The aspect ratios are compared in double to find the limiting axis; ties go to the swapped
    // branch.
    if (double(FH) / double(FW) < double(H) / double(W)) return FitSizeHeightLimits(W, H, FW, FH, mode);
    // The wider case reuses the height-limited one with width and height exchanged, then swaps the
    // result back.
    const CSize swapped = FitSizeHeightLimits(H, W, FH, FW, mode);
    return CSize(swapped.cy, swapped.cx);
}

CRect CalcFitRectCentred(int width, int height, const CRect& frame, int mode, bool halveInFloat) {
    if (mode == FitStretch) return frame;
    const int FW = std::abs(frame.right - frame.left);
    const int FH = std::abs(frame.bottom - frame.top);
    const CSize d = FitSize(width, height, FW, FH, mode);
    // The corner comes from the normalised frame, so right- or bottom-anchored frames still
    // centre.
    const int x0 = std::min(frame.left, frame.right);
    const int y0 = std::min(frame.top, frame.bottom);
    int left, top;
    // The two halvings can differ by one: with x0 = -3 and 5 pixels spare, float gives int(-0.5) =
    // 0, integer gives -3 + 2 = -1.
    if (halveInFloat) {
        left = int(x0 + (FW - d.cx) / 2.0);
        top = int(y0 + (FH - d.cy) / 2.0);
    } else {
        left = x0 + (FW - d.cx) / 2;
        top = y0 + (FH - d.cy) / 2;
    }
    return CRect(left, top, left + d.cx, top + d.cy);
}

// ------------------------------------------------------------------ CDrawImage

CDrawImage::CDrawImage() = default;

CDrawImage::CDrawImage(const CRect& canvasRect, const IDesignPage* page) : CDrawRect(canvasRect, page) {}

bool CDrawImage::LoadImageFile(const QString& path, QString* error) {
    // The old picture is dropped and the new path stored first, so a failed load leaves no picture
    // but keeps the path.
    m_image = QImage();
    m_strPath = path;
    CxImage img;
    QString why;
    CxImageError kind = CxImageError::Failed;
    if (!ximage::Load(img, path) || !img.IsValid()) {
        if (error) *error = ImageErrorForUser(img);
        return false;
    }
    // A picture over the 24-bit-plus-alpha limit is destroyed, so SetImage is skipped and the
    // error below carries the reason the check filled in.
    if (!CxImage::CheckDimensions(img.GetWidth(), img.GetHeight(), 24, true, &why, &kind)) img.Destroy();
    if (img.IsValid()) SetImage(img);
    // HasImage is also false when conversion gave a null image; the error is then the generic
    // failure with no reason.
    if (HasImage()) return true;
    if (error) *error = ImageErrorForUser(kind, {}, why);
    return false;
}

void CDrawImage::SetImage(const QImage& image) {
    // A null input clears the picture.
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CDrawImage::SetImage(const CxImage& image) {
    QImage q = ximage::ToQImage(image);
    if (q.isNull() || !image.IsTransparent()) {
        SetImage(q);
        return;
    }
    // A keyed picture (GIF, 8-bit PNG with one clear palette entry, ...):
    // indexed pictures key by index, as another entry may hold the same
    // colour; true-colour pictures by the colour itself.
    const bool indexed = image.IsIndexed();
    const long key = image.GetTransIndex();
    // An index outside the palette keys no pixel, so the converted picture is kept; a negative
    // index wraps to a large unsigned value and is handled the same way.
    if (indexed && uint32_t(key) >= image.GetNumColors()) {
        SetImage(q);
        return;
    }
    const RGBQUAD kc = image.GetTransColor();
    const QRgb keyColour = qRgb(kc.rgbRed, kc.rgbGreen, kc.rgbBlue);
    // Non-premultiplied so a clear pixel is just 0; the final SetImage premultiplies.
    q = q.convertToFormat(QImage::Format_ARGB32);
    const int w = q.width(), h = q.height();
    for (int y = 0; y < h && !q.isNull(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(q.scanLine(y));
        const long ly = long(h) - 1 - y;  // library rows run bottom up
        for (int x = 0; x < w; ++x) {
            const bool clear = indexed ? image.BlindGetPixelIndex(x, ly) == key
                                       : (row[x] & RGB_MASK) == (keyColour & RGB_MASK);
            if (clear) row[x] = 0;
        }
    }
    SetImage(q);
}

CRect CDrawImage::CalcFitRect(int width, int height, const CRect& frame, int mode, float scale) {
    // Stretch returns before the pan clamp, so the pans keep their values in that mode.
    if (mode == FitStretch) return frame;
    const int FW = std::abs(frame.right - frame.left);
    const int FH = std::abs(frame.bottom - frame.top);
    const CSize d = FitSize(width, height, FW, FH, mode);
    const float s = scale;
    // Half the spare room, negative in Fill where the picture overflows the frame.
    const double ox = (FW - d.cx) * 0.5;
    const double oy = (FH - d.cy) * 0.5;
    auto clampPan = [&](float& pan, double o) {
        // Pans apply only in Fill at a nonzero scale with a finite value; otherwise they are reset
        // to 0.
        if (mode != FitFill || s == 0.f || !std::isfinite(pan)) {
            pan = 0.f;
            return;
        }
        // The scaled pan is kept in [o, -o], so no picture edge enters the frame: frame 100 wide,
        // drawn 140, o = -20, scale 2 gives a pan between -10 and 10.
        if (double(s) * pan > -o) pan = float(-o / s);
        if (double(s) * pan < o) pan = float(o / s);
    };
    clampPan(m_fPanX, ox);
    clampPan(m_fPanY, oy);
    const int left = int(std::min(frame.left, frame.right) + ox + double(s) * m_fPanX);
    const int top = int(std::min(frame.top, frame.bottom) + oy + double(s) * m_fPanY);
    return CRect(left, top, left + d.cx, top + d.cy);
}

void CDrawImage::DrawContent(QPainter* painter, const IDesignPage* page) {
    if (!painter || !page || !page->HasSample()) return;
    const float s = EffectiveZoom(page->GetZoom());
    if (!HasImage()) return;
    // The canvas rectangle is cached in m_position for hit tests and handles; an empty one draws
    // nothing.
    m_position = CanvasRect(*page);
    if (m_position.IsRectEmpty()) return;

    const CRect frame(int(m_rcAnchored.left), int(m_rcAnchored.top), int(m_rcAnchored.right), int(m_rcAnchored.bottom));
    // Used for its size, and for clamping the pans at the current zoom.
    const CRect fit = CalcFitRect(m_image.width(), m_image.height(), frame, m_nFitMode, s);
    // Mode 4 hands the frame back as it is, inverted for right and bottom
    // anchors; only its size counts.
    const int hw = std::abs(fit.right - fit.left) / 2;
    const int hh = std::abs(fit.bottom - fit.top) / 2;
    const CPoint c = m_position.CenterPoint();
    // Drawn about the canvas rectangle's centre, so the object's rotation turns it about that
    // point.
    PaintImage(*painter, QPointF(c.x, c.y), s, QRectF(-hw, -hh, 2 * hw, 2 * hh));
}

void CDrawImage::PaintImage(QPainter& p, const QPointF& centre, double scale, const QRectF& dest) const {
    if (!HasImage() || dest.isEmpty()) return;
    // Transparency is clamped to 0..100 before use.
    const int t = std::clamp(int(m_nTransparency), 0, 100);
    if (t >= 100) return;  // invisible
    // BeginObjectFrame saves the painter only when it returns true, which keeps the restore below
    // paired.
    if (!BeginObjectFrame(p, centre, scale)) return;
    p.setOpacity((100 - t) * 0.01);
    p.drawImage(dest, m_image, QRectF(0, 0, m_image.width(), m_image.height()));
    p.restore();
}

}  // namespace ombrevane
