/*
 * Checks CRect's arithmetic and its bridges to Qt against tables of cases. Right and bottom are
 * exclusive, so a width is right minus left and a point on those edges lies outside. Intersection
 * and union are checked both as methods and as the & and | operators.
 */
#include "platform/geometry/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, NormalizeAndInflate) {
    struct Case {
        CRect in;
        CRect normalized;
        int dx, dy;
        CRect inflated;
    };
    const Case cases[] = {
        {{0, 0, 10, 20}, {0, 0, 10, 20}, 1, 2, {-1, -2, 11, 22}},
        {{10, 20, 0, 0}, {0, 0, 10, 20}, -1, -1, {1, 1, 9, 19}},
        {{5, 0, -5, 8}, {-5, 0, 5, 8}, 0, 0, {-5, 0, 5, 8}},
        {{3, 3, 3, 3}, {3, 3, 3, 3}, -2, -2, {5, 5, 1, 1}},  // deflating past empty inverts
    };
    for (const Case& c : cases) {
        CRect r = c.in;
        r.NormalizeRect();
        EXPECT_EQ(r, c.normalized);
        // Inflating moves each edge outward by dx and dy, so {3,3,3,3} inflated by -2 becomes
        // {5,5,1,1}.
        r.InflateRect(c.dx, c.dy);
        EXPECT_EQ(r, c.inflated);
    }
}

TEST(Geometry, PtInRectIsHalfOpen) {
    const CRect r(10, 20, 30, 40);
    struct Case {
        CPoint p;
        bool in;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{29, 39}, true}, {{30, 25}, false}, {{15, 40}, false}, {{9, 25}, false}, {{15, 19}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.PtInRect(c.p), c.in) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(CRect(30, 40, 10, 20).PtInRect({15, 25}));  // inverted rect holds nothing
}

TEST(Geometry, IntersectAndUnion) {
    struct Case {
        CRect a, b;
        bool meets;
        CRect inter;
        bool any;
        CRect uni;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, true, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}, true, {0, 0, 20, 10}},   // touching edges
        {{0, 0, 10, 10}, {20, 20, 20, 30}, false, {}, true, {0, 0, 10, 10}},  // empty operand ignored
        {{0, 0, 0, 0}, {5, 5, 5, 9}, false, {}, false, {}},                   // both empty
    };
    for (const Case& c : cases) {
        // r starts non-empty, so a failed intersection or union must overwrite it with the empty
        // rectangle.
        CRect r(1, 2, 3, 4);
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.meets);
        EXPECT_EQ(r, c.inter);
        EXPECT_EQ(c.a & c.b, c.inter);
        EXPECT_EQ(r.UnionRect(c.a, c.b), c.any);
        EXPECT_EQ(r, c.uni);
        EXPECT_EQ(c.a | c.b, c.uni);
    }
}

TEST(Geometry, QtConversionsKeepTheArea) {
    const CRect r(10, 20, 30, 45);
    // Width 30 - 10 = 20 and height 45 - 20 = 25, so Qt's inclusive right() is 10 + 20 - 1.
    const QRect q = r.ToQRect();
    EXPECT_EQ(q.x(), 10);
    EXPECT_EQ(q.width(), 20);
    EXPECT_EQ(q.height(), 25);
    EXPECT_EQ(q.right(), 29);  // inclusive on the Qt side
    EXPECT_EQ(CRect::FromQRect(q), r);
    EXPECT_EQ(r.ToQRectF(), QRectF(10, 20, 20, 25));

    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    // RGB packs red into the lowest byte, so (1, 2, 3) reads back as 0x030201.
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201u);
    // 2.5 + 0.5 = 3.0 gives 3, while -0.7 + 0.5 = -0.2 gives 0.
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-0.7), 0);  // truncation toward zero after adding 0.5
}

}  // namespace
