// The page tools driven through the real page layout window with QTest's
// mouse and key events, as a user drives them: selection by click,
// Shift/Ctrl and rubber band; moving and resizing with the select tool; the
// keys; the text box tool; and thumbnails dropped from the browser. Every
// change is checked against the document and its undo history (Do, Undo,
// Redo).
#include "layoutfixture.h"

#include "quillane/document/arrange.h"
#include "quillane/document/commandids.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/tools/pageselecttool.h"
#include "quillane/layout/tools/pagetool.h"
#include "tests/support/fakethumblist.h"
#include "tests/support/orientationcases.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace layouttest;

namespace {

// One Manual page with three pictures and a second page laid out as a
// 2 x 2 grid, in a page view at Fit Width, with an undo history.
class PageToolsTest : public PageViewFixture {
protected:
    void SetUp() override {
        PageViewFixture::SetUp();
        CPageLayout* first = m_doc.FindPageLayout(1);
        first->m_nArrangeMode = ARRANGE_MANUAL;
        first->m_bNotChosen = 0;
        m_doc.GetDefaultLayout()->m_nArrangeMode = ARRANGE_MANUAL;
        for (int i = 0; i < 3; ++i) {
            // Wider than their frames: cropped to fit, they can pan.
            auto pic = MakeTestPicture(1, 8, 3, i + 1);
            const float left = 100.0f + 250.0f * float(i);
            pic->m_rcfPage = CFloatRect{left, 150, left + 200, 300};
            pic->m_rcPage = pic->m_rcfPage.Rounded();
            pic->m_rcfPlaced = pic->m_rcfPage;
            pic->m_bHasCaption = 0;
            m_pics.push_back(static_cast<CDrawImage*>(m_doc.AddObject(std::move(pic))));
        }
        m_doc.SetModifiedFlag(false);
        ShowView(700, 900, CQuillaneView::ZOOM_FIT_WIDTH);
        m_view->RecalcPageLayout(true);
        Wnd().repaint();
        Wnd().ToolState().currentShape = kShapeSelect;
    }

