/*
 * Tests where watermark objects sit on the design page and how they are handled there. MoveTo
 * turns a canvas rectangle into distances from an anchor corner of the picture plus percentages,
 * and CanvasRect turns them back, so the tests check round trips for every anchor, unit and zoom.
 * FakePage supplies the picture rectangle and zoom and records the spin values (spinX, spinY)
 * written for the panel. Further tests cover handles, hit tests and cursors under rotation, handle
 * dragging, intersection, fit-mode sizing of pictures with its pan limits, and text boxes that
 * grow to hold their text.
 */
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawobj.h"
#include "ombrevane/core/drawrect.h"
#include "ombrevane/core/drawtext.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ombrevane;
using omb_test::FakePage;

namespace {

// Turns p about c by deg degrees and rounds to the nearest pixel, so test points follow the object
// when it is turned.
CPoint RotateAbout(CPoint p, CPoint c, double deg) {
    const double t = deg * kRadPerDeg;
    const double dx = p.x - c.x, dy = p.y - c.y;
    return CPoint(c.x + int(std::lround(dx * std::cos(t) - dy * std::sin(t))),
                  c.y + int(std::lround(dx * std::sin(t) + dy * std::cos(t))));
}

}  // namespace

// The picture is 1000 by 500 at (10, 20). For the top-left anchor, (60, 70, 260, 110) lies 50
// right of and 50 below the corner, which is 5 % of the width and 10 % of the height.
TEST(WatermarkGeometry, MoveToStoresDistancesPercentagesAndSpinsForEveryAnchor) {
    FakePage page;  // picture (10, 20, 1010, 520), zoom 1
    const CRect r(60, 70, 260, 110);
    struct Case {
        int anchor;
        AnchoredRect ar;
        float hp, vp;
    };
    // Right anchors measure from the right edge at 1010: 1010 − 60 = 950 and 1010 − 260 = 750, and
    // the percentage is taken from the near edge, 750 / 1000 = 75 %. Bottom anchors use 520 − 110
    // = 410, which is 82 % of 500.
    const Case cases[] = {
        {AnchorTopLeft, {50, 50, 250, 90}, 5.f, 10.f},
        {AnchorTopRight, {950, 50, 750, 90}, 75.f, 10.f},
        {AnchorBottomLeft, {50, 450, 250, 410}, 5.f, 82.f},
        {AnchorBottomRight, {950, 450, 750, 410}, 75.f, 82.f},
    };
    for (const Case& c : cases) {
        CDrawText t(r, &page);
        t.m_nAnchor = c.anchor;
        t.MoveTo(r, &page);
        EXPECT_EQ(t.m_rcAnchored, c.ar) << c.anchor;
        EXPECT_FLOAT_EQ(t.m_fHPercent, c.hp) << c.anchor;
        EXPECT_FLOAT_EQ(t.m_fVPercent, c.vp) << c.anchor;
        // The spin values are the percentages truncated to whole numbers.
        EXPECT_EQ(page.spinX, int(c.hp));
        EXPECT_EQ(page.spinY, int(c.vp));
        // The object is drawn where it was placed, in percent and in pixels.
        EXPECT_EQ(t.CanvasRect(page), r) << c.anchor;
        // Read back in pixels, the object still lands on r.
        t.m_nHUnit = t.m_nVUnit = UnitPixels;
        EXPECT_EQ(t.CanvasRect(page), r) << c.anchor;
    }
}

TEST(WatermarkGeometry, ConstructorTakesAnchorZeroDistancesWithoutPercentages) {
    FakePage page;
    page.zoom = 2.0f;
    CDrawImage img(CRect(30, 40, 70, 80), &page);
    // At zoom 2 the distances are halved, (30 − 10) / 2 = 10 and (70 − 10) / 2 = 30, while the
    // percentages stay 0 until MoveTo is called.
    EXPECT_EQ(img.m_rcAnchored, (AnchoredRect{10, 10, 30, 30}));
    EXPECT_EQ(img.m_fHPercent, 0.f);
    EXPECT_EQ(img.m_nFitMode, FitActual);
    EXPECT_EQ(img.m_position, CRect());
    CDrawText t(CRect(30, 40, 70, 80), &page);
    EXPECT_EQ(t.m_nAlign, 1);
    EXPECT_EQ(t.m_nOpacity, 100);
    EXPECT_EQ(t.m_font.GetLogFont().lfHeight, -24);
    EXPECT_EQ(t.m_font.GetFaceName(), QStringLiteral("Arial"));
}

