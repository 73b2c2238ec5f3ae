// The page layout window's own commands run as the main window runs them
// (through the window's command set, by command id): page and layout commands, arrangement
// commands and picture commands. Each changes the document as its rule
// says, leaves one command in the undo history, and undo gives back the
// exact document, redo the changed one.
#include "layoutfixture.h"

#include "common/imageeditop.h"
#include "common/widgets/xpbutton.h"
#include "quillane/document/commandids.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/dialogs/findpagedlg.h"
#include "quillane/layout/dialogs/layoutdlg.h"
#include "quillane/layout/dialogs/layoutpaneldlg.h"
#include "quillane/layout/dialogs/lengthspin.h"
#include "quillane/layout/dialogs/printsizecombo.h"
#include "quillane/layout/dialogs/setdimensionsdlg.h"
#include "quillane/layout/imageoperations.h"
#include "quillane/layout/pageoperations.h"
#include "quillane/layout/pageruler.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenmodal.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>
#include <map>

using namespace layouttest;

namespace {

// Page 1 is Manual with three pictures, a text box and a wide picture;
// page 2 is a 2 x 2 Contact Sheet with one picture.
class LayoutCommandsTest : public PageViewFixture {
protected:
    enum Obj { A, B, C, T, Wide, D };

    void SetUp() override {
        PageViewFixture::SetUp();
        CPageLayout* page1 = m_doc.FindPageLayout(1);
        page1->m_nArrangeMode = ARRANGE_MANUAL;
        page1->m_bNotChosen = 0;
        auto page2 = std::make_unique<CPageLayout>(*page1);
        page2->m_nPage = 2;
        page2->m_nArrangeMode = ARRANGE_CONTACT_SHEET;
        page2->SetGrid(2, 2, CLayoutCell{0, 1, 0});
        m_doc.PageLayouts().push_back(std::move(page2));
        m_doc.m_nPageCount = 2;
        const CFloatRect places[] = {
            {100, 100, 200, 180}, {300, 150, 360, 250}, {500, 300, 650, 400},
            {100, 600, 300, 700}, {50, 800, 750, 860},  {100, 100, 300, 300},
        };
        for (int i = 0; i < 6; ++i) {
            std::unique_ptr<CDrawObj> obj;
            if (i == T) {
                obj = std::make_unique<CDrawText>();
                obj->m_nPage = 1;
            } else {
                obj = MakeTestPicture(i == D ? 2 : 1, 4, 2, i + 1);
            }
            obj->m_rcfPage = places[i];
            obj->m_rcfPlaced = places[i];
            obj->m_rcPage = places[i].Rounded();
            m_objs.push_back(m_doc.AddObject(std::move(obj)));
        }
        ShowView(834, 700, CQuillaneView::ZOOM_FIT_PAGE);
        m_view->RecalcPageLayout(true);
        m_doc.SetModifiedFlag(false);
    }

    // The document as text, one line for each part, so that a difference
    // shows where it is.
    std::string State() { return DumpDocument(m_doc, &Wnd()).join(QLatin1Char('\n')).toStdString(); }
    CUndoStack& Stack() { return *m_manager.FindStack(&m_doc); }
    void Select(std::initializer_list<Obj> objs) {
        std::vector<CDrawObj*> sel;
        for (Obj o : objs) sel.push_back(m_objs[size_t(o)]);
        Wnd().SetSelection(sel);
    }
    bool Enabled(int id) {
        const auto s = Wnd().Commands().State(id);
        return s && s->enabled;
    }
    CDrawImage* Pic(Obj o) { return static_cast<CDrawImage*>(m_objs[size_t(o)]); }
    std::vector<CDrawObj*> Order() {
        std::vector<CDrawObj*> order;
        for (const auto& o : m_doc.GetObjects()) order.push_back(o.get());
        return order;
    }

    // Runs a command and checks that it made one undoable change: undo
    // gives back `before`, redo the state after it.
    void RunAndCheckUndo(int id, const std::function<void()>& check) {
        const std::string before = State();
        const int undoCount = Stack().GetUndoCount();
        ASSERT_TRUE(Enabled(id)) << id;
        ASSERT_TRUE(Wnd().Commands().Run(id)) << id;
        check();
        EXPECT_TRUE(m_doc.IsModified());
        ASSERT_EQ(Stack().GetUndoCount(), undoCount + 1);
        const std::string after = State();
        EXPECT_NE(after, before);
        m_manager.Undo(&m_doc, 1);
        EXPECT_EQ(State(), before);
        m_manager.Redo(&m_doc, 1);
        EXPECT_EQ(State(), after);
        m_manager.Undo(&m_doc, 1);
    }

