/*
 * Drives the design canvas of a PageTest page with synthetic clicks, drags and hovers, then checks
 * the angle, place and size of objects and the selection that results. OnScreen turns a handle of
 * a possibly rotated frame into a screen point, and AtAngle gives a pointer target around the
 * centre, so rotate drags land at chosen pointer angles. RotateSnapTest pins the pointer-to-angle
 * rule that those drags rely on. ToolsTest adds MoveAway, which parks an object out of the way of
 * new ones, and First, which selects object 0.
 */
#include "canvastest.h"
#include "ombrevane/ui/tools/canvasselecttool.h"
#include "tests/support/scriptedmessageboxes.h"

#include <cmath>

using namespace canvas_test;

namespace {

// A point of the object's unturned frame as it lies on screen.
CPoint OnScreen(const CDrawObj& o, CPoint framePoint) {
    // Rotates about the centre of m_position by m_fAngle; because y grows downward, a positive
    // angle turns clockwise on screen. For example, at 90 a point 10 right of the centre comes out
    // 10 below it.
    const CPoint c = o.m_position.CenterPoint();
    const double a = double(o.m_fAngle) * kRadPerDeg;
    const double dx = framePoint.x - c.x, dy = framePoint.y - c.y;
    return CPoint(int(std::lround(c.x + dx * std::cos(a) - dy * std::sin(a))),
                  int(std::lround(c.y + dx * std::sin(a) + dy * std::cos(a))));
}

// The point at `degrees` (0 right, 90 down) and `radius` from the object's centre.
CPoint AtAngle(const CDrawObj& o, double degrees, double radius) {
    const CPoint c = o.m_position.CenterPoint();
    // Example: degrees 93 with radius 90 gives a point about 4.7 left of and 89.9 below the
    // centre, just past straight down.
    return CPoint(int(std::lround(c.x + radius * std::cos(degrees * kRadPerDeg))),
                  int(std::lround(c.y + radius * std::sin(degrees * kRadPerDeg))));
}

// The object angle is the pointer angle plus 90, since the handle starts straight above the
// centre, snapped to a multiple of 45 when near one: 10 gives 100 unsnapped, while 2 gives 92 and
// snaps to 90. Results stay in (-90, 270]: -178 gives -88, which snaps to -90 and reads as 270.
TEST(RotateSnapTest, PointerAnglesGiveObjectAngles) {
    // The -3.9 and -4 rows bracket the snap tolerance: 86.1 becomes 90, but 86 stays.
    const struct {
        double pointer, angle;
    } cases[] = {
        {-47, 45},  // 43 degrees right of straight up
        {93, 180},  // 3 degrees left of straight down
        {2, 90},     {-3.9, 90}, {10, 100},  {45.5, 135},   {-45.2, 45}, {-88, 0},    {-91, 0},  {178, 270}, {180, 270},
        {-178, 270}, {137, 225}, {139, 225}, {-135.5, -45}, {-100, -10}, {-170, -80}, {60, 150}, {-4, 86},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RotateAngleFromPointer(c.pointer), c.angle) << c.pointer;
}

class ToolsTest : public PageTest {
protected:
    // The first object, selected alone.
    // Drags an object to the picture's lower right part, out of the way.
    void MoveAway(CDrawObj& o, int dx = 0) {
        Page().Canvas()->Select(&o, false);
        const CRect pic = Page().Canvas()->GetPictureRect();
        // The drag starts at o's centre, so it moves o; dx pushes the target further left so that
        // two parked objects can sit apart.
        Drag(o.m_position.CenterPoint(), CPoint(pic.right - 150 - dx, pic.bottom - 40));
    }
    // Clicks only when object 0 is not already the one selected object; a click on an already
    // selected object keeps the whole selection, as ClicksSelectAddKeepAndClear shows.
    CDrawObj& First() {
        CDrawObj* o = Obj(0);
        if (!(Page().Canvas()->Selection().size() == 1 && Page().Canvas()->Selection().front() == o))
            ClickAt(o->m_position.CenterPoint());
        return *o;
    }
};

// Handle 9 is the rotate handle; by the table above, pointer angles -47 and 93 give 45 and 180.
TEST_F(ToolsTest, RotateHandleSnapsAndAPlainClickKeepsTheAngle) {
    CDrawObj& o = First();
    ASSERT_EQ(o.m_fAngle, 0.f);
    const CPoint handle = OnScreen(o, o.GetHandle(9));
    Drag(handle, AtAngle(o, -47, 90));
    EXPECT_FLOAT_EQ(o.m_fAngle, 45.f);

    // The handle is located again because after the first turn OnScreen places it at 45 degrees.
    Drag(OnScreen(o, o.GetHandle(9)), AtAngle(o, 93, 90));
    EXPECT_FLOAT_EQ(o.m_fAngle, 180.f);

    // A click on the rotate handle that does not move.
    ClickAt(OnScreen(o, o.GetHandle(9)));
    // A press and release without movement neither resets nor re-snaps the angle.
    EXPECT_FLOAT_EQ(o.m_fAngle, 180.f);
    EXPECT_EQ(Page().Canvas()->Selection().size(), 1u);
}

TEST_F(ToolsTest, MoveDragShiftsTheAnchoredRectangleByTheZoom) {
    ShowSample(2000, 1000);  // zoom about a third
    CDrawObj& o = First();
    const AnchoredRect before = o.m_rcAnchored;
    const CRect pos = o.m_position;
    Drag(pos.CenterPoint(), CPoint(pos.CenterPoint().x + 40, pos.CenterPoint().y + 25));
    // The stored distances are the new canvas place in picture pixels.
    const float z = Page().Canvas()->GetZoom();
    const CRect pic = Page().Canvas()->GetPictureRect();
    // Example: at z = 1/3, a left edge 100 screen pixels right of the picture is stored as 300
    // picture pixels.
    EXPECT_NEAR(o.m_rcAnchored.left, (pos.left + 40 - pic.left) / z, 0.01);
    EXPECT_NEAR(o.m_rcAnchored.top, (pos.top + 25 - pic.top) / z, 0.01);
    // Screen rounding of up to 1.5 pixels becomes 1.5 / z picture pixels.
    EXPECT_NEAR(o.m_rcAnchored.right - o.m_rcAnchored.left, before.right - before.left, 1.5 / z);
    // m_fHPercent is the left distance as a share of the 2000 pixel picture width, so a left of
    // 300 gives 15.
    EXPECT_NEAR(o.m_fHPercent, o.m_rcAnchored.left * 100 / 2000, 0.05);
    EXPECT_EQ(o.m_position.left, pos.left + 40);
    EXPECT_EQ(o.m_position.top, pos.top + 25);
}

TEST_F(ToolsTest, TopHandleOfAQuarterTurnedObjectLengthensItRightwards) {
    CDrawObj& o = First();
    // Pointer angle 1 plus 90 gives 91, which snaps to 90.
    Drag(OnScreen(o, o.GetHandle(9)), AtAngle(o, 1, 90));  // pointer right: a quarter turn
    ASSERT_FLOAT_EQ(o.m_fAngle, 90.f);
    const CPoint top = OnScreen(o, o.GetHandle(2));
    const CPoint bottom = OnScreen(o, o.GetHandle(6));
    EXPECT_GT(top.x, bottom.x);  // the top handle shows on the right
    EXPECT_NEAR(top.y, bottom.y, 1);

    // Its sizing cursor runs west-east.
    HoverTo(top);
    EXPECT_EQ(Page().Canvas()->cursor().shape(), Qt::SizeHorCursor);

    const int height0 = o.m_position.Height();
    // The top edge moves along the turned height axis, so height grows by about 30 while the
    // opposite handle 6 stays within 2 pixels of rounding.
    Drag(top, CPoint(top.x + 30, top.y));
    EXPECT_NEAR(o.m_position.Height(), height0 + 30, 2);
    const CPoint bottomAfter = OnScreen(o, o.GetHandle(6));
    EXPECT_NEAR(bottomAfter.x, bottom.x, 2);  // the left end stays
    EXPECT_NEAR(bottomAfter.y, bottom.y, 2);
}

TEST_F(ToolsTest, ClicksSelectAddKeepAndClear) {
    MoveAway(*Obj(0));
    Click("addText");
    ASSERT_EQ(Page().Canvas()->Objects().size(), 2u);
    CDrawObj* a = Obj(0);
    CDrawObj* b = Obj(1);
    ClickAt(a->m_position.CenterPoint());
    EXPECT_EQ(Page().Canvas()->Selection(), std::vector<CDrawObj*>{a});
    ClickAt(b->m_position.CenterPoint(), Qt::ShiftModifier);
    EXPECT_EQ(Page().Canvas()->Selection(), (std::vector<CDrawObj*>{a, b}));
    // A click on an object already selected keeps the selection.
    ClickAt(a->m_position.CenterPoint());
    EXPECT_EQ(Page().Canvas()->Selection(), (std::vector<CDrawObj*>{a, b}));

    // With two selected, a handle does not size: the press there moves.
    const int w0 = b->m_position.Width();
    const CPoint corner = OnScreen(*b, b->GetHandle(5));
    // The press lands 3 pixels up and left of handle 5; an unchanged width shows that it moved b
    // rather than sizing it.
    Drag(CPoint(corner.x - 3, corner.y - 3), CPoint(corner.x + 27, corner.y + 17));
    EXPECT_EQ(b->m_position.Width(), w0);

    // A plain click on an unselected object selects it alone; empty canvas clears.
    Page().Canvas()->Select(nullptr, false);
    ClickAt(b->m_position.CenterPoint());
    EXPECT_EQ(Page().Canvas()->Selection(), std::vector<CDrawObj*>{b});
    // This point sits clear of both objects: the text lies near the picture's top, and object 0
    // was parked at its lower right.
    ClickAt(CPoint(Page().Canvas()->GetCanvasRect().left + 5, Page().Canvas()->GetCanvasRect().bottom - 5));
    EXPECT_TRUE(Page().Canvas()->Selection().empty());
}

TEST_F(ToolsTest, AddTextPlacesBelowAnObjectAlreadyThere) {
    const CRect pic = Page().Canvas()->GetPictureRect();
    ASSERT_EQ(Page().Canvas()->Objects().size(), 1u);  // the first text comes with the sample
    MoveAway(*Obj(0));
    Click("addText");
    Click("addText");
    ASSERT_EQ(Page().Canvas()->Objects().size(), 3u);
    // The first added text sits 10 right of and 70 below the picture's top left, 200 by 40 on the
    // canvas; the next goes 10 further right and 60 lower, below the 40 high text above it.
    EXPECT_EQ(Obj(1)->m_position.left, pic.left + 10);
    EXPECT_EQ(Obj(1)->m_position.top, pic.top + 70);
    EXPECT_EQ(Obj(1)->m_position.Width(), 200);
    EXPECT_EQ(Obj(1)->m_position.Height(), 40);
    EXPECT_EQ(Obj(2)->m_position.left, pic.left + 20);
    EXPECT_EQ(Obj(2)->m_position.top, pic.top + 130);
    EXPECT_EQ(Page().Canvas()->Selection(), std::vector<CDrawObj*>{Obj(2)});
    EXPECT_EQ(Page().TextPanel()->isVisible(), true);
}

TEST_F(ToolsTest, AddedObjectsHaveTheirCanvasSizeWhateverTheZoom) {
    ShowSample(2000, 1000);
    const float z = Page().Canvas()->GetZoom();
    ASSERT_LT(z, 0.5f);
    Click("addText");
    const AnchoredRect t = Obj(1)->m_rcAnchored;
    // Anchored sizes are in picture pixels, so a 200 by 40 canvas box needs 200 / z by 40 / z: at
    // z = 1/3 that is 600 by 120.
    EXPECT_NEAR(t.right - t.left, 200 / z, 0.01);
    EXPECT_NEAR(t.bottom - t.top, 40 / z, 0.01);
    Click("addImage");
    ASSERT_NE(Image(2), nullptr);
    EXPECT_NEAR(Image(2)->m_rcAnchored.right - Image(2)->m_rcAnchored.left, 80 / z, 0.01);
    EXPECT_TRUE(Image(2)->HasImage());
    EXPECT_EQ(Image(2)->m_strPath, ExamplePicturePath());
    EXPECT_TRUE(Page().ImagePanel()->isVisible());
    EXPECT_FALSE(Page().TextPanel()->isVisible());
    EXPECT_EQ(Page().PropertyFrame()->title(), QStringLiteral("Image Properties"));
}

// With only one object, a confirmed delete still refuses, so the canvas keeps at least one.
TEST_F(ToolsTest, DeleteAsksFirstAndKeepsOneObject) {
    CScriptedMessageBoxes boxes;
    First();
    boxes.Answer(IDYES);
    Click("delete");
    EXPECT_EQ(boxes.Texts(), QStringList({"Would delete the selected object, continue?", "Can't delete all objects!"}));
    EXPECT_EQ(boxes.Messages()[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes.Messages()[1].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(Page().Canvas()->Objects().size(), 1u);

    boxes.Clear();
    Page().Canvas()->Select(nullptr, false);
    boxes.Answer(IDYES);
    // With nothing selected, the question still comes first, and the refusal follows the yes.
    Click("delete");
    EXPECT_EQ(boxes.Texts(),
              QStringList({"Would delete the selected object, continue?", "You should select a object!"}));

    Click("addText");
    Click("addImage");
    MoveAway(*Obj(2), 300);
    ClickAt(Obj(1)->m_position.CenterPoint());
    boxes.Clear();
    boxes.Answer(IDNO);
    Click("delete");
    // IDNO ends after the single question and deletes nothing.
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Page().Canvas()->Objects().size(), 3u);

    CDrawObj* victim = Obj(1);
    boxes.Answer(IDYES);
    Click("delete");
    ASSERT_EQ(Page().Canvas()->Objects().size(), 2u);
    // Neither survivor is victim, so the selected text, not another object, was removed.
    EXPECT_NE(Obj(0), victim);
    EXPECT_NE(Obj(1), victim);
    EXPECT_EQ(Page().Canvas()->Selection(), std::vector<CDrawObj*>{Obj(1)});  // the last one
}

TEST_F(ToolsTest, HoverOutlinesUnselectedObjectsOnly) {
    MoveAway(*Obj(0));
    Click("addText");
    CDrawObj* a = Obj(0);
    CDrawObj* b = Obj(1);  // selected
    a->m_fAngle = 30.f;
    // The angle is set directly rather than through a tool, so the canvas is invalidated before
    // hovering.
    Page().Canvas()->InvalidateCanvas();
    HoverTo(a->m_position.CenterPoint());
    // Even at 30 degrees, the outline equals m_position, the unturned frame, not a box around the
    // turned one.
    EXPECT_EQ(Page().Canvas()->HoverRect(), a->m_position);
    HoverTo(b->m_position.CenterPoint());
    EXPECT_TRUE(Page().Canvas()->HoverRect().IsRectEmpty());
}

}  // namespace