    float Zoom() { return Wnd().EffectiveZoom(); }
    QPoint Centre(const CDrawObj* o) {
        Wnd().repaint();
        const CRect r = o->m_rcWindow;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The window point of a page-space point on page 1.
    QPoint OnPage(float x, float y) {
        const CRect p = Wnd().GetPageRect(1);
        return QPoint(p.left + RoundHalfUp(x * Zoom()), p.top + RoundHalfUp(y * Zoom()));
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(&Wnd(), Qt::LeftButton, mods, from);
        // In steps, as a hand moves.
        // (QTest's moves carry no modifiers; a hand holding Ctrl does.)
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = from + (to - from) * i / 4;
            QMouseEvent move(QEvent::MouseMove, QPointF(at), Wnd().mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, mods);
            QApplication::sendEvent(&Wnd(), &move);
        }
        QTest::mouseRelease(&Wnd(), Qt::LeftButton, mods, to);
    }
    // Page 1 (and the default layout) as a 2 x 2 Contact Sheet, arranged.
    void ArrangePage1As2x2() {
        for (CPageLayout* rec : {m_doc.GetDefaultLayout(), m_doc.FindPageLayout(1)}) {
            rec->m_nArrangeMode = ARRANGE_CONTACT_SHEET;
            rec->m_cells.clear();
            rec->SetGrid(2, 2, CLayoutCell{0, 0, 0});
        }
        m_doc.m_nArrangeFirstPage = m_doc.m_nArrangeLastPage = 1;
        m_doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, nullptr);
        Wnd().repaint();
    }
    std::vector<CDrawObj*> Selection() { return Wnd().GetSelection(); }
    // Where every object lies, in list order.
    QStringList Places() {
        QStringList out;
        for (const auto& o : m_doc.GetObjects())
            out << QStringLiteral("%1 p%2 %3")
                       .arg(quintptr(o.get()), 0, 16)
                       .arg(o->m_nPage)
                       .arg(DumpRect(o->m_rcfPage));
        return out;
    }
    CUndoStack& Stack() { return *m_manager.FindStack(&m_doc); }
    // The browser's thumbnails let go on the window at `at`, as a drag from
    // the list delivers them: the drag has landed afterwards.
    void DropOnWindow(CFakeThumbList& list, QPoint at) {
        const std::unique_ptr<QMimeData> mime = list.Drag();
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Wnd(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Wnd(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Wnd(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_FALSE(Wnd().IsDropPending());
    }
    // The same straight to the select tool.
    void DropOnTool(const CFakeThumbList& list, QPoint at) {
        Wnd().FindTool(kShapeSelect)->DropThumbnails(&Wnd(), CPoint(at.x(), at.y()), list.GetSelectedThumbs());
    }
    void Undo() { m_manager.Undo(&m_doc, 1); }
    void Redo() { m_manager.Redo(&m_doc, 1); }

    std::vector<CDrawImage*> m_pics;
};

TEST_F(PageToolsTest, ClicksAndTheRubberBandSelect) {
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(m_pics[0]));
    EXPECT_EQ(Selection(), std::vector<CDrawObj*>{m_pics[0]});
    // Shift adds, Ctrl on a selected object takes it out again.
    QTest::mouseClick(&Wnd(), Qt::LeftButton, Qt::ShiftModifier, Centre(m_pics[2]));
    EXPECT_EQ(Selection(), (std::vector<CDrawObj*>{m_pics[0], m_pics[2]}));
    QTest::mouseClick(&Wnd(), Qt::LeftButton, Qt::ControlModifier, Centre(m_pics[0]));
    EXPECT_EQ(Selection(), std::vector<CDrawObj*>{m_pics[2]});
    // A plain click on another object selects only it; on the empty page none.
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(m_pics[1]));
    EXPECT_EQ(Selection(), std::vector<CDrawObj*>{m_pics[1]});
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, OnPage(50, 700));
    EXPECT_TRUE(Selection().empty());
    // A band from the empty page over the first two pictures.
    Drag(OnPage(60, 100), OnPage(400, 200));
    EXPECT_EQ(Selection(), (std::vector<CDrawObj*>{m_pics[0], m_pics[1]}));
    EXPECT_EQ(Stack().GetUndoCount(), 0) << "selecting changes nothing";
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(PageToolsTest, DragMovesOnAManualPageAsOneUndoableStep) {
    const QStringList before = Places();
    const QPoint from = Centre(m_pics[1]);
    // Within the dead zone nothing moves and nothing is recorded.
    Drag(from, from + QPoint(4, 3));
    EXPECT_EQ(Places(), before);
    EXPECT_EQ(Stack().GetUndoCount(), 0);

    Drag(from, from + QPoint(60, 90));
    const CFloatRect& f = m_pics[1]->m_rcfPage;
    EXPECT_NEAR(f.left, 350.0f + 60.0f / Zoom(), 1.0f / Zoom() + 0.01f);
    EXPECT_NEAR(f.top, 150.0f + 90.0f / Zoom(), 1.0f / Zoom() + 0.01f);
    EXPECT_NEAR(f.Width(), 200.0f, 1.0f / Zoom() + 0.01f);
    EXPECT_EQ(Stack().GetUndoCount(), 1);
    const QStringList after = Places();
    EXPECT_NE(after, before);
    Undo();
    EXPECT_EQ(Places(), before);
    Redo();
    EXPECT_EQ(Places(), after);
}

TEST_F(PageToolsTest, ObjectsStayOnTheirPageWhenDraggedPastItsEdge) {
    // The pointer stays just inside the page while the object would leave it.
    const QPoint from = Centre(m_pics[0]);
    Drag(from, QPoint(Wnd().GetPageRect(1).left + 2, from.y()));
    EXPECT_NEAR(m_pics[0]->m_rcfPage.left, 0.0f, 1.0f / Zoom() + 0.01f);
    EXPECT_NEAR(m_pics[0]->m_rcfPage.Width(), 200.0f, 1.0f / Zoom() + 0.01f);
    EXPECT_EQ(m_pics[0]->m_nPage, 1);
    // Let go off every page, a drag is dropped.
    const QStringList before = Places();
    const int undoCount = Stack().GetUndoCount();
    Drag(Centre(m_pics[1]), QPoint(Wnd().width() - 1, Wnd().height() + 50));
    EXPECT_EQ(Places(), before);
    EXPECT_EQ(Stack().GetUndoCount(), undoCount);
}

TEST_F(PageToolsTest, HandlesResizeAndUndoGivesTheSizeBack) {
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(m_pics[0]));
    Wnd().repaint();
    const CPoint corner = m_pics[0]->GetHandle(5);  // bottom right
    const QStringList before = Places();
    Drag(QPoint(corner.x, corner.y), QPoint(corner.x + 50, corner.y + 40));
    const CFloatRect& f = m_pics[0]->m_rcfPage;
    EXPECT_NEAR(f.left, 100.0f, 1.0f);
    EXPECT_NEAR(f.top, 150.0f, 1.0f);
    EXPECT_NEAR(f.right, 300.0f + 50.0f / Zoom(), 2.0f / Zoom() + 0.01f);
    EXPECT_NEAR(f.bottom, 300.0f + 40.0f / Zoom(), 2.0f / Zoom() + 0.01f);
    EXPECT_EQ(Stack().GetUndoCount(), 1);
    Undo();
    EXPECT_EQ(Places(), before);
}

