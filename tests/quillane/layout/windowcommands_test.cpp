// Undoable layout commands run against the real page layout window: the
// margin drag of a ruler as one page setup change that re-arranges the
// pages, the window's selection kept and given back by a command, and the
// window's scrolling that the commands ask for.
#include "layoutfixture.h"

#include "platform/geometry/geometry.h"
#include "quillane/document/arrange.h"
#include "quillane/document/commands/deleteobjectscommand.h"
#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/commands/pagesetupcommand.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/pageruler.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace layouttest;

namespace {

// A 2 x 2 Contact Sheet of six pictures (four on page 1, two on page 2) in
// a page view, with an undo history. The pictures have no files: the
// renderer keeps what they show, so their pixels stay as made.
class WindowCommandsTest : public PageViewFixture {
protected:
    void SetUp() override {
        PageViewFixture::SetUp();
        for (auto* rec : {m_doc.GetDefaultLayout(), m_doc.FindPageLayout(1)}) {
            rec->m_cells.clear();
            rec->SetGrid(2, 2, CLayoutCell{0, 0, 0});
            rec->m_bNotChosen = 0;
        }
        for (int i = 0; i < 6; ++i)
            m_pics.push_back(static_cast<CDrawImage*>(m_doc.AddObject(MakeTestPicture(1, 4, 3, i + 1))));
        m_doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, nullptr);
        ASSERT_EQ(m_doc.m_nPageCount, 2);
        ASSERT_EQ(m_doc.PageLayouts().size(), 2u);

        // The whole page shows, so that both rulers reach every marker.
        ShowView(834, 700, CQuillaneView::ZOOM_FIT_PAGE);
        m_view->RecalcPageLayout(true);
        m_doc.SetModifiedFlag(false);
    }

    QStringList State() { return DumpDocument(m_doc, &Wnd()); }
    CUndoStack& Stack() { return *m_manager.FindStack(&m_doc); }
    void Undo() { m_manager.Undo(&m_doc, 1); }
    void Redo() { m_manager.Redo(&m_doc, 1); }

    // Drags a ruler's margin marker `by` pixels along the ruler and lets go.
    void DragMarker(CPageRuler& ruler, int marker, int by) {
        m_view->UpdateRulers();
        const CRect handle = ruler.Marker(marker).handle;
        const CRect band = ruler.Band();
        const bool h = ruler.IsHorizontal();
        const QPoint from = h ? QPoint(handle.left, band.top + 5) : QPoint(band.left + 5, handle.top);
        const QPoint to = h ? from + QPoint(by, 0) : from + QPoint(0, by);
        QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, from);
        ASSERT_EQ(ruler.DraggedMarkerIndex(), marker);
        QTest::mouseMove(&ruler, to);
        QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, to);
    }

    // Where the arrangement puts picture i with the document's margins:
    // in list order into the cells of page 1, then of page 2.
    CFloatRect CellOf(int i) const {
        const CPageLayout& rec = *m_doc.FindPageLayout(i / 4 + 1);
        return rec.GridCellRect(i % 4, m_doc.m_fPageWidth, m_doc.m_fPageHeight, m_doc.m_margins);
    }

    CScriptedMessageBoxes m_boxes;
    std::vector<CDrawImage*> m_pics;
};

TEST_F(WindowCommandsTest, MarginDragIsOneUndoablePageSetupThatRearrangesThePages) {
    struct Case {
        const char* what;
        bool horizontal;
        int marker;
        int by;
        float CMarginsF::*side;
        bool autoArrange;
    } cases[] = {
        {"left margin wider", true, 1, 60, &CMarginsF::left, true},
        {"right margin wider", true, 2, -45, &CMarginsF::right, true},
        {"top margin wider", false, 1, 50, &CMarginsF::top, true},
        {"bottom margin narrower", false, 2, 15, &CMarginsF::bottom, true},
        {"left margin, window not arranging", true, 1, 40, &CMarginsF::left, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wnd().m_bAutoArrange = c.autoArrange ? 1 : 0;
        Wnd().SetSelection({m_pics[2], m_pics[0]});
        const QStringList before = State();
        const CMarginsF marginsBefore = m_doc.m_margins;
        std::vector<CFloatRect> placesBefore;
        for (CDrawImage* p : m_pics) placesBefore.push_back(p->m_rcfPage);
        const int undoCount = Stack().GetUndoCount();
        CPageRuler& ruler = c.horizontal ? *m_view->GetHorzRuler() : *m_view->GetVertRuler();

        DragMarker(ruler, c.marker, c.by);
        const float z = ruler.m_fZoom;
        const float moved = m_doc.m_margins.*c.side - marginsBefore.*c.side;
        EXPECT_NEAR(std::abs(moved), std::abs(c.by) / z, 2.0f / z);
        EXPECT_EQ(moved > 0, (c.by > 0) == (c.marker == 1));
        EXPECT_EQ(m_doc.m_rulerMarkers.*c.side, m_doc.m_margins.*c.side);
        // Every picture sits in its cell of the new margins (or stays put
        // when the window does not arrange).
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(m_pics[size_t(i)]->m_nPage, i / 4 + 1) << i;
            EXPECT_EQ(m_pics[size_t(i)]->m_rcfPage, c.autoArrange ? CellOf(i) : placesBefore[size_t(i)]) << i;
        }
        // One command, the window's own, done and closed; the selection is
        // the one from before.
        ASSERT_EQ(Stack().GetUndoCount(), undoCount + 1);
        EXPECT_EQ(Wnd().GetPendingCommand(), Stack().PeekUndo());
        EXPECT_NE(dynamic_cast<CPageSetupCommand*>(Stack().PeekUndo()), nullptr);
        EXPECT_TRUE(Stack().PeekUndo()->IsClosed());
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(Wnd().GetSelection(), (std::vector<CDrawObj*>{m_pics[2], m_pics[0]}));
        const QStringList after = State();
        ASSERT_NE(after, before);

        Undo();
        EXPECT_EQ(State(), before);
        Redo();
        EXPECT_EQ(State(), after);
        Undo();
        EXPECT_EQ(State(), before);
        // The rulers show the restored margins again.
        m_view->UpdateRulers();
        EXPECT_EQ(ruler.Marker(c.marker).position, marginsBefore.*c.side);
    }
}

