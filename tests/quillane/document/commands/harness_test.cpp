// Every layout command through Do, Undo, Redo, Undo: the document (pages,
// records, objects with their places and contents, selection, modified
// flag) must be exactly as before the command after each Undo and exactly
// as after it after the Redo.

#include "commandsfixture.h"

#include "quillane/document/commands/addobjectscommand.h"
#include "quillane/document/commands/addpagecommand.h"
#include "quillane/document/commands/changelayoutcommand.h"
#include "quillane/document/commands/clearactioncommand.h"
#include "quillane/document/commands/deleteobjectscommand.h"
#include "quillane/document/commands/deletepagecommand.h"
#include "quillane/document/commands/editimagecommand.h"
#include "quillane/document/commands/edittextcommand.h"
#include "quillane/document/commands/headerfootercommand.h"
#include "quillane/document/commands/imagepropertiescommand.h"
#include "quillane/document/commands/insertpagecommand.h"
#include "quillane/document/commands/makesamesizecommand.h"
#include "quillane/document/commands/moveobjectscommand.h"
#include "quillane/document/commands/movestepcommand.h"
#include "quillane/document/commands/movetoendcommand.h"
#include "quillane/document/commands/pagesetupcommand.h"
#include "quillane/document/commands/replaceimagescommand.h"
#include "quillane/document/commands/resizeobjectcommand.h"
#include "quillane/document/commands/rotateimagecommand.h"

#include <functional>
#include <string>

using namespace quillane;

