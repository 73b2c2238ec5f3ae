// The rulers: marker and tick arithmetic, dragging a margin marker, guides
// made, moved, dropped and merged with the mouse, and the context menu's
// commands.
#include "layoutfixture.h"

#include "quillane/layout/pageruler.h"

#include <QTest>

using namespace layouttest;

namespace {

class RulerTest : public LayoutFixture {
protected:
    // A horizontal ruler alone (the view is only its way to the document).
    CPageRuler& Ruler() {
        MakeView(834, 700, 0);
        CPageRuler& r = *m_view->GetHorzRuler();
        return r;
    }
};

TEST_F(RulerTest, MarkerRectanglesAndTicks) {
    CPageRuler& r = Ruler();
    r.m_nPageStart = 100;
    r.m_nPageEnd = 600;
    r.m_fZoom = 1.0f;
    r.Marker(1).position = 39.37f;
    r.Marker(2).position = 39.37f;
    r.LayoutMarkers();
    const CRect band = r.Band();
    EXPECT_EQ(band, CRect(100, 16 / 2 - 7, 600, 16 / 2 + 6));
    struct Case {
        const char* what;
        int marker;
        float position;
        CRect line, handle;
    } cases[] = {
        {"left margin", 1, 39.37f, CRect(100, band.top, 139, band.bottom), CRect(138, band.top, 140, band.bottom)},
        {"right margin", 2, 39.37f, CRect(561, band.top, 600, band.bottom), CRect(561, band.top, 563, band.bottom)},
        {"no left margin", 1, 0.0f, CRect(100, band.top, 100, band.bottom), CRect(100, band.top, 102, band.bottom)},
        {"no right margin", 2, 0.0f, CRect(600, band.top, 600, band.bottom), CRect(598, band.top, 600, band.bottom)},
    };
    for (const Case& c : cases) {
        r.Marker(c.marker).position = c.position;
        r.LayoutMarkers();
        EXPECT_EQ(r.Marker(c.marker).line, c.line) << c.what;
        EXPECT_EQ(r.Marker(c.marker).handle, c.handle) << c.what;
    }
    // Ticks: every tenth of an inch only when the step is over 3 pixels.
    EXPECT_EQ(CPageRuler::TickKind(1, 10.0f), 1);
    EXPECT_EQ(CPageRuler::TickKind(1, 2.5f), 0);
    EXPECT_EQ(CPageRuler::TickKind(5, 2.5f), 2);
    EXPECT_EQ(CPageRuler::TickKind(20, 2.5f), 3);
    EXPECT_EQ(CPageRuler::TickKind(0, 2.5f), 3);
}

TEST_F(RulerTest, DraggingAMarginMarkerStopsShortOfTheOtherAndSetsTheMargin) {
    CPageRuler& r = Ruler();
    m_view->UpdateRulers();
    r.LayoutMarkers();
    const int y = r.Band().top + 5;
    const int x1 = r.Marker(1).handle.left;
    const int start2 = r.Marker(2).line.left;
    m_doc.SetModifiedFlag(false);
    QTest::mousePress(&r, Qt::LeftButton, Qt::NoModifier, QPoint(x1, y));
    EXPECT_EQ(r.DraggedMarkerIndex(), 1);
    QTest::mouseMove(&r, QPoint(x1 + 20, y));
    const float z = r.m_fZoom;
    EXPECT_NEAR(m_doc.m_rulerMarkers.left, (x1 + 20 - r.m_nPageStart) / z, 1e-3);
    // Far towards marker 2: the line stops 40 pixels before it.
    QTest::mouseMove(&r, QPoint(start2 - 5, y));
    EXPECT_EQ(r.Marker(1).line.right, start2 - 40);
    QTest::mouseRelease(&r, Qt::LeftButton, Qt::NoModifier, QPoint(start2 - 5, y));
    EXPECT_EQ(r.DraggedMarkerIndex(), 0);
    EXPECT_NEAR(m_doc.m_margins.left, (start2 - 40 - r.m_nPageStart) / z, 1e-3);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(RulerTest, GuidesAreMadeMovedDroppedAndMerged) {
    CPageRuler& r = Ruler();
    m_view->UpdateRulers();
    r.LayoutMarkers();
    const int y = r.Band().top + 5;
    const int mid = (r.m_nPageStart + r.m_nPageEnd) / 2;
    // A click into the band makes a guide there.
    QTest::mouseClick(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid, y));
    ASSERT_EQ(r.Guides().size(), 1u);
    EXPECT_EQ(r.Guides()[0]->handle.left, mid - 4);
    EXPECT_NEAR(r.Guides()[0]->fromStart, (mid - r.m_nPageStart) / r.m_fZoom, 1e-3);
    // A second guide, dragged onto the first, absorbs it.
    QTest::mousePress(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid + 60, y));
    ASSERT_EQ(r.Guides().size(), 2u);
    QTest::mouseMove(&r, QPoint(mid, y));
    QTest::mouseRelease(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid, y));
    ASSERT_EQ(r.Guides().size(), 1u);
    // While dragged, the page window draws its line over the whole height
    // (dotted, in the text colour), also over the grey background.
    QTest::mousePress(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid, y));
    const QImage frame = Wnd().grab().toImage();
    int dark = 0;
    for (int yy = 0; yy < 12; ++yy) dark += frame.pixelColor(mid, yy) == QColor(Qt::black);
    EXPECT_GT(dark, 2);
    EXPECT_EQ(frame.pixelColor(mid + 3, 5), QColor(160, 160, 160));
    QTest::mouseRelease(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid, y));
    ASSERT_EQ(r.Guides().size(), 1u);
    // Dragged off the band, it disappears.
    QTest::mousePress(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid, y));
    QTest::mouseMove(&r, QPoint(mid, r.height() + 30));
    QTest::mouseRelease(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid, r.height() + 30));
    EXPECT_TRUE(r.Guides().empty());
}