TEST_F(PageToolsTest, OnAnArrangedPageADragPutsThePictureJustBeforeTheTarget) {
    m_pics.push_back(static_cast<CDrawImage*>(m_doc.AddObject(MakeTestPicture(1, 8, 3, 4))));
    ArrangePage1As2x2();
    const QStringList before = Places();
    std::vector<CFloatRect> cells;
    for (const CDrawImage* p : m_pics) cells.push_back(p->m_rcfPage);
    // The pictures' order after dragging one onto another (0-based), both ways.
    const struct {
        int from, onto;
        std::vector<int> order;
    } cases[] = {
        {0, 3, {1, 2, 0, 3}}, {1, 3, {0, 2, 1, 3}}, {0, 1, {0, 1, 2, 3}},
        {3, 0, {3, 0, 1, 2}}, {2, 1, {0, 2, 1, 3}}, {3, 1, {0, 3, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 onto %2").arg(c.from).arg(c.onto).toStdString());
        Drag(Centre(m_pics[size_t(c.from)]), Centre(m_pics[size_t(c.onto)]));
        std::vector<int> order;
        for (const auto& o : m_doc.GetObjects())
            order.push_back(int(std::find(m_pics.begin(), m_pics.end(), o.get()) - m_pics.begin()));
        EXPECT_EQ(order, c.order);
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_pics[size_t(order[i])]->m_rcfPage, cells[i]);
        EXPECT_EQ(Selection(), std::vector<CDrawObj*>{m_pics[size_t(c.from)]});
        while (Stack().GetUndoCount()) Undo();
        EXPECT_EQ(Places(), before);
        Wnd().repaint();
    }
}

TEST_F(PageToolsTest, AHandleOnAnArrangedPageOffersManualForThatPageOnly) {
    auto second = std::make_unique<CPageLayout>(*m_doc.FindPageLayout(1));
    second->m_nPage = 2;
    second->m_nArrangeMode = ARRANGE_CONTACT_SHEET;
    second->SetGrid(3, 3, CLayoutCell{0, 1, 0});
    m_doc.PageLayouts().push_back(std::move(second));
    m_doc.m_nPageCount = 2;
    m_view->RecalcPageLayout(true);
    ArrangePage1As2x2();
    const QString page2 = DumpLayout(*m_doc.FindPageLayout(2));
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(m_pics[0]));
    Wnd().repaint();
    const CPoint corner = m_pics[0]->GetHandle(5);
    const QStringList before = Places();

    CScriptedMessageBoxes boxes;
    boxes.Answer(IDNO).Answer(IDYES);
    Drag(QPoint(corner.x, corner.y), QPoint(corner.x + 30, corner.y + 30));
    EXPECT_EQ(Places(), before) << "No keeps the grid and the picture";
    EXPECT_EQ(m_doc.FindPageLayout(1)->m_nArrangeMode, ARRANGE_CONTACT_SHEET);
    Drag(QPoint(corner.x, corner.y), QPoint(corner.x + 30, corner.y + 30));
    ASSERT_EQ(boxes.Count(), 2) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Must use Manual Mode")));
    EXPECT_EQ(m_doc.FindPageLayout(1)->m_nArrangeMode, ARRANGE_MANUAL);
    EXPECT_EQ(DumpLayout(*m_doc.FindPageLayout(2)), page2) << "the other pages keep their arrangement";
    EXPECT_EQ(Stack().GetUndoCount(), 1);
    Undo();
    EXPECT_EQ(m_doc.FindPageLayout(1)->m_nArrangeMode, ARRANGE_CONTACT_SHEET);
}

TEST_F(PageToolsTest, CtrlDragCopiesAndCtrlDragOfOnePicturePansIt) {
    // Two selected objects: the copies move, the sources stay.
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(m_pics[0]));
    QTest::mouseClick(&Wnd(), Qt::LeftButton, Qt::ShiftModifier, Centre(m_pics[1]));
    const QStringList before = Places();
    const QPoint from = Centre(m_pics[0]);
    Drag(from, from + QPoint(0, 120), Qt::ControlModifier);
    ASSERT_EQ(m_doc.GetObjects().size(), 5u);
    EXPECT_EQ(Places().mid(0, 3), before);
    const CDrawObj* copy = m_doc.GetObjects()[3].get();
    EXPECT_NEAR(copy->m_rcfPage.top, 150.0f + 120.0f / Zoom(), 2.0f / Zoom() + 0.01f);
    // The copies are the pictures, not empty boxes in their place.
    for (int i = 0; i < 2; ++i) {
        const auto* pic = dynamic_cast<const CDrawImage*>(m_doc.GetObjects()[3 + size_t(i)].get());
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->m_strPath, m_pics[size_t(i)]->m_strPath);
        EXPECT_EQ(DumpImage(pic->m_pImage.get()), DumpImage(m_pics[size_t(i)]->m_pImage.get()));
    }
    EXPECT_EQ(Selection().size(), 2u);
    while (Stack().GetUndoCount()) Undo();
    EXPECT_EQ(Places(), before);

    // One picture: Ctrl-drag pans it in its frame, undone in one step.
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(m_pics[2]));
    Drag(Centre(m_pics[2]), Centre(m_pics[2]) + QPoint(30, 0), Qt::ControlModifier);
    EXPECT_EQ(Places(), before);
    EXPECT_NE(m_pics[2]->m_fPanX, 0.0f);
    EXPECT_EQ(Stack().GetUndoCount(), 1);
    Undo();
    EXPECT_EQ(m_pics[2]->m_fPanX, 0.0f);
}

