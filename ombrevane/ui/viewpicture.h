#pragma once
// A picture file decoded for a window that shows it no larger than a box
// of device pixels: the design canvas and the full-screen viewer hold the
// picture at the size they draw it, never the camera's full size, and know
// the full size as the picture's own coordinates.

#include "ombrevane/core/batchrow.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class CStop;
class CxImage;
class CxMemoryReservation;

namespace ombrevane {

struct ViewPicture {
    std::unique_ptr<CxImage> image;  // null when the file gave none
    QSize full;                      // the picture's full size, standing upright
    QString failure;                 // why there is none, worded for a user
};

// Decodes `path` (its type from its extension) standing upright as its
// camera recorded it, then turned by `turn`. With a `box` (as shown, turned;
// not empty) the codec decodes at the smallest reduction it offers that
// still covers the box, and a picture it hands at more than twice the size
// the box holds (a format decoded whole), or at more than `maxPixels` (0:
// any), is brought down to that size; an empty box decodes it whole.
// Off the user-interface thread the decode reserves what it will hold from
// the shared memory budget into `held` before it starts (kept until the
// caller lets it go), and `stop` ends the wait for it at once and the
// decode at its next row.
ViewPicture LoadViewPicture(const QString& path, QSize box = {}, QuarterTurn turn = QuarterTurn::None,
                            qint64 maxPixels = 0, CxMemoryReservation* held = nullptr, const CStop* stop = nullptr);

// The size a LoadViewPicture of `path` turned by `turn` gives as `full`,
// from the file's header alone: a window lays out what goes over the
// picture at once and shows the pixels when a decode makes them. Empty
// when the header does not tell it (the decode does); a failure when the
// file cannot be opened.
struct ViewHeader {
    QSize full;
    QString failure;
    // The picture as its file stores it (before any turn) and the bits of a
    // pixel a decode makes: empty and 0 where the header does not tell.
    QSize stored;
    int bitsPerPixel = 0;
};
ViewHeader ReadViewHeader(const QString& path, QuarterTurn turn = QuarterTurn::None);

// A part of a picture file decoded for a window that shows the picture
// larger than it can hold whole: only that part's pixels are made.
struct ViewPart {
    QImage pixels;  // RGB32, standing as shown; null when none was made
    QRect rect;     // what they cover, in the picture's full size as shown
};

// Decodes the part `part` (in the full size as shown: upright as its
// camera recorded it, then turned by `turn`) of the picture at `path` at
// `scale` of its pixels (at most 1; the codec may give more, at its own
// reductions), covering at least that part. Only a JPEG in one scan gives
// one (its header says a decode makes a rectangle of it: the header and
// the part come from one open of the file): any other file, one that
// cannot be read, or a part that would take more than `maxPixels`, gives
// none (the caller shows what it holds instead). As LoadViewPicture, what
// the decode holds is reserved into `held` first (null: nothing is
// reserved), and `stop` ends the wait and the decode.
ViewPart LoadViewPart(const QString& path, const QRect& part, double scale, QuarterTurn turn, qint64 maxPixels,
                      const CStop* stop = nullptr, CxMemoryReservation* held = nullptr);

}  // namespace ombrevane
