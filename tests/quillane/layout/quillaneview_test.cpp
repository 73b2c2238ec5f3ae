// The page view: where its children sit, the zoom of each mode, the scroll
// ranges and offsets, paging, the wheel and the position text.
#include "layoutfixture.h"

#include "quillane/layout/pageruler.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace layouttest;

namespace {

class ViewTest : public LayoutFixture {};

TEST_F(ViewTest, ZoomOfEachModeAndWhereTheChildrenSit) {
    const double W = 826.7717, H = 1169.2914;
    struct Case {
        const char* what;
        int mode, w, h;
        double zoom, hOffset;
        bool hBar;
    } cases[] = {
        // Window 802 x 684 (834 x 700 less rulers and bar).
        {"fit width", 0, 834, 700, 802 / (W + 40), 0, false},
        {"fit page centres the row", 1, 834, 700, 684 / (H + 40), (802 - 684 / (H + 40) * (W + 40)) / 2, false},
        {"fit page falls back to the width", 1, 300, 900, 268 / (W + 40), 0, false},
        {"actual width, wide window centres", 2, 1000, 700, -1.0, (968 - 866) / 2.0, false},
        {"actual width, narrow window scrolls", 2, 834, 700, -1.0, 0, true},
        {"two pages", 3, 834, 700, 802 / (2 * W + 60), 0, false},
        {"three pages", 4, 834, 700, 802 / (3 * W + 80), 0, false},
        {"four pages", 5, 834, 700, 802 / (4 * W + 100), 0, false},
    };
    for (const Case& c : cases) {
        CQuillaneView& view = MakeView(c.w, c.h, c.mode);
        EXPECT_NEAR(Wnd().m_fZoom, c.zoom, 1e-5) << c.what;
        EXPECT_NEAR(m_doc.m_fHOffset, c.hOffset, 1e-3) << c.what;
        EXPECT_EQ(view.GetHorzScrollBar()->isVisible(), c.hBar) << c.what;
        const int bottom = c.hBar ? c.h - 16 : c.h;
        EXPECT_EQ(Wnd().geometry(), QRect(16, 16, c.w - 32, bottom - 16)) << c.what;
        EXPECT_EQ(view.GetVertScrollBar()->geometry(), QRect(c.w - 16, 0, 16, bottom)) << c.what;
        EXPECT_EQ(view.GetVertRuler()->geometry(), QRect(0, 16, 16, bottom - 16)) << c.what;
        EXPECT_EQ(view.GetHorzRuler()->geometry(), QRect(16, 0, c.w - 32, 16)) << c.what;
        if (c.hBar) {
            EXPECT_EQ(view.GetHorzScrollBar()->geometry(), QRect(0, c.h - 16, c.w - 16, 16)) << c.what;
            EXPECT_EQ(view.HorizontalExtent(), 866 - 802) << c.what;
            // Windows range 0..E+400 with a page of 400: the last position is E + 1.
            EXPECT_EQ(view.GetHorzScrollBar()->maximum(), 866 - 802 + 1) << c.what;
            view.GetHorzScrollBar()->setValue(30);
            EXPECT_EQ(m_doc.m_fHOffset, -30.0f) << c.what;
            view.GetHorzScrollBar()->setValue(65);
            EXPECT_EQ(m_doc.m_fHOffset, -64.0f) << c.what;  // never beyond the extent
        }
    }
    // A mode outside 0..5 keeps the zoom it had.
    CQuillaneView& view = MakeView(834, 700, 1);
    const float before = Wnd().m_fZoom;
    view.SetZoomMode(9);
    view.RecalcPageLayout(true);
    EXPECT_EQ(Wnd().m_fZoom, before);
    // Hidden rulers: the window starts at the top-left corner.
    view.SetRulerThickness(0);
    EXPECT_EQ(Wnd().geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(view.GetHorzRuler()->width() * view.GetHorzRuler()->height(), 0);
}

TEST_F(ViewTest, ScrollExtentUnitAndLimit) {
    EXPECT_EQ(CQuillaneView::VerticalUnitFor(40000), 2);
    // 0..21,000 with a page of 1,000: the last position is 20,001.
    EXPECT_EQ(CQuillaneView::VerticalLimitFor(40000, 2), 20001);
    EXPECT_EQ(CQuillaneView::VerticalUnitFor(32766), 1);
    EXPECT_EQ(CQuillaneView::VerticalUnitFor(0), 1);

    CQuillaneView& view = MakeView(834, 700, 0);
    const double z = Wnd().m_fZoom;
    const int content = int(2 * z * 1169.2914 + 3 * 20 * z);
    EXPECT_EQ(view.VerticalExtent(), content - 684);
    EXPECT_EQ(view.GetVertScrollBar()->maximum(), content - 684 + 1);

    // No pages: one gap, nothing to scroll.
    m_doc.m_nPageCount = 0;
    view.RecalcPageLayout(true);
    EXPECT_EQ(view.VerticalExtent(), 0);
}

TEST_F(ViewTest, PagingWheelAndPositionText) {
    m_doc.m_nPageCount = 4;
    CQuillaneView& view = MakeView(834, 700, 1);  // fit page: four pages below each other
    const int extent = view.VerticalExtent();
    ASSERT_GT(extent, 684);
    view.ScrollByPages(1, 0);
    EXPECT_EQ(m_doc.m_nVScroll, 684);
    EXPECT_EQ(view.GetVertScrollBar()->value(), 684);
    view.ScrollByPages(-1, 0);
    EXPECT_EQ(m_doc.m_nVScroll, 0);
    view.ScrollByPages(0, 2);
    EXPECT_EQ(m_doc.m_nVScroll, extent);
    view.ScrollByPages(0, 1);
    EXPECT_EQ(m_doc.m_nVScroll, 0);
    // Scroll-bar moves set the offset.
    view.GetVertScrollBar()->setValue(100);
    EXPECT_EQ(m_doc.m_nVScroll, 100);
    view.GetVertScrollBar()->setValue(0);

    QString position = QStringLiteral("unset");
    QObject::connect(&view, &CQuillaneView::positionTextChanged, [&](const QString& t) { position = t; });
    auto wheel = [&](int delta, QPoint at) {
        QWheelEvent e(at, Wnd().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Wnd(), &e);
    };
    // Several notches still scroll one step of 80; at the top it stays 0.
    wheel(-360, QPoint(5, 5));
    EXPECT_EQ(m_doc.m_nVScroll, 80);
    EXPECT_EQ(position, QString());  // outside every page
    wheel(120, QPoint(5, 5));
    wheel(120, QPoint(5, 5));
    EXPECT_EQ(m_doc.m_nVScroll, 0);
    // Over page 1: 100 pixels right and down of its corner.
    const CRect page1 = Wnd().GetPageRect(1);
    wheel(120, QPoint(page1.left + 100, page1.top + 100));
    const double mm = 100 / Wnd().m_fZoom * 0.254;
    EXPECT_EQ(position, QString::asprintf("(%.1f,%.1f) mm (1/4) page", mm, mm));
}

// The view runs only its own commands; printing is the document's Print
// command, which no second set of print commands stands beside.
TEST_F(ViewTest, ViewRegistersWithTheDocumentAndRunsOnlyItsOwnCommands) {
    {
        CQuillaneView& view = MakeView(600, 500);
        EXPECT_EQ(m_doc.GetView(), &view);
        EXPECT_EQ(m_doc.GetPageWindow(), view.GetLayoutWnd());
        for (int id : {57607, 57608, 57609, 12345}) EXPECT_FALSE(view.Commands().Run(id)) << id;
        m_view.reset();
    }
    EXPECT_EQ(m_doc.GetView(), nullptr);
}

}  // namespace