    CScriptedMessageBoxes m_boxes;
    std::vector<CDrawObj*> m_objs;
};

TEST_F(LayoutCommandsTest, ArrangementCommandsMoveAndSizeBySelectionAndUndo) {
    const float W = m_doc.m_fPageWidth;
    struct Case {
        const char* what;
        int id;
        std::initializer_list<Obj> selection;
        std::map<Obj, CFloatRect> expected;  // objects not named stay where they are
    } cases[] = {
        {"align left", cmd::kAlignLeft, {A, B, C}, {{A, {500, 100, 600, 180}}, {B, {500, 150, 560, 250}}}},
        {"align right", cmd::kAlignRight, {A, B, C}, {{A, {550, 100, 650, 180}}, {B, {590, 150, 650, 250}}}},
        {"align top", cmd::kAlignTop, {A, B, C}, {{A, {100, 300, 200, 380}}, {B, {300, 300, 360, 400}}}},
        {"align bottom", cmd::kAlignBottom, {A, B, C}, {{A, {100, 320, 200, 400}}, {B, {300, 300, 360, 400}}}},
        {"space across: the middle one centred", cmd::kSpaceAcross, {A, B, C}, {{B, {320, 150, 380, 250}}}},
        {"space down", cmd::kSpaceDown, {A, B, C}, {{B, {300, 190, 360, 290}}}},
        {"same width", cmd::kMakeSameWidth, {A, B, C}, {{A, {100, 100, 250, 180}}, {B, {300, 150, 450, 250}}}},
        {"same height", cmd::kMakeSameHeight, {A, C}, {{A, {100, 100, 200, 200}}}},
        {"same size", cmd::kMakeSameSize, {A, B, C}, {{A, {100, 100, 250, 200}}, {B, {300, 150, 450, 250}}}},
        {"same width up to the page's edge", cmd::kMakeSameWidth, {C, Wide}, {{C, {W - 700, 300, W, 400}}}},
        {"centre the group across",
         cmd::kCenterHorizontal,
         {A, C},
         {{A, {W / 2 - 275, 100, W / 2 - 175, 180}}, {C, {W / 2 + 125, 300, W / 2 + 275, 400}}}},
        {"centre each across",
         cmd::kHorizCenter,
         {A, C},
         {{A, {W / 2 - 50, 100, W / 2 + 50, 180}}, {C, {W / 2 - 75, 300, W / 2 + 75, 400}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selection);
        std::vector<CFloatRect> before;
        for (CDrawObj* o : m_objs) before.push_back(o->m_rcfPage);
        RunAndCheckUndo(c.id, [&] {
            for (int i = 0; i < 6; ++i) {
                const auto e = c.expected.find(Obj(i));
                const CFloatRect want = e == c.expected.end() ? before[size_t(i)] : e->second;
                const CFloatRect got = m_objs[size_t(i)]->m_rcfPage;
                EXPECT_NEAR(got.left, want.left, 1e-3) << i;
                EXPECT_NEAR(got.top, want.top, 1e-3) << i;
                EXPECT_NEAR(got.right, want.right, 1e-3) << i;
                EXPECT_NEAR(got.bottom, want.bottom, 1e-3) << i;
                // The rounded and placed rectangles follow.
                EXPECT_EQ(m_objs[size_t(i)]->m_rcPage, got.Rounded()) << i;
            }
        });
    }
}

TEST_F(LayoutCommandsTest, CommandsAreEnabledByTheSelectionAndThePages) {
    struct Case {
        int id;
        std::initializer_list<Obj> selection;
        int currentPage;
        bool enabled;
    } cases[] = {
        {cmd::kAlignLeft, {A}, 1, false},
        {cmd::kAlignLeft, {A, B}, 1, true},
        {cmd::kAlignLeft, {A, D}, 1, false},  // D lies on a grid page
        {cmd::kSpaceAcross, {A, B}, 1, false},
        {cmd::kSpaceAcross, {A, B, C}, 1, true},
        {cmd::kCenterHorizontal, {A, C}, 1, true},
        {cmd::kCenterHorizontal, {A, D}, 1, false},
        {cmd::kSizeToContent, {A}, 1, true},
        {cmd::kSizeToContent, {A, T}, 1, false},
        {cmd::kSizeToContent, {A}, 2, false},
        {cmd::kMoveToFront, {A}, 1, true},
        {cmd::kMoveToFront, {A, B}, 1, false},
        {cmd::kMoveBack, {A}, 2, false},
        {cmd::kSetDimensions, {A}, 1, true},
        {cmd::kSetDimensions, {A, B}, 1, false},
        {cmd::kSetDimensions, {D}, 2, false},
        {cmd::kPageRotateRight, {T}, 1, true},
        {cmd::kPageRotateRight, {}, 1, false},
        {cmd::kPageFlipHorizontal, {T, A}, 1, false},
        {cmd::kPageFlipHorizontal, {A, T}, 1, true},
        {cmd::kImageInfo, {A}, 1, true},
        {cmd::kImageInfo, {T}, 1, false},
        {cmd::kClearAction, {A}, 1, false},  // no recorded edits
        {cmd::kDeletePage, {}, 1, true},
        {cmd::kAddPage, {}, 1, false},  // only on the last page
        {cmd::kAddPage, {}, 2, true},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        m_doc.m_nCurrentPage = c.currentPage;
        EXPECT_EQ(Enabled(c.id), c.enabled) << c.id << " on page " << c.currentPage;
    }
    // The window owns none of the document's commands; once it is gone, a
    // registry it joined has no owner for its own.
    EXPECT_FALSE(Wnd().Commands().State(cmd::kUndo).has_value());
    CCommandRegistry registry;
    ASSERT_TRUE(registry.Join(Wnd().Commands()));
    EXPECT_TRUE(registry.State(cmd::kInsertPage).has_value());
    m_view.reset();
    EXPECT_FALSE(registry.State(cmd::kAlignLeft).has_value());
    EXPECT_FALSE(registry.State(cmd::kInsertPage).has_value());
    EXPECT_FALSE(registry.Run(cmd::kInsertPage));
}

TEST_F(LayoutCommandsTest, StackingOrderMovesWithinThePage) {
    const std::vector<CDrawObj*> start = Order();
    auto order = [&](std::initializer_list<Obj> objs) {
        std::vector<CDrawObj*> v;
        for (Obj o : objs) v.push_back(m_objs[size_t(o)]);
        return v;
    };
    struct Case {
        int id;
        Obj obj;
        std::vector<CDrawObj*> after;
    } cases[] = {
        {cmd::kMoveToFront, B, order({A, C, T, Wide, B, D})},
        {cmd::kMoveToBack, C, order({C, A, B, T, Wide, D})},
        {cmd::kMoveForward, B, order({A, C, B, T, Wide, D})},
        {cmd::kMoveBack, B, order({B, A, C, T, Wide, D})},
    };
    for (const Case& c : cases) {
        Select({c.obj});
        RunAndCheckUndo(c.id, [&] { EXPECT_EQ(Order(), c.after) << c.id; });
        EXPECT_EQ(Order(), start);
    }
    // The front object of its page stays: no command, and the one before
    // the front of the page is the wide picture, not the next page's.
    Select({Wide});
    const int undoCount = Stack().GetUndoCount();
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kMoveToFront));
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kMoveForward));
    EXPECT_EQ(Stack().GetUndoCount(), undoCount);
    EXPECT_EQ(Order(), start);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(LayoutCommandsTest, TurnsAndFlipsAreRecordedAsPictureEdits) {
    Pic(A)->m_editOps.clear();
    m_objs[T]->m_nPage = 1;
    static_cast<CDrawText*>(m_objs[T])->m_fRotation = 300;
    Select({A, T});
    RunAndCheckUndo(cmd::kPageRotateLeft, [&] {
        const CDrawImage& a = *Pic(A);
        ASSERT_EQ(a.m_editOps.size(), 2u);
        EXPECT_EQ(a.m_editOps[0]->op, ImageEditOp::OpNone);
        EXPECT_EQ(a.m_editOps[1]->op, ImageEditOp::OpRotate);
        EXPECT_EQ(a.m_editOps[1]->p1, 27000);
        EXPECT_EQ(a.m_pImage->GetWidth(), 2u);  // 4 x 2 turned
        // 270 degrees more on 300.
        EXPECT_EQ(static_cast<CDrawText*>(m_objs[T])->m_fRotation, 210.0f);
    });
    Select({A, B});
    RunAndCheckUndo(cmd::kPageFlipHorizontal, [&] {
        for (Obj o : {A, B}) {
            ASSERT_EQ(Pic(o)->m_editOps.size(), 2u);
            EXPECT_EQ(Pic(o)->m_editOps[1]->op, ImageEditOp::OpFlip);
            EXPECT_EQ(Pic(o)->m_editOps[1]->p1, 1);
            EXPECT_EQ(Pic(o)->m_editOps[1]->p2, 0);
        }
    });
    // Both flags at once turn the picture half round, as the Flip dialog
    // previews it.
    const RGBQUAD corner = Pic(A)->m_pImage->GetPixelColor(3, 1);
    CImageOperations(Wnd()).FlipSelection(true, true);
    ASSERT_EQ(Pic(A)->m_editOps.size(), 2u);
    EXPECT_EQ(*Pic(A)->m_editOps[1], ImageEditOp(ImageEditOp::OpFlip, 1, 1));
    EXPECT_EQ(Pic(A)->m_pImage->GetPixelColor(0, 0), corner);
}