TEST(WatermarkGeometry, SwitchingAnchorKeepsThePlaceOnTheCanvas) {
    FakePage page;
    page.zoom = 0.5f;
    page.picture = CRect(10, 20, 510, 270);
    const CRect r(100, 100, 180, 130);
    CDrawText t(r, &page);
    t.MoveTo(r, &page);
    // The values 3, 1, 2, 0 visit every anchor, each starting from the place the previous switch
    // left, so any drift would show in a later step.
    for (int anchor : {3, 1, 2, 0}) {
        // The panel moves the object to its own position (as last painted)
        // after a change of anchor.
        t.m_position = t.CanvasRect(page);
        t.m_nAnchor = anchor;
        t.MoveTo(t.m_position, &page);
        EXPECT_EQ(t.CanvasRect(page), r) << anchor;
    }
}

TEST(WatermarkGeometry, PixelOffsetsAtBottomRightRoundTripThroughThePanel) {
    FakePage page;
    CDrawImage img(CRect(), &page);
    img.m_nAnchor = AnchorBottomRight;
    img.m_nHUnit = img.m_nVUnit = UnitPixels;
    // At the bottom-right anchor, pixel offsets count inward from the right and bottom edges: 1010
    // − 1000 = 10 and 520 − 510 = 10 go to the spin values, and SetOffsets(10, 10) puts the object
    // back.
    const CRect r(900, 400, 1000, 510);  // 10 from the right and bottom edges
    img.MoveTo(r, &page);
    EXPECT_EQ(page.spinX, 10);
    EXPECT_EQ(page.spinY, 10);
    img.SetOffsets(10, 10, &page);
    EXPECT_EQ(img.CanvasRect(page), r);
}

TEST(WatermarkGeometry, PercentOffsetOfFiftyCentresTheLeftEdgeAtAnyZoom) {
    // The zoom of −1 goes through EffectiveZoom like the others, and the picture is sized from
    // that effective value.
    for (float zoom : {1.0f, 0.5f, 2.0f, -1.0f}) {
        FakePage page;
        const float z = EffectiveZoom(zoom);
        page.zoom = zoom;
        page.picture = CRect(10, 20, 10 + int(1000 * z), 20 + int(500 * z));
        CDrawText t(CRect(20, 30, 60, 50), &page);
        t.SetOffsets(50, 0, &page);
        const CRect c = t.CanvasRect(page);
        // 50 % of the width puts the left edge at the picture's midpoint, and the width stays 40
        // because SetOffsets moves the object without resizing it.
        EXPECT_EQ(c.left, (page.picture.left + page.picture.right) / 2) << zoom;
        EXPECT_EQ(c.Width(), int(40)) << zoom;
    }
}

TEST(WatermarkGeometry, WithoutSampleTheCanvasCornerIsTheOriginAndPercentagesAreZero) {
    FakePage page;
    page.hasSample = false;
    page.picture = CRect();
    CDrawText t(CRect(), &page);
    // Without a sample picture, MoveTo still stores distances but sets no percentage or spin
    // value.
    t.MoveTo(CRect(25, 66, 125, 106), &page);
    EXPECT_EQ(t.m_rcAnchored, (AnchoredRect{20, 20, 120, 60}));
    EXPECT_EQ(t.m_fHPercent, 0.f);
    EXPECT_EQ(t.m_fVPercent, 0.f);
    EXPECT_EQ(page.spinX, 0);
    EXPECT_EQ(page.spinY, 0);
}