namespace {

// Declared ahead so that HarnessCase can hold a function taking HarnessTest& before the class
// itself is defined below.
class HarnessTest;

// How one case drives its command: optional extra setup, the constructor,
// what the creator changes between construction and Do, and after Do.
struct Steps {
    // Runs before the modified flag is cleared and before the "before" state is taken, so whatever
    // it sets is part of the baseline that each Undo must give back; the empty default lets a case
    // leave it out.
    std::function<void()> prepare = [] {};
    // Has no default: every case must build its command, and the test asserts that the result is
    // not null.
    std::function<std::unique_ptr<CLayoutCommand>()> create;
    // Runs after the constructor and before Do. The command is built from the state as it was, and
    // Do then meets the changed records, margins or pages.
    std::function<void()> beforeDo = [] {};
    // Changes the caller makes once Do has run; they count toward the "after" state, so Redo must
    // bring them back and Undo must take them away again.
    std::function<void(CLayoutCommand*)> afterDo = [](CLayoutCommand*) {};
};

// The name becomes the suffix of the parameterized test's name; make is a plain function pointer
// so that the table below can be a constant array.
struct HarnessCase {
    const char* name;
    Steps (*make)(HarnessTest& t);
};

// The using-declarations make the fixture's protected members public, so the free case functions
// that only get a HarnessTest& can reach them.
class HarnessTest : public CommandsFixture, public ::testing::WithParamInterface<HarnessCase> {
public:
    using CommandsFixture::m_doc;
    using CommandsFixture::m_pics;
    using CommandsFixture::m_rect;
    using CommandsFixture::m_text;
    using CommandsFixture::NewPageRecord;
    using CommandsFixture::Pictures;
    using CommandsFixture::Place;
    using CommandsFixture::Wnd;
    // Hands the fake window over as the IPageWindow* that the command constructors take.
    IPageWindow* W() { return Wnd(); }
};

// A picture of other pixels and size (what an edit or a replacement makes).
std::unique_ptr<CxImage> OtherPicture(int w, int h, int seed) {
    // Keeps only the image of a fresh test picture; the width, height and seed are passed through,
    // so each seed gives different pixels.
    return std::move(MakeTestPicture(1, w, h, seed)->m_pImage);
}

// Pages 1 and 2 hold the seven pictures in eight cells, one of them skipped, so with the range
// widened to both pages there is no free cell for the three new pictures.
Steps AddOntoOverflowingSheet(HarnessTest& t) {
    Steps s;
    s.prepare = [&t] {
        t.m_doc.m_nArrangeFirstPage = 1;
        t.m_doc.m_nArrangeLastPage = 2;
    };
    s.create = [&t] {
        std::vector<std::unique_ptr<CDrawObj>> objs;
        objs.reserve(3);
        // Seeds 50 to 52 keep the three 2 x 2 pictures apart from each other and from the
        // fixture's pictures, whose seeds are 1 to 7.
        for (int i = 0; i < 3; ++i) objs.push_back(MakeTestPicture(2, 2, 2, 50 + i));
        return std::make_unique<CAddObjectsCommand>(&t.m_doc, t.W(), std::move(objs));
    };
    s.afterDo = [&t](CLayoutCommand* c) {
        // The page tool selects what it added.
        t.W()->SetSelection(static_cast<CAddObjectsCommand*>(c)->GetNewObjects());
    };
    return s;
}

Steps AddTextBoxOnManualPage(HarnessTest& t) {
    Steps s;
    // Page 3 is the Manual page, so the range holds no grid to re-flow.
    s.prepare = [&t] { t.m_doc.m_nArrangeFirstPage = t.m_doc.m_nArrangeLastPage = 3; };
    s.create = [&t] {
        std::vector<std::unique_ptr<CDrawObj>> objs;
        auto text = std::make_unique<CDrawText>(CRect(0, 0, 10, 10));
        // Placed before the command is built, because a Manual page keeps the place it is given.
        HarnessTest::Place(text.get(), 3, CFloatRect{700, 1000, 900, 1100});
        objs.push_back(std::move(text));
        return std::make_unique<CAddObjectsCommand>(&t.m_doc, t.W(), std::move(objs));
    };
    s.afterDo = [&t](CLayoutCommand* c) { t.W()->SetSelection(static_cast<CAddObjectsCommand*>(c)->GetNewObjects()); };
    return s;
}

// After Do the first picture gets a new image, path, name, caption, field token, pan and edit
// operation, so the test checks that Undo and Redo carry each of these fields.
Steps ReplaceImages(HarnessTest& t) {
    Steps s;
    s.create = [&t] { return std::make_unique<CReplaceImagesCommand>(&t.m_doc, t.W(), t.Pictures({0, 2})); };
    s.afterDo = [&t](CLayoutCommand*) {
        CDrawImage* p = t.m_pics[0];
        p->m_pImage = OtherPicture(5, 4, 90);
        p->m_strPath = "/other/q.png";
        p->m_strName = "q.png";
        p->m_strRtf = "caption";
        p->m_fieldTokens[0] = {"#fn", "q.png"};
        p->m_fPanX = 3;
        p->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpFlip, 1));
        // Fills the second picture's existing pixel data in place instead of swapping its image
        // object.
        t.m_pics[2]->m_pImage->Clear(7);
        // The current page and the selection change too, and both are part of the compared state.
        t.m_doc.m_nCurrentPage = 2;
        t.W()->SetSelection({t.m_pics[0], t.m_pics[2]});
    };
    return s;
}

Steps ResizeObject(HarnessTest& t) {
    Steps s;
    // Set in prepare so that this selection belongs to the "before" state.
    s.prepare = [&t] { t.W()->SetSelection({t.m_pics[0]}); };
    s.create = [&t] { return std::make_unique<CResizeObjectCommand>(&t.m_doc, t.W(), t.m_pics[0]); };
    s.afterDo = [&t](CLayoutCommand*) {
        CDrawImage* p = t.m_pics[0];
        HarnessTest::Place(p, 1, CFloatRect{50, 60, 150, 200});
        p->m_pImage = OtherPicture(2, 3, 77);
    };
    return s;
}