TEST_F(PageToolsTest, ARightClickSelectsAsksForTheMenuAndDisarmsTheTextTool) {
    QList<bool> menus;
    QObject::connect(&Wnd(), &CPageLayoutWnd::contextMenuRequested,
                     [&menus](const QPoint&, bool onObject) { menus << onObject; });
    QContextMenuEvent onPicture(QContextMenuEvent::Mouse, Centre(m_pics[1]), Wnd().mapToGlobal(Centre(m_pics[1])));
    QApplication::sendEvent(&Wnd(), &onPicture);
    EXPECT_EQ(Selection(), std::vector<CDrawObj*>{m_pics[1]});
    QContextMenuEvent onPage(QContextMenuEvent::Mouse, OnPage(50, 700), Wnd().mapToGlobal(OnPage(50, 700)));
    QApplication::sendEvent(&Wnd(), &onPage);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(menus, (QList<bool>{true, false}));
    Wnd().ToolState().currentShape = kShapeTextBox;
    QApplication::sendEvent(&Wnd(), &onPage);
    EXPECT_EQ(Wnd().ToolState().currentShape, kShapeSelect);
    EXPECT_EQ(menus.size(), 2) << "disarming shows no menu";
}

TEST_F(PageToolsTest, KeysMoveDeleteAndSelectAll) {
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(m_pics[0]));
    const QStringList before = Places();
    // A held arrow key is one step of the history.
    QTest::keyPress(&Wnd(), Qt::Key_Right);
    QTest::keyPress(&Wnd(), Qt::Key_Right);
    QTest::keyPress(&Wnd(), Qt::Key_Right);
    QTest::keyRelease(&Wnd(), Qt::Key_Right);
    QTest::keyClick(&Wnd(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_NEAR(m_pics[0]->m_rcfPage.left, 100.0f + 3.0f / Zoom(), 1.0f / Zoom() + 0.01f);
    EXPECT_NEAR(m_pics[0]->m_rcfPage.top, 150.0f + 10.0f / Zoom(), 1.0f / Zoom() + 0.01f);
    EXPECT_EQ(Stack().GetUndoCount(), 2);
    Undo();
    Undo();
    EXPECT_EQ(Places(), before);

    // Shift+arrow resizes one object only.
    QTest::keyClick(&Wnd(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selection().size(), 3u);
    const int undoCount = Stack().GetUndoCount();
    QTest::keyClick(&Wnd(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Places(), before);
    EXPECT_EQ(Stack().GetUndoCount(), undoCount);

    QTest::keyClick(&Wnd(), Qt::Key_Delete);
    EXPECT_TRUE(m_doc.GetObjects().empty());
    Undo();
    EXPECT_EQ(Places(), before);
}

// A nudge moves a picture by the key's step along the pressed axis only:
// its size and its other coordinate stay what they were, at any zoom, in
// the document and in the file it is saved to. Shift+arrow widens it alone.
TEST_F(PageToolsTest, ArrowKeysMoveAlongTheirAxisAndKeepTheSize) {
    CDrawImage* pic = m_pics[0];
    const float mm = float(kPageUnitsPerMm);
    const float left = 100.4f, top = 150.3f, width = 91.0f * mm, height = 109.0f * mm;
    pic->m_rcfPage = CFloatRect{left, top, left + width, top + height};
    pic->m_rcPage = pic->m_rcfPage.Rounded();
    pic->m_rcfPlaced = pic->m_rcfPage;
    Wnd().repaint();
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, Centre(pic));
    ASSERT_EQ(Selection(), std::vector<CDrawObj*>{pic});
    const int undoCount = Stack().GetUndoCount();

    float expectedLeft = left, expectedTop = top, expectedWidth = width;
    const auto expectPlace = [&](const CDrawObj& o, const char* what) {
        SCOPED_TRACE(what);
        const CFloatRect f = o.m_rcfPage;
        EXPECT_NEAR(f.left, expectedLeft, 1e-3f);
        EXPECT_NEAR(f.top, expectedTop, 1e-3f);
        EXPECT_NEAR(f.right - f.left, expectedWidth, 1e-3f);
        EXPECT_NEAR(f.bottom - f.top, height, 1e-3f);
        EXPECT_EQ(o.m_rcPage, f.Rounded());
        EXPECT_EQ(o.m_nPage, 1);
    };
    int presses = 0;
    for (int mode : {CQuillaneView::ZOOM_FIT_WIDTH, CQuillaneView::ZOOM_FIT_PAGE}) {
        m_view->SetViewMode(mode);
        m_view->RecalcPageLayout(true);
        Wnd().repaint();
        const float z = Zoom();
        SCOPED_TRACE(z);
        for (int i = 0; i < 5; ++i) QTest::keyClick(&Wnd(), Qt::Key_Right);
        expectedLeft += 5.0f * float(CPageSelectTool::kKeyStep) / z;
        expectPlace(*pic, "Right five times");
        QTest::keyClick(&Wnd(), Qt::Key_Down, Qt::ControlModifier);
        expectedTop += float(CPageSelectTool::kCtrlKeyStep) / z;
        expectPlace(*pic, "Ctrl+Down");
        QTest::keyClick(&Wnd(), Qt::Key_Right, Qt::ShiftModifier);
        expectedWidth += float(CPageSelectTool::kSizeKeyStep) / z;
        expectPlace(*pic, "Shift+Right");
        presses += 7;
    }
    // Each press is one step of the history.
    EXPECT_EQ(Stack().GetUndoCount(), undoCount + presses);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString qlx = dir.filePath(QStringLiteral("nudged.qlx"));
    ASSERT_TRUE(m_doc.OnSaveDocument(qlx));
    CQuillaneDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(qlx));
    ASSERT_EQ(reopened.GetObjects().size(), m_doc.GetObjects().size());
    expectPlace(*reopened.GetObjects().front(), "saved");

    // Undone step by step, the picture is back where it was, as it was.
    for (int i = 0; i < presses; ++i) Undo();
    EXPECT_EQ(DumpRect(pic->m_rcfPage), DumpRect(CFloatRect{left, top, left + width, top + height}));
}

TEST_F(PageToolsTest, TheWindowsCommandsFollowTheSelection) {
    const auto enabled = [this](int id) { return Wnd().Commands().State(id).value().enabled; };
    EXPECT_FALSE(enabled(cmd::kDelete));
    EXPECT_TRUE(enabled(cmd::kSelectAll));
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kSelectAll));
    EXPECT_TRUE(enabled(cmd::kDelete));
    ASSERT_TRUE(Wnd().Commands().Run(cmd::kDelete));
    EXPECT_TRUE(m_doc.GetObjects().empty());
    EXPECT_TRUE(enabled(cmd::kInsertTextBox)) << "the current page is Manual";
    m_doc.FindPageLayout(1)->m_nArrangeMode = ARRANGE_CONTACT_SHEET;
    EXPECT_FALSE(enabled(cmd::kInsertTextBox));
}

