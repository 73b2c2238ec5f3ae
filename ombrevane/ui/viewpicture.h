#pragma once
// A picture file decoded for a window that shows it no larger than a box
// of device pixels: the design canvas and the full-screen viewer hold the
// picture at the size they draw it, never the camera's full size, and know
// the full size as the picture's own coordinates.

#include "ombrevane/core/batchrow.h"

#include <QSize>
#include <QString>

#include <memory>

class CxImage;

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
ViewPicture LoadViewPicture(const QString& path, QSize box = {}, QuarterTurn turn = QuarterTurn::None,
                            qint64 maxPixels = 0);

}  // namespace ombrevane