// Afterwards both objects are 200 x 50: the picture goes from (1, 2) to (201, 52), and the text
// box keeps its top-left corner and gets right = left + 200 and bottom = top + 50.
Steps MakeSameSize(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        return std::make_unique<CMakeSameSizeCommand>(&t.m_doc, t.W(), std::vector<CDrawObj*>{t.m_pics[3], t.m_text});
    };
    s.afterDo = [&t](CLayoutCommand*) {
        t.m_pics[3]->m_rcfPage = CFloatRect{1, 2, 201, 52};
        t.m_pics[3]->m_rcPage = CRect(1, 2, 201, 52);
        t.m_pics[3]->m_pImage = OtherPicture(4, 1, 5);
        // The fit mode and the chosen fit mode change together.
        t.m_pics[3]->m_nFitMode = t.m_pics[3]->m_nChosenFitMode = 4;
        t.m_text->m_rcfPage.right = t.m_text->m_rcfPage.left + 200;
        t.m_text->m_rcfPage.bottom = t.m_text->m_rcfPage.top + 50;
    };
    return s;
}

Steps MoveObjects(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        // Both objects sit on the Manual page 3; they are moved to new places there.
        return std::make_unique<CMoveObjectsCommand>(&t.m_doc, t.W(), std::vector<CDrawObj*>{t.m_text, t.m_rect},
                                                     IDS_CMD_RESIZE);
    };
    s.afterDo = [&t](CLayoutCommand*) {
        HarnessTest::Place(t.m_text, 3, CFloatRect{10, 10, 210, 60});
        HarnessTest::Place(t.m_rect, 3, CFloatRect{10, 100, 210, 300});
    };
    return s;
}

Steps MoveObjectToAnotherPage(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        auto cmd = std::make_unique<CMoveObjectsCommand>(&t.m_doc, t.W(), std::vector<CDrawObj*>{t.m_pics[0]});
        // Called on the command while it is still owned here, before beforeDo and Do.
        cmd->AddAllObjects();
        return cmd;
    };
    s.afterDo = [&t](CLayoutCommand*) {
        // The select tool drops the picture on the Manual page: it moves to
        // the end of the list and page 1 re-flows.
        HarnessTest::Place(t.m_pics[0], 3, CFloatRect{400, 400, 500, 500});
        // The picture is in the list at this point, so it is found and it + 1 is valid.
        auto& list = t.m_doc.Objects();
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == t.m_pics[0]; });
        // Moves only the picture to the end and keeps the others in order: a list [a, P, b, c]
        // becomes [a, b, c, P].
        std::rotate(it, it + 1, list.end());
        // Page 1's fourth cell, which the picture left, is marked skipped.
        t.m_doc.FindPageLayout(1)->m_cells[3].skipped = 1;
    };
    return s;
}

Steps ChangeLayoutAddingPages(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        // Built from the object order as it is, before beforeDo rewrites the records.
        return std::make_unique<CChangeLayoutCommand>(&t.m_doc, t.W(), CLayoutCommand::ObjectOrder(t.m_doc));
    };
    s.beforeDo = [&t] {
        // Full Page on pages 1 to 2, the first cell a caption cell: seven
        // pictures need pages of their own, and each page gets a text box.
        for (auto* rec : {t.m_doc.GetDefaultLayout(), t.m_doc.FindPageLayout(1), t.m_doc.FindPageLayout(2)}) {
            // One row of two columns; the cell array is then replaced by one caption cell followed
            // by one picture cell.
            rec->SetGrid(1, 2);
            rec->m_cells = {CLayoutCell{1, 0, 0}, CLayoutCell{0, 1, 0}};
            rec->m_fColSpacing = 20;
        }
        // With one picture cell per page, the seven pictures need seven pages.
        t.m_doc.m_nArrangeFirstPage = 1;
        t.m_doc.m_nArrangeLastPage = 2;
        t.m_doc.m_nStartupValue = 3;
    };
    return s;
}

