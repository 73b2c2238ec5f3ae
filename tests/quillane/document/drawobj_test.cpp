/*
 * Tests for drawing objects. They cover converting a window rectangle to a page rectangle with
 * zoom and rounding, handle positions, cursors and hit tests, dragging handles, intersection tests
 * for each shape, tracker painting, cloning, and painting shapes and polygons onto an image. Each
 * test sets the fake window's zoom, focus or page list before it calls the object, because the
 * object reads these from the window during the call. ShapeDrawTest builds on the fixture and
 * paints into a 200 x 200 image so the tests can check single pixels.
 */
#include "quillane/document/archivecontext.h"
#include "quillane/document/drawpoly.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "tests/support/fakedocumentview.h"
#include "tests/support/layoutdocstate.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace quillane;

namespace {

// One page at window (100, 50) - (600, 750).
class DrawObjTest : public ::testing::Test {
protected:
    // Page 1 is the only page, so any window rectangle inside (100, 50) - (600, 750) maps to page
    // 1 with the page origin at its top-left corner.
    void SetUp() override {
        m_wnd.m_pages = {CRect(100, 50, 600, 750)};
        // The tracker test dereferences FindPageLayout(1) without a null check, so a layout for
        // page 1 must exist before any test runs.
        m_doc.CreateDefaultLayouts();
    }
    CFakePageWindow m_wnd;
    CQuillaneDoc m_doc;
};

// Worked example: the window rectangle is (110, 60) - (160, 85). Minus the page origin (100, 50)
// that is (10, 10) - (60, 35), and divided by zoom 0.5 it gives the page rectangle (20, 20) -
// (120, 70).
TEST_F(DrawObjTest, MoveToOnAPageConvertsWithZoomAndRounding) {
    m_wnd.m_fZoom = 0.5f;
    CDrawRect obj(CRect(0, 0, 1, 1));
    obj.m_pDocument = &m_doc;
    m_doc.SetModifiedFlag(false);
    obj.MoveTo(CRect(110, 60, 160, 85), &m_wnd);
    EXPECT_EQ(obj.m_nPage, 1);
    EXPECT_EQ(obj.m_rcfPage, (CFloatRect{20, 20, 120, 70}));
    EXPECT_EQ(obj.m_rcfPlaced, obj.m_rcfPage);
    EXPECT_EQ(obj.m_rcPage, CRect(20, 20, 120, 70));
    EXPECT_TRUE(m_doc.IsModified());

    // Moving to the same rectangle changes nothing, not even the flag.
    m_doc.SetModifiedFlag(false);
    // A value MoveTo would overwrite if it recomputed anything; it survives only if an unchanged
    // window rectangle makes MoveTo return early.
    obj.m_rcfPage.left = 1234;
    obj.MoveTo(CRect(110, 60, 160, 85), &m_wnd);
    EXPECT_FLOAT_EQ(obj.m_rcfPage.left, 1234);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DrawObjTest, PageRectangleRoundsHalfUp) {
    struct {
        float zoom;
        CRect window;
        CRect page;
    } cases[] = {
        {2.0f, CRect(125, 75, 150, 101), CRect(13, 13, 25, 26)},    // 12.5 -> 13, 25.5 -> 26
        {100.0f, CRect(1349, 50, 1450, 150), CRect(12, 0, 14, 1)},  // 12.49 -> 12, 13.5 -> 14 (on a huge page)
        {-1.0f, CRect(100, 50, 200, 150), CRect(0, 0, 100, 100)},   // -1 counts as 1
    };
    // One very large page keeps every probe below on page 1, so only the rounding varies between
    // cases.
    m_wnd.m_pages = {CRect(100, 50, 100000, 100000)};
    // Traced for zoom 2: (125 - 100) / 2 = 12.5 rounds up to 13, and (101 - 50) / 2 = 25.5 rounds
    // up to 26. Exact halves always round up, while 12.49 rounds down.
    for (const auto& c : cases) {
        m_wnd.m_fZoom = c.zoom;
        CDrawRect obj(CRect(0, 0, 1, 1));
        obj.MoveTo(c.window, &m_wnd);
        EXPECT_EQ(obj.m_rcPage, c.page) << "zoom " << c.zoom;
    }
}

TEST_F(DrawObjTest, MoveToOffAnyPageKeepsPageAndCornerTakesNewSize) {
    m_wnd.m_fZoom = 0.5f;
    CDrawRect obj(CRect(0, 0, 1, 1));
    obj.m_nPage = 3;
    obj.m_rcPage = CRect(40, 60, 80, 90);
    // The rectangle is off every page, so the page number and the top-left corner of m_rcPage (40,
    // 60) are kept. The size is divided by zoom 0.5: 100 x 50 becomes 200 x 100, giving (40, 60) -
    // (240, 160).
    obj.MoveTo(CRect(-500, -500, -400, -450), &m_wnd);
    EXPECT_EQ(obj.m_nPage, 3);
    EXPECT_EQ(obj.m_rcfPage, (CFloatRect{40, 60, 240, 160}));
    EXPECT_EQ(obj.m_rcWindow, CRect(-500, -500, -400, -450));
    // Without a window there is no page lookup and no zoom.
    obj.MoveTo(CRect(0, 0, 30, 10), nullptr);
    // With no window the 30 x 10 size is used unscaled from the same kept corner: (40, 60) - (70,
    // 70).
    EXPECT_EQ(obj.m_rcfPage, (CFloatRect{40, 60, 70, 70}));
}

TEST_F(DrawObjTest, HandlesNormalizeAndHitTestUsesHalfOpenRectangles) {
    // The constructor normalizes the inverted rectangle, as the m_rcWindow check below shows.
    // Handles 1 to 8 run clockwise from the top-left corner, alternating corners and edge
    // midpoints.
    CDrawObj obj(CRect(110, 80, 10, 20));  // inverted
    const CPoint expected[] = {{10, 20}, {60, 20}, {110, 20}, {110, 50}, {110, 80}, {60, 80}, {10, 80}, {10, 50}};
    for (int h = 1; h <= 8; ++h) EXPECT_EQ(obj.GetHandle(h), expected[h - 1]) << h;
    EXPECT_EQ(obj.m_rcWindow, CRect(10, 20, 110, 80));
    // A handle number outside 1 to 8 falls back to the position of handle 1.
    EXPECT_EQ(obj.GetHandle(42), CPoint(10, 20));
    EXPECT_EQ(obj.GetHandleCount(), 8);
    EXPECT_EQ(obj.GetHandleCursor(1), Qt::SizeFDiagCursor);
    EXPECT_EQ(obj.GetHandleCursor(6), Qt::SizeVerCursor);
    EXPECT_EQ(obj.GetHandleCursor(7), Qt::SizeBDiagCursor);
    EXPECT_EQ(obj.GetHandleCursor(8), Qt::SizeHorCursor);

    struct {
        CPoint pt;
        bool selected;
        int hit;
    } cases[] = {
        {{10, 20}, false, 1}, {{109, 79}, false, 1}, {{110, 50}, false, 0}, {{50, 80}, false, 0},
        {{9, 20}, false, 0},  {{7, 17}, true, 1},    {{12, 22}, true, 1},   {{13, 20}, true, 0},
        {{60, 20}, true, 2},  {{112, 82}, true, 5},  {{113, 80}, true, 0},  {{60, 50}, true, 0},
    };
    // When not selected, only the half-open body counts, and any point inside it reports 1: (109,
    // 79) hits, but the right edge x = 110 and the bottom edge y = 80 miss. When selected, only
    // handle squares count, spanning from 3 pixels before the handle point up to, but not
    // including, 3 pixels after it. So (7, 17) hits handle 1 and (13, 20) misses, and the centre
    // (60, 50) returns 0.
    for (const auto& c : cases)
        EXPECT_EQ(obj.HitTest(c.pt, &m_wnd, c.selected), c.hit) << c.pt.x << "," << c.pt.y << " " << c.selected;
}

TEST_F(DrawObjTest, MoveHandleAndTrackHandle) {
    struct {
        int handle;
        CRect expected;
    } cases[] = {
        {1, CRect(5, 6, 100, 100)}, {2, CRect(0, 6, 100, 100)}, {3, CRect(0, 6, 5, 100)},
        {4, CRect(0, 0, 5, 100)},   {5, CRect(0, 0, 5, 6)},     {6, CRect(0, 0, 100, 6)},
        {7, CRect(5, 0, 100, 6)},   {8, CRect(5, 0, 100, 100)}, {99, CRect(5, 6, 100, 100)},
    };
    for (const auto& c : cases) {
        CDrawObj obj(CRect(0, 0, 100, 100));
        // Each of the eight handles moves its own corner or edge to (5, 6), and the other edges
        // stay put. Handle 99 behaves like handle 1. The track call writes only m_rcTrack.
        obj.MoveTrackHandleTo(c.handle, 5, 6, &m_wnd);
        EXPECT_EQ(obj.m_rcTrack, c.expected) << c.handle;
        EXPECT_EQ(obj.m_rcWindow, CRect(0, 0, 100, 100));
        // MoveHandleTo applies the same geometry to m_rcWindow, so a finished drag lands where the
        // track rectangle showed it.
        obj.MoveHandleTo(c.handle, CPoint(5, 6), &m_wnd);
        EXPECT_EQ(obj.m_rcWindow, c.expected) << c.handle;
    }
}

TEST_F(DrawObjTest, LineAndRoundRectangleHandles) {
    CDrawRect line(CRect(10, 10, 50, 30));
    line.m_nShape = SHAPE_LINE;
    EXPECT_EQ(line.GetHandleCount(), 2);
    // A line has only its two end handles. Handle 2 is the end point at the bottom-right corner.
    EXPECT_EQ(line.GetHandle(2), CPoint(50, 30));
    EXPECT_EQ(line.GetHandleCursor(2), Qt::SizeFDiagCursor);
    line.MoveHandleTo(2, CPoint(70, 90), &m_wnd);
    EXPECT_EQ(line.m_rcWindow, CRect(10, 10, 70, 90));

    CDrawRect round(CRect(100, 100, 201, 161));
    round.m_nShape = SHAPE_ROUND_RECTANGLE;
    round.m_pDocument = &m_doc;
    EXPECT_EQ(round.GetHandleCount(), 9);
    // The extra roundness handle 9 sits 8 pixels inside the bottom-right corner.
    EXPECT_EQ(round.GetHandle(9), CPoint(201 - 8, 161 - 8));
    EXPECT_EQ(round.GetHandleCursor(9), Qt::SizeAllCursor);
    // Past the right edge: x' = right - 1, roundness.x = 2.
    round.MoveHandleTo(9, CPoint(500, 500), &m_wnd);
    // Worked example: x is clamped to right - 1 = 200, so roundness.x = (201 - 200) * 2 = 2. y is
    // clamped to 160 in the same way, so roundness.y is also 2.
    EXPECT_EQ(round.m_ptRoundness, CPoint(2, 2));
    // Left of the centre (100 + 101 / 2 = 150): twice the distance to the right edge.
    m_doc.SetModifiedFlag(false);
    const int before = m_wnd.m_nInvalidations;
    round.MoveHandleTo(9, CPoint(0, 0), &m_wnd);
    // The point is clamped to the centre (150, 130), where 130 = 100 + 61 / 2. The result is (51 *
    // 2, 31 * 2) = (102, 62).
    EXPECT_EQ(round.m_ptRoundness, CPoint((201 - 150) * 2, (161 - 130) * 2));
    EXPECT_TRUE(m_doc.IsModified());
    // A roundness change marks the document modified and invalidates the view, but it leaves the
    // window rectangle unchanged.
    EXPECT_GT(m_wnd.m_nInvalidations, before);
    EXPECT_EQ(round.m_rcWindow, CRect(100, 100, 201, 161));
}

TEST_F(DrawObjTest, IntersectsByShape) {
    const CRect page(100, 50, 600, 750);
    m_wnd.m_fZoom = 1.0f;
    CDrawRect obj;
    // At zoom 1 on the page at (100, 50), this page rectangle covers the window area (100, 50) -
    // (200, 150).
    obj.m_rcfPage = CFloatRect{0, 0, 100, 100};  // window (100, 50) - (200, 150)
    obj.m_outlinePen.lopnWidth = CPoint(1, 1);
    const CRect corner(101, 51, 104, 54), centre(149, 99, 151, 101), outside(300, 300, 310, 310);
    const CRect offDiagonal(180, 55, 183, 58);
    struct {
        int shape;
        CRect probe;
        bool hit;
    } cases[] = {
        {SHAPE_RECTANGLE, corner, true},
        {SHAPE_RECTANGLE, outside, false},
        {SHAPE_ELLIPSE, corner, false},
        {SHAPE_ELLIPSE, centre, true},
        {SHAPE_ROUND_RECTANGLE, corner, false},
        {SHAPE_ROUND_RECTANGLE, centre, true},
        {SHAPE_LINE, corner, true},
        {SHAPE_LINE, centre, true},
        {SHAPE_LINE, offDiagonal, false},
    };
    obj.m_ptRoundness = CPoint(40, 40);
    for (const auto& c : cases) {
        obj.m_nShape = c.shape;
        // A probe in the corner hits only the square rectangle and the diagonal line. The centre
        // probe hits every shape. offDiagonal lies inside the box but far from the line from (100,
        // 50) to (200, 150).
        EXPECT_EQ(obj.Intersects(c.probe, page, &m_wnd), c.hit) << c.shape << " " << c.probe.left;
    }
    // A shallow line: hits along it, misses a few pixels off it.
    obj.m_nShape = SHAPE_LINE;
    // At window x = 150 this line is at y = 55, so the first probe touches it. At x = 110 the line
    // is at y = 51, so the probe at y = 59 is clear of it.
    obj.m_rcfPage = CFloatRect{0, 0, 100, 10};
    EXPECT_TRUE(obj.Intersects(CRect(150, 55, 151, 56), page, &m_wnd));
    EXPECT_FALSE(obj.Intersects(CRect(110, 59, 111, 60), page, &m_wnd));
    obj.m_rcfPage = CFloatRect{0, 0, 100, 100};
    // An inverted probe is normalized; the zoom scales the page rectangle.
    obj.m_nShape = SHAPE_RECTANGLE;
    EXPECT_TRUE(obj.Intersects(CRect(104, 54, 101, 51), page, &m_wnd));
    // At zoom 0.5 the same page rectangle covers only (100, 50) - (150, 100). A probe starting at
    // x = 160 misses it, and one starting at x = 140 overlaps it.
    m_wnd.m_fZoom = 0.5f;
    EXPECT_FALSE(obj.Intersects(CRect(160, 60, 170, 70), page, &m_wnd));
    EXPECT_TRUE(obj.Intersects(CRect(140, 60, 170, 70), page, &m_wnd));

    CDrawObj base(CRect(10, 10, 20, 20));
    // The base class tests the half-open window rectangle: (19, 19) overlaps it, and a probe
    // starting at the corner (20, 20) does not.
    EXPECT_TRUE(base.Intersects(CRect(19, 19, 30, 30), page, &m_wnd));
    EXPECT_FALSE(base.Intersects(CRect(20, 20, 30, 30), page, &m_wnd));
}

TEST_F(DrawObjTest, TrackerIsRedOnlyOnArrangedPagesInAFocusedWindow) {
    QImage img(64, 64, QImage::Format_RGB32);
    CDrawObj obj(CRect(10, 10, 50, 50));
    obj.m_nPage = 1;
    obj.m_pDocument = &m_doc;
    auto draw = [&](int state) {
        img.fill(Qt::white);
        QPainter p(&img);
        p.setBrush(Qt::green);
        obj.DrawTracker(&p, state, &m_wnd);
    };
    const QPoint inside(10, 10);  // centre of handle 1

    // The focus frame is checked a few pixels outside handle 1. Its colour depends on m_bFocus.
    m_wnd.m_bFocus = true;  // page 1 record: Contact Sheet
    draw(TRACK_SELECTED);
    EXPECT_EQ(img.pixelColor(inside), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(QPoint(9, 7)), QColor(0x77, 0x98, 0xea));  // focus frame

    // A manually arranged page draws the handles with the painter's current brush instead of red.
    m_doc.FindPageLayout(1)->m_nArrangeMode = ARRANGE_MANUAL;
    draw(TRACK_ACTIVE);
    EXPECT_EQ(img.pixelColor(inside), QColor(Qt::green));

    m_doc.FindPageLayout(1)->m_nArrangeMode = ARRANGE_CONTACT_SHEET;
    // Without focus the handles also use the painter's brush, and the frame turns grey.
    m_wnd.m_bFocus = false;
    draw(TRACK_SELECTED);
    EXPECT_EQ(img.pixelColor(inside), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(QPoint(9, 7)), QColor(0xcc, 0xcc, 0xcc));

    // TRACK_NORMAL paints nothing over the handle, so the white fill shows through.
    draw(TRACK_NORMAL);
    EXPECT_EQ(img.pixelColor(inside), QColor(Qt::white));
}

// What a clone must show as its source does: the dump of the object
// without its address and place.
QString CloneLook(const CQuillaneDoc& doc) {
    // value(0) returns an empty string when no line matches, so the size check reports a failure
    // instead of crashing.
    const QStringList lines = DumpDocument(doc, nullptr).filter(QStringLiteral("obj "));
    const QString line = lines.value(0);
    EXPECT_EQ(lines.size(), 1);
    return line.mid(line.indexOf(QStringLiteral(" C")));
}

TEST_F(DrawObjTest, CloneCarriesEverythingItsSourceShows) {
    auto picture = MakeTestPicture(1, 4, 3, 2);
    picture->m_strRtf = QStringLiteral("{\\rtf1 #fn caption}");
    picture->m_fieldTokens[0] = {QStringLiteral("#fn"), QStringLiteral("p2.jpg")};
    picture->m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpFlip, 1, 0)};
    picture->m_strFramePath = QStringLiteral("/frames/oak.png");
    picture->m_pFrameImage = std::make_unique<CxImage>(*picture->m_pImage);
    picture->m_nBorderSides = 5;
    picture->m_fCaptionHeight = 7.5f;
    picture->m_nFitMode = picture->m_nChosenFitMode = FIT_SHRINK;
    picture->m_bOutline = 1;
    picture->m_outlinePen = LOGPEN{PS_DASH, CPoint(3, 3), 0x123456};
    auto text = std::make_unique<CDrawText>(CRect(0, 0, 10, 10));
    text->m_strRtf = QStringLiteral("{\\rtf1 hello}");
    text->m_font.SetHeight(-30);
    text->m_nFrameSides = 15;
    text->m_fRotation = 90.0f;
    auto ellipse = std::make_unique<CDrawRect>(CRect(0, 0, 10, 10));
    ellipse->m_nShape = SHAPE_ELLIPSE;
    ellipse->m_ptRoundness = CPoint(7, 9);
    ellipse->m_bFill = 1;
    ellipse->m_fillBrush = LOGBRUSH{BS_NULL, 0xff000000, 1};
    ellipse->m_strRtf = QStringLiteral("text");
    std::vector<std::unique_ptr<CDrawObj>> sources;
    sources.push_back(std::move(picture));
    sources.push_back(std::move(text));
    sources.push_back(std::move(ellipse));

    for (auto& source : sources) {
        CDrawObj* src = source.get();
        SCOPED_TRACE(src->GetRuntimeClass()->m_lpszClassName);
        src->m_rcWindow = CRect(10, 20, 30, 40);
        src->m_rcStart = CRect(1, 2, 3, 4);
        src->m_nPage = 4;
        CQuillaneDoc srcDoc, cloneDoc;
        srcDoc.AddObject(std::move(source));
        const QString look = CloneLook(srcDoc);

        // src stays valid after the move above because srcDoc now owns the object for the rest of
        // the loop body.
        std::unique_ptr<CDrawObj> clone = src->Clone();
        EXPECT_EQ(clone->GetRuntimeClass(), src->GetRuntimeClass());
        EXPECT_EQ(clone->m_rcWindow, CRect(10, 20, 30, 40));
        // Clone moves the copy's place to the current window rectangle and resets the source to
        // m_rcStart, which undoes a drag the source was showing.
        EXPECT_EQ(src->m_rcWindow, CRect(1, 2, 3, 4)) << "the source goes back to where the drag started";
        EXPECT_EQ(clone->m_nPage, 0) << "the caller places the clone";
        EXPECT_EQ(clone->m_pDocument, nullptr);
        // The page is copied before the clone is added so that the two dumps can be compared field
        // by field.
        clone->m_nPage = src->m_nPage;
        CDrawObj* c = cloneDoc.AddObject(std::move(clone));
        EXPECT_EQ(CloneLook(cloneDoc), look);
        if (auto* p = dynamic_cast<CDrawImage*>(src)) {
            // Copies, not shared: editing the copy leaves the source.
            auto* cp = static_cast<CDrawImage*>(c);
            // For pictures, both the image and the edit operations are separate objects in the
            // clone.
            EXPECT_NE(cp->m_pImage.get(), p->m_pImage.get());
            EXPECT_NE(cp->m_editOps[0].get(), p->m_editOps[0].get());
        }
    }

    CDrawObj base(CRect(1, 1, 2, 2));
    EXPECT_EQ(base.Clone()->GetRuntimeClass(), RUNTIME_CLASS(CDrawObj));
}

