#pragma once
// Where a w x h picture lies in a frame rectangle for a fit mode, as the
// property dialogs' previews place it: 0 crop to fit (covers the frame,
// centred, moved by the pan offsets clamped to the overflow), 1 shrink to
// fit, 2 actual size and 3 fit to image (own size unless larger than the
// frame), 4 stretch (the frame itself). Any other mode counts as 1. A
// picture or frame without size gives an empty rectangle at the frame's
// top-left corner.

#include "platform/geometry/geometry.h"

namespace quillane {

// `panX`/`panY` (preview pixels) are used and clamped in place only in mode
// 0 when `pan` is set; null offsets pan nothing.
CRect CalcPreviewFitRect(int width, int height, const CRect& frame, int fitMode, bool pan = false, int* panX = nullptr,
                         int* panY = nullptr);

}  // namespace quillane