Steps EditImage(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        // The text box is passed along, but afterDo changes only the picture.
        return std::make_unique<CEditImageCommand>(&t.m_doc, t.W(), std::vector<CDrawObj*>{t.m_pics[1], t.m_text});
    };
    s.afterDo = [&t](CLayoutCommand*) {
        t.m_pics[1]->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpGrayScale));
        t.m_pics[1]->m_pImage->Clear(200);
    };
    return s;
}

Steps EditText(HarnessTest& t) {
    Steps s;
    s.prepare = [&t] { t.W()->SetSelection({t.m_text}); };
    s.create = [&t] {
        // Only the text box is selected before, and only the fourth-index picture after, so Undo
        // and Redo must swap the selection as well.
        return std::make_unique<CEditTextCommand>(&t.m_doc, t.W(), std::vector<CDrawObj*>{t.m_text, t.m_pics[4]});
    };
    s.afterDo = [&t](CLayoutCommand*) {
        t.m_text->m_strRtf = "{\\rtf1 new}";
        t.m_text->m_font.SetHeight(-30);
        t.m_text->m_fieldTokens[0] = {"#fn", "x"};
        t.m_pics[4]->m_strRtf = "{\\rtf1 caption}";
        t.W()->SetSelection({t.m_pics[4]});
    };
    return s;
}

// The fixture's pictures are 3 x 2, so after a right turn the new image is 2 x 3; the text box is
// turned by 90 and the rectangle is left alone.
Steps RotateImage(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        return std::make_unique<CRotateImageCommand>(&t.m_doc, t.W(),
                                                     std::vector<CDrawObj*>{t.m_pics[2], t.m_text, t.m_rect});
    };
    s.afterDo = [&t](CLayoutCommand*) {
        t.m_pics[2]->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, ImageEditOp::kTurnRight));
        t.m_pics[2]->m_pImage = OtherPicture(2, 3, 3);
        t.m_text->m_fRotation = 90;
    };
    return s;
}

Steps ImageProperties(HarnessTest& t) {
    Steps s;
    // The selection is set in prepare so that the "before" state holds it; afterDo narrows it to
    // the rectangle.
    s.prepare = [&t] { t.W()->SetSelection({t.m_pics[5], t.m_rect}); };
    s.create = [&t] {
        return std::make_unique<CImagePropertiesCommand>(&t.m_doc, t.W(),
                                                         std::vector<CDrawObj*>{t.m_pics[5], t.m_rect});
    };
    s.afterDo = [&t](CLayoutCommand*) {
        CDrawImage* p = t.m_pics[5];
        p->m_bOutline = 1;
        p->m_outlinePen.lopnColor = 0x123456;
        p->m_bFill = 1;
        p->m_fillBrush.lbColor = 0x654321;
        p->m_nFitMode = p->m_nChosenFitMode = 1;
        p->m_bUseAlpha = 1;
        p->m_fCaptionHeight = 9;
        p->m_nBorderSides = 5;
        p->m_fPanX = 4;
        p->m_bHasCaption = 0;
        p->m_strFramePath = "/frames/f.png";
        p->m_pFrameImage = OtherPicture(6, 6, 8);
        t.m_rect->m_bFill = 1;
        // The window's scroll-image mode is changed as well, so the compared state covers window
        // state as well as document state.
        t.W()->SetScrollImageMode(1);
        t.W()->SetSelection({t.m_rect});
    };
    return s;
}

Steps HeaderFooter(HarnessTest& t) {
    Steps s;
    // The command gets no object list; afterDo changes only the document's header, footer and
    // their offsets and heights.
    s.create = [&t] { return std::make_unique<CHeaderFooterCommand>(&t.m_doc, t.W()); };
    s.afterDo = [&t](CLayoutCommand*) {
        t.m_doc.m_header.m_strRtf = "{\\rtf1 head}";
        t.m_doc.m_header.m_font.SetFaceName("Courier");
        t.m_doc.m_footer.m_nAlign = 8;
        t.m_doc.m_fHeaderOffset = 30;
        t.m_doc.m_fFooterOffset = 31;
        t.m_doc.m_fHeaderHeight = 32;
        t.m_doc.m_fFooterHeight = 33;
    };
    return s;
}