// Shapes and polygons drawn onto a page of a canvas: page (10, 20) on a
// 200 x 200 canvas at zoom 0.5; each object's page-space rectangle is
// (40, 40) - (280, 200), which is (30, 40) - (150, 120) on the canvas.
class ShapeDrawTest : public DrawObjTest {
protected:
    static constexpr QRgb kPaper = 0xffffffff;
    void SetUp() override {
        DrawObjTest::SetUp();
        // Zoom 0.5 halves page units, which is how (40, 40) - (280, 200) becomes the 120 x 80 area
        // at (30, 40) on the canvas.
        m_wnd.m_pages = {kPage};
        m_wnd.m_fZoom = 0.5f;
    }
    template <class T>
    void Look(T& obj, bool outline, bool fill) {
        obj.m_nPage = 1;
        obj.m_rcfPage = CFloatRect{40, 40, 280, 200};
        obj.m_bOutline = outline;
        obj.m_outlinePen = LOGPEN{PS_SOLID, CPoint(1, 1), RGB(0, 0, 255)};
        obj.m_bFill = fill;
        obj.m_fillBrush = LOGBRUSH{BS_SOLID, RGB(255, 0, 0), 0};
    }
    QImage Grab(CDrawObj& obj) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(kPaper);
        QPainter p(&img);
        obj.Draw(&p, &m_wnd, kPage);
        return img;
    }
    // Setting the alpha byte to 0xff makes every pixel comparable with the opaque constants,
    // whatever alpha the format reports.
    static QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xff000000; }
    static constexpr CRect kPage{10, 20, 210, 220};
    static constexpr QRgb kRed = 0xffff0000, kBlue = 0xff0000ff;
};