TEST_F(LayoutCommandsTest, ATypedRotationOfNineDegreesIsNotAQuarterTurn) {
    Select({A});
    const uint32_t w = Pic(A)->m_pImage->GetWidth(), h = Pic(A)->m_pImage->GetHeight();
    for (const int thousandths : {9000, 18000, 27000, 36000}) {
        Pic(A)->m_editOps.clear();
        CImageOperations(Wnd()).RotateSelectionBy(thousandths, RGB(255, 255, 255));
        ASSERT_EQ(Pic(A)->m_editOps.size(), 2u) << thousandths;
        const ImageEditOp::Rotation r = ImageEditOp::DecodeRotation(Pic(A)->m_editOps[1]->p1);
        EXPECT_FALSE(r.quarter) << thousandths;
        EXPECT_FLOAT_EQ(r.degrees, thousandths / 1000.0f);
        EXPECT_EQ(Pic(A)->m_editOps[1]->p2, 255);
        m_manager.Undo(&m_doc, 1);
        EXPECT_EQ(Pic(A)->m_pImage->GetWidth(), w);
        EXPECT_EQ(Pic(A)->m_pImage->GetHeight(), h);
    }
}

TEST_F(LayoutCommandsTest, ClearActionAndSizeToContent) {
    Select({A});
    CImageOperations(Wnd()).RotateSelection(9000, 0);
    ASSERT_TRUE(Enabled(cmd::kClearAction));
    RunAndCheckUndo(cmd::kClearAction, [&] { EXPECT_TRUE(Pic(A)->m_editOps.empty()); });
    RunAndCheckUndo(cmd::kSizeToContent, [&] {
        const CDrawImage& a = *Pic(A);
        EXPECT_EQ(a.m_nFitMode, FIT_IMAGE);
        EXPECT_EQ(a.m_nChosenFitMode, FIT_IMAGE);
        EXPECT_EQ(a.m_nPage, 1);
    });
}