TEST_F(PageToolsTest, InsertTextBoxMakesOneUndoableBox) {
    const size_t count = m_doc.GetObjects().size();
    Wnd().InsertTextBox();
    ASSERT_EQ(m_doc.GetObjects().size(), count + 1);
    CDrawObj* box = m_doc.GetObjects().back().get();
    ASSERT_TRUE(dynamic_cast<CDrawText*>(box));
    // In page units, whatever the zoom: the box is the same on every screen.
    EXPECT_EQ(box->m_nPage, 1);
    EXPECT_EQ(box->m_rcfPage, (CFloatRect{40, 40, 120, 120}));
    Wnd().repaint();
    const CRect page = Wnd().GetPageRect(1);
    EXPECT_EQ(box->m_rcWindow.left - page.left, RoundHalfUp(40 * Zoom()));
    EXPECT_EQ(Wnd().ToolState().currentShape, kShapeSelect);
    EXPECT_EQ(Selection(), std::vector<CDrawObj*>{box});
    EXPECT_EQ(Stack().GetUndoCount(), 1);
    Undo();
    EXPECT_EQ(m_doc.GetObjects().size(), count);
    Redo();
    EXPECT_EQ(m_doc.GetObjects().size(), count + 1);

    // Drawn by hand, and a click without a drag leaves nothing.
    Wnd().ToolState().currentShape = kShapeTextBox;
    QTest::mousePress(&Wnd(), Qt::LeftButton, {}, OnPage(100, 500));
    QTest::mouseMove(&Wnd(), OnPage(300, 600));
    // QL_GRAB_DIR=<folder> keeps the page with a box being drawn there.
    if (const QString dir = qEnvironmentVariable("QL_GRAB_DIR"); !dir.isEmpty())
        Wnd().grab().save(dir + QStringLiteral("/pagetools-drawing.png"));
    QTest::mouseMove(&Wnd(), OnPage(400, 700));
    QTest::mouseRelease(&Wnd(), Qt::LeftButton, {}, OnPage(400, 700));
    ASSERT_EQ(m_doc.GetObjects().size(), count + 2);
    const CFloatRect& f = m_doc.GetObjects().back()->m_rcfPage;
    EXPECT_NEAR(f.Width(), 300.0f, 2.0f / Zoom() + 0.01f);
    EXPECT_NEAR(f.Height(), 200.0f, 2.0f / Zoom() + 0.01f);
    Wnd().ToolState().currentShape = kShapeTextBox;
    QTest::mouseClick(&Wnd(), Qt::LeftButton, {}, OnPage(100, 800));
    EXPECT_EQ(m_doc.GetObjects().size(), count + 2);
    EXPECT_EQ(Wnd().ToolState().currentShape, kShapeSelect);
}

