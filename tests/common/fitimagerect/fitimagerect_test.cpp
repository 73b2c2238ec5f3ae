#include "common/fitimagerect.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int width, height;
    CRect frame;
    CRect expected;
};

TEST(FitImageRect, Table) {
    const FitCase cases[] = {
        // Taller frame: width-limited, never enlarged.
        {100, 50, CRect(0, 0, 200, 200), CRect(50, 75, 150, 125)},
        {400, 200, CRect(0, 0, 200, 200), CRect(0, 50, 200, 150)},
        // Wider frame: height-limited.
        {50, 100, CRect(10, 20, 210, 220), CRect(85, 70, 135, 170)},
        {200, 400, CRect(0, 0, 300, 200), CRect(100, 0, 200, 200)},
        // A4 paper into a preview box.
        {2100, 2970, CRect(0, 0, 100, 100), CRect(15, 0, 85, 100)},
        {2970, 2100, CRect(0, 0, 100, 100), CRect(0, 15, 100, 85)},
        // Equal aspect counts as taller (>=).
        {300, 300, CRect(0, 0, 100, 100), CRect(0, 0, 100, 100)},
        // Integer division sees 2/3 == 4/5 == 0 and would fill the width
        // (3 x 2); the picture is relatively taller than the frame, so it is
        // height-limited.
        {5, 4, CRect(0, 0, 3, 2), CRect(0, 0, 2, 2)},
        {4, 5, CRect(0, 0, 2, 3), CRect(0, 0, 2, 2)},
        {150, 100, CRect(0, 0, 199, 100), CRect(24, 0, 174, 100)},
        // Huge values do not overflow.
        {2000000000, 1000000000, CRect(0, 0, 2000000000, 2000000000), CRect(0, 500000000, 2000000000, 1500000000)},
        // Degenerate input gives an empty rectangle at the frame's centre.
        {0, 100, CRect(0, 0, 100, 100), CRect(50, 50, 50, 50)},
        {100, 100, CRect(0, 0, 0, 100), CRect(0, 50, 0, 50)},
        {-5, 100, CRect(0, 0, 100, 100), CRect(50, 50, 50, 50)},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " in " << c.frame.Width() << "x" << c.frame.Height());
        const CRect r = FitImageRect(c.width, c.height, c.frame);
        EXPECT_EQ(r, c.expected) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(FitImageRect, NeverEnlargesAndStaysInsideTheFrame) {
    const CRect frame(3, 7, 103, 57);
    for (int w = 1; w <= 120; w += 7)
        for (int h = 1; h <= 120; h += 5) {
            const CRect r = FitImageRect(w, h, frame);
            EXPECT_LE(r.Width(), w);
            EXPECT_LE(r.Height(), h);
            EXPECT_GE(r.left, frame.left);
            EXPECT_GE(r.top, frame.top);
            EXPECT_LE(r.right, frame.right);
            EXPECT_LE(r.bottom, frame.bottom);
        }
}

}  // namespace