TEST_F(LayoutCommandsTest, LayoutPresetsApplyToThePagesTheUserChooses) {
    m_doc.m_nCurrentPage = 2;
    m_boxes.Answer(IDYES);
    RunAndCheckUndo(cmd::kLayout1x2, [&] {
        EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Do changes apply for all pages?"));
        for (const auto& rec : m_doc.PageLayouts()) {
            EXPECT_EQ(rec->m_nRows, 1);
            EXPECT_EQ(rec->m_nCols, 2);
            EXPECT_EQ(rec->m_nArrangeMode, ARRANGE_CONTACT_SHEET);
            EXPECT_EQ(rec->GetCellCount(), 2);
        }
        EXPECT_TRUE(Wnd().Commands().State(cmd::kLayout1x2)->checked.value_or(false));
    });
    m_boxes.Answer(IDNO);
    RunAndCheckUndo(cmd::kManual, [&] {
        EXPECT_EQ(m_doc.FindPageLayout(2)->m_nArrangeMode, ARRANGE_MANUAL);
        EXPECT_EQ(m_doc.FindPageLayout(1)->m_nArrangeMode, ARRANGE_MANUAL);
        EXPECT_EQ(m_doc.FindPageLayout(2)->m_nRows, 2);
    });
    // A print size larger than the page is refused before anything changes.
    m_doc.m_fPageWidth = 500;
    const std::string before = State();
    m_boxes.Clear();
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kBySize8x10));
    EXPECT_EQ(
        m_boxes.Texts(),
        QStringList{QStringLiteral("Some of the print sizes exceeded the paper dimensions.This size is invalid.")});
    EXPECT_EQ(State(), before);
}

