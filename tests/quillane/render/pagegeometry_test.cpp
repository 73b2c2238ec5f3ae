// Where pages lie in the page layout window, which are visible and which
// page is under a point or a rectangle.
#include "quillane/render/pagegeometry.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

CPageGeometry A4(int pages, int perRow, float zoom, int vScroll = 0, float hOffset = 0) {
    CPageGeometry g;
    g.pageCount = pages;
    g.perRow = perRow;
    g.pageWidth = 826.77f;
    g.pageHeight = 1169.29f;
    g.zoom = zoom;
    g.vScroll = vScroll;
    g.hOffset = hOffset;
    return g;
}

TEST(PageGeometry, PageRectanglesInRowsWithGaps) {
    struct Case {
        const char* what;
        CPageGeometry g;
        int page;
        CRect expected;
    } cases[] = {
        {"first page", A4(2, 1, 1.0f), 1, CRect(20, 20, 846, 1189)},
        {"second row", A4(2, 1, 1.0f), 2, CRect(20, 1209, 846, 2378)},
        {"actual size is zoom 1", A4(2, 1, -1.0f), 2, CRect(20, 1209, 846, 2378)},
        {"third column", A4(6, 3, 1.0f), 3, CRect(int(2 * 826.77 + 60), 20, int(2 * 826.77 + 60) + 826, 1189)},
        {"fourth starts row 2", A4(6, 3, 1.0f), 4, CRect(20, 1209, 846, 2378)},
        {"half zoom", A4(2, 1, 0.5f), 2, CRect(10, 604, 423, 1188)},
        {"scrolled and centred", A4(2, 1, 1.0f, 100, 30.5f), 1, CRect(50, -80, 876, 1089)},
        // Far beyond 16-bit extents: still exact.
        {"zoom 40", A4(2, 1, 40.0f), 2, CRect(800, 48360, 800 + 33070, 48360 + 46771)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.g.GetPageRect(c.page), c.expected) << c.what;
        CRect visible;
        const CRect tall(0, 0, 2000, 1 << 30);
        // The visible walk yields the same rectangle (its sizes go through
        // single precision, which changes nothing here).
        int p = 0;
        while ((p = c.g.NextVisiblePageRect(&visible, tall, p)) && p != c.page) {
        }
        EXPECT_EQ(p, c.page) << c.what;
        EXPECT_EQ(visible, c.expected) << c.what;
    }
    // Scrolling to a page keeps the 20-unit gap above it in view.
    EXPECT_EQ(A4(2, 1, 1.0f).GetPageTop(1), 0);
    EXPECT_EQ(A4(2, 1, 1.0f).GetPageTop(2), 1189);
    EXPECT_EQ(A4(2, 1, 0.5f).GetPageTop(2), 594);
    EXPECT_EQ(A4(3, 3, 1.0f).GetPageTop(3), 0);
    EXPECT_EQ(A4(5, 3, 1.0f).GetPageTop(4), 1189);
}

TEST(PageGeometry, VisibilityIsTheVerticalBandOnly) {
    const CRect client(0, 0, 300, 500);
    // Page 2 spans 1209..2378 unscrolled.
    struct Case {
        const char* what;
        int vScroll;
        bool page1, page2;
    } cases[] = {
        {"top", 0, true, false},
        {"page 1 bottom equals the offset", 1189, false, true},
        {"page 2 top equals offset + height", 1209 - 500, true, false},
        {"one pixel into page 2", 1209 - 499, true, true},
    };
    for (const Case& c : cases) {
        CPageGeometry g = A4(2, 1, 1.0f, c.vScroll, -5000.0f);  // horizontally clipped still counts
        g.pageHeight = 1169.0f;                                 // whole pixels: the page's bottom edge is exactly 1189
        EXPECT_EQ(g.IsPageVisible(1, client), c.page1) << c.what;
        EXPECT_EQ(g.IsPageVisible(2, client), c.page2) << c.what;
    }
    const CPageGeometry g = A4(3, 1, 1.0f);
    EXPECT_EQ(g.NextVisiblePageRect(nullptr, CRect(0, 0, 100, 100000), 3), 0);
    EXPECT_EQ(g.NextVisiblePageRect(nullptr, CRect(0, 0, 100, 100000), 2), 3);

    // The first visible page from a number on: page 1 is scrolled away.
    const CPageGeometry scrolled = A4(3, 1, 1.0f, 1200);
    CRect r;
    int page = 1;
    EXPECT_TRUE(scrolled.GetVisiblePageRect(&r, CRect(0, 0, 100, 500), &page));
    EXPECT_EQ(page, 0);
    EXPECT_EQ(r, scrolled.GetPageRect(2));
    page = 2;
    EXPECT_TRUE(scrolled.GetVisiblePageRect(&r, CRect(0, 0, 100, 500), &page));
    EXPECT_EQ(page, 2);
    page = 3;
    EXPECT_FALSE(scrolled.GetVisiblePageRect(&r, CRect(0, 0, 100, 500), &page));
}

TEST(PageGeometry, PageUnderPointAndRectangle) {
    const CPageGeometry g = A4(4, 2, 0.5f);
    const CRect client(0, 0, 1000, 800);
    CRect r;
    EXPECT_EQ(g.PageFromPoint(CPoint(15, 15), client, &r), 1);
    EXPECT_EQ(r, g.GetPageRect(1));
    EXPECT_EQ(g.PageFromPoint(CPoint(430, 15), client), 0);  // the gap between the columns
    EXPECT_EQ(g.PageFromPoint(CPoint(440, 15), client), 2);
    EXPECT_EQ(g.PageFromPoint(CPoint(5, 5), client), 0);  // the gap before the first row

    CRect probe(445, 700, 440, 590);  // inverted: normalised first, meets pages 2 and 4
    EXPECT_EQ(g.FindPageForRect(&probe, client), 2);
    EXPECT_EQ(probe, g.GetPageRect(2));
    CRect reaching(425, 15, 0, 0);
    EXPECT_EQ(g.FindPageForRect(&reaching, client), 1);
    EXPECT_EQ(reaching, g.GetPageRect(1));
    CRect none(-50, -50, -40, -40);
    EXPECT_EQ(g.FindPageForRect(&none, client), 0);
    EXPECT_EQ(none, CRect(-50, -50, -40, -40));
}

TEST(PageGeometry, ContentHeight) {
    EXPECT_EQ(A4(0, 1, 1.0f).ContentHeight(), 20);  // one gap, nothing to scroll
    EXPECT_EQ(A4(3, 2, 1.0f).ContentHeight(), int(2 * 1169.29 + 60));
    EXPECT_EQ(A4(3, 2, 0.5f).ContentHeight(), int(2 * 0.5 * 1169.29 + 30));
}

}  // namespace