TEST(WatermarkGeometry, MovesWithoutPanelLeavePercentagesAlone) {
    FakePage page;
    page.panel = false;
    CDrawText t(CRect(), &page);
    t.m_fHPercent = 7.f;
    // Without a panel, MoveTo writes neither percentages nor spin values.
    t.MoveTo(CRect(60, 70, 260, 110), &page);
    EXPECT_EQ(t.m_fHPercent, 7.f);
    EXPECT_EQ(page.spinX, -12345);
    // Without a page only the position is stored.
    t.MoveTo(CRect(1, 2, 3, 4), nullptr);
    EXPECT_EQ(t.m_position, CRect(1, 2, 3, 4));
}

TEST(WatermarkGeometry, HandlesAndHitTestsFollowTheRotation) {
    CDrawText t;
    t.m_position = CRect(100, 100, 200, 140);
    // Handle 9 sits 60 above the middle of the top edge, handle 4 at the middle of the right edge,
    // and an unknown handle number falls back to the top-left corner.
    EXPECT_EQ(t.GetHandle(9), CPoint(150, 40));
    EXPECT_EQ(t.GetHandle(4), CPoint(200, 120));
    EXPECT_EQ(t.GetHandle(42), CPoint(100, 100));
    // A handle rectangle is 6 pixels square around the handle point, so (150, 100) gives 147..153.
    EXPECT_EQ(t.GetHandleRect(2), CRect(147, 97, 153, 103));
    for (double angle : {0.0, 30.0, 90.0, -60.0}) {
        t.m_fAngle = float(angle);
        const CPoint c = t.m_position.CenterPoint();
        // With selection on, a point near a handle returns that handle's number even after the
        // object is turned; (150, 39) is one pixel off handle 9.
        EXPECT_EQ(t.HitTest(RotateAbout(CPoint(150, 39), c, angle), true), 9) << angle;
        EXPECT_EQ(t.HitTest(RotateAbout(CPoint(150, 100), c, angle), true), 2) << angle;
        EXPECT_EQ(t.HitTest(RotateAbout(CPoint(199, 139), c, angle), true), 5) << angle;
        // Without selection, a point inside the body gives 1 and one outside gives 0. With
        // selection the same inside point gives 0, since it is on no handle.
        EXPECT_EQ(t.HitTest(RotateAbout(CPoint(130, 120), c, angle), false), 1) << angle;
        EXPECT_EQ(t.HitTest(RotateAbout(CPoint(130, 120), c, angle), true), 0) << angle;
        EXPECT_EQ(t.HitTest(RotateAbout(CPoint(90, 120), c, angle), false), 0) << angle;
    }
}

TEST(WatermarkGeometry, HandleCursorsTurnWithTheAngle) {
    CDrawObj o;
    struct Case {
        float angle;
        int handle;
        Qt::CursorShape cursor;
    };
    // The cursor is chosen from the handle's direction after turning, with sector boundaries at
    // 22.5 degrees. For handle 2, 22.4 still gives the vertical cursor, 22.5 gives one diagonal
    // and −67.5 the other.
    const Case cases[] = {
        {0, 2, Qt::SizeVerCursor},     {0, 6, Qt::SizeVerCursor},        {0, 3, Qt::SizeBDiagCursor},
        {0, 4, Qt::SizeHorCursor},     {0, 1, Qt::SizeFDiagCursor},      {0, 9, Qt::SizeFDiagCursor},
        {90, 2, Qt::SizeHorCursor},    {22.5f, 2, Qt::SizeBDiagCursor},  {22.4f, 2, Qt::SizeVerCursor},
        {-80, 2, Qt::SizeHorCursor},   {-67.5f, 2, Qt::SizeFDiagCursor}, {270, 2, Qt::SizeHorCursor},
        {180, 3, Qt::SizeBDiagCursor},
    };
    for (const Case& c : cases) {
        o.m_fAngle = c.angle;
        EXPECT_EQ(o.GetHandleCursor(c.handle), c.cursor) << c.angle << " " << c.handle;
    }
}

