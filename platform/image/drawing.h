#pragma once
// Drawing a picture on a painter's device (blended or sampled Draw, the fast
// opaque Stretch1, DrawTrans with a key colour) and text into a picture
// (DrawStringEx).

#include "platform/geometry/geometry.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class CxImage;
class QPainter;

// Text description of DrawStringEx.
struct CxLogFont {
    QString face = QStringLiteral("Arial");
    int height = -12;  // pixels; negative = character height, as font heights are stored
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct tagCxTextInfo {
    QString text;  // at most 4096 characters are drawn
    CxLogFont lfont;
    bool hasFont = true;    // false: the default GUI font
    COLORREF fcolor = 0;    // text colour
    long align = 0;         // 0 left, 1 centre, 2 right
    uint8_t opaque = 0;     // background box on
    COLORREF bcolor = 0;    // background colour
    float b_opacity = 0.f;  // background opacity 0..1
    uint8_t b_outline = 0;  // outline width
    uint8_t b_round = 0;    // corner roundness, percent
};
using CXTEXTINFO = tagCxTextInfo;

namespace ximage {

// Draws the whole picture into (x, y, cx, cy) on the painter's device;
// negative cx/cy mean the picture's own width/height. Transparency and
// alpha are blended over what the device holds. Nothing is drawn while the
// picture's painting switch is off (CxImage::Enable). Returns 1 when it
// drew.
long Draw(const CxImage& img, QPainter* painter, long x, long y, long cx = -1, long cy = -1,
          const CRect* clip = nullptr, bool smooth = false);
long Draw(const CxImage& img, QPainter* painter, const CRect& dest, const CRect* clip = nullptr);
// What Draw puts down of a 24-bit picture without palette stretched over
// `dest`: the part `part` (in dest's coordinates) from the nearest
// pixels, opaque, as RGB32. Null for other pictures or without size.
// A picture that holds only the rectangle `held` of a larger one of
// `full` size (a decode of a region, CxDecodeRegion) gives what the
// larger one would, as long as `held` covers SampledSource.
QImage SampledOpaque(const CxImage& img, const QRect& dest, const QRect& part, const QSize& full = QSize(),
                     const QPoint& held = QPoint());
// The pixels of a w x h picture that SampledOpaque reads for `part` of
// `dest`; empty without size.
QRect SampledSource(const QRect& dest, const QRect& part, long w, long h);
// Opaque colour-on-colour stretch of the whole picture.
long Stretch1(const CxImage& img, QPainter* painter, long x, long y, long cx, long cy, const CRect* clip = nullptr);
long Stretch1(const CxImage& img, QPainter* painter, const CRect& dest, const CRect* clip = nullptr);
// Draws at (x, y) in the picture's own size with every pixel of colour
// `transparent` left out; cx and cy are not used.
long DrawTrans(const CxImage& img, QPainter* painter, long x, long y, long cx, long cy, COLORREF transparent);
long DrawTrans(const CxImage& img, QPainter* painter, const CRect& dest, COLORREF transparent);
// Draws the text of *textInfo into the picture's pixels. Its box is
// |rect.right - rect.left| wide and |rect.bottom - rect.top| high, its top
// row at rect.top (rows counted from the top), its left edge at rect.left,
// centred on it or ending at it by the alignment (never left of the
// picture). With `opaque` a box of bcolor (mixed with the pixels by
// b_opacity, corners rounded by b_round) goes under the text. setAlpha: the
// text's pixels also take the top byte of fcolor as their alpha. Fields out
// of range are put right in *textInfo. painter is unused (may be null).
// Returns -1 without pixels, 0 without a GUI application for the fonts (the
// picture's last error says so), else 1.
long DrawStringEx(CxImage& img, QPainter* painter, const CRect& rect, CXTEXTINFO* textInfo, bool setAlpha = false);

}  // namespace ximage
