// Automatic arrangement: Contact Sheet grids, By Size packing on A4, Manual
// pages, page adding, the all-pages mode and the loops that must end.

#include "quillane/document/arrange.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

#include "tests/support/fakedocumentview.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/scriptedmessageboxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace quillane;

namespace {

// Each test starts from the default page layouts and a fake view, so Record(1) has a page 1 record
// to return.
class ArrangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc.CreateDefaultLayouts();
        m_doc.SetView(&m_view);
    }
    // Dereferences without a check, so the page's layout record must exist.
    CPageLayout& Record(int page) { return *m_doc.FindPageLayout(page); }
    // Makes every record (and the default) a rows x cols grid of picture
    // cells without captions.
    void Grid(int rows, int cols) {
        for (auto& r : m_doc.PageLayouts()) {
            r->m_nArrangeMode = ARRANGE_CONTACT_SHEET;
            r->m_cells.clear();
            r->SetGrid(rows, cols, CLayoutCell{0, 0, 0});
        }
    }
    // Sets up only page 1's record, with cell sizes in millimetres and both spacings at 3 mm.
    void BySize(float wMm, float hMm, int saving = 0) {
        CPageLayout& r = Record(1);
        r.m_nArrangeMode = ARRANGE_BY_SIZE;
        r.m_fCellWidth = wMm;
        r.m_fCellHeight = hMm;
        r.m_fSizeColSpacing = r.m_fSizeRowSpacing = 3.0f;
        r.m_nSavingMode = saving;
    }
    std::vector<CDrawObj*> AddPictures(int n, int page) {
        std::vector<CDrawObj*> out;
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            out.push_back(m_doc.AddObject(MakeTestPicture(page, 3, 2, int(m_doc.GetObjects().size()) + 1)));
        return out;
    }
    void ArrangeRange(int first, int last) {
        m_doc.m_nArrangeFirstPage = first;
        m_doc.m_nArrangeLastPage = last;
        m_doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, nullptr);
    }
    size_t ObjectCount() const { return m_doc.GetObjects().size(); }

    // Declared before m_doc, so the view and the message boxes are built before the document and
    // destroyed after it.
    CScriptedMessageBoxes m_boxes;
    CFakeDocumentView m_view;
    CQuillaneDoc m_doc;
};

// The integer rect truncates left, top, width and height separately: x 39.37 with w 350 gives left
// 39 and right 389.
void ExpectRect(const CDrawObj* o, float x, float y, float w, float h) {
    EXPECT_NEAR(o->m_rcfPage.left, x, 0.01);
    EXPECT_NEAR(o->m_rcfPage.top, y, 0.01);
    EXPECT_NEAR(o->m_rcfPage.Width(), w, 0.01);
    EXPECT_NEAR(o->m_rcfPage.Height(), h, 0.01);
    EXPECT_EQ(o->m_rcfPlaced, o->m_rcfPage);
    EXPECT_EQ(o->m_rcPage, CRect(int(x), int(y), int(x) + int(w), int(y) + int(h)));
}

