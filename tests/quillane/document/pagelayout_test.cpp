/*
 * Checks how CPageLayout sizes and places the cells of a page grid, in pixels at 3.937 per
 * millimetre. The record starts with defaults, and SetGrid resizes its cell list while keeping
 * cells by index. CopySettingsFrom copies settings from one record to another. FindPageLayoutIn
 * picks the record for a page number from a list.
 */
#include "quillane/document/pagelayout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

using namespace quillane;

namespace {

// A4 paper, 210 by 297 mm, at 3.937007874 pixels per millimetre.
constexpr float kA4W = 826.7717f, kA4H = 1169.2914f;
const CMarginsF kTenMm{39.370079f, 39.370079f, 39.370079f, 39.370079f};

TEST(PageLayout, NewRecordDefaults) {
    CPageLayout rec;
    EXPECT_EQ(rec.m_nPage, 1);
    EXPECT_EQ(rec.m_nArrangeMode, ARRANGE_CONTACT_SHEET);
    EXPECT_EQ(rec.m_nRows, 4);
    EXPECT_EQ(rec.m_nCols, 3);
    // 11.811024 pixels is 3 mm between grid rows and columns.
    EXPECT_FLOAT_EQ(rec.m_fRowSpacing, 11.811024f);
    EXPECT_FLOAT_EQ(rec.m_fColSpacing, 11.811024f);
    ASSERT_EQ(rec.GetCellCount(), 12);
    for (const CLayoutCell& c : rec.m_cells) EXPECT_EQ(c, (CLayoutCell{0, 1, 0}));
    // Cell size and spacing for the by-size arrangement are in millimetres, unlike the grid
    // spacing.
    EXPECT_FLOAT_EQ(rec.m_fCellWidth, 25.4f);
    EXPECT_FLOAT_EQ(rec.m_fCellHeight, 38.1f);
    EXPECT_FLOAT_EQ(rec.m_fSizeColSpacing, 3.0f);
    EXPECT_FLOAT_EQ(rec.m_fSizeRowSpacing, 3.0f);
    EXPECT_EQ(rec.m_nSavingMode, 0);
    EXPECT_EQ(rec.m_bNotChosen, 1);
}

TEST(PageLayout, DefaultGridOnA4) {
    CPageLayout rec;
    // Width is (826.7717 - 2 * 39.370079 - 2 * 11.811024) / 3 = 241.4698, and height is (1169.2914
    // - 78.740158 - 3 * 11.811024) / 4 = 263.7795.
    EXPECT_NEAR(rec.GridCellWidth(kA4W, kTenMm), 241.4698, 1e-3);
    EXPECT_NEAR(rec.GridCellHeight(kA4H, kTenMm), 263.7795, 1e-3);
    struct {
        int i;
        float x, y;
    } cells[] = {
        {0, 39.370079f, 39.370079f},
        {1, 39.370079f + 241.4698f + 11.811024f, 39.370079f},
        {2, 39.370079f + 2 * (241.4698f + 11.811024f), 39.370079f},
        {3, 39.370079f, 39.370079f + 263.7795f + 11.811024f},
        {11, 39.370079f + 2 * (241.4698f + 11.811024f), 39.370079f + 3 * (263.7795f + 11.811024f)},
    };
    // Cell i sits at column i % 3 and row i / 3, offset from the top-left margin by whole
    // cell-plus-spacing steps, so cell 11 is column 2, row 3.
    for (const auto& c : cells) {
        SCOPED_TRACE(c.i);
        const CFloatRect r = rec.GridCellRect(c.i, kA4W, kA4H, kTenMm);
        EXPECT_NEAR(r.left, c.x, 2e-3);
        EXPECT_NEAR(r.top, c.y, 2e-3);
        EXPECT_NEAR(r.Width(), 241.4698, 1e-3);
        EXPECT_NEAR(r.Height(), 263.7795, 1e-3);
    }
    // The last cell ends at the bottom-right margin.
    const CFloatRect last = rec.GridCellRect(11, kA4W, kA4H, kTenMm);
    EXPECT_NEAR(last.right, kA4W - 39.370079f, 2e-3);
    EXPECT_NEAR(last.bottom, kA4H - 39.370079f, 2e-3);
}

// A file may hold margins wider than its paper (150 + 150 mm on A4): the
// cells are empty there, never turned inside out.
TEST(PageLayout, MarginsAcrossThePageGiveEmptyCells) {
    // 150 mm in pixels is about 590.55, so the two margins together (about 1181) exceed both page
    // sizes.
    const float m150 = 150 * 3.937007874015748f;
    const CMarginsF wide{m150, m150, m150, m150};
    CPageLayout rec;
    // Negative free space is clamped to zero instead of giving a negative width.
    EXPECT_EQ(rec.GridCellWidth(kA4W, wide), 0.0f);
    EXPECT_EQ(rec.GridCellHeight(kA4H, wide), 0.0f);
    for (int i = 0; i < 12; ++i) {
        const CFloatRect r = rec.GridCellRect(i, kA4W, kA4H, wide);
        EXPECT_GE(r.Width(), 0.0f) << i;
        EXPECT_GE(r.Height(), 0.0f) << i;
    }
}

TEST(PageLayout, RowMajorCellOrder) {
    CPageLayout oneByTwo;
    ASSERT_TRUE(oneByTwo.SetGrid(1, 2));
    const CFloatRect left = oneByTwo.GridCellRect(0, kA4W, kA4H, kTenMm);
    const CFloatRect right = oneByTwo.GridCellRect(1, kA4W, kA4H, kTenMm);
    EXPECT_LT(left.left, right.left);
    EXPECT_FLOAT_EQ(left.top, right.top);

    CPageLayout twoByOne;
    ASSERT_TRUE(twoByOne.SetGrid(2, 1));
    const CFloatRect top = twoByOne.GridCellRect(0, kA4W, kA4H, kTenMm);
    const CFloatRect bottom = twoByOne.GridCellRect(1, kA4W, kA4H, kTenMm);
    EXPECT_FLOAT_EQ(top.left, bottom.left);
    EXPECT_LT(top.top, bottom.top);
}

TEST(PageLayout, SetGridCarriesCellsByIndexAndRefusesBadSizes) {
    CPageLayout rec;
    rec.m_cells[1].skipped = 1;
    rec.m_cells[5].captionCell = 1;
    // Shrinking from 12 cells to 4 drops cell 5 and keeps cells 0 to 3 as they were. The fill
    // value only applies to cells that are added.
    ASSERT_TRUE(rec.SetGrid(2, 2, CLayoutCell{0, 0, 0}));
    ASSERT_EQ(rec.GetCellCount(), 4);
    EXPECT_EQ(rec.m_cells[1].skipped, 1);
    EXPECT_EQ(rec.m_cells[3], (CLayoutCell{0, 1, 0}));
    ASSERT_TRUE(rec.SetGrid(3, 3));
    // Without a fill value, cells 4 to 8 added by growing to 3 by 3 are value-initialised.
    EXPECT_EQ(rec.m_cells[8], CLayoutCell{});
    // Zero or negative sizes, a product that would overflow, and more than kMaxLayoutCells cells
    // are all refused, and the grid stays 3 by 3.
    for (auto [rows, cols] :
         std::initializer_list<std::pair<int, int>>{{0, 3}, {3, -1}, {100000, 100000}, {kMaxLayoutCells + 1, 1}}) {
        EXPECT_FALSE(rec.SetGrid(rows, cols));
        EXPECT_EQ(rec.m_nRows, 3);
        EXPECT_EQ(rec.GetCellCount(), 9);
    }
    EXPECT_EQ(rec.GetCell(9), nullptr);
    EXPECT_EQ(rec.GetCell(-1), nullptr);
}

TEST(PageLayout, CopySettingsKeepsPageNumberAndMakesFreshCells) {
    CPageLayout src;
    src.m_nPage = 3;
    src.m_nArrangeMode = ARRANGE_BY_SIZE;
    src.m_fCellWidth = 88.9f;
    src.m_nSavingMode = 1;
    src.m_bNotChosen = 0;
    src.m_cells[0].captionCell = 1;
    CPageLayout dst;
    dst.m_nPage = 4;
    // The destination's page number survives, and its cells are rebuilt to the source's count from
    // the given cell. The source's caption mark on cell 0 is not carried over.
    dst.CopySettingsFrom(src, CLayoutCell{0, 0, 1});
    EXPECT_EQ(dst.m_nPage, 4);
    EXPECT_EQ(dst.m_nArrangeMode, ARRANGE_BY_SIZE);
    EXPECT_FLOAT_EQ(dst.m_fCellWidth, 88.9f);
    EXPECT_EQ(dst.m_nSavingMode, 1);
    EXPECT_EQ(dst.m_bNotChosen, 0);
    ASSERT_EQ(dst.GetCellCount(), 12);
    EXPECT_EQ(dst.m_cells[0], (CLayoutCell{0, 0, 1}));
    // 88.9 mm times 3.937 pixels per millimetre is 350 pixels.
    EXPECT_NEAR(src.SizeCellWidth(), 350.0, 1e-3);
}

TEST(PageLayout, LookupByPageNumberFallsBackToLastRecord) {
    std::vector<std::unique_ptr<CPageLayout>> list;
    // An empty list gives null.
    EXPECT_EQ(FindPageLayoutIn(list, 1), nullptr);
    for (int page : {2, 1, 3}) {
        list.push_back(std::make_unique<CPageLayout>());
        list.back()->m_nPage = page;
    }
    EXPECT_EQ(FindPageLayoutIn(list, 1), list[1].get());
    EXPECT_EQ(FindPageLayoutIn(list, 2), list[0].get());
    // No record has page 7, so the last record in the list is returned.
    EXPECT_EQ(FindPageLayoutIn(list, 7), list[2].get());
}

}  // namespace