TEST_F(WindowCommandsTest, ANewCommandLeavesAnUndoneOneAlone) {
    // The window's command is undone and then thrown away by the history
    // when another change comes: the next drag must not touch it.
    CPageRuler& ruler = *m_view->GetHorzRuler();
    DragMarker(ruler, 1, 30);
    Undo();
    auto other = std::make_unique<CPageSetupCommand>(&m_doc, &Wnd(), CLayoutCommand::ObjectOrder(m_doc));
    other.release()->Do();  // drops the undone command
    ASSERT_EQ(Stack().GetRedoCount(), 0);
    DragMarker(ruler, 1, 30);
    EXPECT_EQ(Stack().GetUndoCount(), 2);
    EXPECT_EQ(Wnd().GetPendingCommand(), Stack().PeekUndo());
}

TEST_F(WindowCommandsTest, DeleteRunAgainstTheWindowGivesItsSelectionBack) {
    // Selected in an order other than the list order.
    Wnd().Select(m_pics[5], false);
    Wnd().Select(m_pics[1], true);
    Wnd().Select(m_pics[1], true);  // no repeats
    const std::vector<CDrawObj*> selection{m_pics[5], m_pics[1]};
    ASSERT_EQ(Wnd().GetSelection(), selection);
    const QStringList before = State();

    Wnd().ClearPendingCommand();
    Wnd().SetPendingCommand(std::make_unique<CDeleteObjectsCommand>(&m_doc, &Wnd(), Wnd().GetSelection()));
    Wnd().DoPendingCommand();
    EXPECT_EQ(m_doc.GetObjects().size(), 4u);
    EXPECT_TRUE(Wnd().GetSelection().empty());
    EXPECT_TRUE(m_doc.IsModified());
    const QStringList after = State();

    Undo();
    EXPECT_EQ(Wnd().GetSelection(), selection);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(m_doc.IsModified());
    Redo();
    EXPECT_EQ(State(), after);
    EXPECT_TRUE(Wnd().GetSelection().empty());
    // Painting with the restored selection after another undo is sound.
    Undo();
    Wnd().repaint();
    EXPECT_EQ(Wnd().GetSelection(), selection);
}

TEST_F(WindowCommandsTest, ScrollingToAPageOrAnObjectMovesTheViewAndItsScrollBar) {
    m_view->SetViewMode(CQuillaneView::ZOOM_FIT_WIDTH);
    m_view->resize(834, 400);
    QApplication::processEvents();
    const double z = Wnd().EffectiveZoom();
    const int gap = int(z * 20.0);
    Wnd().ScrollToPage(2);
    EXPECT_EQ(m_doc.m_nVScroll, Wnd().GetPageTop(2));
    EXPECT_NEAR(Wnd().GetPageRect(2).top, gap, 1);
    EXPECT_EQ(m_view->GetVertScrollBar()->value(), RoundHalfUp(double(m_doc.m_nVScroll) / m_view->VerticalUnit()));

    CDrawObj* obj = m_pics[2];  // second row of page 1
    Wnd().ScrollToObject(obj);
    EXPECT_EQ(m_doc.m_nVScroll, Wnd().GetPageTop(1) + int(z * obj->m_rcfPage.top) + 10);
    // The object's top shows the page's gap less 10 pixels below the window's top.
    EXPECT_NEAR(Wnd().GetPageRect(1).top + int(z * obj->m_rcfPage.top), gap - 10, 2);
    Wnd().ScrollToObject(nullptr);  // nothing
    EXPECT_EQ(m_doc.m_nVScroll, Wnd().GetPageTop(1) + int(z * obj->m_rcfPage.top) + 10);
}

}  // namespace