// Six pictures on a 2x2 grid: four fill page 1 and two go onto an added page 2, whose two unused
// cells are marked skipped. The caption flag of cell 1 is carried onto the picture placed there,
// and the view is recalculated once, with true.
TEST_F(ArrangeTest, ContactSheetOverflowAddsPageWithSkippedCells) {
    Grid(2, 2);
    Record(1).m_cells[1].captionOn = 1;
    const auto pics = AddPictures(6, 1);
    ArrangeRange(1, 1);

    ASSERT_EQ(m_doc.m_nPageCount, 2);
    EXPECT_EQ(m_doc.m_nCurrentPage, 2);
    const CPageLayout& r1 = Record(1);
    for (int i = 0; i < 6; ++i) {
        // Page 2's pictures are checked against page 1's cells, so the added page must keep the
        // same grid.
        const CFloatRect cell = r1.GridCellRect(i % 4, m_doc.m_fPageWidth, m_doc.m_fPageHeight, m_doc.m_margins);
        SCOPED_TRACE(i);
        EXPECT_EQ(pics[size_t(i)]->m_nPage, i < 4 ? 1 : 2);
        ExpectRect(pics[size_t(i)], cell.left, cell.top, cell.Width(), cell.Height());
    }
    EXPECT_EQ(static_cast<CDrawImage*>(pics[1])->m_bHasCaption, 1);
    EXPECT_EQ(static_cast<CDrawImage*>(pics[0])->m_bHasCaption, 0);
    const CPageLayout& r2 = Record(2);
    ASSERT_EQ(r2.m_nPage, 2);
    std::vector<int> skipped;
    for (const CLayoutCell& c : r2.m_cells) skipped.push_back(c.skipped);
    EXPECT_EQ(skipped, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(m_view.m_recalcs, std::vector<bool>{true});
}

TEST_F(ArrangeTest, EmptyCaptionCellGetsNewTextBox) {
    Grid(1, 2);
    // Cell 0 is a caption cell, so the single picture goes into cell 1 and a new text box,
    // returned through made, fills cell 0.
    Record(1).m_cells[0].captionCell = 1;
    const auto pics = AddPictures(1, 1);
    std::vector<CDrawObj*> made;
    m_doc.ArrangeObjects(0, ARRANGE_SCOPE_RANGE, &made);
    ASSERT_EQ(made.size(), 1u);
    auto* text = dynamic_cast<CDrawText*>(made[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_nPage, 1);
    EXPECT_EQ(text->GetDocument(), &m_doc);
    EXPECT_EQ(ObjectCount(), 2u);
    const CFloatRect c0 = Record(1).GridCellRect(0, m_doc.m_fPageWidth, m_doc.m_fPageHeight, m_doc.m_margins);
    const CFloatRect c1 = Record(1).GridCellRect(1, m_doc.m_fPageWidth, m_doc.m_fPageHeight, m_doc.m_margins);
    ExpectRect(text, c0.left, c0.top, c0.Width(), c0.Height());
    ExpectRect(pics[0], c1.left, c1.top, c1.Width(), c1.Height());
}

TEST_F(ArrangeTest, AllPagesAfterMarginChangeKeepsPagesAndCells) {
    Grid(2, 2);
    AddPictures(7, 1);
    ArrangeRange(1, 1);  // pages 1 and 2; page 2 has cell 3 skipped
    ASSERT_EQ(m_doc.m_nPageCount, 2);
    std::vector<std::pair<CDrawObj*, int>> before;
    std::vector<int> cellOf;
    for (const auto& o : m_doc.GetObjects()) before.emplace_back(o.get(), o->m_nPage);

    // Changing the margins and arranging all pages must keep every object on its page and in its
    // cell; only the rectangles move. i % 4 works because objects run through page 1 cells 0 to 3
    // and then page 2 cells 0 to 2.
    m_doc.m_margins = CMarginsF{80, 60, 50, 70};
    m_doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
    EXPECT_EQ(m_doc.m_nPageCount, 2);
    ASSERT_EQ(ObjectCount(), 7u);
    int i = 0;
    for (const auto& [obj, page] : before) {
        SCOPED_TRACE(i);
        EXPECT_EQ(obj->m_nPage, page);
        const CFloatRect cell = Record(page).GridCellRect(i % 4, m_doc.m_fPageWidth, m_doc.m_fPageHeight,
                                                          m_doc.m_margins);
        ExpectRect(obj, cell.left, cell.top, cell.Width(), cell.Height());
        ++i;
    }
    EXPECT_EQ(Record(2).m_cells[3].skipped, 1);
}

// By Size on A4 portrait with 10 mm margins and 3 mm spacings.
struct BySizeCase {
    const char* name;
    float wMm, hMm;
    int saving;
    std::vector<CFloatRect> cells;  // x, y, w, h
};

// Each case adds one more picture than it lists cells, which proves the listed cells fill the
// page.
class BySizeTest : public ArrangeTest, public ::testing::WithParamInterface<BySizeCase> {};

TEST_P(BySizeTest, PlacesCellsOnA4) {
    const BySizeCase& c = GetParam();
    BySize(c.wMm, c.hMm, c.saving);
    const auto pics = AddPictures(int(c.cells.size()) + 1, 1);
    ArrangeRange(1, 1);
    for (size_t i = 0; i < c.cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pics[i]->m_nPage, 1);
        // The case's rect fields hold x, y, width and height, so right and bottom are passed as
        // the width and height.
        ExpectRect(pics[i], c.cells[i].left, c.cells[i].top, c.cells[i].right, c.cells[i].bottom);
        EXPECT_EQ(static_cast<CDrawImage*>(pics[i])->m_bHasCaption, 0);
    }
    // The one more picture goes onto an added page.
    EXPECT_EQ(m_doc.m_nPageCount, 2);
    EXPECT_EQ(pics.back()->m_nPage, 2);
    EXPECT_EQ(m_boxes.Count(), 0);
}

// The expected values are in hundredths of an inch: a 10 mm margin gives 39.37, and the next
// column starts at 39.37 + 350 + 11.81 (3 mm) = 401.18. In the second case a second 400-wide
// upright cell would not fit across 190 mm, so the next cell goes below, turned, at 39.37 + 600 +
// 11.81 = 651.18.
INSTANTIATE_TEST_SUITE_P(
    A4, BySizeTest,
    ::testing::Values(
        BySizeCase{"FourUprightCells",
                   88.9f,
                   127.0f,
                   0,
                   {{39.37f, 39.37f, 350, 500},
                    {401.18f, 39.37f, 350, 500},
                    {39.37f, 551.18f, 350, 500},
                    {401.18f, 551.18f, 350, 500}}},
        BySizeCase{"UprightThenTurned", 101.6f, 152.4f, 0, {{39.37f, 39.37f, 400, 600}, {39.37f, 651.18f, 600, 400}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving mode: a print size larger than the area inside the margins gives
// way to standard sizes; whatever sizes the rows take, every cell stays
// inside the margins and no two cells of a page overlap.
struct PackCase {
    float wMm, hMm;
    int saving;
};
class PackingTest : public ArrangeTest, public ::testing::WithParamInterface<PackCase> {};

// Forty pictures force several pages; bounds are checked on every picture, and overlap only
// between pictures on the same page.
TEST_P(PackingTest, CellsStayInsideTheMarginsWithoutOverlap) {
    BySize(GetParam().wMm, GetParam().hMm, GetParam().saving);
    const auto pics = AddPictures(40, 1);
    ArrangeRange(1, 1);
    EXPECT_EQ(m_boxes.Count(), 0);
    const CMarginsF& m = m_doc.m_margins;
    for (size_t i = 0; i < pics.size(); ++i) {
        SCOPED_TRACE(i);
        const CFloatRect& a = pics[i]->m_rcfPage;
        EXPECT_GE(pics[i]->m_nPage, 1);
        EXPECT_LE(pics[i]->m_nPage, m_doc.m_nPageCount);
        EXPECT_GE(a.left, m.left - 0.01f);
        EXPECT_GE(a.top, m.top - 0.01f);
        EXPECT_LE(a.right, m_doc.m_fPageWidth - m.right + 0.01f);
        EXPECT_LE(a.bottom, m_doc.m_fPageHeight - m.bottom + 0.01f);
        for (size_t j = 0; j < i; ++j) {
            const CFloatRect& b = pics[j]->m_rcfPage;
            if (pics[j]->m_nPage != pics[i]->m_nPage) continue;
            // Two rects are apart when they are separated on either axis, within 0.01, so cells
            // whose edges touch still pass.
            const bool apart = a.right <= b.left + 0.01f || b.right <= a.left + 0.01f || a.bottom <= b.top + 0.01f ||
                               b.bottom <= a.top + 0.01f;
            EXPECT_TRUE(apart) << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackingTest,
                         ::testing::Values(PackCase{279.4f, 355.6f, 1}, PackCase{152.4f, 101.6f, 0},
                                           PackCase{152.4f, 101.6f, 1}, PackCase{200.0f, 60.0f, 1},
                                           PackCase{88.9f, 127.0f, 1}, PackCase{127.0f, 88.9f, 0}));

// At 11 x 14 inches the size does not fit, so saving mode picks 500 x 700, which is 5 x 7 inches.
TEST_F(ArrangeTest, SavingModeTakesTheLargestStandardSizeThatFits) {
    BySize(279.4f, 355.6f, 1);  // 11 x 14 inches: larger than the area
    const auto pics = AddPictures(1, 1);
    ArrangeRange(1, 1);
    // 5 x 7 inches is the largest standard size inside 190 x 277 mm.
    ExpectRect(pics[0], 39.37f, 39.37f, 500, 700);
}

TEST_F(ArrangeTest, BySizeTooLargeWithoutSavingStopsAndReportsTheSize) {
    BySize(300.0f, 400.0f, 0);
    Record(1).m_nArrangeMode = ARRANGE_BY_SIZE;
    const auto pics = AddPictures(3, 1);
    std::vector<CFloatRect> before;
    before.reserve(pics.size());
    for (CDrawObj* p : pics) before.push_back(p->m_rcfPage);
    ArrangeRange(1, 1);
    // No endless page adding: the added page that took nothing goes again,
    // the objects stay as they were and the size is reported.
    EXPECT_EQ(m_doc.m_nPageCount, 1);
    EXPECT_EQ(m_doc.PageLayouts().size(), 1u);
    EXPECT_EQ(m_doc.m_nCurrentPage, 1);
    ASSERT_EQ(ObjectCount(), 3u);
    for (size_t i = 0; i < pics.size(); ++i) {
        EXPECT_EQ(m_doc.GetObjects()[i].get(), pics[i]);
        EXPECT_EQ(pics[i]->m_nPage, 1);
        EXPECT_EQ(pics[i]->m_rcfPage, before[i]);
    }
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(
        m_boxes.Last().text.startsWith("Page size can't fit to object dimension!Please try to use other options."));
    EXPECT_TRUE(m_boxes.Last().text.contains("300.0 x 400.0 mm"));
    // Only the icon bits of the type are compared.
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

// Margins of 300 on every side leave no room for any cell, so arranging all pages must stop with
// one page, three objects and a single report.
TEST_F(ArrangeTest, MarginChangeThatNoCellFitsEndsInAllPagesMode) {
    BySize(88.9f, 127.0f, 0);
    const auto pics = AddPictures(3, 1);
    ArrangeRange(1, 1);
    ASSERT_EQ(pics[2]->m_nPage, 1);
    m_doc.m_margins = CMarginsF{300, 300, 300, 300};
    m_doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
    EXPECT_EQ(m_doc.m_nPageCount, 1);
    EXPECT_EQ(ObjectCount(), 3u);
    EXPECT_EQ(m_boxes.Count(), 1);
}

// Manual mode moves each object back inside the page and keeps its size where it fits: a, 200
// wide, ends at W with its left at W - 200, while b, larger than the page, is cut down to the
// whole page.
TEST_F(ArrangeTest, ManualPullsObjectsInsideThePage) {
    Record(1).m_nArrangeMode = ARRANGE_MANUAL;
    auto* a = m_doc.AddObject(MakeTestPicture(1));
    a->m_rcfPage = CFloatRect{700, 100, 900, 200};  // past the right edge
    auto* b = m_doc.AddObject(MakeTestPicture(1));
    b->m_rcfPage = CFloatRect{10, 20, 1000, 1300};  // wider and taller than the page
    auto* c = m_doc.AddObject(MakeTestPicture(1));
    c->m_rcfPage = CFloatRect{10, 1100, 60, 1200};  // past the bottom
    ArrangeRange(1, 1);
    const float W = m_doc.m_fPageWidth, H = m_doc.m_fPageHeight;
    EXPECT_FLOAT_EQ(a->m_rcfPage.right, W);
    EXPECT_FLOAT_EQ(a->m_rcfPage.left, W - 200);
    EXPECT_EQ(a->m_rcPage.left, RoundHalfUp(W - 200));
    EXPECT_FLOAT_EQ(a->m_rcfPage.top, 100);
    EXPECT_EQ(b->m_rcfPage, (CFloatRect{0, 0, W, H}));
    EXPECT_FLOAT_EQ(c->m_rcfPage.bottom, H);
    EXPECT_FLOAT_EQ(c->m_rcfPage.top, H - 100);
    EXPECT_EQ(c->m_rcfPlaced.top, c->m_rcfPage.top);
    EXPECT_EQ(m_doc.m_nPageCount, 1);
}

// With no layout records the objects keep their order and the view is never recalculated.
TEST_F(ArrangeTest, WithoutRecordsObjectsGoBackAndTheViewStays) {
    const auto pics = AddPictures(3, 1);
    m_doc.PageLayouts().clear();
    ArrangeRange(1, 1);
    ASSERT_EQ(ObjectCount(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m_doc.GetObjects()[i].get(), pics[i]);
    EXPECT_TRUE(m_view.m_recalcs.empty());
}

// Page 2 already exists and holds one object; the fifth picture overflows the 2x2 grid, so a page
// is inserted after page 1 and the old page 2 becomes page 3, with its object still last.
TEST_F(ArrangeTest, PutsObjectsBackBeforeLaterPagesObjects) {
    Grid(2, 2);
    m_doc.m_nPageCount = 2;
    auto r2 = std::make_unique<CPageLayout>(Record(1));
    r2->m_nPage = 2;
    m_doc.PageLayouts().push_back(std::move(r2));
    auto* later = m_doc.AddObject(MakeTestPicture(2));
    const auto pics = AddPictures(5, 1);
    ArrangeRange(1, 1);
    // Page 2 was added after page 1; the later page is now page 3.
    EXPECT_EQ(m_doc.m_nPageCount, 3);
    EXPECT_EQ(later->m_nPage, 3);
    EXPECT_EQ(pics[4]->m_nPage, 2);
    EXPECT_EQ(m_doc.GetObjects().back().get(), later);
    EXPECT_EQ(Record(3).m_nPage, 3);
}

// Loops that must end and lose nothing.
TEST_F(ArrangeTest, OnlyCaptionCellsAndPicturesWaitingEnds) {
    Grid(1, 2);
    // Every cell is a caption cell, so no picture can ever be placed; the arrange must end without
    // adding pages, making one text box per cell.
    for (CLayoutCell& c : Record(1).m_cells) c.captionCell = 1;
    AddPictures(2, 1);
    std::vector<CDrawObj*> made;
    m_doc.ArrangeObjects(0, ARRANGE_SCOPE_RANGE, &made);
    EXPECT_EQ(m_doc.m_nPageCount, 1);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(ObjectCount(), 4u);
}

TEST_F(ArrangeTest, AllPagesSurplusGoesOntoAnInsertedPage) {
    Grid(1, 2);
    const auto pics = AddPictures(3, 1);  // three pictures by hand on a two-cell page
    m_doc.ArrangeObjects(0, ARRANGE_SCOPE_ALL, nullptr);
    // The third picture goes onto a page inserted with a record of its own.
    EXPECT_EQ(m_doc.m_nPageCount, 2);
    EXPECT_EQ(pics[0]->m_nPage, 1);
    EXPECT_EQ(pics[1]->m_nPage, 1);
    EXPECT_EQ(pics[2]->m_nPage, 2);
    EXPECT_EQ(m_doc.PageLayouts().size(), 2u);
    EXPECT_EQ(ObjectCount(), 3u);
}

TEST_F(ArrangeTest, AllPagesBySizeInsertsAPageForWhatDoesNotFit) {
    BySize(88.9f, 127.0f, 0);  // four cells a page
    const auto pics = AddPictures(5, 1);
    m_doc.ArrangeObjects(0, ARRANGE_SCOPE_ALL, nullptr);
    ASSERT_EQ(m_doc.m_nPageCount, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pics[size_t(i)]->m_nPage, 1);
    EXPECT_EQ(pics[4]->m_nPage, 2);
    ExpectRect(pics[4], 39.37f, 39.37f, 350, 500);
    ASSERT_EQ(m_doc.PageLayouts().size(), 2u);
    EXPECT_EQ(Record(1).m_nArrangeMode, ARRANGE_BY_SIZE);
    EXPECT_EQ(Record(2).m_nArrangeMode, ARRANGE_BY_SIZE);
    // Each page has its own record object, not a shared one.
    EXPECT_NE(&Record(1), &Record(2));
}

TEST_F(ArrangeTest, AllPagesWithEveryCellSkippedEndsAndKeepsObjects) {
    Grid(1, 2);
    // Every cell is skipped, so nothing is placed: no page is added and the rectangles stay as
    // set.
    for (CLayoutCell& c : Record(1).m_cells) c.skipped = 1;
    const auto pics = AddPictures(2, 1);
    pics[0]->m_rcfPage = CFloatRect{1, 2, 3, 4};
    m_doc.ArrangeObjects(0, ARRANGE_SCOPE_ALL, nullptr);
    EXPECT_EQ(m_doc.m_nPageCount, 1);
    EXPECT_EQ(ObjectCount(), 2u);
    EXPECT_EQ(pics[0]->m_rcfPage, (CFloatRect{1, 2, 3, 4}));
}

TEST_F(ArrangeTest, AllPagesArrangesObjectsOutOfPageOrder) {
    Grid(1, 1);
    m_doc.m_nPageCount = 2;
    auto r2 = std::make_unique<CPageLayout>(Record(1));
    r2->m_nPage = 2;
    m_doc.PageLayouts().push_back(std::move(r2));
    // The object on page 2 comes before the one on page 1 in the list; each must still land in
    // cell 0 of its own page.
    auto* onTwo = m_doc.AddObject(MakeTestPicture(2));
    auto* onOne = m_doc.AddObject(MakeTestPicture(1));
    m_doc.ArrangeObjects(0, ARRANGE_SCOPE_ALL, nullptr);
    EXPECT_EQ(m_doc.m_nPageCount, 2);
    EXPECT_EQ(onTwo->m_nPage, 2);
    EXPECT_EQ(onOne->m_nPage, 1);
    const CFloatRect cell = Record(1).GridCellRect(0, m_doc.m_fPageWidth, m_doc.m_fPageHeight, m_doc.m_margins);
    EXPECT_EQ(onOne->m_rcfPage, cell);
    EXPECT_EQ(onTwo->m_rcfPage, cell);
}

TEST_F(ArrangeTest, ObjectsFitPageLooksAtBySizePagesOnly) {
    auto* big = m_doc.AddObject(MakeTestPicture(1));
    big->m_rcfPage = CFloatRect{0, 0, 700, 900};
    // The first two arguments are the page width and height, followed by margins of 10. A Contact
    // Sheet page passes whatever its size; on a By Size page the 700 x 900 object needs 720 x 920,
    // so 719 wide or 919 high fails.
    EXPECT_EQ(m_doc.ObjectsFitPage(100, 100, 10, 10, 10, 10), 1);  // Contact Sheet page
    Record(1).m_nArrangeMode = ARRANGE_BY_SIZE;
    EXPECT_EQ(m_doc.ObjectsFitPage(720, 1000, 10, 10, 10, 10), 1);
    EXPECT_EQ(m_doc.ObjectsFitPage(719, 1000, 10, 10, 10, 10), 0);
    EXPECT_EQ(m_doc.ObjectsFitPage(720, 919, 10, 10, 10, 10), 0);
}

TEST_F(ArrangeTest, FlowEndPage) {
    Grid(2, 2);
    m_doc.m_nPageCount = 4;
    for (int p = 2; p <= 4; ++p) {
        auto r = std::make_unique<CPageLayout>(Record(1));
        r->m_nPage = p;
        m_doc.PageLayouts().push_back(std::move(r));
    }
    // Four pages with the same 2x2 grid and no skipped cells flow from page 1 to page 4. A skipped
    // cell on page 3 makes the flow end at page 3, and a different grid on page 2 makes it end at
    // page 1.
    EXPECT_EQ(m_doc.GetFlowEndPage(1), 4);
    Record(3).m_cells[2].skipped = 1;  // page 3 added by Add Page
    EXPECT_EQ(m_doc.GetFlowEndPage(1), 3);
    Record(2).SetGrid(3, 2);
    EXPECT_EQ(m_doc.GetFlowEndPage(1), 1);
}

TEST(StandardPrintSizes, TwentySizesSmallestFirst) {
    // Indexes 0, 12 and 19 are the first, thirteenth and last of the twenty sizes; the last is the
    // 11 x 14 inch size used above.
    EXPECT_EQ(kStandardPrintSizes[0].width, 1.0f);
    EXPECT_EQ(kStandardPrintSizes[0].height, 1.5f);
    EXPECT_EQ(kStandardPrintSizes[12].width, 4.0f);
    EXPECT_EQ(kStandardPrintSizes[12].height, 6.0f);
    EXPECT_EQ(kStandardPrintSizes[19].width, 11.0f);
    EXPECT_EQ(kStandardPrintSizes[19].height, 14.0f);
}

}  // namespace