TEST_F(LayoutCommandsTest, DeletePageAsksThenRemovesThePageAndTheOnlyPageIsEmptied) {
    m_doc.m_nCurrentPage = 2;
    m_boxes.Answer(IDNO);
    const std::string before = State();
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kDeletePage));
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Are you sure to delete current page?"));
    EXPECT_EQ(State(), before);

    m_boxes.Answer(IDYES);
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kDeletePage));
    EXPECT_EQ(m_doc.m_nPageCount, 1);
    EXPECT_EQ(m_doc.PageLayouts().size(), 1u);
    EXPECT_EQ(m_doc.GetObjects().size(), 5u);
    const std::string onePage = State();
    // The only page: its objects go, the page stays.
    m_boxes.Answer(IDYES);
    CPageOperations(Wnd()).DeletePage();
    EXPECT_EQ(m_doc.m_nPageCount, 1);
    EXPECT_EQ(m_doc.PageLayouts().size(), 1u);
    EXPECT_TRUE(m_doc.GetObjects().empty());
    // Undo gives the page's objects back, selected.
    m_manager.Undo(&m_doc, 1);
    EXPECT_EQ(Wnd().GetSelection().size(), 5u);
    Wnd().ClearSelection();
    EXPECT_EQ(State(), onePage);
    m_manager.Undo(&m_doc, 1);
    EXPECT_EQ(State(), before);
}

TEST_F(LayoutCommandsTest, InsertPageAndChangeLayoutThroughTheLayoutDialog) {
    {
        CWhenModal<CLayoutDlg> user([](CLayoutDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Arrange(Insert Page)"));
            d.Panel()->RowsSpin()->setValue(3);
            d.Panel()->ColsSpin()->setValue(1);
            d.accept();
        });
        RunAndCheckUndo(cmd::kInsertPage, [&] {
            EXPECT_EQ(m_doc.m_nPageCount, 3);
            ASSERT_EQ(m_doc.PageLayouts().size(), 3u);
            const CPageLayout* rec = FindExactPageLayoutIn(m_doc.PageLayouts(), 1);
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rec->m_nRows, 3);
            EXPECT_EQ(rec->m_nCols, 1);
            // Page 1's objects moved on to page 2.
            EXPECT_EQ(m_objs[A]->m_nPage, 2);
        });
        EXPECT_TRUE(user.Seen());
    }
    m_doc.m_nCurrentPage = 2;
    CWhenModal<CLayoutDlg> user([](CLayoutDlg& d) {
        EXPECT_EQ(d.Panel()->Rows(), 2);
        d.Panel()->RowsSpin()->setValue(1);
        d.Panel()->ColsSpin()->setValue(1);
        d.accept();
    });
    RunAndCheckUndo(cmd::kChangeLayout, [&] {
        const CPageLayout* rec = FindExactPageLayoutIn(m_doc.PageLayouts(), 2);
        EXPECT_EQ(rec->m_nRows, 1);
        EXPECT_EQ(rec->m_nCols, 1);
        EXPECT_EQ(FindExactPageLayoutIn(m_doc.PageLayouts(), 1)->m_nArrangeMode, ARRANGE_MANUAL);
        EXPECT_EQ(m_doc.m_nArrangeFirstPage, 2);
        EXPECT_EQ(m_doc.m_nArrangeLastPage, 2);
    });
    // Cancelled: nothing changes, no command.
    CWhenModal<CLayoutDlg> cancel([](CLayoutDlg& d) { d.reject(); });
    const std::string before = State();
    const int undoCount = Stack().GetUndoCount();
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kAddPage));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Stack().GetUndoCount(), undoCount);
}