TEST(WatermarkGeometry, DraggingTheTopHandleOfATurnedObjectKeepsTheOppositeSide) {
    FakePage page;
    CDrawText t(CRect(), &page);
    t.m_nHUnit = t.m_nVUnit = UnitPixels;
    t.m_fAngle = 90;
    const CRect r0(100, 100, 200, 120);
    t.m_position = r0;
    // Turned by 90 degrees the top side lies on the right: its handle is at (160, 110).
    EXPECT_EQ(RotateAbout(t.GetHandle(2), r0.CenterPoint(), 90), CPoint(160, 110));
    // The turned object spans x 140..160. Dragging the top handle from 160 to 190 with the
    // opposite side fixed at 140 makes its height 50, which shows on the canvas as horizontal
    // extent.
    t.MoveHandleTo(2, CPoint(190, 110), 0, 0, r0, &page);
    const CRect r = t.CanvasRect(page);
    const CPoint c = r.CenterPoint();
    // The left end stays and the object reaches the pointer, within the
    // truncations of the frame point and the corrections.
    EXPECT_NEAR(c.x - r.Height() / 2.0, 140, 1);
    EXPECT_NEAR(c.x + r.Height() / 2.0, 190, 2);
    EXPECT_EQ(r.Width(), 100);
    // An edge never passes the opposite one.
    t.MoveHandleTo(2, CPoint(100, 110), 0, 0, r0, &page);
    EXPECT_GE(t.CanvasRect(page).Height(), 0);
}

TEST(WatermarkGeometry, IntersectsUsesNormalisedRectangles) {
    CDrawRect o;
    // The reversed rectangle is normalised to (10, 10, 50, 50), so it overlaps (40, 40, 60, 60)
    // but not (60, 60, 70, 70).
    o.m_position = CRect(50, 50, 10, 10);
    EXPECT_TRUE(o.Intersects(CRect(40, 40, 60, 60)));
    EXPECT_FALSE(o.Intersects(CRect(60, 60, 70, 70)));
    o.m_nShape = CDrawRect::ellipse;
    o.m_position = CRect(0, 0, 100, 100);
    EXPECT_FALSE(o.Intersects(CRect(0, 0, 5, 5)));  // the corner lies outside the ellipse
    // An ellipse keeps nine handles, while a line has two, with handle 2 at its end point.
    EXPECT_EQ(o.GetHandleCount(), 9);
    o.m_nShape = CDrawRect::line;
    EXPECT_EQ(o.GetHandleCount(), 2);
    EXPECT_EQ(o.GetHandle(2), CPoint(100, 100));
}

