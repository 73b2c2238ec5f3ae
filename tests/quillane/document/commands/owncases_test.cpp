// The commands' own cases: what each gives back beyond the exact state the
// harness checks (the very objects and records, renumbering, selection,
// render pauses) and who owns what in each state.

#include "commandsfixture.h"

#include "quillane/document/commands/addobjectscommand.h"
#include "quillane/document/commands/addpagecommand.h"
#include "quillane/document/commands/changelayoutcommand.h"
#include "quillane/document/commands/clearactioncommand.h"
#include "quillane/document/commands/deleteobjectscommand.h"
#include "quillane/document/commands/deletepagecommand.h"
#include "quillane/document/commands/imagepropertiescommand.h"
#include "quillane/document/commands/insertpagecommand.h"
#include "quillane/document/commands/movestepcommand.h"
#include "quillane/document/commands/movetoendcommand.h"
#include "quillane/document/commands/pagesetupcommand.h"
#include "quillane/document/commands/resizeobjectcommand.h"

#include <algorithm>

using namespace quillane;

namespace {

class CommandOwnCases : public CommandsFixture {
protected:
    // PositionOf gives a 1-based place in the document's object list, with 0 for an object the
    // list no longer holds. The front object reads 1, and the tests read a 0 as "taken out of the
    // document".
    int PositionOf(const CDrawObj* o) const { return FindListIndex(m_doc.GetObjects(), o); }
    // HasRecord compares pointers, not contents, so it proves that the very same record object
    // came back, not an equal copy.
    bool HasRecord(const CPageLayout* r) const {
        return std::any_of(m_doc.PageLayouts().begin(), m_doc.PageLayouts().end(),
                           [r](const auto& p) { return p.get() == r; });
    }
};

// Pages 1 and 2 are arranged, and m_pics[0] is selected beforehand so the test can check that Undo
// gives back this older selection.
TEST_F(CommandOwnCases, AddOntoOverflowingSheetAddsPagesThatUndoTakesAwayAndRedoBringsBack) {
    m_doc.m_nArrangeFirstPage = 1;
    m_doc.m_nArrangeLastPage = 2;
    Wnd()->SetSelection({m_pics[0]});
    std::vector<std::unique_ptr<CDrawObj>> objs;
    objs.reserve(6);
    for (int i = 0; i < 6; ++i) objs.push_back(MakeTestPicture(2, 2, 2, 40 + i));
    // The raw pointer stays usable through Undo and Redo because the history keeps the command
    // alive.
    auto* cmd = Run(std::make_unique<CAddObjectsCommand>(&m_doc, Wnd(), std::move(objs)));

    // 13 pictures on 2 x 2 pages: pages 3 and 4 are added, the Manual page
    // moves to 5 with its objects.
    ASSERT_EQ(cmd->GetNewPages().size(), 2u);
    // Four pictures fit on a 2 x 2 page, so 13 pictures fill pages 1 to 4 (4+4+4+1). The Manual
    // page, with m_text on it, is pushed from 3 to 5.
    EXPECT_EQ(m_doc.m_nPageCount, 5);
    EXPECT_EQ(m_text->m_nPage, 5);
    EXPECT_EQ(m_doc.FindPageLayout(5)->m_nArrangeMode, ARRANGE_MANUAL);
    // The record and object pointers are copied now, because after Undo the document no longer
    // lists them and only the command holds them.
    const std::vector<CPageLayout*> pages = cmd->GetNewPages();
    const std::vector<CDrawObj*> added = cmd->GetNewObjects();
    // The 13th picture is the single one on page 4, so the last added object lands there.
    EXPECT_EQ(added.back()->m_nPage, 4);

    Undo();
    EXPECT_FALSE(cmd->IsApplied());
    // Undo takes back the two added pages and the six objects, leaving the fixture's three pages
    // and nine objects.
    EXPECT_EQ(m_doc.m_nPageCount, 3);
    EXPECT_EQ(m_doc.GetObjects().size(), 9u);
    // Each added object is out of the list; the pointers are only compared here, never
    // dereferenced.
    for (CDrawObj* o : added) EXPECT_EQ(PositionOf(o), 0);
    for (CPageLayout* r : pages) EXPECT_FALSE(HasRecord(r));
    EXPECT_EQ(m_text->m_nPage, 3);
    EXPECT_EQ(m_doc.FindPageLayout(3)->m_nArrangeMode, ARRANGE_MANUAL);
    // Undo restores the selection that existed before the add, not an empty one.
    EXPECT_EQ(Wnd()->GetSelection(), std::vector<CDrawObj*>{m_pics[0]});

    Redo();
    EXPECT_TRUE(cmd->IsApplied());
    // Redo re-inserts the same page records, not new ones.
    for (CPageLayout* r : pages) EXPECT_TRUE(HasRecord(r));
    EXPECT_EQ(m_text->m_nPage, 5);
    EXPECT_EQ(Wnd()->GetSelection(), added);  // only the added objects
    // The added objects are back in the document's list.
    for (CDrawObj* o : added) EXPECT_GT(PositionOf(o), 0);
}

// The command is made before the resize happens, then the test swaps in a new picture instance as
// the result of the resize.
TEST_F(CommandOwnCases, ResizeTradesPictureInstancesWithoutCopying) {
    const QString original = DumpImage(m_pics[0]->m_pImage.get());
    Run(std::make_unique<CResizeObjectCommand>(&m_doc, Wnd(), m_pics[0]));
    // Only the picture of the throwaway object is kept, so its image becomes m_pics[0]'s picture.
    m_pics[0]->m_pImage = std::move(MakeTestPicture(1, 6, 4)->m_pImage);  // the resized picture
    CxImage* resized = m_pics[0]->m_pImage.get();
    Undo();
    CxImage* kept = m_pics[0]->m_pImage.get();
    // The content is compared, since the first Undo gives back the original picture by value as
    // seen from here.
    EXPECT_EQ(DumpImage(kept), original);
    Redo();
    // Redo gives back the very resized instance, and the second Undo the very instance the first
    // Undo restored, so the command trades instances rather than copying them.
    EXPECT_EQ(m_pics[0]->m_pImage.get(), resized);
    Undo();
    EXPECT_EQ(m_pics[0]->m_pImage.get(), kept);
    EXPECT_EQ(Wnd()->GetSelection(), std::vector<CDrawObj*>{m_pics[0]});
}

TEST_F(CommandOwnCases, ChangeLayoutHoldsTheAddedRecordsWhileUndone) {
    // The command is built inside the lambda before the grids change, so it captures the object
    // order and layouts from before the change.
    auto* cmd = Run([&] {
        auto c = std::make_unique<CChangeLayoutCommand>(&m_doc, Wnd(), CLayoutCommand::ObjectOrder(m_doc));
        // The default layout and the records of pages 1 and 2 all get a 1 x 1 grid, so each
        // picture needs a page of its own.
        for (auto* rec : {m_doc.GetDefaultLayout(), m_doc.FindPageLayout(1), m_doc.FindPageLayout(2)})
            rec->SetGrid(1, 1);
        m_doc.m_nArrangeLastPage = 2;
        return c;
    }());
    // The seven pictures take pages 1 to 7, which moves the Manual page to 8 and makes new records
    // for pages 3 to 7.
    ASSERT_EQ(m_doc.m_nPageCount, 8);  // seven single-picture pages and the Manual page
    std::vector<CPageLayout*> added;
    for (const auto& r : m_doc.PageLayouts())
        if (r->m_nPage >= 3 && r->m_nPage <= 7) added.push_back(r.get());
    ASSERT_EQ(added.size(), 5u);
    Undo();
    EXPECT_FALSE(cmd->IsApplied());
    // Undo leaves only the three records that existed before the change.
    EXPECT_EQ(m_doc.PageLayouts().size(), 3u);
    for (CPageLayout* r : added) EXPECT_FALSE(HasRecord(r));
    Redo();
    // Redo gives back the same five record objects.
    for (CPageLayout* r : added) EXPECT_TRUE(HasRecord(r));
    EXPECT_EQ(m_doc.m_nPageCount, 8);
}

// The objects are listed out of document order and are not adjacent, so Undo must put each back at
// its own index.
TEST_F(CommandOwnCases, DeleteNonAdjacentObjectsPutsEachBackAtItsPlaceSelected) {
    const std::vector<CDrawObj*> doomed{m_pics[4], m_pics[0], m_rect};
    std::vector<int> positions;
    positions.reserve(doomed.size());
    // The 1-based positions are recorded before the delete, for the comparison after Undo.
    for (CDrawObj* o : doomed) positions.push_back(PositionOf(o));
    Wnd()->SetSelection(doomed);
    auto* cmd = Run(std::make_unique<CDeleteObjectsCommand>(&m_doc, Wnd(), Wnd()->GetSelection()));
    EXPECT_TRUE(cmd->IsApplied());
    // Three of the nine objects are removed and the selection is cleared.
    EXPECT_EQ(m_doc.GetObjects().size(), 6u);
    EXPECT_TRUE(Wnd()->GetSelection().empty());
    // Page 1 re-flows: the picture after the deleted one moves up a cell.
    const CFloatRect cell0 = m_doc.FindPageLayout(1)->GridCellRect(0, m_doc.m_fPageWidth, m_doc.m_fPageHeight,
                                                                   m_doc.m_margins);
    // With m_pics[0] gone, m_pics[1] moves into grid cell 0 of page 1.
    EXPECT_EQ(m_pics[1]->m_rcfPage, cell0);

    Undo();
    for (size_t i = 0; i < doomed.size(); ++i) EXPECT_EQ(PositionOf(doomed[i]), positions[i]);
    // Undo selects the deleted objects again, in the order they were given.
    EXPECT_EQ(Wnd()->GetSelection(), doomed);
    // m_pics[1] moves back out of cell 0 because m_pics[0] takes it again.
    EXPECT_NE(m_pics[1]->m_rcfPage, cell0);
    Redo();
    // Redo removes all three again.
    for (CDrawObj* o : doomed) EXPECT_EQ(PositionOf(o), 0);
}

TEST_F(CommandOwnCases, InsertPageOnPageTwoOfFourRenumbersAndUndoRenumbersBack) {
    // A copy of the Manual record for page 3 becomes page 4, and m_rect moves there, giving a
    // four-page document with the current page on 2.
    auto manual2 = std::make_unique<CPageLayout>(*m_doc.FindPageLayout(3));
    manual2->m_nPage = 4;
    m_doc.PageLayouts().push_back(std::move(manual2));
    m_doc.m_nPageCount = 4;
    m_rect->m_nPage = 4;
    m_doc.m_nCurrentPage = 2;
    auto rec = NewPageRecord(2);
    CPageLayout* record = rec.get();
    auto* cmd = Run(std::make_unique<CInsertPageCommand>(&m_doc, Wnd(), std::move(rec)));
    // The command does not change the page count, so the test raises it here.
    m_doc.m_nPageCount += 1;  // the window's part
    // Every object on page 2 or later moves up one page: m_pics[4] goes from 2 to 3, m_text from 3
    // to 4, and m_rect from 4 to 5.
    EXPECT_EQ(m_pics[4]->m_nPage, 3);
    EXPECT_EQ(m_text->m_nPage, 4);
    EXPECT_EQ(m_rect->m_nPage, 5);
    // A text box is created for the new page's caption cell, and it sits on the inserted page 2.
    ASSERT_EQ(cmd->GetCreatedTextBoxes().size(), 1u);  // for the new page's caption cell
    EXPECT_EQ(cmd->GetCreatedTextBoxes()[0]->m_nPage, 2);
    Undo();
    // Undo removes the record, moves every page number back down by one and restores the count of
    // 4.
    EXPECT_FALSE(HasRecord(record));
    EXPECT_EQ(m_pics[4]->m_nPage, 2);
    EXPECT_EQ(m_text->m_nPage, 3);
    EXPECT_EQ(m_rect->m_nPage, 4);
    EXPECT_EQ(m_doc.m_nPageCount, 4);
    // Nine objects remain, so Undo also takes out the caption text box the command created.
    EXPECT_EQ(m_doc.GetObjects().size(), 9u);
    Redo();
    // Redo re-inserts the same record object.
    EXPECT_TRUE(HasRecord(record));
    EXPECT_EQ(m_rect->m_nPage, 5);
}

TEST_F(CommandOwnCases, DeleteLastPageMovesCurrentPageAndTakesItsDefaultLayout) {
    // The current page is the one being deleted, so the command has to move it.
    m_doc.m_nCurrentPage = 3;
    CPageLayout* last = m_doc.FindPageLayout(3);
    // A copy of the default layout is kept so the test can compare it after Undo.
    const CPageLayout defaultBefore = *m_doc.GetDefaultLayout();
    auto* cmd = Run(std::make_unique<CDeletePageCommand>(&m_doc, Wnd(), last));
    EXPECT_TRUE(cmd->IsApplied());
    EXPECT_EQ(m_doc.m_nPageCount, 2);
    // The current page falls back to the new last page, 2.
    EXPECT_EQ(m_doc.m_nCurrentPage, 2);
    // The default layout now matches page 2's layout, compared as dumped text.
    EXPECT_EQ(DumpLayout(*m_doc.GetDefaultLayout()), DumpLayout(*m_doc.FindPageLayout(2)));
    // m_text, which was on page 3, leaves the document with that page.
    EXPECT_EQ(PositionOf(m_text), 0);
    Undo();
    EXPECT_TRUE(HasRecord(last));
    EXPECT_EQ(m_doc.m_nCurrentPage, 3);
    EXPECT_GT(PositionOf(m_text), 0);
    // Undo restores the default layout that existed before the delete.
    EXPECT_EQ(DumpLayout(*m_doc.GetDefaultLayout()), DumpLayout(defaultBefore));
    // Undo also scrolls the window back to page 3.
    EXPECT_EQ(Wnd()->m_scrolledPages.back(), 3);
}

TEST_F(CommandOwnCases, DeletePageKeepsTheLastPage) {
    // The document is cut down to a single page record and a page count of 1.
    m_doc.PageLayouts().resize(1);
    m_doc.m_nPageCount = 1;
    Run(std::make_unique<CDeletePageCommand>(&m_doc, Wnd(), m_doc.FindPageLayout(1)));
    // Deleting the only page changes nothing, and its Undo changes nothing either.
    EXPECT_EQ(m_doc.m_nPageCount, 1);
    EXPECT_EQ(m_doc.PageLayouts().size(), 1u);
    Undo();
    EXPECT_EQ(m_doc.PageLayouts().size(), 1u);
}

TEST_F(CommandOwnCases, MoveToBackThenUndoReturnsBeforeItsSuccessor) {
    // After the move to the back, m_pics[2] is at the front of the list, position 1.
    Run(std::make_unique<CMoveToEndCommand>(&m_doc, Wnd(), false, m_pics[3], m_pics[2]));
    EXPECT_EQ(PositionOf(m_pics[2]), 1);
    Undo();
    // Undo puts m_pics[2] directly before m_pics[3] rather than at a stored index.
    EXPECT_EQ(PositionOf(m_pics[2]) + 1, PositionOf(m_pics[3]));
}

TEST_F(CommandOwnCases, StepAtTheEndOfTheListMovesNothingAndUndoNeither) {
    CDrawObj* first = m_doc.GetObjects().front().get();
    CDrawObj* second = m_doc.GetObjects()[1].get();
    // The front object is stepped further toward the front, where there is no room to go.
    Run(std::make_unique<CMoveStepCommand>(&m_doc, Wnd(), false, first));
    EXPECT_EQ(PositionOf(first), 1);
    Undo();
    // Undo of a move that did nothing leaves both the first and the second object where they were.
    EXPECT_EQ(PositionOf(first), 1);
    EXPECT_EQ(PositionOf(second), 2);
}

TEST_F(CommandOwnCases, PanDragUndoGoesBackToTheOffsetsFromBeforeTheDrag) {
    // 1 and 2 are the offsets from before the drag.
    m_pics[0]->m_fPanX = 1;
    m_pics[0]->m_fPanY = 2;
    // The select tool pans first and makes the command when the drag ends.
    m_pics[0]->m_fPanX = 15;
    m_pics[0]->m_fPanY = 25;
    auto cmd = std::make_unique<CImagePropertiesCommand>(&m_doc, Wnd(), std::vector<CDrawObj*>{m_pics[0]});
    // The old offsets are passed in explicitly, so Undo restores 1, 2 and Redo restores the
    // current 15, 25.
    cmd->SetScrollOffsets(1, 2);
    Run(std::move(cmd));
    Undo();
    EXPECT_EQ(m_pics[0]->m_fPanX, 1);
    EXPECT_EQ(m_pics[0]->m_fPanY, 2);
    Redo();
    EXPECT_EQ(m_pics[0]->m_fPanX, 15);
}

TEST_F(CommandOwnCases, ClearActionUndoGivesBackEditsAndPictureAndRedoRendersAgain) {
    // A single grayscale step is added to the picture's edit list for the command to clear.
    m_pics[0]->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpGrayScale));
    const QString picture = DumpImage(m_pics[0]->m_pImage.get());
    Run(std::make_unique<CClearActionCommand>(&m_doc, Wnd(), std::vector<CDrawObj*>{m_pics[0]}));
    EXPECT_TRUE(m_pics[0]->m_editOps.empty());
    // Clearing the edits marks the picture as not rendered, so it will be rebuilt.
    EXPECT_EQ(m_pics[0]->m_bRendered, 0);
    // The test changes the pixels and sets the rendered flag itself, as a renderer would after a
    // rebuild.
    m_pics[0]->m_pImage->Clear(9);  // the renderer rebuilt it from the file
    m_pics[0]->m_bRendered = 1;
    Undo();
    ASSERT_EQ(m_pics[0]->m_editOps.size(), 1u);
    EXPECT_EQ(m_pics[0]->m_editOps[0]->op, ImageEditOp::OpGrayScale);
    // Undo gives back both the edit step and the pixels from before the clear, not the rebuilt
    // ones.
    EXPECT_EQ(DumpImage(m_pics[0]->m_pImage.get()), picture);
    Redo();
    EXPECT_TRUE(m_pics[0]->m_editOps.empty());
    // Redo clears the edits and the rendered flag again.
    EXPECT_EQ(m_pics[0]->m_bRendered, 0);
}

