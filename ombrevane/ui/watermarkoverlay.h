#pragma once
// The watermark drawn over a picture shown at some scale, as the design
// canvas places it: the full-screen viewer shows the stamped result with it.

#include "ombrevane/core/drawobj.h"
#include "ombrevane/core/drawtext.h"

#include <map>
#include <vector>

class QPainter;
class QRect;

namespace ombrevane {

// Draws `objects` in list order over a picture of `pictureSize` pixels
// drawn into `pictureRect` at `scale` (screen pixels per picture pixel).
// Text shadows blur with the kernels of `kernels` (by radius, built when
// missing). The objects themselves are not changed; a picture object
// without a picture is left out.
void DrawWatermarkOverlay(QPainter& painter, const std::vector<const CDrawObj*>& objects, const QRect& pictureRect,
                          double scale, const CSize& pictureSize, std::map<int, BlurKernel>& kernels);

}  // namespace ombrevane
