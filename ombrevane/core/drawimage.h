#pragma once
// Picture watermark: a picture file fitted into the object's rectangle by
// one of five fit modes, rotated with the object and partly transparent.

#include "ombrevane/core/drawrect.h"

#include <QImage>
#include <QString>

#include <cstdint>

class CxImage;

namespace ombrevane {

// Fit modes of a picture in a frame.
enum FitMode : int32_t {
    FitFill = 0,         // covers the frame, aspect kept, overflow cut (pannable)
    FitWhole = 1,        // whole picture inside, enlarged or reduced
    FitActual = 2,       // actual size when smaller in both directions, else fit
    FitActualLimit = 3,  // actual size along the limiting direction when smaller, else fit
    FitStretch = 4,      // exactly the frame
};

// Drawn size of a width x height picture in a frame of frameW x frameH
// (32-bit integer arithmetic, multiplication first, truncating). Modes
// outside 0..4 count as mode 2. The picture size must not be 0.
CSize FitSize(int width, int height, int frameW, int frameH, int mode);

// Centred placement used by the viewer (integer halving) and the picture
// panel's preview (floating-point halving): mode 4 gives the frame.
CRect CalcFitRectCentred(int width, int height, const CRect& frame, int mode, bool halveInFloat);

class CDrawImage : public CDrawRect {
    DECLARE_SERIAL(CDrawImage)

public:
    CDrawImage();
    CDrawImage(const CRect& canvasRect, const IDesignPage* page);

    std::unique_ptr<CDrawObj> Clone() const override { return std::make_unique<CDrawImage>(*this); }

    // Replaces the picture by the file's (no picture when it cannot be read)
    // and stores the path. False when the file gave no picture; `error` then
    // says why, in words for the user. A picture larger than the export
    // takes a photo to be (24 bits and a transparency plane within the image
    // library's limits) gives none: it would be held once more per exported
    // photo.
    bool LoadImageFile(const QString& path, QString* error = nullptr);
    // Replaces the picture (converted for drawing); the path stays.
    void SetImage(const QImage& image);
    // The same from a raster picture: its alpha plane, or its transparent
    // colour (a keyed palette entry, or the key colour of a true-colour
    // picture), makes those pixels clear.
    void SetImage(const CxImage& image);
    const QImage& GetImage() const { return m_image; }
    bool HasImage() const { return !m_image.isNull() && m_image.width() > 0 && m_image.height() > 0; }

    // Destination rectangle of a width x height picture in `frame` by `mode`,
    // with the pan offsets (mode 0 only, clamped so the picture still covers
    // the frame at `scale`; reset to 0 in the other modes).
    CRect CalcFitRect(int width, int height, const CRect& frame, int mode, float scale);

    // Paints the object on the design canvas.
    void DrawContent(QPainter* painter, const IDesignPage* page);

    // The picture drawing shared by the canvas and the export: origin at
    // `centre`, scaled by `scale`, rotated by the angle, the picture drawn
    // into `dest` (about the centre) with the object's transparency.
    void PaintImage(QPainter& painter, const QPointF& centre, double scale, const QRectF& dest) const;

    // ---- fields
    QImage m_image;  // premultiplied ARGB, null without picture
    float m_fPanX = 0.f;
    float m_fPanY = 0.f;
    int32_t m_nFitMode = FitActual;
    int32_t m_nTransparency = 0;  // percent, 0 opaque .. 100 invisible
    QString m_strPath;
};

}  // namespace ombrevane