Steps PageSetupMargins(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        // Built before beforeDo, so its object order is that of the unchanged page.
        return std::make_unique<CPageSetupCommand>(&t.m_doc, t.W(), CLayoutCommand::ObjectOrder(t.m_doc));
    };
    s.beforeDo = [&t] {
        // Landscape-like page with wide margins; every page re-arranged.
        CQuillaneDoc& d = t.m_doc;
        // Width and height are swapped for both the page and the paper.
        std::swap(d.m_fPageWidth, d.m_fPageHeight);
        std::swap(d.m_nPaperWidth, d.m_nPaperHeight);
        d.m_margins = d.m_rulerMarkers = CMarginsF{80, 60, 40, 20};
        d.m_strPaperName = "A4 turned";
        // Another printer, as Page Setup's printer list chooses.
        d.m_strPrinterName = "Other";
        d.m_deviceNames = CDevNames{"other-driver", "Other", "other-port"};
        d.m_nPaperId = 9;
        d.m_fHeaderOffset = 10;
        // Every page is re-arranged between construction and Do, after the new size and margins
        // are set.
        d.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
    };
    return s;
}

// Re-arranging all pages makes a text box for a caption cell and moves a
// picture that no longer has a cell onto an inserted page.
Steps PageSetupMakingPagesAndTextBoxes(HarnessTest& t) {
    // Reuses the margins case's create and beforeDo and replaces prepare and afterDo.
    Steps s = PageSetupMargins(t);
    s.prepare = [&t] {
        // Page 1's fourth cell becomes a caption cell, which leaves three picture cells there for
        // its four pictures.
        t.m_doc.FindPageLayout(1)->m_cells[3].captionCell = 1;
        // No text box waits anywhere: the caption cell gets a new one.
        t.m_doc.RemoveObject(t.m_text);
        t.m_doc.RemoveObject(t.m_rect);
    };
    s.afterDo = [&t](CLayoutCommand*) {
        // Seven pictures plus the one new text box make 8 objects, and the picture that lost its
        // cell goes to an inserted page, so 3 pages become 4.
        EXPECT_EQ(t.m_doc.m_nPageCount, 4);
        EXPECT_EQ(t.m_doc.GetObjects().size(), 8u);
    };
    return s;
}

Steps ClearAction(HarnessTest& t) {
    Steps s;
    s.prepare = [&t] {
        // Two edit operations are added in prepare so the picture has something to clear.
        t.m_pics[3]->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpBlur, 2));
        t.m_pics[3]->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpFlip, 1, 0));
    };
    s.create = [&t] {
        return std::make_unique<CClearActionCommand>(&t.m_doc, t.W(), std::vector<CDrawObj*>{t.m_pics[3], t.m_text});
    };
    return s;
}

Steps MoveStepForward(HarnessTest& t) {
    Steps s;
    s.create = [&t] { return std::make_unique<CMoveStepCommand>(&t.m_doc, t.W(), true, t.m_pics[1]); };
    return s;
}

Steps MoveToFront(HarnessTest& t) {
    Steps s;
    // Brings the third picture to the front of its page.
    s.create = [&t] { return std::make_unique<CMoveToEndCommand>(&t.m_doc, t.W(), true, t.m_pics[2], t.m_pics[1]); };
    return s;
}

Steps MoveToBack(HarnessTest& t) {
    Steps s;
    s.create = [&t] { return std::make_unique<CMoveToEndCommand>(&t.m_doc, t.W(), false, t.m_pics[6], t.m_pics[5]); };
    return s;
}