TEST_F(ShapeDrawTest, RectanglesEllipsesAndLinesDrawWithTheirPenAndFill) {
    struct Case {
        const char* what;
        int shape;
        bool outline, fill;
        std::vector<std::pair<QPoint, QRgb>> pixels;
    };
    const Case cases[] = {
        {"rectangle",
         SHAPE_RECTANGLE,
         true,
         true,
         {{{90, 80}, kRed}, {{30, 80}, kBlue}, {{90, 40}, kBlue}, {{31, 41}, kRed}, {{29, 80}, kPaper}}},
        {"fill only", SHAPE_RECTANGLE, false, true, {{{30, 80}, kRed}, {{90, 80}, kRed}}},
        {"outline only", SHAPE_RECTANGLE, true, false, {{{90, 80}, kPaper}, {{30, 80}, kBlue}}},
        {"neither", SHAPE_RECTANGLE, false, false, {{{90, 80}, kPaper}, {{30, 80}, kPaper}}},
        // The corners of an ellipse stay blank; its sides touch the box.
        {"ellipse",
         SHAPE_ELLIPSE,
         true,
         true,
         {{{90, 80}, kRed}, {{33, 43}, kPaper}, {{147, 117}, kPaper}, {{30, 80}, kBlue}, {{90, 40}, kBlue}}},
        // Rounded corners (16 x 16) leave the corner pixel blank, not the edge.
        {"round rectangle",
         SHAPE_ROUND_RECTANGLE,
         true,
         true,
         {{{31, 41}, kPaper}, {{90, 80}, kRed}, {{30, 80}, kBlue}}},
        // A line from the top-left to the bottom-right corner, no fill.
        {"line", SHAPE_LINE, true, true, {{{90, 80}, kBlue}, {{120, 50}, kPaper}, {{30, 40}, kBlue}}},
    };
    for (const Case& c : cases) {
        CDrawRect obj(CRect(0, 0, 1, 1));
        Look(obj, c.outline, c.fill);
        obj.m_nShape = c.shape;
        const QImage img = Grab(obj);
        for (const auto& [pt, colour] : c.pixels)
            EXPECT_EQ(At(img, pt.x(), pt.y()), colour) << c.what << " at " << pt.x() << "," << pt.y();
        // Drawing also refreshes m_rcWindow from the page rectangle, the page origin and the zoom.
        EXPECT_EQ(obj.m_rcWindow, CRect(30, 40, 150, 120)) << c.what;
    }
}

