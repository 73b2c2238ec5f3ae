#pragma once
// Float rectangles and margins of page space (page units of 1/100 inch, kept
// as 32-bit floats because that is how layouts store them).

#include "platform/geometry/geometry.h"

namespace quillane {

struct CFloatRect {
    float left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const CFloatRect&) const = default;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    // Each side + 0.5, truncated toward zero.
    CRect Rounded() const {
        return CRect(RoundHalfUp(left), RoundHalfUp(top), RoundHalfUp(right), RoundHalfUp(bottom));
    }
};

// Four-sided lengths: layout margins, ruler markers (page units) or
// printable margins (mm).
struct CMarginsF {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CMarginsF&) const = default;
};

}  // namespace quillane
