/*
 * Computes the centred, aspect-keeping, never-enlarged rectangle for a picture in a frame, using
 * 64-bit sizes so frame spans and cross products cannot overflow int.
 */
#include "common/fitimagerect.h"

#include <cstdint>

CRect FitImageRect(int width, int height, const CRect& frame) {
    const int64_t W = int64_t(frame.right) - frame.left;
    const int64_t H = int64_t(frame.bottom) - frame.top;
    if (width <= 0 || height <= 0 || W <= 0 || H <= 0) {
        const int cx = int(frame.left + W / 2), cy = int(frame.top + H / 2);
        return CRect(cx, cy, cx, cy);
    }
    int64_t w, h;
    // H / W >= height / width, compared exactly by cross-multiplying.
    if (H * width >= int64_t(height) * W) {
        // Example: a 400 x 100 picture in a 200 x 200 frame gives 80000 >= 20000, so w = 200, h =
        // 50, top = 75.
        w = std::min<int64_t>(width, W);
        h = int64_t(height) * w / width;
    } else {
        h = std::min<int64_t>(height, H);
        w = int64_t(width) * h / height;
    }
    const int64_t left = frame.left + (W - w) / 2;
    const int64_t top = frame.top + (H - h) / 2;
    return CRect(int(left), int(top), int(left + w), int(top + h));
}
