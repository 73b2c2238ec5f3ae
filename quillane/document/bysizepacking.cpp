#include "quillane/document/bysizepacking.h"

#include "quillane/document/arrange.h"

#include <algorithm>
#include <utility>

namespace quillane {

void PackBySize(const CBySizePacking& in, const std::function<bool()>& more,
                const std::function<bool(float x, float y, float w, float h)>& place) {
    const float left = in.margins.left, top = in.margins.top, right = in.margins.right, bottom = in.margins.bottom;
    const float innerW = in.pageWidth - left - right, innerH = in.pageHeight - top - bottom;
    const float Sv = in.spacingY, Sh = in.spacingX;
    float cw0 = in.cellWidth, ch0 = in.cellHeight;
    const bool saving = in.savingMode;
    auto sizeOf = [](int k) {
        return std::pair<float, float>{kStandardPrintSizes[k].width * 100.0f, kStandardPrintSizes[k].height * 100.0f};
    };
    float R = innerH + Sv;
    while (more()) {
        // Row start: the current size upright, else turned, else (saving
        // mode) the largest standard size that fits either way.
        if (R - ch0 - Sv >= 0) {
        } else if (R - cw0 - Sv >= 0) {
            std::swap(cw0, ch0);
        } else {
            bool found = false;
            for (int k = kStandardPrintSizeCount - 1; saving && k >= 0 && !found; --k) {
                const auto [w, h] = sizeOf(k);
                if (R - h - Sv >= 0) {
                    cw0 = w, ch0 = h, found = true;
                } else if (R - w - Sv >= 0) {
                    cw0 = h, ch0 = w, found = true;
                }
            }
            if (!found) return;  // the page is full
        }
        float Q = innerW + Sh;
        float cw = cw0, ch = ch0;
        float rowHeight = ch0;
        const float y = top + (innerH + Sv - R);
        while (more()) {
            float w = cw, h = ch;
            if (Q - cw - Sh >= 0) {
            } else if (cw > ch && Q - ch - Sh >= 0 && R - cw - Sv >= 0) {
                // A cell wider than high that fits the rest of the row turned:
                // it is placed turned, and the row grows to its height so that
                // the next row starts below it.
                w = ch, h = cw;
            } else {
                bool found = false;
                for (int k = kStandardPrintSizeCount - 1; saving && k >= 0 && !found; --k) {
                    const auto [sw, sh] = sizeOf(k);
                    if (sh < R - Sv && Q - sw - Sh >= 0) {
                        cw = w = sw, ch = h = sh, found = true;
                    }
                }
                if (!found) break;  // the row ends
            }
            const float x = left + (innerW + Sh - Q);
            if (!place(x, y, w, h)) return;
            // A substitute size or a turned cell taller than the row makes
            // the row as tall as its tallest cell: no cell overlaps another.
            rowHeight = std::max(rowHeight, h);
            Q -= w + Sh;
            if (Q <= 0 || w + Sh <= 0) break;
        }
        R -= rowHeight + Sv;
        if (R <= 0 || rowHeight + Sv <= 0) return;
    }
}

}  // namespace quillane