TEST_F(CommandOwnCases, PageSetupPausesRenderingAndRulerMarkersFollowTheMargins) {
    auto cmd = std::make_unique<CPageSetupCommand>(&m_doc, Wnd(), CLayoutCommand::ObjectOrder(m_doc));
    // Constructing the command already pauses rendering at least once, and the pause is balanced,
    // so the depth is back at 0.
    EXPECT_GT(Wnd()->m_nPauses, 0);
    EXPECT_EQ(Wnd()->m_nPauseDepth, 0);
    // The margins and the ruler markers are both set to 100 on every side, and the objects are
    // rearranged before the command runs.
    m_doc.m_margins = m_doc.m_rulerMarkers = CMarginsF{100, 100, 100, 100};
    m_doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
    Run(std::move(cmd));
    // Only the markers change here, as if a ruler were dragged without being applied.
    m_doc.m_rulerMarkers = CMarginsF{1, 2, 3, 4};  // dragged, not applied
    const int pauses = Wnd()->m_nPauses;
    Undo();
    // Undo pauses rendering again and leaves the pause depth balanced at 0.
    EXPECT_GT(Wnd()->m_nPauses, pauses);
    EXPECT_EQ(Wnd()->m_nPauseDepth, 0);
    // Undo resets the markers to the restored margins, dropping the unapplied drag.
    EXPECT_EQ(m_doc.m_rulerMarkers, m_doc.m_margins);
    // The margins go back to the fixture's starting values.
    EXPECT_EQ(m_doc.m_margins, (CMarginsF{39.37f, 39.37f, 39.37f, 39.37f}));
    EXPECT_EQ(m_pics[0]->m_bRendered, 0);  // rendered again at the old geometry
}