// Each page window has its tools and their state of its own: arming the
// text box in one, or pressing in it, leaves another window as it was.
TEST_F(PageToolsTest, TwoPageWindowsKeepTheirOwnToolState) {
    CQuillaneDoc otherDoc;
    otherDoc.CreateDefaultLayouts();
    CQuillaneView otherView(otherDoc);
    otherView.resize(500, 600);
    otherView.show();
    QApplication::processEvents();
    CPageLayoutWnd& other = *otherView.GetLayoutWnd();
    EXPECT_NE(other.FindTool(kShapeSelect), Wnd().FindTool(kShapeSelect));

    ASSERT_TRUE(Wnd().Commands().Run(cmd::kSelectTool));
    Wnd().ToolState().currentShape = kShapeTextBox;
    EXPECT_EQ(Wnd().Commands().State(cmd::kInsertTextBox).value().checked, true);
    EXPECT_EQ(other.Commands().State(cmd::kInsertTextBox).value().checked, false);
    EXPECT_EQ(other.CurrentTool(), other.FindTool(kShapeSelect));
    Wnd().ToolState().currentShape = kShapeSelect;

    // A drag in this window moves its picture; the other window's press,
    // last point and drag are untouched.
    const CPageToolState before = other.ToolState();
    const QPoint from = Centre(m_pics[0]);
    QTest::mousePress(&Wnd(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&Wnd(), from + QPoint(30, 20));
    EXPECT_EQ(Wnd().ToolState().dragMode, CPageSelectTool::DragMove);
    EXPECT_EQ(other.ToolState().dragMode, before.dragMode);
    EXPECT_EQ(other.ToolState().downPoint, before.downPoint);
    EXPECT_EQ(other.ToolState().lastPoint, before.lastPoint);
    QTest::mouseRelease(&Wnd(), Qt::LeftButton, {}, from + QPoint(30, 20));
    EXPECT_FALSE(other.FindTool(kShapeSelect)->IsPressed());
}

TEST_F(PageToolsTest, ThumbnailsDropAsNewPicturesInACascade) {
    CFakeThumbList list;
    Wnd().SetThumbList(&list);
    for (int i = 0; i < 3; ++i) list.AddLoaded(QStringLiteral("/photos/IMG_%1.jpg").arg(i));
    const size_t count = m_doc.GetObjects().size();
    const QPoint at = OnPage(300, 600);
    DropOnWindow(list, at);
    ASSERT_EQ(m_doc.GetObjects().size(), count + 3);
    Wnd().repaint();
    for (int i = 0; i < 3; ++i) {
        const auto* p = dynamic_cast<const CDrawImage*>(m_doc.GetObjects()[count + size_t(i)].get());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->m_strPath, QStringLiteral("/photos/IMG_%1.jpg").arg(i));
        // Cascading in page units from the drop point, each as large as its
        // thumbnail's cell at 100% zoom.
        EXPECT_NEAR(p->m_rcfPage.left, 300 - 11 + 2 * i, 1 / Zoom());
        EXPECT_NEAR(p->m_rcfPage.top, 600 - 10 + 2 * i, 1 / Zoom());
        EXPECT_FLOAT_EQ(p->m_rcfPage.Width(), 91);
        EXPECT_FLOAT_EQ(p->m_rcfPage.Height(), 109);
        EXPECT_EQ(p->m_fieldTokens[0].second, QStringLiteral("IMG_%1.jpg").arg(i));
        EXPECT_EQ(p->m_fieldTokens[3].second, QStringLiteral("1600"));
        EXPECT_EQ(p->m_fieldTokens[5].second, QStringLiteral("16M"));
        EXPECT_TRUE(p->m_strRtf.contains(QStringLiteral("#fn")));
    }
    EXPECT_EQ(Stack().GetUndoCount(), 1);
    Undo();
    EXPECT_EQ(m_doc.GetObjects().size(), count);
}

