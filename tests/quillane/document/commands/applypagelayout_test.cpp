// A change of layout for a range of pages, made by the document inside the
// change-layout command as the Layout dialog, the presets and No Space make
// it: which records take it, what a record keeps of what is not given, and
// that the whole change is one undo step.

#include "commandsfixture.h"

#include "quillane/document/commands/changelayoutcommand.h"

using namespace quillane;

namespace {

using ApplyPageLayoutTest = CommandsFixture;

TEST_F(ApplyPageLayoutTest, TheRangeAndTheDefaultTakeTheChangeAndOneUndoGivesEverythingBack) {
    for (CDrawImage* p : m_pics) p->m_bRendered = 1;
    const QStringList before = State();
    CPageLayoutChange change;
    change.grid = CPageLayoutChange::Grid{1, 2};
    change.cells = {CLayoutCell{1, 0, 0}};
    change.gridSpacing = CPageLayoutChange::Spacing{0.0f, 0.0f};
    auto cmd = std::make_unique<CChangeLayoutCommand>(&m_doc, Wnd(), CLayoutCommand::ObjectOrder(m_doc));
    m_doc.ApplyPageLayout(2, 3, change);

    EXPECT_EQ(m_doc.m_nArrangeFirstPage, 2);
    EXPECT_EQ(m_doc.m_nArrangeLastPage, 3);
    for (const CPageLayout* rec : {m_doc.GetDefaultLayout(), m_doc.FindPageLayout(2), m_doc.FindPageLayout(3)}) {
        EXPECT_EQ(rec->m_nArrangeMode, ARRANGE_CONTACT_SHEET);
        EXPECT_EQ(rec->m_nCols, 2);
        EXPECT_EQ(rec->m_cells, (std::vector<CLayoutCell>{{1, 0, 0}, {0, 1, 0}}));
        EXPECT_EQ(rec->m_fRowSpacing, 0.0f);
    }
    EXPECT_EQ(m_doc.FindPageLayout(1)->m_nCols, 2);  // the 2 x 2 page outside the range is left alone
    EXPECT_EQ(m_doc.FindPageLayout(1)->m_nRows, 2);
    // Only the pictures of the range lose their renderings.
    for (CDrawImage* p : m_pics) EXPECT_EQ(p->m_bRendered, p->m_nPage == 1 ? 1 : 0) << p->m_nPage;

    Run(std::move(cmd));
    EXPECT_NE(State(), before);
    Undo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(m_doc.m_nArrangeLastPage, 1);
    EXPECT_EQ(m_doc.FindPageLayout(3)->m_nArrangeMode, ARRANGE_MANUAL);
    EXPECT_EQ(m_doc.GetDefaultLayout()->m_nCols, 2);
}

TEST_F(ApplyPageLayoutTest, WhatTheChangeDoesNotGiveEachRecordKeeps) {
    CPageLayout rec;
    rec.SetGrid(3, 2);
    rec.m_fRowSpacing = 7.0f;
    rec.m_fCellWidth = 50.0f;
    rec.m_fSizeColSpacing = 4.0f;
    rec.m_nSavingMode = 1;
    struct Case {
        const char* name;
        CPageLayoutChange change;
        int rows;
        float rowSpacing, cellWidth, sizeColSpacing;
        int savingMode;
    };
    CPageLayoutChange grid, sizes;
    grid.grid = CPageLayoutChange::Grid{1, 1};
    grid.savingMode = 0;
    sizes.mode = ARRANGE_BY_SIZE;
    sizes.cellSize = CPageLayoutChange::Size{101.6f, 152.4f};
    sizes.sizeSpacing = CPageLayoutChange::Spacing{0.0f, 0.0f};
    CPageLayoutChange spacing;
    spacing.gridSpacing = CPageLayoutChange::Spacing{1.0f, 2.0f};
    const Case cases[] = {
        {"nothing given", CPageLayoutChange{}, 3, 7.0f, 50.0f, 4.0f, 1},
        {"grid and saving mode", grid, 1, 7.0f, 50.0f, 4.0f, 0},
        {"print size without gaps", sizes, 3, 7.0f, 101.6f, 0.0f, 1},
        {"grid spacing", spacing, 3, 1.0f, 50.0f, 4.0f, 1},
    };
    for (const Case& c : cases) {
        CPageLayout r = rec;
        r.m_bNotChosen = 1;
        c.change.ApplyTo(r);
        EXPECT_EQ(r.m_nRows, c.rows) << c.name;
        EXPECT_EQ(r.m_nArrangeMode, c.change.mode) << c.name;
        EXPECT_EQ(r.m_fRowSpacing, c.rowSpacing) << c.name;
        EXPECT_EQ(r.m_fCellWidth, c.cellWidth) << c.name;
        EXPECT_EQ(r.m_fSizeColSpacing, c.sizeColSpacing) << c.name;
        EXPECT_EQ(r.m_nSavingMode, c.savingMode) << c.name;
        EXPECT_EQ(r.m_bNotChosen, 0) << c.name;
        // A fresh cell array of the grid: picture cells with captions.
        EXPECT_EQ(r.m_cells, std::vector<CLayoutCell>(size_t(r.m_nRows) * size_t(r.m_nCols), CLayoutCell{0, 1, 0}))
            << c.name;
    }
}

TEST_F(ApplyPageLayoutTest, ADocumentWithoutRecordsGetsOneToTakeTheChange) {
    m_doc.PageLayouts().clear();
    CPageLayoutChange change;
    change.grid = CPageLayoutChange::Grid{2, 3};
    m_doc.ApplyPageLayout(1, 1, change);
    ASSERT_EQ(m_doc.PageLayouts().size(), 1u);
    EXPECT_EQ(m_doc.PageLayouts().front()->m_nPage, 1);
    EXPECT_EQ(m_doc.PageLayouts().front()->m_cells.size(), 6u);
    EXPECT_EQ(m_doc.PageLayouts().front()->m_nCols, 3);
}

}  // namespace