// Add Page fills the Layout dialog with the current page's own layout, as
// Change page layout does (a By Size page's print size too), and the page
// added becomes the current page: a text box goes onto it when it is Manual.
TEST_F(LayoutCommandsTest, AddPageShowsThePagesOwnSizeAndMakesTheNewPageCurrent) {
    CPageLayout* page2 = FindExactPageLayoutIn(m_doc.PageLayouts(), 2);
    page2->m_nArrangeMode = ARRANGE_BY_SIZE;
    page2->m_fCellWidth = 88.9f;
    page2->m_fCellHeight = 127.0f;
    m_doc.m_nCurrentPage = 2;
    QString changeShows;
    {
        CWhenModal<CLayoutDlg> look([&](CLayoutDlg& d) {
            changeShows = d.SizeCombo()->currentText();
            d.reject();
        });
        ASSERT_TRUE(Wnd().Commands().Run(cmd::kChangeLayout));
    }
    EXPECT_EQ(changeShows, QStringLiteral("3.5\" x 5\""));
    CWhenModal<CLayoutDlg> user([&](CLayoutDlg& d) {
        EXPECT_EQ(d.SizeCombo()->currentText(), changeShows);
        d.ModeButton(ARRANGE_MANUAL)->click();
        d.accept();
    });
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kAddPage));
    EXPECT_TRUE(user.Seen());
    ASSERT_EQ(m_doc.m_nPageCount, 3);
    EXPECT_EQ(m_doc.m_nCurrentPage, 3);
    EXPECT_EQ(m_view->GetVertRuler()->m_nPageStart, Wnd().GetPageRect(3).top);
    ASSERT_TRUE(Wnd().Commands().State(cmd::kInsertTextBox)->enabled);
    const size_t count = m_doc.GetObjects().size();
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kInsertTextBox));
    ASSERT_EQ(m_doc.GetObjects().size(), count + 1);
    EXPECT_EQ(m_doc.GetObjects().back()->m_nPage, 3);
}

TEST_F(LayoutCommandsTest, SetDimensionsEndsTheObjectAtThePageEdge) {
    Select({A});
    CWhenModal<CSetDimensionsDlg> user([](CSetDimensionsDlg& d) {
        EXPECT_NEAR(d.LeftSpin()->Millimeters(), 25.4f, 0.05f);
        d.LeftSpin()->SetMillimeters(100);
        d.WidthSpin()->setValue(900);
        d.HeightSpin()->setValue(50);
        d.accept();
    });
    RunAndCheckUndo(cmd::kSetDimensions, [&] {
        const CFloatRect f = m_objs[A]->m_rcfPage;
        EXPECT_NEAR(f.left, 393.7f, 0.01f);
        EXPECT_EQ(f.right, m_doc.m_fPageWidth);
        EXPECT_NEAR(f.bottom - f.top, 196.85f, 0.01f);
    });
}

// Set Dimensions keeps the object on its page with some size: a start
// beyond the page or no width is refused in words and the dialog stays
// open; what it takes is one undoable change.
TEST_F(LayoutCommandsTest, SetDimensionsKeepsTheObjectOnThePageWithSomeSize) {
    m_doc.m_fPageWidth = float(210 * kPageUnitsPerMm);
    m_doc.m_fPageHeight = float(297 * kPageUnitsPerMm);
    Select({A});
    QStringList refusals;
    CWhenModal<CSetDimensionsDlg> user([&](CSetDimensionsDlg& d) {
        const auto tryOk = [&] {
            m_boxes.Clear();
            d.accept();
            refusals << m_boxes.Texts().join(u'|');
            EXPECT_TRUE(d.isVisible());
        };
        d.LeftSpin()->setValue(300);
        tryOk();
        d.UnitCombo()->setCurrentIndex(0);  // inches
        tryOk();
        d.UnitCombo()->setCurrentIndex(1);
        d.LeftSpin()->setValue(200);
        d.TopSpin()->setValue(297);
        tryOk();
        d.TopSpin()->setValue(10);
        d.WidthSpin()->setValue(0);
        tryOk();
        d.WidthSpin()->setValue(50);
        d.HeightSpin()->setValue(0.2);
        tryOk();
        d.HeightSpin()->setValue(0.3);
        d.accept();
        EXPECT_FALSE(d.isVisible());
    });
    RunAndCheckUndo(cmd::kSetDimensions, [&] {
        EXPECT_EQ(refusals, (QStringList{"Left can't be more than 209.7 mm!", "Left can't be more than 8.25 in!",
                                         "Top can't be more than 296.7 mm!", "Width can't be less than 0.3 mm!",
                                         "Height can't be less than 0.3 mm!"}));
        // From 200 mm to the page's edge, 0.3 mm high.
        const CFloatRect f = m_objs[A]->m_rcfPage;
        EXPECT_NEAR(f.left, 200 * kPageUnitsPerMm, 0.01);
        EXPECT_EQ(f.right, m_doc.m_fPageWidth);
        EXPECT_NEAR(f.bottom - f.top, 0.3 * kPageUnitsPerMm, 0.01);
    });
}

