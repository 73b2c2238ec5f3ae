/*
 * Works out where a picture of the given pixel size lands inside a frame for a fit mode, in 64-bit
 * arithmetic. Mode 0 covers the frame, mode 4 is the frame itself, modes 2 and 3 limit growth to
 * the picture's own size, and any other mode fits the whole picture inside the frame. In mode 0 an
 * optional pan moves the result, clamped to the overflow.
 */
#include "quillane/layout/dialogs/previewfit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace quillane {

CRect CalcPreviewFitRect(int width, int height, const CRect& frame, int fitMode, bool pan, int* panX, int* panY) {
    const int64_t W = std::abs(frame.Width()), H = std::abs(frame.Height());
    const int left = std::min(frame.left, frame.right), top = std::min(frame.top, frame.bottom);
    // A picture or frame of no size gives an empty rectangle at the frame's top-left corner.
    if (width <= 0 || height <= 0 || W == 0 || H == 0) return CRect(left, top, left, top);
    if (fitMode == 4) return frame;
    const int64_t w = width, h = height;
    int64_t nw = 0, nh = 0;
    // The frame is at least as tall, relative to its width, as the picture.
    const bool frameTaller = double(H) / double(W) >= double(h) / double(w);
    const bool smaller = h < H && w < W;
    switch (fitMode) {
    case 0:
        if (frameTaller)
            nh = H, nw = H * w / h;
        else
            nw = W, nh = W * h / w;
        break;
    case 2:
        if (frameTaller)
            nw = smaller ? w : W, nh = nw * h / w;
        else
            nh = smaller ? h : H, nw = nh * w / h;
        break;
    case 3:
        if (frameTaller)
            nw = std::min(w, W), nh = nw * h / w;
        else
            nh = std::min(h, H), nw = nh * w / h;
        break;
    default:
        if (frameTaller)
            nw = W, nh = W * h / w;
        else
            nh = H, nw = H * w / h;
        break;
    }
    int64_t x = left + (W - nw) / 2, y = top + (H - nh) / 2;
    // In the same example, mode 0 gives 400 x 100 placed 100 pixels left of the frame. The pan is
    // clamped to plus or minus 100 and written back, so the caller's value stays within reach.
    if (fitMode == 0 && pan) {
        const int64_t ox = std::abs(nw - W) / 2, oy = std::abs(nh - H) / 2;
        if (panX) *panX = int(std::clamp<int64_t>(*panX, -ox, ox)), x += *panX;
        if (panY) *panY = int(std::clamp<int64_t>(*panY, -oy, oy)), y += *panY;
    }
    return CRect(int(x), int(y), int(x + nw), int(y + nh));
}

}  // namespace quillane