// Ownership: every state of every command can end (history cleared,
// redo side discarded, document gone first) without a leak or a second
// free; the sanitizer build checks it.
TEST_F(CommandOwnCases, CommandsFreeOnlyWhatTheyHold) {
    // One picture is added, bringing the document to ten objects.
    std::vector<std::unique_ptr<CDrawObj>> objs;
    objs.push_back(MakeTestPicture(3));
    Run(std::make_unique<CAddObjectsCommand>(&m_doc, Wnd(), std::move(objs)));
    // A page record for page 4 is added.
    Run(std::make_unique<CAddPageCommand>(&m_doc, Wnd(), NewPageRecord(4)));
    // m_pics[6] is deleted, and then page 1 is deleted.
    Run(std::make_unique<CDeleteObjectsCommand>(&m_doc, Wnd(), std::vector<CDrawObj*>{m_pics[6]}));
    Run(std::make_unique<CDeletePageCommand>(&m_doc, Wnd(), m_doc.FindPageLayout(1)));
    // Undoing two steps reverses the page delete and the object delete, so those commands sit on
    // the redo side.
    m_manager.Undo(&m_doc, 2);  // delete page and delete objects undone
    // A new command discards the two undone ones: their objects are back in
    // the document, which keeps them.
    Run(std::make_unique<CMoveStepCommand>(&m_doc, Wnd(), true, m_pics[6]));
    // m_pics[6] is back in the document, and on page 2.
    EXPECT_GT(PositionOf(m_pics[6]), 0);
    EXPECT_EQ(m_pics[6]->m_nPage, 2);
    // Three steps are undone: the move step, the page add and the object add. The last two now
    // hold their page and their object.
    m_manager.Undo(&m_doc, 3);  // the add-page and add-objects commands now hold their page and object
    // A new command discards those two undone commands and what they hold, leaving the nine
    // fixture objects minus m_pics[5].
    Run(std::make_unique<CDeleteObjectsCommand>(&m_doc, Wnd(), std::vector<CDrawObj*>{m_pics[5]}));
    EXPECT_EQ(m_doc.GetObjects().size(), 8u);
    // An unrun command owns what it was given.
    std::vector<std::unique_ptr<CDrawObj>> unrun;
    unrun.push_back(MakeTestPicture(1));
    // These commands are never run and are destroyed at the end of the test, together with what
    // they were given.
    CAddObjectsCommand never(&m_doc, Wnd(), std::move(unrun));
    CAddPageCommand neverPage(&m_doc, Wnd(), NewPageRecord(9));
}

TEST_F(CommandOwnCases, CommandsRunWithoutAWindow) {
    // The document has no view, and each command here gets a null window.
    m_doc.SetView(nullptr);
    std::vector<std::unique_ptr<CDrawObj>> objs;
    objs.push_back(MakeTestPicture(1));
    auto* add = Run(std::make_unique<CAddObjectsCommand>(&m_doc, nullptr, std::move(objs)));
    // The added picture is arranged onto page 2.
    EXPECT_EQ(add->GetNewObjects().front()->m_nPage, 2);  // arranged: page 1 is full
    Run(std::make_unique<CDeleteObjectsCommand>(&m_doc, nullptr, std::vector<CDrawObj*>{m_pics[0]}));
    Undo();
    Undo();
    // Two Undos take back the delete and then the add, leaving the fixture's nine objects.
    EXPECT_EQ(m_doc.GetObjects().size(), 9u);
}

}  // namespace