// The text box alone on page 4, followed in the list by page 3's rectangle:
// to the front or back it stays where it is.
template <bool toFront>
Steps MoveOnlyObjectOfPage(HarnessTest& t) {
    Steps s;
    s.prepare = [&t] {
        t.m_doc.m_nPageCount = 4;
        // The text box is moved to page 4 in prepare, so it is alone on that page in the "before"
        // state.
        HarnessTest::Place(t.m_text, 4, CFloatRect{100, 100, 300, 150});
    };
    s.create = [&t] { return std::make_unique<CMoveToEndCommand>(&t.m_doc, t.W(), toFront, t.m_rect, t.m_text); };
    s.afterDo = [&t](CLayoutCommand*) {
        // Indexes count from 1 here, with 0 for absent: the pictures take 1 to 7, the text box 8
        // and the rectangle 9, so neither object has moved.
        EXPECT_EQ(FindListIndex(t.m_doc.GetObjects(), t.m_text), 8);
        EXPECT_EQ(FindListIndex(t.m_doc.GetObjects(), t.m_rect), 9);
    };
    return s;
}

Steps DeleteNonAdjacentObjects(HarnessTest& t) {
    Steps s;
    // The selection is out of list order (5, 0, 2), and the command takes it as it stands.
    s.prepare = [&t] { t.W()->SetSelection({t.m_pics[5], t.m_pics[0], t.m_pics[2]}); };
    s.create = [&t] { return std::make_unique<CDeleteObjectsCommand>(&t.m_doc, t.W(), t.W()->GetSelection()); };
    return s;
}

Steps AddPage(HarnessTest& t) {
    Steps s;
    s.create = [&t] {
        // The record is for page 4, one past the last page.
        return std::make_unique<CAddPageCommand>(&t.m_doc, t.W(), HarnessTest::NewPageRecord(t.m_doc.m_nPageCount + 1));
    };
    s.afterDo = [&t](CLayoutCommand*) {
        // The window's part after Do.
        t.m_doc.m_nPageCount += 1;
        t.m_doc.m_nArrangeFirstPage = t.m_doc.m_nArrangeLastPage = t.m_doc.m_nPageCount;
        t.m_doc.m_nStartupValue = 2;
        t.m_doc.m_bAllCaptionCells = 1;
    };
    return s;
}

Steps InsertPage(HarnessTest& t) {
    Steps s;
    // The current page is the page being inserted at.
    s.prepare = [&t] { t.m_doc.m_nCurrentPage = 2; };
    s.create = [&t] { return std::make_unique<CInsertPageCommand>(&t.m_doc, t.W(), HarnessTest::NewPageRecord(2)); };
    s.afterDo = [&t](CLayoutCommand*) {
        t.m_doc.m_nPageCount += 1;
        t.m_doc.m_nArrangeFirstPage = t.m_doc.m_nArrangeLastPage = 2;
    };
    return s;
}

Steps DeleteLastPage(HarnessTest& t) {
    Steps s;
    s.prepare = [&t] { t.m_doc.m_nCurrentPage = 3; };
    // Page 3 is the last page and holds the text box and the rectangle.
    s.create = [&t] { return std::make_unique<CDeletePageCommand>(&t.m_doc, t.W(), t.m_doc.FindPageLayout(3)); };
    return s;
}

Steps DeleteMiddlePage(HarnessTest& t) {
    Steps s;
    s.prepare = [&t] { t.m_doc.m_nCurrentPage = 2; };
    // Page 2 lies between two pages and holds three pictures.
    s.create = [&t] { return std::make_unique<CDeletePageCommand>(&t.m_doc, t.W(), t.m_doc.FindPageLayout(2)); };
    return s;
}