TEST_F(ShapeDrawTest, PolygonsDrawTheirPointsWhereTheirPageRectangleIs) {
    CDrawPoly poly(CRect(0, 0, 0, 0));
    // A right triangle saved at another zoom and scroll: (0, 0), (240, 0),
    // (0, 160), which spans the object's page rectangle at zoom 1.
    for (const CPoint& p : {CPoint(500, 500), CPoint(740, 500), CPoint(500, 660)}) poly.AddPoint(p, nullptr);
    // The three points were added without a window, so they keep their raw coordinates until Draw
    // maps them onto the page rectangle.
    Look(poly, true, true);
    const QImage img = Grab(poly);
    EXPECT_EQ(poly.m_rcWindow, CRect(30, 40, 150, 120));
    // The right-angle corner (500, 500) maps to (30, 40), so (740, 500) lands at the right edge:
    // (150, 40).
    EXPECT_EQ(poly.GetPoints()[1], CPoint(150, 40));
    EXPECT_EQ(At(img, 50, 60), kRed);      // inside, near the right angle
    // The long side runs from (150, 40) to (30, 120). At x = 140 it is at about y = 47, so (140,
    // 110) lies outside the triangle.
    EXPECT_EQ(At(img, 140, 110), kPaper);  // beyond the long side
    EXPECT_EQ(At(img, 90, 40), kBlue);     // the top side
    // Hit tests follow what is shown.
    EXPECT_TRUE(poly.Intersects(CRect(50, 60, 51, 61), kPage, &m_wnd));
    EXPECT_FALSE(poly.Intersects(CRect(140, 110, 141, 111), kPage, &m_wnd));

    // Moved in the window, the page rectangle follows, so the next draw keeps
    // it where it was put.
    poly.MoveTo(CRect(40, 50, 160, 130), &m_wnd);
    // MoveTo shifted the rectangle by (10, 10), so the top side now runs along y = 50, and x = 35
    // is left of the new left edge.
    const QImage moved = Grab(poly);
    EXPECT_EQ(poly.m_rcWindow, CRect(40, 50, 160, 130));
    EXPECT_EQ(At(moved, 100, 50), kBlue);
    EXPECT_EQ(At(moved, 35, 60), kPaper);

    // Placed on its page in page units (a nudge by a key), the points go
    // along with the window rectangle.
    poly.PlaceOnPage(1, CFloatRect{80, 60, 320, 220}, kPage, m_wnd.m_fZoom);
    // Worked example: page (80, 60) - (320, 220) at zoom 0.5 on the page at (10, 20) becomes (10 +
    // 40, 20 + 30) - (10 + 160, 20 + 110), which is (50, 50) - (170, 130). The points shift with
    // it.
    EXPECT_EQ(poly.m_rcWindow, CRect(50, 50, 170, 130));
    EXPECT_EQ(poly.GetPoints()[0], CPoint(50, 50));
    EXPECT_EQ(poly.GetPoints()[1], CPoint(170, 50));
    const QImage placed = Grab(poly);
    EXPECT_EQ(At(placed, 110, 50), kBlue);
    EXPECT_EQ(At(placed, 45, 60), kPaper);
}

}  // namespace