TEST_F(RulerTest, ContextMenuCommands) {
    CPageRuler& r = Ruler();
    m_view->UpdateRulers();
    r.LayoutMarkers();
    const int y = r.Band().top + 5;
    const int mid = (r.m_nPageStart + r.m_nPageEnd) / 2;
    QTest::mouseClick(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid, y));
    QTest::mouseClick(&r, Qt::LeftButton, Qt::NoModifier, QPoint(mid + 50, y));
    ASSERT_EQ(r.Guides().size(), 2u);

    // A right click on nothing: Clear and Hide Line are disabled.
    r.SetRightClicked(CPoint(mid + 25, y));
    EXPECT_FALSE(r.IsCommandEnabled(CPageRuler::ID_RULER_CLEAR));
    EXPECT_FALSE(r.IsCommandEnabled(CPageRuler::ID_RULER_HIDE_LINE));
    EXPECT_TRUE(r.IsCommandEnabled(CPageRuler::ID_RULER_CLEAR_ALL));

    // Hide one guide, then Hide All twice: everything shows again.
    r.SetRightClicked(CPoint(mid, y));
    EXPECT_TRUE(r.IsCommandEnabled(CPageRuler::ID_RULER_HIDE_LINE));
    r.OnCommand(CPageRuler::ID_RULER_HIDE_LINE);
    EXPECT_TRUE(r.IsCommandChecked(CPageRuler::ID_RULER_HIDE_LINE));
    r.OnCommand(CPageRuler::ID_RULER_HIDE_ALL);
    EXPECT_TRUE(r.Marker(1).hidden && r.Marker(2).hidden && r.Guides()[0]->hidden && r.Guides()[1]->hidden);
    r.OnCommand(CPageRuler::ID_RULER_HIDE_ALL);
    EXPECT_FALSE(r.Marker(1).hidden || r.Marker(2).hidden || r.Guides()[0]->hidden || r.Guides()[1]->hidden);

    // A marker right-clicked: Hide Line toggles it.
    r.SetRightClicked(r.Marker(2).handle.TopLeft());
    r.OnCommand(CPageRuler::ID_RULER_HIDE_LINE);
    EXPECT_TRUE(r.Marker(2).hidden);

    r.SetRightClicked(CPoint(mid, y));
    r.OnCommand(CPageRuler::ID_RULER_CLEAR);
    EXPECT_EQ(r.Guides().size(), 1u);
    r.OnCommand(CPageRuler::ID_RULER_CLEAR_ALL);
    EXPECT_TRUE(r.Guides().empty());
    EXPECT_FALSE(r.IsCommandEnabled(CPageRuler::ID_RULER_CLEAR_ALL));
}

}  // namespace