// What lands on a page does not depend on the screen: at twice the scale a
// window shows half as many logical pixels, so the page is shown at half
// the zoom. The same drop, by the browser's drag and by its Add command,
// saves the same rectangles at both, each one undoable step.
TEST_F(PageToolsTest, PlacedPicturesAreTheSameAtEveryZoom) {
    CFakeThumbList list;
    Wnd().SetThumbList(&list);
    list.AddLoaded(QStringLiteral("/photos/a.jpg"));
    const size_t count = m_doc.GetObjects().size();
    std::vector<CFloatRect> dropped, added;
    std::vector<float> zooms;
    for (const int width : {700, 350}) {
        m_view->resize(width, 900);
        QApplication::processEvents();
        m_view->RecalcPageLayout(true);
        Wnd().repaint();
        zooms.push_back(Zoom());
        DropOnWindow(list, OnPage(300, 600));
        ASSERT_EQ(m_doc.GetObjects().size(), count + 1);
        dropped.push_back(m_doc.GetObjects().back()->m_rcfPage);
        Wnd().AddListSelectionToPage(list.GetSelectedThumbs());
        ASSERT_EQ(m_doc.GetObjects().size(), count + 2);
        added.push_back(m_doc.GetObjects().back()->m_rcfPage);
        Undo();
        Undo();
        ASSERT_EQ(m_doc.GetObjects().size(), count);
    }
    ASSERT_LT(zooms[1], zooms[0] * 0.6f);
    for (const auto* rects : {&dropped, &added}) {
        const CFloatRect& one = (*rects)[0];
        const CFloatRect& two = (*rects)[1];
        EXPECT_FLOAT_EQ(one.Width(), 91);
        EXPECT_FLOAT_EQ(one.Height(), 109);
        EXPECT_FLOAT_EQ(two.Width(), one.Width());
        EXPECT_FLOAT_EQ(two.Height(), one.Height());
        // The point a pixel stands for differs by less than a pixel.
        EXPECT_NEAR(two.left, one.left, 1 / zooms[1]);
        EXPECT_NEAR(two.top, one.top, 1 / zooms[1]);
    }
}

TEST_F(PageToolsTest, ADropOntoAPictureReplacesItsPicture) {
    CFakeThumbList list;
    Wnd().SetThumbList(&list);
    list.AddLoaded(QStringLiteral("/photos/new.jpg"));
    const QPoint at = Centre(m_pics[1]);
    const CRect rect = m_pics[1]->m_rcWindow;
    DropOnTool(list, at);
    EXPECT_EQ(m_doc.GetObjects().size(), 3u);
    EXPECT_EQ(m_pics[1]->m_strPath, QStringLiteral("/photos/new.jpg"));
    EXPECT_EQ(m_pics[0]->m_strPath, QStringLiteral("/pictures/p1.jpg"));
    Wnd().repaint();
    EXPECT_EQ(m_pics[1]->m_rcWindow, rect);
    Undo();
    EXPECT_EQ(m_pics[1]->m_strPath, QStringLiteral("/pictures/p2.jpg"));
}

// A drop stops at a thumbnail still loading: nothing is added, and a box
// says so, naming it. A picture that cannot be read (which the list shows
// with its reason) is left out and the others are placed, as one step; one
// box names every picture left out, with its reason.
TEST_F(PageToolsTest, ADropLeavesOutPicturesThatCannotBeReadAndStopsAtOneStillLoading) {
    const QString tooLarge = QStringLiteral("The picture is too large: it would take more than 512 MB of memory.");
    const struct {
        const char* name;
        std::vector<char> items;  // 'l' loaded, 'r' refused, 'u' still loading
        size_t added;
        QStringList said;
    } cases[] = {
        {"loading", {'l', 'l', 'u'}, 0, {"/photos/2.jpg", "Nothing was placed"}},
        {"refused", {'l', 'r', 'l'}, 2, {"\"/photos/1.jpg\" cannot be placed: " + tooLarge}},
        {"refused, then loading",
         {'r', 'l', 'u', 'r'},
         0,
         {"nothing was placed", "\"/photos/0.jpg\": " + tooLarge, "\"/photos/2.jpg\": it is still loading",
          "\"/photos/3.jpg\": " + tooLarge}},
        {"all refused", {'r', 'r'}, 0, {"None of these pictures can be placed", "/photos/0.jpg", "/photos/1.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeThumbList list;
        Wnd().SetThumbList(&list);
        CScriptedMessageBoxes boxes;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const QString path = QStringLiteral("/photos/%1.jpg").arg(i);
            if (c.items[i] == 'l') list.AddLoaded(path);
            if (c.items[i] == 'r') list.AddRefused(path, tooLarge);
            if (c.items[i] == 'u') list.AddUnloaded(path);
        }
        const size_t before = m_doc.GetObjects().size();
        DropOnWindow(list, OnPage(300, 600));
        EXPECT_EQ(m_doc.GetObjects().size(), before + c.added);
        EXPECT_EQ(Stack().GetUndoCount(), c.added > 0 ? 1 : 0);
        ASSERT_EQ(boxes.Count(), 1);
        for (const QString& part : c.said)
            EXPECT_TRUE(boxes.Last().text.contains(part)) << boxes.Last().text.toStdString();
        if (c.added > 0) Undo();
        EXPECT_EQ(m_doc.GetObjects().size(), before);
        Wnd().SetThumbList(nullptr);
    }
}

// Replacing the selected pictures reuses the thumbnails in turn; one that
// cannot be read takes no picture's place, and with none readable the
// pictures stay as they were.
TEST_F(PageToolsTest, AReplacementPassesOverPicturesThatCannotBeRead) {
    for (const bool withGood : {true, false}) {
        SCOPED_TRACE(withGood);
        CFakeThumbList list;
        Wnd().SetThumbList(&list);
        CScriptedMessageBoxes boxes;
        list.AddRefused(QStringLiteral("/photos/bad.jpg"), QStringLiteral("The file is empty."));
        if (withGood) list.AddLoaded(QStringLiteral("/photos/new.jpg"));
        Wnd().SetSelection({m_pics[0], m_pics[1], m_pics[2]});
        DropOnTool(list, Centre(m_pics[1]));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_pics[size_t(i)]->m_strPath,
                      withGood ? QStringLiteral("/photos/new.jpg") : QStringLiteral("/pictures/p%1.jpg").arg(i + 1));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("/photos/bad.jpg")));
        Undo();
        EXPECT_EQ(m_pics[1]->m_strPath, QStringLiteral("/pictures/p2.jpg"));
        Wnd().SetThumbList(nullptr);
    }
}

}  // namespace