TEST(FitModes, SizesAndPlacementFollowTheModeTable) {
    struct Case {
        int w, h, mode;
        CSize size;
    };
    // In an 80 by 80 box, mode 0 scales to cover (50 × 40 by 2 gives 100 × 80). Mode 1 scales up
    // or down to fit (by 1.6 gives 80 × 64). Modes 2 and 3 only shrink (160 × 40 to 80 × 20, 50 ×
    // 40 unchanged). Mode 4 takes the box size, and an unknown mode keeps the natural size.
    const Case cases[] = {
        {50, 40, 0, {100, 80}}, {50, 40, 1, {80, 64}},  {50, 40, 2, {50, 40}},  {50, 40, 3, {50, 40}},
        {50, 40, 4, {80, 80}},  {160, 40, 2, {80, 20}}, {160, 40, 3, {80, 20}}, {40, 100, 0, {80, 200}},
        {40, 100, 1, {32, 80}}, {40, 100, 2, {32, 80}}, {40, 100, 3, {32, 80}}, {80, 80, 2, {80, 80}},
        {40, 40, 1, {80, 80}},  {40, 40, 9, {40, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitSize(c.w, c.h, 80, 80, c.mode), c.size) << c.w << "x" << c.h << " mode " << c.mode;

    CDrawImage img;
    // The fitted size is centred in the box: (80 − 50) / 2 = 15 and (80 − 40) / 2 = 20.
    EXPECT_EQ(img.CalcFitRect(50, 40, CRect(0, 0, 80, 80), 2, 1.f), CRect(15, 20, 65, 60));
    EXPECT_EQ(img.CalcFitRect(160, 40, CRect(0, 0, 80, 80), 2, 1.f), CRect(0, 30, 80, 50));
    // A reversed box is normalised first, except in mode 4, which returns the box exactly as
    // given.
    EXPECT_EQ(img.CalcFitRect(160, 40, CRect(80, 80, 0, 0), 2, 1.f), CRect(0, 30, 80, 50));
    EXPECT_EQ(img.CalcFitRect(10, 10, CRect(80, 0, 0, 80), 4, 1.f), CRect(80, 0, 0, 80));
    // The viewer halves in integers, the panel in floating point (then truncates).
    EXPECT_EQ(CalcFitRectCentred(50, 41, CRect(-20, 0, 61, 80), 2, false), CRect(-5, 19, 45, 60));
    EXPECT_EQ(CalcFitRectCentred(50, 41, CRect(-20, 0, 61, 80), 2, true), CRect(-4, 19, 46, 60));
    EXPECT_EQ(CalcFitRectCentred(5, 5, CRect(9, 9, 1, 1), 4, false), CRect(9, 9, 1, 1));
}

TEST(FitModes, FillModePanIsLimitedToTheOverflow) {
    CDrawImage img;
    img.m_fPanX = 1000;
    // 200 wide in 100 leaves 100 of overflow, so the pan is clamped to ±50 and stored back; a pan
    // of +50 moves the centred left edge from −50 to 0.
    EXPECT_EQ(img.CalcFitRect(200, 100, CRect(0, 0, 100, 100), 0, 1.f), CRect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(img.m_fPanX, 50.f);
    img.m_fPanX = -1000;
    EXPECT_EQ(img.CalcFitRect(200, 100, CRect(0, 0, 100, 100), 0, 1.f), CRect(-100, 0, 100, 100));
    EXPECT_FLOAT_EQ(img.m_fPanX, -50.f);
    img.m_fPanX = -1000;
    img.CalcFitRect(200, 100, CRect(0, 0, 100, 100), 0, 2.f);  // at scale 2 the pan counts double
    EXPECT_FLOAT_EQ(img.m_fPanX, -25.f);
    img.m_fPanX = 20;
    img.m_fPanY = 3;
    img.CalcFitRect(200, 100, CRect(0, 0, 100, 100), 1, 1.f);  // other modes drop the pan
    EXPECT_EQ(img.m_fPanX, 0.f);
    EXPECT_EQ(img.m_fPanY, 0.f);
}

// A 400 pt font in a box made for 24 px: the box grows to hold the text,
// from the edges away from its anchor corner, and a box big enough stays.
TEST(TextBox, GrowsToHoldItsTextFromTheAnchorCorner) {
    for (int32_t anchor : {AnchorTopLeft, AnchorTopRight, AnchorBottomLeft, AnchorBottomRight}) {
        SCOPED_TRACE(anchor);
        CDrawText t;
        t.m_nAnchor = anchor;
        t.m_strText = QStringLiteral("Watermark");
        // The near edges sit 10 from the anchor corner, so only the far edges may move.
        const bool right = t.IsRightAnchor(), bottom = t.IsBottomAnchor();
        // Near edges 10 from the corner, 80 x 20 in size.
        t.m_rcAnchored = {right ? 90.f : 10.f, bottom ? 30.f : 10.f, right ? 10.f : 90.f, bottom ? 10.f : 30.f};
        LOGFONTA lf = t.m_font.GetLogFont();
        lf.lfHeight = -533;
        t.m_font.SetLogFont(lf);
        // An lfHeight of −533 makes the text far larger than the 80 × 20 box, as the two asserts
        // confirm.
        const QSizeF need = t.TextExtent();
        ASSERT_GT(need.width(), 80);
        ASSERT_GT(need.height(), 20);
        // GrowToHoldText returns true only when it changed the box; a second call on a box already
        // big enough returns false and leaves it unchanged.
        EXPECT_TRUE(t.GrowToHoldText());
        const AnchoredRect& r = t.m_rcAnchored;
        EXPECT_GE(std::abs(r.right - r.left), need.width());
        EXPECT_GE(std::abs(r.bottom - r.top), need.height());
        EXPECT_EQ(right ? r.right : r.left, 10.f);
        EXPECT_EQ(bottom ? r.bottom : r.top, 10.f);
        const AnchoredRect grown = r;
        EXPECT_FALSE(t.GrowToHoldText());
        EXPECT_EQ(t.m_rcAnchored, grown);
    }
}
