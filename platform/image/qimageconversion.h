#pragma once
// Conversions between a picture and a QImage.

#include <QImage>

class CxImage;

namespace ximage {

// Upright copy: Indexed8 (with colour table, 1/4 bits widened) for
// paletted pictures without alpha, BGR888 for 24 bits, ARGB32 when there
// is an alpha plane.
QImage ToQImage(const CxImage& img);
// Zero-copy view of the stored rows for 8 and 24 bits: the rows appear
// upside down (stored bottom row first); draw it flipped (a painter
// scaled by -1 vertically, as Stretch1 does). Null image for other
// depths. Valid while the picture is unchanged.
QImage MirroredView(const CxImage& img);
// Replaces the picture with a copy of src (Indexed8 -> 8 bits, formats
// with alpha -> 24 bits + alpha, others -> 24 bits).
bool FromQImage(CxImage& img, const QImage& src);

}  // namespace ximage
