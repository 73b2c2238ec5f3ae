#pragma once
// Fitting a picture of a given size into a frame, centred, never enlarged.

#include "platform/geometry/geometry.h"

// The rectangle, centred in `frame`, that shows a width x height picture at
// the largest size not above its own that fits the frame, keeping its aspect
// ratio (integer arithmetic, truncating). A degenerate picture or frame gives
// an empty rectangle at the frame's centre.
CRect FitImageRect(int width, int height, const CRect& frame);