// Contact Sheet spacings that leave the cells no room on the page are
// refused in the words of a print size that does not fit, the Layout
// dialog staying open; what fits places every picture on the page. A
// preset that keeps the page's spacings, and paper, are refused alike.
TEST_F(LayoutCommandsTest, ContactSheetGridsThatLeaveTheCellsNoRoomAreRefused) {
    const auto units = [](double mm) { return float(mm * kPageUnitsPerMm); };
    m_doc.m_fPageWidth = units(210);
    m_doc.m_fPageHeight = units(297);
    m_doc.m_margins = CMarginsF{units(10), units(10), units(10), units(10)};
    m_doc.m_nCurrentPage = 2;
    const QString refusal = QStringLiteral(
        "Some of the print sizes exceeded the paper dimensions.This size is invalid.");
    struct Case {
        int rows, cols;
        float rowSpace, colSpace;  // mm
        bool fits;
        char refused = ' ';  // the spacing field the cursor goes to: 'r'ows or 'c'olumns
    };
    // Inside its margins A4 leaves 190 x 277 mm.
    const Case cases[] = {
        {2, 2, 500, 3, false, 'r'},      // the gap between the rows is taller than the page
        {2, 2, 3, 500, false, 'c'},      // between the columns wider
        {1, 1, 500, 500, true},          // one cell has no gap
        {2, 1, 277, 0, false, 'r'},      // rows of no height
        {2, 1, 276, 0, true},            // half a millimetre each
        {1, 3, 0, 95, false, 'c'},       // columns of no width
        {10, 10, 30.6f, 0, false, 'r'},  // 0.16 mm: less than one unit
        {3, 2, 20, 20, true},
    };
    for (const Case& c : cases) {
        const std::string before = State();
        const int undoCount = Stack().GetUndoCount();
        bool open = false;
        char focus = ' ';
        m_boxes.Clear();
        CWhenModal<CLayoutDlg> user([&](CLayoutDlg& d) {
            d.Panel()->RowsSpin()->setValue(c.rows);
            d.Panel()->ColsSpin()->setValue(c.cols);
            d.Panel()->RowSpaceSpin()->setValue(c.rowSpace);
            d.Panel()->ColSpaceSpin()->setValue(c.colSpace);
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            open = d.isVisible();
            const QWidget* at = d.focusWidget();
            focus = at == d.Panel()->RowSpaceSpin() ? 'r' : at == d.Panel()->ColSpaceSpin() ? 'c' : ' ';
            if (open) d.reject();
        });
        ASSERT_TRUE(Wnd().Commands().Run(cmd::kChangeLayout));
        const std::string what = std::to_string(c.rows) + "x" + std::to_string(c.cols) + " " +
                                 std::to_string(c.rowSpace) + " " + std::to_string(c.colSpace);
        EXPECT_EQ(open, !c.fits) << what;
        if (!c.fits) {
            EXPECT_EQ(focus, c.refused) << what;
        }
        EXPECT_EQ(m_boxes.Texts(), c.fits ? QStringList() : QStringList{refusal}) << what;
        if (!c.fits) {
            EXPECT_EQ(State(), before) << what;
            EXPECT_EQ(Stack().GetUndoCount(), undoCount) << what;
            continue;
        }
        const CPageLayout* rec = FindExactPageLayoutIn(m_doc.PageLayouts(), 2);
        EXPECT_EQ(rec->m_nRows * 100 + rec->m_nCols, c.rows * 100 + c.cols) << what;
        EXPECT_NEAR(rec->m_fRowSpacing, units(c.rowSpace), 0.01) << what;
        const CFloatRect f = m_objs[D]->m_rcfPage;
        EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.right <= m_doc.m_fPageWidth && f.bottom <= m_doc.m_fPageHeight &&
                    f.Width() >= 1 && f.Height() >= 1)
            << what;
    }

    // 3 x 2 with 20 mm gaps fits; 4 x 4 keeping them does not (3 x 95
    // units across 748).
    FindExactPageLayoutIn(m_doc.PageLayouts(), 2)->m_fColSpacing = units(95);
    const std::string before = State();
    m_boxes.Clear();
    m_boxes.Answer(IDNO);
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kLayout4x4));
    EXPECT_EQ(m_boxes.Texts(), (QStringList{QStringLiteral("Do changes apply for all pages?"), refusal}));
    EXPECT_EQ(State(), before);
    // Paper as narrow as the gaps.
    EXPECT_EQ(m_doc.ObjectsFitPage(units(100), units(297), units(10), units(10), units(10), units(10)), 0);
    EXPECT_EQ(m_doc.ObjectsFitPage(units(210), units(297), units(10), units(10), units(10), units(10)), 1);
}