// Each entry becomes one instance of the test below, named after its first field.
const HarnessCase kCases[] = {
    {"AddOntoOverflowingSheet", AddOntoOverflowingSheet},
    {"AddTextBoxOnManualPage", AddTextBoxOnManualPage},
    {"ReplaceImages", ReplaceImages},
    {"ResizeObject", ResizeObject},
    {"MakeSameSize", MakeSameSize},
    {"MoveObjects", MoveObjects},
    {"MoveObjectToAnotherPage", MoveObjectToAnotherPage},
    {"ChangeLayoutAddingPages", ChangeLayoutAddingPages},
    {"EditImage", EditImage},
    {"EditText", EditText},
    {"RotateImage", RotateImage},
    {"ImageProperties", ImageProperties},
    {"HeaderFooter", HeaderFooter},
    {"PageSetupMargins", PageSetupMargins},
    {"PageSetupMakingPagesAndTextBoxes", PageSetupMakingPagesAndTextBoxes},
    {"ClearAction", ClearAction},
    {"MoveStepForward", MoveStepForward},
    {"MoveToFront", MoveToFront},
    {"MoveToBack", MoveToBack},
    {"MoveToFrontOnlyObjectOfPage", MoveOnlyObjectOfPage<true>},
    {"MoveToBackOnlyObjectOfPage", MoveOnlyObjectOfPage<false>},
    {"DeleteNonAdjacentObjects", DeleteNonAdjacentObjects},
    {"AddPage", AddPage},
    {"InsertPage", InsertPage},
    {"DeleteLastPage", DeleteLastPage},
    {"DeleteMiddlePage", DeleteMiddlePage},
};

// The lines of two states that differ, for the failure message.
std::string Differences(const QStringList& got, const QStringList& want) {
    std::string out;
    // Walks to the longer of the two lists, putting "-" for a missing line: with 3 lines got and 2
    // wanted, the third shows as "got: X" and "want: -".
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        const QString g = i < got.size() ? got[i] : QString("-"), w = i < want.size() ? want[i] : QString("-");
        if (g != w) out += "\n  got:  " + g.toStdString() + "\n  want: " + w.toStdString();
    }
    return out;
}

// Both arguments are evaluated once for the comparison and again in the message, which gtest
// streams only when the check fails.
#define EXPECT_STATE(got, want, what) EXPECT_TRUE((got) == (want)) << (what) << Differences(got, want)

TEST_P(HarnessTest, DoUndoRedoUndoRestoresTheDocumentExactly) {
    // Binds the case's steps to this test instance.
    Steps steps = GetParam().make(*this);
    steps.prepare();
    // Cleared after prepare, so the baseline is unmodified and the first Undo must make it
    // unmodified again.
    m_doc.SetModifiedFlag(false);
    const QStringList before = State();

    std::unique_ptr<CLayoutCommand> owned = steps.create();
    ASSERT_NE(owned, nullptr);
    // The order is create, then beforeDo, then Do.
    steps.beforeDo();
    // Run hands ownership to the undo history; cmd only points at the command from here on.
    CLayoutCommand* cmd = Run(std::move(owned));
    steps.afterDo(cmd);
    const QStringList after = State();
    // Kept so the object count can be checked after Redo.
    const size_t objectsAfter = m_doc.GetObjects().size();
    // Stops this case if its dump shows no change, since no Undo check would then mean anything.
    ASSERT_FALSE(after == before) << "the command changed nothing";
    EXPECT_TRUE(m_doc.IsModified());

    Undo();
    EXPECT_STATE(State(), before, "first undo");
    EXPECT_FALSE(m_doc.IsModified());
    Redo();
    EXPECT_STATE(State(), after, "redo");
    EXPECT_EQ(m_doc.GetObjects().size(), objectsAfter);
    EXPECT_TRUE(m_doc.IsModified());
    Undo();
    EXPECT_STATE(State(), before, "second undo");
    // None of the commands is expected to show a message box.
    EXPECT_EQ(m_boxes.Count(), 0);
    // No object a command holds is still listed or selected in the document.
    for (CDrawObj* o : Wnd()->GetSelection()) EXPECT_GT(FindListIndex(m_doc.GetObjects(), o), 0);
}

// The name function turns each case's name into the instance's test name.
INSTANTIATE_TEST_SUITE_P(Commands, HarnessTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