namespace {

// A camera photo is placed upright by records of its own ahead of the
// edits made to its thumbnail, so the page, print and the editor (which
// replay the records) all show it upright; dropped onto a picture it
// replaces, the same, as one undoable step.
TEST_F(PageToolsTest, CameraPhotosArePlacedUprightByRecordsOfTheirOwn) {
    QTemporaryDir dir;
    CFakeThumbList list;
    Wnd().SetThumbList(&list);
    for (const orientation::Case& c : orientation::Cases()) {
        const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(c.orientation));
        ASSERT_TRUE(orientation::WritePhoto(path, c.orientation));
        list.AddLoaded(path);
    }
    // Photo 6 was turned half in the browser: its records already start
    // with the file's own turn.
    CThumbObj* turned = list.m_items[5]->GetThumbObj();
    turned->m_editOps = turned->EditRecordsToExtend();
    turned->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, ImageEditOp::kTurnHalf));

    const size_t count = m_doc.GetObjects().size();
    const QPoint at = OnPage(300, 600);
    DropOnTool(list, at);
    ASSERT_EQ(m_doc.GetObjects().size(), count + 8);
    auto recordsOf = [](const CDrawImage& p) {
        std::vector<ImageEditOp> out;
        for (const auto& r : p.m_editOps) out.push_back(*r);
        return out;
    };
    for (const orientation::Case& c : orientation::Cases()) {
        auto* p = dynamic_cast<CDrawImage*>(m_doc.GetObjects()[count + size_t(c.orientation - 1)].get());
        ASSERT_TRUE(p);
        std::vector<ImageEditOp> expected;
        const std::vector<ImageEditOp> turns = OrientationEdits(c.orientation);
        if (!turns.empty()) expected.push_back(ImageEditOp(ImageEditOp::OpNone));
        expected.insert(expected.end(), turns.begin(), turns.end());
        if (c.orientation == 6) expected.push_back(ImageEditOp(ImageEditOp::OpRotate, ImageEditOp::kTurnHalf));
        EXPECT_EQ(recordsOf(*p), expected) << c.orientation;
        p->m_nFitMode = FIT_SHRINK;
        CDrawImage::Rendering r = CPictureRenderer::Render(p->TakeRenderInputs(nullptr, CRect(0, 0, 200, 200)));
        ASSERT_TRUE(r.picture);
        if (c.orientation == 6) {
            const orientation::Case& c6 = c;
            const orientation::Case halfTurned{6, true, c6.bottomRight, c6.bottomLeft, c6.topRight, c6.topLeft};
            orientation::ExpectUpright(*r.picture, halfTurned);
        } else {
            orientation::ExpectUpright(*r.picture, c);
        }
    }
    EXPECT_EQ(Stack().GetUndoCount(), 1);
    // The saved layout says what was done: reopened, each picture has them.
    const QString qlx = dir.filePath(QStringLiteral("album.qlx"));
    ASSERT_TRUE(m_doc.OnSaveDocument(qlx));
    CQuillaneDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(qlx));
    ASSERT_EQ(reopened.GetObjects().size(), m_doc.GetObjects().size());
    for (size_t i = count; i < count + 8; ++i) {
        const auto* saved = dynamic_cast<const CDrawImage*>(m_doc.GetObjects()[i].get());
        const auto* read = dynamic_cast<const CDrawImage*>(reopened.GetObjects()[i].get());
        ASSERT_TRUE(saved && read);
        EXPECT_EQ(recordsOf(*read), recordsOf(*saved)) << i;
    }

    // Dropped onto a picture, photo 8 replaces it upright; Undo gives the
    // old records back.
    Undo();
    CFakeThumbList one;
    Wnd().SetThumbList(&one);
    one.AddLoaded(dir.filePath(QStringLiteral("8.jpg")));
    const std::vector<ImageEditOp> before = recordsOf(*m_pics[1]);
    DropOnTool(one, Centre(m_pics[1]));
    std::vector<ImageEditOp> expected{ImageEditOp(ImageEditOp::OpNone)};
    for (const ImageEditOp& op : OrientationEdits(8)) expected.push_back(op);
    EXPECT_EQ(recordsOf(*m_pics[1]), expected);
    Undo();
    EXPECT_EQ(recordsOf(*m_pics[1]), before);
}

}  // namespace
