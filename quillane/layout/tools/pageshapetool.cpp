/*
 * The text box tool places new text boxes on Manual pages. A press adds a box of kNewBoxSize
 * pixels straight into the document and hands the drag to the select tool's resize of handle 1. On
 * release, a plain click removes the box and becomes an ordinary select press; a drag takes the
 * box back out and re-adds it as one undoable add command. PlaceTextBox performs that same
 * addition from a rectangle in page units.
 */
#include "quillane/layout/tools/pageshapetool.h"

#include "quillane/document/commands/addobjectscommand.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/tools/pagetoolhost.h"

#include <QCursor>

namespace quillane {

CPageShapeTool::CPageShapeTool() : CPageSelectTool(kShapeTextBox) {}

CPageShapeTool::~CPageShapeTool() = default;

bool CPageShapeTool::PlaceTextBox(IPageToolHost* wnd, int page, const CFloatRect& rect) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    const CPageLayout* rec = doc ? doc->FindPageLayout(page) : nullptr;
    // The record must be this page's own and Manual; any other result places nothing.
    if (!rec || rec->m_nPage != page || rec->m_nArrangeMode != ARRANGE_MANUAL) return false;
    auto text = std::make_unique<CDrawText>(CRect());
    text->SetDocument(doc);
    text->PlaceOnPage(page, rect, wnd->GetPageRect(page), wnd->EffectiveZoom());
    // The tracking rectangle starts equal to the placed frame, so nothing is drawn as dragged.
    text->m_rcTrack = text->m_rcWindow;
    text->m_nShape = SHAPE_RECTANGLE;
    CDrawObj* made = text.get();
    // The addition arranges only the text box's own (Manual) page.
    CopyToDefaultLayout(wnd, *rec);
    // The add command arranges only this one page.
    doc->m_nArrangeFirstPage = doc->m_nArrangeLastPage = page;
    std::vector<std::unique_ptr<CDrawObj>> added;
    added.push_back(std::move(text));
    // The command takes ownership of the box, so the raw pointer `made` is kept to select it
    // afterwards.
    wnd->RunCommand(std::make_unique<CAddObjectsCommand>(doc, wnd, std::move(added), IDS_CMD_ADD_OBJECTS));
    wnd->Select(made, false);
    State(wnd).currentShape = kShapeSelect;
    State(wnd).dragMode = DragNone;
    wnd->InvalidateAll();
    return true;
}

void CPageShapeTool::OnLButtonDown(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    // The press alone: the select tool's own press would select and start
    // a move where the box is to be drawn.
    Press(wnd, flags, pt);
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    const int page = wnd->PageFromPoint(pt.x, pt.y);
    const CPageLayout* rec = page && doc ? doc->FindPageLayout(page) : nullptr;
    // Off any page the selection is cleared; on a page that is not Manual no box is made. Either
    // way the tool falls back to the select shape with no drag.
    if (!page || !rec || rec->m_nArrangeMode != ARRANGE_MANUAL) {
        if (!page) wnd->SelectAndInvalidate(nullptr, false);
        State(wnd).currentShape = kShapeSelect;
        State(wnd).dragMode = DragNone;
        return;
    }
    // For a press at (100,50), the box is (100,50)-(180,130), and the object is moved to
    // (100,50)-(181,131).
    const CRect box(pt.x, pt.y, pt.x + kNewBoxSize, pt.y + kNewBoxSize);
    auto text = std::make_unique<CDrawText>(box);
    CRect grown = box;
    grown.right += 1;
    grown.bottom += 1;
    text->SetDocument(doc);
    text->MoveTo(grown, wnd);
    text->m_rcTrack = box;
    text->m_nShape = SHAPE_RECTANGLE;
    // The document holds the box during the drag; the release decides whether it is recorded as an
    // undoable command.
    CDrawObj* added = doc->AddObject(std::move(text));
    wnd->Select(added, false);
    // Resizing by handle 1 from the press point lets the select tool's mouse move size the new
    // box.
    State(wnd).dragMode = DragResize;
    State(wnd).dragHandle = 1;
    m_ptDrag = pt;
    m_bDeadZone = 1;
    wnd->InvalidateAll();
}

void CPageShapeTool::OnLButtonDblClk(IPageToolHost*, unsigned, CPoint) {}

void CPageShapeTool::OnMouseMove(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    const int page = wnd->PageFromPoint(pt.x, pt.y);
    const CQuillaneDoc* doc = wnd->GetLayoutDoc();
    const CPageLayout* rec = page && doc ? doc->FindPageLayout(page) : nullptr;
    if (!page)
        wnd->SetToolCursor(Qt::ArrowCursor);
    else if (!rec || rec->m_nArrangeMode != ARRANGE_MANUAL)
        wnd->SetToolCursor(Qt::ForbiddenCursor);
    else
        wnd->SetToolCursor(Qt::CrossCursor);
    // The cursor is set first, and the select tool's move then performs any resize.
    CPageSelectTool::OnMouseMove(wnd, flags, pt);
}

void CPageShapeTool::OnLButtonUp(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    // Any release other than this tool's own resize drag is handled by the select tool alone.
    if (!doc || State(wnd).dragMode != DragResize) return CPageSelectTool::OnLButtonUp(wnd, flags, pt);
    if (pt == State(wnd).downPoint) {
        // A click: no text box, an ordinary selecting press instead.
        if (!wnd->Selection().isEmpty()) {
            CDrawObj* made = wnd->Selection().back();
            // The last selected object is the box added at the press.
            doc->RemoveObject(made);
        }
        State(wnd).dragMode = DragNone;
        CPageSelectTool::OnLButtonDown(wnd, flags, pt);
    } else if (!wnd->Selection().isEmpty()) {
        CDrawObj* made = wnd->Selection().back();
        // The addition arranges only the text box's own (Manual) page.
        if (const CPageLayout* rec = doc->FindPageLayout(made->m_nPage)) CopyToDefaultLayout(wnd, *rec);
        doc->m_nArrangeFirstPage = doc->m_nArrangeLastPage = made->m_nPage;
        std::vector<std::unique_ptr<CDrawObj>> added;
        // The box leaves the document and is re-added through the command, so it is undoable as a
        // single addition.
        added.push_back(doc->RemoveObject(made));
        wnd->RunCommand(std::make_unique<CAddObjectsCommand>(doc, wnd, std::move(added), IDS_CMD_ADD_OBJECTS));
        wnd->Select(made, false);
    }
    // The resize state is restored before the select tool's release runs.
    State(wnd).dragMode = DragResize;
    State(wnd).currentShape = kShapeTextBox;
    m_bPressed = 0;
    CPageSelectTool::OnLButtonUp(wnd, flags, pt);
}

void CPageShapeTool::OnKeyDown(IPageToolHost*, int, int, unsigned) {}

void CPageShapeTool::OnKeyUp(IPageToolHost*, int, int, unsigned) {}

}  // namespace quillane