// Go to Page scrolls to the page and makes it the current page, so that the
// page commands act on the page the user sees; the rulers measure it.
TEST_F(LayoutCommandsTest, GoToPageScrollsToThePageAndMakesItCurrent) {
    m_view->SetViewMode(CQuillaneView::ZOOM_FIT_WIDTH);
    m_view->RecalcPageLayout(true);
    CWhenModal<CFindPageDlg> user([](CFindPageDlg& d) {
        EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("1"));
        d.NumberEdit()->setText(QStringLiteral("2"));
        d.accept();
    });
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kGoToPage));
    EXPECT_TRUE(user.Seen());
    EXPECT_GT(m_doc.m_nVScroll, 0);
    EXPECT_EQ(m_doc.m_nCurrentPage, 2);
    const CRect page = Wnd().GetPageRect(2);
    EXPECT_EQ(m_view->GetVertRuler()->m_nPageStart, page.top);
    EXPECT_EQ(m_view->GetVertRuler()->m_nPageEnd, page.bottom);
}

// A layout just opened has no current page yet; a current page scrolled out
// of view, or showing only its edge, is not what the rulers measure either:
// they measure the page that shows most rather than staying empty.
TEST_F(LayoutCommandsTest, RulersMeasureThePageInViewWhenTheCurrentOneIsNot) {
    m_view->SetViewMode(CQuillaneView::ZOOM_FIT_WIDTH);
    m_view->RecalcPageLayout(true);
    for (int current : {0, 1}) {
        SCOPED_TRACE(current);
        m_doc.m_nCurrentPage = current;
        Wnd().ScrollToPage(2);
        ASSERT_FALSE(Wnd().IsPageVisible(1));
        const CRect page = Wnd().GetPageRect(2);
        EXPECT_EQ(m_view->GetVertRuler()->m_nPageStart, page.top);
        EXPECT_EQ(m_view->GetVertRuler()->m_nPageEnd, page.bottom);
        EXPECT_EQ(m_view->GetHorzRuler()->m_nPageStart, page.left);
        Wnd().ScrollToPage(1);
    }
    // Fit Page with page 2 current but only its edge showing below page 1.
    m_view->SetViewMode(CQuillaneView::ZOOM_FIT_PAGE);
    m_view->RecalcPageLayout(true);
    m_doc.m_nCurrentPage = 2;
    Wnd().ScrollToPage(1);
    const CRect first = Wnd().GetPageRect(1);
    ASSERT_TRUE(Wnd().IsPageVisible(2));
    EXPECT_EQ(m_view->GetVertRuler()->m_nPageStart, first.top);
    EXPECT_EQ(m_view->GetVertRuler()->m_nPageEnd, first.bottom);
}

}  // namespace
