/*
 * The select tool of the page layout view turns mouse and key input into selecting, moving,
 * resizing, panning pictures and rubber-band selection of the document's objects. A button press
 * picks a drag mode and stores it in the host's per-tool state. Mouse moves dispatch on that mode
 * and shift the objects' tracking rectangles, and the release commits the result through a pending
 * command on the host. Releases on Manual pages go through CMoveObjectsCommand; drops on arranged
 * pages reorder the document's object list and re-arrange page runs through CChangeLayoutCommand.
 * Arrow keys nudge or resize in page units, with one command per press that key repeats share.
 */
#include "quillane/layout/tools/pageselecttool.h"

#include "quillane/document/commandids.h"
#include "quillane/document/commands/changelayoutcommand.h"
#include "quillane/document/commands/moveobjectscommand.h"
#include "quillane/document/commands/resizeobjectcommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/imageeditorservices.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pageoperations.h"
#include "quillane/layout/pageview.h"
#include "quillane/layout/tools/pagetoolhost.h"

#include "platform/image/ximage.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>

#include <algorithm>
#include <cstdlib>

namespace quillane {

namespace {

// Shifts all four edges by the same amount, so width and height stay as they were.
void OffsetF(CFloatRect& r, float dx, float dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// Both return false for a null record, so a page without a layout record counts as neither Manual
// nor arranged.
bool IsManual(const CPageLayout* r) { return r && r->m_nArrangeMode == ARRANGE_MANUAL; }
bool IsArranged(const CPageLayout* r) { return r && r->m_nArrangeMode != ARRANGE_MANUAL; }

// The record whose page number is `page` (no stand-in).
CPageLayout* ExactRecord(const CQuillaneDoc& doc, int page) {
    // Linear scan in PageLayouts order; the first record with that number wins, and null comes
    // back when no record has it.
    for (const auto& rec : doc.PageLayouts())
        if (rec->m_nPage == page) return rec.get();
    return nullptr;
}

// Float spacings are compared exactly. The cell loop below only runs after the counts are known to
// match, so GetCell(i) stays in range for both records.
bool SameLayout(const CPageLayout& a, const CPageLayout& b) {
    if (a.m_nCols != b.m_nCols || a.m_nRows != b.m_nRows || a.m_nArrangeMode != b.m_nArrangeMode ||
        a.m_fRowSpacing != b.m_fRowSpacing || a.m_fColSpacing != b.m_fColSpacing ||
        a.GetCellCount() != b.GetCellCount())
        return false;
    // Only the caption settings of cells are compared; any other cell field may differ.
    for (int i = 0; i < a.GetCellCount(); ++i)
        if (a.GetCell(i)->captionCell != b.GetCell(i)->captionCell ||
            a.GetCell(i)->captionOn != b.GetCell(i)->captionOn)
            return false;
    return true;
}

// True if at least one cell is marked skipped; FindLayoutRunEnd ends a run on such a page.
bool HasSkippedCell(const CPageLayout& r) {
    for (int i = 0; i < r.GetCellCount(); ++i)
        if (r.GetCell(i)->skipped) return true;
    return false;
}

// Objects of the selection lie on more than one page, and one of those
// pages is arranged.
bool SpreadOverArranged(const CQuillaneDoc& doc, const QList<CDrawObj*>& sel) {
    // Each object's page is compared with the first object's page. An empty selection never enters
    // the loop, so front() is not reached and the result is false.
    bool spread = false, arranged = false;
    for (CDrawObj* o : sel) {
        spread = spread || o->m_nPage != sel.front()->m_nPage;
        arranged = arranged || IsArranged(doc.FindPageLayout(o->m_nPage));
    }
    return spread && arranged;
}

// Finds the position by pointer identity in the owning list; -1 when the object is not in the
// document.
int IndexOf(const CQuillaneDoc& doc, const CDrawObj* obj) {
    const auto& list = doc.GetObjects();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == obj) return int(i);
    return -1;
}

// Scans backward, so the highest index on `page` that is not in `except` wins. Gives -1 when the
// page holds no objects or only excepted ones.
int LastIndexOnPage(const CQuillaneDoc& doc, int page, const std::vector<CDrawObj*>& except) {
    const auto& list = doc.GetObjects();
    for (int i = int(list.size()) - 1; i >= 0; --i)
        if (list[size_t(i)]->m_nPage == page &&
            std::find(except.begin(), except.end(), list[size_t(i)].get()) == except.end())
            return i;
    return -1;
}

// Moves obj in the document's list so that it stands at `index` of the list
// without it.
void MoveInList(CQuillaneDoc& doc, CDrawObj* obj, int index) {
    auto& list = doc.Objects();
    const int from = IndexOf(doc, obj);
    if (from < 0) return;
    // Ownership is taken out of the slot before the erase, so erasing the slot does not destroy
    // the object.
    std::unique_ptr<CDrawObj> held = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    // An index past the shortened list appends. With 4 objects left, index 9 becomes 4, which is
    // the end.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(held));
}

// Moves obj in the document's list to just before `target`. The target's
// place is found once obj has left the list: taken before, it lies one
// further on for an object that stood in front of it.
void MoveBefore(CQuillaneDoc& doc, CDrawObj* obj, const CDrawObj* target) {
    auto& list = doc.Objects();
    const int from = IndexOf(doc, obj);
    // Moving an object before itself changes nothing.
    if (from < 0 || obj == target) return;
    std::unique_ptr<CDrawObj> held = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    // If the target is not in the list, the object goes to the end.
    const int at = IndexOf(doc, target);
    list.insert(at < 0 ? list.end() : list.begin() + at, std::move(held));
}

// The objects, in order, go after the last other object of `page`, each
// after the one before it. A page without objects: `emptyAt` says where the
// first goes (an index of the list without the objects).
void MoveAfterPage(CQuillaneDoc& doc, const std::vector<CDrawObj*>& objects, int page, int emptyAt) {
    // Each object is placed with MoveInList, which takes an index of the list without that object,
    // so positions found while it is still present need adjusting.
    CDrawObj* previous = nullptr;
    for (CDrawObj* obj : objects) {
        int at;
        if (previous) {
            // Example: list [P,X,Q], previous X at 1, obj P at 0. Then at = 2, and since P stands
            // before it, at = 1. Removing P gives [X,Q], and inserting at 1 gives [X,P,Q].
            at = IndexOf(doc, previous) + 1;
            if (IndexOf(doc, obj) < at) --at;
        } else {
            // The moving objects are excluded, so only the page's other objects decide where the
            // first one lands.
            const int last = LastIndexOnPage(doc, page, objects);
            at = last >= 0 ? last + 1 : emptyAt;
            const int self = IndexOf(doc, obj);
            // The same one-step correction as above. It applies only when an existing object of
            // the page gave the index; emptyAt is used as passed.
            if (last >= 0 && self >= 0 && self < at) --at;
        }
        MoveInList(doc, obj, at);
        previous = obj;
    }
}

}  // namespace

// The default tool works with the plain select shape.
CPageSelectTool::CPageSelectTool() : CPageTool(kShapeSelect) {}

CPageSelectTool::CPageSelectTool(int shape) : CPageTool(shape) {}

CPageSelectTool::~CPageSelectTool() = default;

// ----------------------------------------------------------------- button down

void CPageSelectTool::OnLButtonDown(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    if (!doc) return;
    const bool shift = flags & MK_SHIFT, ctrl = flags & MK_CONTROL;
    const QList<CDrawObj*>& sel = wnd->Selection();
    // The drag mode is reset on every press; the steps below set it to resize, move or rubber
    // band.
    State(wnd).dragMode = DragNone;
    // The first selected rectangle's pan is kept. OnLButtonUp passes it to SetPendingScrollOffsets
    // after a pan inside a picture.
    if (!sel.isEmpty())
        if (const auto* r = dynamic_cast<const CDrawRect*>(sel.front())) {
            m_fSavedPanX = r->m_fPanX;
            m_fSavedPanY = r->m_fPanY;
        }
    State(wnd).dragHandle = 0;
    // Handles are only hit-tested when exactly one object is selected.
    if (sel.size() == 1) {
        CDrawObj* obj = sel.front();
        State(wnd).dragHandle = obj->HitTest(pt, wnd, true);
        if (State(wnd).dragHandle) {
            // Resizing is refused on an arranged page. The press ends without a drag, and the user
            // is asked whether that page should switch to Manual.
            if (IsArranged(doc->FindPageLayout(obj->m_nPage))) {
                State(wnd).dragHandle = 0;
                // On Yes, ApplyLayout is given the object's page as both first and last page. The
                // -1 and 0 arguments are passed through as shown.
                if (AfxMessageBox(
                        QCoreApplication::translate(
                            "CPageSelectTool",
                            "Must use Manual Mode to free to adjust image size!\r\nDo switch to Manual Mode?"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES) {
                    // Only the page of the picture being resized turns
                    // Manual: the others keep their arrangement.
                    CPageOperations(*wnd).ApplyLayout(obj->m_nPage, obj->m_nPage, -1, -1, -1.0f, -1.0f, 0.0f, 0.0f,
                                                      ARRANGE_MANUAL);
                    wnd->InvalidateAll();
                }
                // The press ends here on either answer, so after switching, resizing needs a new
                // press.
                return;
            }
            State(wnd).dragMode = DragResize;
        }
    }
    // A press on an object starts a move. A plain press on an unselected object replaces the
    // selection; with Shift or Ctrl the selection is left for the release to toggle.
    if (State(wnd).dragMode == DragNone) {
        if (CDrawObj* obj = doc->ObjectAt(pt, wnd)) {
            State(wnd).dragMode = DragMove;
            if (!wnd->IsSelected(obj) && !shift && !ctrl) wnd->SelectAndInvalidate(obj, false);
        }
    }
    // A press on empty space clears the selection, unless Shift and Ctrl are both held or scroll
    // image mode is on.
    if (State(wnd).dragMode == DragNone) {
        const bool scrollImage = wnd->GetScrollImageMode() != 0;
        if (!(shift && ctrl) && !scrollImage) wnd->SelectAndInvalidate(nullptr, false);
        // In scroll image mode no rubber band starts: the mode ends only if the user confirms, and
        // the press then returns after the base handler.
        if (scrollImage) {
            if (AfxMessageBox(
                    QCoreApplication::translate("CPageSelectTool",
                                                "Unselect image will cancel Scroll Image action!\r\nDo you continue?"),
                    MB_YESNO | MB_ICONQUESTION) == IDYES) {
                wnd->SetScrollImageMode(0);
                wnd->SelectAndInvalidate(nullptr, false);
            }
            CPageTool::OnLButtonDown(wnd, flags, pt);
            return;
        }
        // The vertical scroll at the press is kept so the release can shift the band's start by
        // any scrolling done during the drag.
        State(wnd).dragMode = DragRubberBand;
        m_nBandScroll = doc->m_nVScroll;
    }
    // The objects that may move start from where they are.
    const int downPage = wnd->PageFromPoint(pt.x, pt.y);
    const CPageLayout* downRec = downPage ? doc->FindPageLayout(downPage) : nullptr;
    // A press on a Manual page prepares only objects whose own page is Manual. Any other press
    // prepares all objects except while resizing, and a resize keeps its tracking rectangle from
    // being reset here.
    for (CDrawObj* obj : sel) {
        bool prepare;
        if (IsManual(downRec))
            prepare = IsManual(doc->FindPageLayout(obj->m_nPage));
        else
            prepare = State(wnd).dragMode != DragResize;
        if (!prepare) continue;
        obj->m_rcStart = obj->m_rcTrack = obj->m_rcWindow;
        obj->m_rcfPlaced = obj->m_rcfPage;
    }
    // m_ptSnapped starts at the press and then follows the constrained deltas that
    // ConstrainSelection returns.
    m_ptDrag = m_ptSnapped = pt;
    m_bMoved = 0;
    // Moves and resizes start inside the dead zone, so small jitter right after the press does not
    // move anything.
    m_bDeadZone = State(wnd).dragMode == DragMove || State(wnd).dragMode == DragResize ? 1 : 0;
    CPageTool::OnLButtonDown(wnd, flags, pt);
    wnd->InvalidateAll();
}

// ----------------------------------------------------------------- mouse move

void CPageSelectTool::CheckAutoScroll(IPageToolHost* wnd, CPoint pt) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    const CRect client = wnd->ClientRect();
    // Inside the middle of the client area, clear of both edge bands, auto scrolling stops.
    if (pt.y >= client.top + kAutoScrollBand && pt.y <= client.bottom - kAutoScrollBand) {
        wnd->StopAutoScroll();
        return;
    }
    // The step is how far the point lies inside a band: negative near the top, positive near the
    // bottom. Example: bottom 600 and band 20 give a threshold of 580, so y 590 gives step 10.
    int step = pt.y > client.bottom - kAutoScrollBand ? pt.y - (client.bottom - kAutoScrollBand)
                                                      : pt.y - (client.top + kAutoScrollBand);
    // Without a parent view the extent counts as 0, and every step then stops scrolling.
    const int largest = std::max(wnd->GetParentView() ? wnd->GetParentView()->VerticalExtent() : 0, 0);
    const int next = doc->m_nVScroll + step;
    // Scrolling stops once the next position would reach either end of the extent.
    if (next >= largest || next <= 0) {
        wnd->StopAutoScroll();
        return;
    }
    wnd->SetAutoScrollStep(step);
    // The step is updated on every move, but scrolling is started only once.
    if (!State(wnd).autoScrolling) wnd->StartAutoScroll();
}

// Every selected object proposes a delta through ConstrainMove, which reports in its result bits
// which components it set. The proposals are folded into one shared delta so all objects move
// alike.
CPoint CPageSelectTool::ConstrainSelection(IPageToolHost* wnd, CPoint delta, CPoint snapped, CPoint pt) {
    const QList<CDrawObj*>& sel = wnd->Selection();
    bool spread = false;
    for (CDrawObj* o : sel) spread = spread || o->m_nPage != sel.front()->m_nPage;
    const bool pending = wnd->IsDropPending();
    int x = delta.x, y = delta.y;
    int i = 0;
    for (CDrawObj* obj : sel) {
        int g[2] = {delta.x, delta.y};
        const int bits = wnd->ConstrainMove(obj, g, snapped, pt.x, pt.y, spread);
        // For bit 1, a smaller horizontal magnitude wins. Without a pending drop, the first
        // object's value is taken anyway. Example: x = 5 and g[0] = 3 give x = 3.
        if (bits & 1) {
            if (std::abs(g[0]) < std::abs(x) || (!pending && i == 0)) x = g[0];
        }
        // Bits 2 and 8 let a larger magnitude win, but only when the selection lies on a single
        // page.
        if ((bits & 2) && !spread && std::abs(x) < std::abs(g[0])) x = g[0];
        // Bit 4 takes the smaller vertical magnitude, or any proposal when the raw vertical delta
        // was 0.
        if ((bits & 4) && (std::abs(g[1]) < std::abs(y) || delta.y == 0)) y = g[1];
        if ((bits & 8) && !spread && std::abs(y) < std::abs(g[1])) y = g[1];
        // Bit 16 caps y at the proposed value from above.
        if ((bits & 16) && y >= g[1]) y = g[1];
        ++i;
    }
    return CPoint(x, y);
}

// Only moves and resizes have a dead zone; other modes see the raw point.
CPoint CPageSelectTool::ApplyDeadZone(IPageToolHost* wnd, CPoint pt) {
    if (State(wnd).dragMode != DragMove && State(wnd).dragMode != DragResize) return pt;
    const CPoint down = State(wnd).downPoint;
    // Near means closer than kDeadZone on both axes.
    const bool near = std::abs(pt.x - down.x) < kDeadZone && std::abs(pt.y - down.y) < kDeadZone;
    // Once out, a drag stays a drag when it comes back near the press.
    if (near && m_bDeadZone) return down;
    // Once left, the flag stays cleared until a press or a commit sets it again.
    m_bDeadZone = 0;
    return pt;
}

// Hover feedback runs only with the plain select shape.
void CPageSelectTool::HoverWithoutDrag(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    if (State(wnd).currentShape != kShapeSelect) return;
    const QList<CDrawObj*>& sel = wnd->Selection();
    // The handle cursor appears only when exactly one object is selected and the point is on one
    // of its handles.
    const int handle = sel.size() == 1 ? sel.front()->HitTest(pt, wnd, true) : 0;
    if (handle) {
        wnd->SetToolCursor(sel.front()->GetHandleCursor(handle));
    } else {
        wnd->SetToolCursor(Qt::ArrowCursor);
        CPageTool::OnMouseMove(wnd, flags, pt);
    }
    wnd->UpdateHover(pt);
}

// Panning needs a move drag of one picture with Ctrl or scroll image mode on, and no pending drop.
// Returning true keeps the ordinary drag handling from also running.
bool CPageSelectTool::PanPicture(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    const QList<CDrawObj*>& sel = wnd->Selection();
    const bool ctrl = flags & MK_CONTROL;
    const bool scrollImage = wnd->GetScrollImageMode() != 0;
    if (State(wnd).dragMode != DragMove || sel.size() != 1 || !(ctrl || scrollImage) || wnd->IsDropPending())
        return false;
    auto* picture = dynamic_cast<CDrawImage*>(sel.front());
    if (!picture) return false;
    // Screen movement divided by zoom gives the pan in page units. Example: 10 px at zoom 2 pans
    // by 5.
    const float z = wnd->EffectiveZoom();
    picture->m_fPanX += float(pt.x - State(wnd).lastPoint.x) / z;
    picture->m_fPanY += float(pt.y - State(wnd).lastPoint.y) / z;
    wnd->InvalidateObj(picture);
    // Each pan step marks the document modified directly; the undo step is built at the release.
    wnd->GetLayoutDoc()->SetModifiedFlag(true);
    CPageTool::OnMouseMove(wnd, flags, pt);
    return true;
}

// With a drop pending, the band neither auto scrolls nor redraws here.
void CPageSelectTool::TrackRubberBand(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    if (!wnd->IsDropPending()) {
        CheckAutoScroll(wnd, pt);
        // While auto scrolling, the scroll drives the redraws.
        if (!State(wnd).autoScrolling) wnd->InvalidateAll();
    }
    m_ptDrag = pt;
    CPageTool::OnMouseMove(wnd, flags, pt);
}

// Returns false when the object's own rectangle is not found on its page, so the caller skips it.
bool CPageSelectTool::TrackHandle(IPageToolHost* wnd, CDrawObj* obj, CPoint pt) {
    CRect r = obj->m_rcWindow;
    // An empty rectangle is widened by 1 px so the page lookup has an area to test.
    if (r.IsRectEmpty()) r.InflateRect(1, 1);
    CRect page;
    if (wnd->FindPageForRect(r, &page) != obj->m_nPage) return false;
    // The dragged point is clamped to the page, so a handle cannot be pulled off it.
    const CPoint c(std::clamp(pt.x, page.left, page.right), std::clamp(pt.y, page.top, page.bottom));
    // For shape 2 and text boxes the bottom-right corner follows the point directly; other shapes
    // move the grabbed handle.
    if (State(wnd).currentShape == 2 || State(wnd).currentShape == kShapeTextBox)
        obj->m_rcTrack = CRect(obj->m_rcTrack.left, obj->m_rcTrack.top, c.x, c.y);
    else
        obj->MoveTrackHandleTo(State(wnd).dragHandle, c.x, c.y, wnd);
    return true;
}

// Moves tracking rectangles for a move, or drags the handle for a resize, then repaints only the
// area they covered.
void CPageSelectTool::TrackFreely(IPageToolHost* wnd, CPoint delta, CPoint pt, bool ctrl) {
    const float z = wnd->EffectiveZoom();
    // Only where the tracking rectangles were and are now is drawn again.
    CRect dirty;
    auto addDirty = [&dirty](const CRect& r) { dirty.UnionRect(dirty, r.Normalized()); };
    const QList<CDrawObj*>& sel = wnd->Selection();
    // The old rectangles go into the dirty area first so their outlines are erased.
    for (CDrawObj* obj : sel) addDirty(obj->m_rcTrack);
    for (CDrawObj* obj : sel) {
        if (State(wnd).dragMode == DragMove) {
            // The window rectangle moves in pixels, and the float placement moves by the same
            // amount in page units.
            obj->m_rcTrack.OffsetRect(delta.x, delta.y);
            OffsetF(obj->m_rcfPlaced, float(delta.x) / z, float(delta.y) / z);
            // A Ctrl-drag that moves sets m_bMoved, so the release does not treat it as a click
            // that deselects.
            if (ctrl) m_bMoved = 1;
        } else if (State(wnd).dragHandle && !TrackHandle(wnd, obj, pt)) {
            continue;
        }
        addDirty(obj->m_rcTrack);
    }
    // Two extra pixels cover the outline drawn around the tracking rectangles.
    dirty.InflateRect(2, 2);
    if (!State(wnd).autoScrolling) wnd->InvalidateRect(dirty);
}

void CPageSelectTool::UpdateDragCursor(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    const QList<CDrawObj*>& sel = wnd->Selection();
    // During a resize the cursor keeps showing the grabbed handle's shape.
    if (State(wnd).dragMode == DragResize && State(wnd).currentShape == kShapeSelect && !wnd->IsDropPending() &&
        !sel.isEmpty() && State(wnd).dragHandle) {
        wnd->SetToolCursor(sel.front()->GetHandleCursor(State(wnd).dragHandle));
    } else {
        // m_bReplaced is cleared; CommitManualTarget only moves objects while it is 0.
        m_bReplaced = 0;
        if (State(wnd).currentShape == kShapeSelect) CPageTool::OnMouseMove(wnd, flags, pt);
    }
}

void CPageSelectTool::DragSelection(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    const QList<CDrawObj*>& sel = wnd->Selection();
    const bool pending = wnd->IsDropPending();
    CheckAutoScroll(wnd, pt);
    // The delta is measured from the last drag point, not from the press.
    CPoint delta(pt.x - m_ptDrag.x, pt.y - m_ptDrag.y);
    const int underPage = wnd->PageFromPoint(pt.x, pt.y);
    if (State(wnd).dragMode == DragMove) {
        wnd->SetToolCursor(underPage ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
        // m_ptSnapped builds up the constrained deltas and is passed back to ConstrainMove on the
        // next move.
        delta = ConstrainSelection(wnd, delta, m_ptSnapped, pt);
        m_ptSnapped.Offset(delta.x, delta.y);
        // A selection spread over several pages, one of them arranged, cannot move. m_ptDrag still
        // advances, so the blocked motion is dropped rather than saved up.
        if (SpreadOverArranged(*doc, sel)) {
            wnd->SetToolCursor(Qt::ForbiddenCursor);
            m_ptDrag = pt;
            CPageTool::OnMouseMove(wnd, flags, pt);
            return;
        }
    }
    const CPageLayout* underRec = underPage ? doc->FindPageLayout(underPage) : nullptr;
    // Free tracking with a partial repaint happens over a Manual page with no pending drop, or
    // during any resize.
    if ((!pending && IsManual(underRec)) || State(wnd).dragMode == DragResize) {
        TrackFreely(wnd, delta, pt, flags & MK_CONTROL);
    } else if (State(wnd).dragMode == DragMove) {
        const float z = wnd->EffectiveZoom();
        for (CDrawObj* obj : sel) {
            obj->m_rcTrack.OffsetRect(delta.x, delta.y);
            OffsetF(obj->m_rcfPlaced, float(delta.x) / z, float(delta.y) / z);
        }
        wnd->InvalidateAll();
    }
    m_ptDrag = pt;
    State(wnd).lastPoint = pt;
    UpdateDragCursor(wnd, flags, pt);
}

void CPageSelectTool::OnMouseMove(IPageToolHost* wnd, unsigned flags, CPoint ptIn) {
    if (!wnd->GetLayoutDoc()) return;
    // The dead zone is applied first, so every later step sees the press point until the pointer
    // leaves the zone.
    const CPoint pt = ApplyDeadZone(wnd, ptIn);
    // Without capture and without a pending drop, the mouse is only hovering.
    if (!wnd->HasCapture() && !wnd->IsDropPending()) return HoverWithoutDrag(wnd, flags, pt);
    // A picture pan takes precedence over the drag mode.
    if (PanPicture(wnd, flags, pt)) return;
    switch (State(wnd).dragMode) {
    case DragRubberBand: return TrackRubberBand(wnd, flags, pt);
    case DragNone: return CPageTool::OnMouseMove(wnd, flags, pt);
    default: return DragSelection(wnd, flags, pt);
    }
}

// ----------------------------------------------------------------- button up

CPageLayout* CPageSelectTool::FindLayoutRunEnd(IPageToolHost* wnd, int& page) {
    // Returns null when there is no document or no page from `page` to the last page has a record.
    const CQuillaneDoc* doc = wnd->GetLayoutDoc();
    if (!doc) return nullptr;
    CPageLayout* last = nullptr;
    // Walks forward from `page`. Pages without a record are skipped but do not end the run.
    // Example: pages 3 and 4 alike and 5 different leave page = 4 and return page 4's record.
    for (int p = page; p <= doc->m_nPageCount; ++p) {
        CPageLayout* rec = ExactRecord(*doc, p);
        if (!rec) continue;
        // The run stops before the first page whose layout differs from the one before.
        if (last && !SameLayout(*last, *rec)) break;
        last = rec;
        page = p;
        // A page with a skipped cell still belongs to the run, but ends it.
        if (HasSkippedCell(*rec)) break;
    }
    return last;
}

void CPageSelectTool::OnLButtonUp(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    if (!doc) return CPageTool::OnLButtonUp(wnd, flags, pt);
    const QList<CDrawObj*>& sel = wnd->Selection();
    const bool shift = flags & MK_SHIFT, ctrl = flags & MK_CONTROL;
    const bool scrollImage = wnd->GetScrollImageMode() != 0;
    // Every exit after the document check goes through finish, so auto scrolling stops and the
    // drag mode returns to none.
    auto finish = [&] {
        wnd->StopAutoScroll();
        CPageTool::OnLButtonUp(wnd, flags, pt);
        State(wnd).dragMode = DragNone;
    };

    // A pan inside the frame: one change of the picture's properties.
    if (State(wnd).dragMode == DragMove && sel.size() == 1 && (ctrl || scrollImage) && pt != State(wnd).downPoint &&
        dynamic_cast<CDrawImage*>(sel.front())) {
        // The pan values saved at the press go into the property command, so undo can restore
        // them.
        wnd->BeginPropertyCommand();
        wnd->SetPendingScrollOffsets(m_fSavedPanX, m_fSavedPanY);
        wnd->DoPendingCommand();
        return finish();
    }
    wnd->InvalidateAll();
    // A release off every page drops the drag, unless it is a resize.
    const int upPage = wnd->PageFromPoint(pt.x, pt.y);
    if (!upPage && State(wnd).dragMode != DragResize) {
        m_bPressed = 0;
        return finish();
    }
    // A press and release at the same point with Shift or Ctrl toggles the object: it is added to
    // the selection, or removed unless a Ctrl-drag moved it.
    if (State(wnd).dragMode == DragMove && pt == State(wnd).downPoint && (shift || ctrl)) {
        if (CDrawObj* obj = doc->ObjectAt(pt, wnd)) {
            if (!wnd->IsSelected(obj))
                wnd->SelectAndInvalidate(obj, true);
            else if (!m_bMoved)
                wnd->DeselectAndInvalidate(obj);
        }
        return finish();
    }
    // Text boxes are not resized through this command, and an unchanged tracking rectangle creates
    // no command.
    if (State(wnd).dragMode == DragResize && State(wnd).dragHandle && sel.size() == 1 &&
        State(wnd).currentShape != kShapeTextBox && sel.front()->m_rcTrack != sel.front()->m_rcWindow) {
        wnd->SetPendingCommand(std::make_unique<CResizeObjectCommand>(doc, wnd, sel.front(), IDS_CMD_RESIZE));
        wnd->DoPendingCommand();
    }
    const CPageLayout* upRec = upPage ? doc->FindPageLayout(upPage) : nullptr;
    // flags != 1 leaves out a release with only that flag bit set, and a release at the press
    // point is not a move either.
    if (State(wnd).dragMode == DragMove && !m_bDeadZone && flags != 1 && pt != State(wnd).downPoint) {
        if (IsManual(upRec) && SpreadOverArranged(*doc, sel)) return finish();
        // A release on an arranged page or off the pages sets m_bDeadZone, which blocks the Ctrl
        // duplicate below.
        if (!upRec || IsArranged(upRec)) m_bDeadZone = 1;
    }
    if (wnd->HasCapture()) {
        // The band's top is the press point shifted by the scrolling since the press. Example:
        // pressed at y 300 with scroll 100, scroll now 160, gives a top of 240.
        if (State(wnd).dragMode == DragRubberBand && !scrollImage) {
            CRect band(State(wnd).downPoint.x, State(wnd).downPoint.y - (doc->m_nVScroll - m_nBandScroll),
                       State(wnd).lastPoint.x, State(wnd).lastPoint.y);
            band.NormalizeRect();
            wnd->SelectInRect(band, true);
            wnd->InvalidateAll();
        } else if (State(wnd).dragMode != DragRubberBand) {
            // A Ctrl-drag of more than 2 px that ends on a Manual page duplicates the selection.
            // Setting m_bDeadZone afterwards stops CommitManualTarget from also treating it as a
            // move.
            if (ctrl && !m_bDeadZone &&
                (std::abs(pt.x - State(wnd).downPoint.x) > 2 || std::abs(pt.y - State(wnd).downPoint.y) > 2) &&
                IsManual(upRec)) {
                wnd->DuplicateSelection();
                m_bDeadZone = 1;
            }
            wnd->InvalidateAll();
        }
    }
    // The shift from where the first object of the first visible page
    // holding one started.
    bool spread = false;
    // Objects on pages that are not visible neither count toward spread nor give the offset. The
    // offset stays (0,0) if none is visible.
    CPoint offset;
    bool offsetFound = false;
    for (CDrawObj* obj : sel) {
        if (!wnd->IsPageVisible(obj->m_nPage)) continue;
        spread = spread || obj->m_nPage != sel.front()->m_nPage;
        if (!offsetFound) {
            offset = CPoint(obj->m_rcTrack.left - obj->m_rcWindow.left, obj->m_rcTrack.top - obj->m_rcWindow.top);
            offsetFound = true;
        }
    }
    // Arranged drops are committed only for a plain, single-page move started by a press that set
    // m_bPressed.
    if (IsManual(upRec)) {
        CommitManualTarget(wnd, flags, pt, upPage, spread, offset);
    } else if (!shift && !ctrl && m_bPressed && State(wnd).dragMode == DragMove && !spread &&
               (!upRec || IsArranged(upRec))) {
        CommitArrangedTarget(wnd, pt);
    }
    m_bPressed = 0;
    finish();
}

// The moving test matches the one in OnLButtonUp. Objects are placed first, and the pending
// command runs last.
void CPageSelectTool::CommitManualTarget(IPageToolHost* wnd, unsigned flags, CPoint pt, int page, bool spread,
                                         CPoint offset) {
    CQuillaneDoc& doc = *wnd->GetLayoutDoc();
    // The selection is copied to a vector because the command takes one.
    const std::vector<CDrawObj*> sel(wnd->Selection().begin(), wnd->Selection().end());
    const bool ctrl = flags & MK_CONTROL;
    const float z = wnd->EffectiveZoom();
    const bool moving = State(wnd).dragMode == DragMove && !m_bDeadZone && flags != 1 && pt != State(wnd).downPoint;
    if (moving) {
        std::vector<CDrawObj*> list = sel;
        // When the drag started on an arranged page, the run starting at the press page becomes
        // the arrange range. That run's other objects join the command's list so the command
        // covers everything the rearrangement moves.
        const CPageLayout* downRec = doc.FindPageLayout(m_nDownPage);
        if (IsArranged(downRec)) {
            int end = m_nDownPage;
            if (const CPageLayout* rec = FindLayoutRunEnd(wnd, end)) CopyToDefaultLayout(wnd, *rec);
            doc.m_nArrangeFirstPage = m_nDownPage;
            doc.m_nArrangeLastPage = end;
            for (const auto& o : doc.GetObjects())
                if (o->m_nPage >= m_nDownPage && o->m_nPage <= end && !wnd->IsSelected(o.get()))
                    list.push_back(o.get());
        } else if (const CPageLayout* rec = doc.FindPageLayout(page)) {
            // A Manual default: the command's Do arranges nothing.
            CopyToDefaultLayout(wnd, *rec);
        }
        // The command keeps where the objects are, not where the drag took
        // their tracking rectangles.
        for (CDrawObj* obj : sel) obj->m_rcfPlaced = obj->m_rcfPage;
        auto command = std::make_unique<CMoveObjectsCommand>(&doc, wnd, list, IDS_CMD_MOVE);
        CMoveObjectsCommand* move = command.get();
        wnd->SetPendingCommand(std::move(command));
        // A move to another page on a single-page selection records all objects in the command.
        // The moved ones are reordered after the target page's objects and given that page.
        // Passing the list size as emptyAt sends the first one to the end when the target page has
        // none.
        if (page != m_nDownPage && !spread) {
            move->AddAllObjects();
            MoveAfterPage(doc, sel, page, int(doc.GetObjects().size()));
            for (CDrawObj* obj : sel) obj->m_nPage = page;
        }
    } else if (const CPageLayout* rec = doc.FindPageLayout(page)) {
        // Without a move, the default layout is still taken from the release page.
        CopyToDefaultLayout(wnd, *rec);
    }
    for (CDrawObj* obj : sel) {
        // Moves are skipped while m_bReplaced is set.
        if (State(wnd).dragMode == DragMove && !m_bReplaced) {
            // A single-page move goes to the tracking rectangle. A spread selection, or a release
            // with flags == 1, instead shifts every object by the same page distance. Example: an
            // offset of 20 px at zoom 2 moves 10 units.
            if (!spread && flags != 1) {
                if (obj->m_rcTrack != obj->m_rcWindow) {
                    CLayoutCommand::DropRendering(obj);
                    obj->MoveTo(obj->m_rcTrack, wnd);
                }
            } else {
                OffsetF(obj->m_rcfPage, float(offset.x) / z, float(offset.y) / z);
                obj->m_rcPage = obj->m_rcfPage.Rounded();
                obj->m_rcfPlaced = obj->m_rcfPage;
            }
            if (ctrl) m_bMoved = 1;
        } else if (State(wnd).dragMode == DragResize && State(wnd).dragHandle && State(wnd).currentShape != 2) {
            CRect track = obj->m_rcTrack;
            track.NormalizeRect();
            if (wnd->FindPageForRect(track, nullptr) == obj->m_nPage && track != obj->m_rcWindow) {
                obj->MoveTo(track, wnd);
                // A resized picture is rendered afresh. A chosen FIT_ACTUAL mode becomes 1 in both
                // fit fields.
                if (auto* picture = dynamic_cast<CDrawImage*>(obj)) {
                    picture->m_bRendered = 0;
                    picture->ClearRenderCache();
                    if (picture->m_nChosenFitMode == FIT_ACTUAL) picture->m_nFitMode = picture->m_nChosenFitMode = 1;
                } else {
                    CLayoutCommand::DropRendering(obj);
                }
            }
            State(wnd).currentShape = kShapeSelect;
        }
    }
    // The command runs only after every object has reached its final place.
    if (moving) {
        m_bDeadZone = 1;
        wnd->DoPendingCommand();
    }
}

void CPageSelectTool::CommitArrangedTarget(IPageToolHost* wnd, CPoint pt) {
    CQuillaneDoc& doc = *wnd->GetLayoutDoc();
    CDrawObj* target = doc.ObjectAt(pt, wnd);
    // Dropping onto a selected object, or with nothing selected, commits nothing.
    if (target && wnd->IsSelected(target)) return;
    if (wnd->Selection().isEmpty()) return;
    const std::vector<CDrawObj*> moved = wnd->GetSelection();
    // The command is built with the document's object order as it was before any reordering below.
    auto command = std::make_unique<CChangeLayoutCommand>(&doc, wnd, CLayoutCommand::ObjectOrder(doc));
    CChangeLayoutCommand* change = command.get();
    wnd->SetPendingCommand(std::move(command));
    // c is the page under the release, and w is the first moved object's page.
    const int c = wnd->PageFromPoint(pt.x, pt.y);
    const int w = moved.front()->m_nPage;
    // Each object in turn goes just before the target. Moving A and then B before T gives A, B, T,
    // so the selection keeps its order.
    if (target) {
        for (CDrawObj* obj : moved) MoveBefore(doc, obj, target);
    } else if (c != m_nDownPage) {
        int emptyAt = 0;
        if (c != 1) {
            const int before = LastIndexOnPage(doc, c - 1, moved);
            emptyAt = before >= 0 ? before + 1 : int(doc.GetObjects().size());
        }
        MoveAfterPage(doc, moved, c, emptyAt);
    }
    for (CDrawObj* obj : moved) obj->m_nPage = c;
    // The run from the lower of the two pages is found first. If it ends before the higher page,
    // that page's run is rearranged on its own through Rearrange. Example: w = 2, c = 5, and the
    // run from 2 ends at 3, so 5's run is rearranged first and then 2..3 by the command.
    int end1 = std::min(w, c);
    CPageLayout* r1 = FindLayoutRunEnd(wnd, end1);
    if (end1 < std::max(w, c)) {
        int end2 = std::max(w, c);
        if (CPageLayout* r2 = FindLayoutRunEnd(wnd, end2)) CopyToDefaultLayout(wnd, *r2);
        doc.m_nArrangeFirstPage = std::max(w, c);
        doc.m_nArrangeLastPage = end2;
        change->Rearrange();
    }
    // The range left on the document when the command runs is the lower page's run.
    if (r1) CopyToDefaultLayout(wnd, *r1);
    doc.m_nArrangeFirstPage = std::min(w, c);
    doc.m_nArrangeLastPage = end1;
    wnd->DoPendingCommand();
    // The moved objects are selected again once the command has run.
    wnd->SetSelection(moved);
    // The moved pictures are marked unrendered so they are drawn again in their new cells.
    for (CDrawObj* obj : moved)
        if (auto* picture = dynamic_cast<CDrawImage*>(obj)) picture->m_bRendered = 0;
}

// ----------------------------------------------------------------- double-click

void CPageSelectTool::OnLButtonDblClk(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    if (!doc) return;
    const QList<CDrawObj*>& sel = wnd->Selection();
    // In scroll image mode with one object selected, a double click on an object ends the mode.
    if (wnd->GetScrollImageMode() && sel.size() == 1) {
        if (doc->ObjectAt(pt, wnd)) wnd->SetScrollImageMode(0);
    } else if (flags & (MK_SHIFT | MK_CONTROL)) {
        if (CDrawObj* obj = doc->ObjectAt(pt, wnd)) wnd->DeselectAndInvalidate(obj);
    } else if (sel.size() == 1) {
        if (auto* picture = dynamic_cast<CDrawImage*>(sel.front())) {
            if (ImageEditorServices().RunImageEditor(EDITOR_SOURCE_PAGE_PICTURE)) {
                picture->m_bRendered = 0;
                wnd->InvalidateAll();
            }
        } else {
            wnd->RequestCommand(cmd::kEditCaptionText);
        }
    } else if (sel.isEmpty()) {
        // With nothing selected, the part of the page that was hit decides which dialog opens.
        CRect page;
        if (wnd->PageFromPoint(pt, &page)) {
            // The wait cursor is shown only while the zones are computed.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const float z = wnd->EffectiveZoom();
            auto at = [z](double v) { return int(z * v); };
            // Zones are page units times zoom, measured from the page's corner. Example: zoom 0.5,
            // header offset 40 and height 60 give a header band from page.top+20 to page.top+50.
            const int left = page.left + at(doc->m_margins.left), right = page.right - at(doc->m_margins.right);
            const int headerTop = page.top + at(doc->m_fHeaderOffset);
            const int headerBottom = page.top + at(double(doc->m_fHeaderOffset) + doc->m_fHeaderHeight);
            const int footerTop = page.top + at(double(doc->m_fPageHeight) - doc->m_fFooterOffset);
            const int footerBottom = page.top +
                                     at(double(doc->m_fPageHeight) - doc->m_fFooterOffset + doc->m_fFooterHeight);
            QApplication::restoreOverrideCursor();
            // Outside the left or right margin opens page options. The header band is tested
            // before the footer band, so where they overlap the header wins.
            if (pt.x < left || pt.x > right)
                doc->ShowPageOptions();
            else if (pt.y >= headerTop && pt.y <= headerBottom)
                doc->ShowHeaderFooter(1);
            else if (pt.y >= footerTop && pt.y <= footerBottom)
                doc->ShowHeaderFooter(0);
        }
    }
    CPageTool::OnLButtonDblClk(wnd, flags, pt);
}

// ----------------------------------------------------------------- keys

bool CPageSelectTool::ClampKeyDelta(IPageToolHost* wnd, KeyDelta& delta) {
    // Shortens one key step so no selected object is pushed past a page edge. Returns whether any
    // part of the step was cut.
    const CQuillaneDoc& doc = *wnd->GetLayoutDoc();
    // Every page has the document's size; page space starts at its corner.
    const float pageRight = doc.m_fPageWidth, pageBottom = doc.m_fPageHeight;
    bool clamped = false;
    for (CDrawObj* obj : wnd->Selection()) {
        // Objects on pages below 1 set no limit.
        if (obj->m_nPage < 1) continue;
        const CFloatRect t = obj->m_rcfPage;
        const CFloatRect n{t.left + delta.dx, t.top + delta.dy, t.right + delta.dx + delta.dw,
                           t.bottom + delta.dy + delta.dh};
        // An edge stops at the page's edge, unless it already lies further
        // out than one step reaches.
        if (n.left < 0 && std::abs(delta.dx) >= std::abs(t.left)) {
            // Example: t.left 3 and dx -5 give dx = -3, so the edge stops at 0.
            delta.dx = -t.left;
            clamped = true;
        }
        if (n.top < 0 && std::abs(delta.dy) >= std::abs(t.top)) {
            delta.dy = -t.top;
            clamped = true;
        }
        // When the step resizes, the width change is cut; otherwise the horizontal move is.
        // Example: page right 210, t.right 208 and dx 5 give dx = 2.
        if (n.right > pageRight) {
            float& d = delta.dw != 0 ? delta.dw : delta.dx;
            if (std::abs(d) >= std::abs(t.right - pageRight)) {
                d = pageRight - t.right;
                clamped = true;
            }
        }
        if (n.bottom > pageBottom) {
            float& d = delta.dh != 0 ? delta.dh : delta.dy;
            if (std::abs(d) >= std::abs(t.bottom - pageBottom)) {
                d = pageBottom - t.bottom;
                clamped = true;
            }
        }
    }
    return clamped;
}

// Returns false with nothing selected, or when Shift is held with more than one object selected.
bool CPageSelectTool::OnArrowKey(IPageToolHost* wnd, int key) {
    CQuillaneDoc& doc = *wnd->GetLayoutDoc();
    const QList<CDrawObj*>& sel = wnd->Selection();
    if (sel.isEmpty()) return false;
    const bool shift = wnd->IsShiftHeld(), ctrl = wnd->IsCtrlHeld();
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    // Left and Up step negative, Right and Down positive.
    const int sign = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    // The step is a distance on the screen; the objects move by it in page
    // units, so that a nudge changes one coordinate and nothing else (a
    // round trip through window pixels would round all four edges).
    const float zoom = wnd->EffectiveZoom();
    KeyDelta delta;
    // Shift resizes one object by kSizeKeyStep; Ctrl picks the larger move step.
    if (shift) {
        if (sel.size() != 1) return false;
        (horizontal ? delta.dw : delta.dh) = float(sign * kSizeKeyStep) / zoom;
    } else {
        (horizontal ? delta.dx : delta.dy) = float(sign * (ctrl ? kCtrlKeyStep : kKeyStep)) / zoom;
    }
    // Tracking rectangles are reset so a move command created below sees the objects where they
    // are.
    for (CDrawObj* obj : sel) obj->m_rcTrack = obj->m_rcWindow;
    // Only the first arrow of a press makes a command. OnKeyDown sets the flag after a
    // non-modifier key and OnKeyUp clears it, so key repeats share one undo step.
    if (!m_bKeyCommand) {
        if (const CPageLayout* rec = doc.FindPageLayout(sel.front()->m_nPage)) CopyToDefaultLayout(wnd, *rec);
        wnd->RunCommand(std::make_unique<CMoveObjectsCommand>(&doc, wnd, std::vector<CDrawObj*>(sel.begin(), sel.end()),
                                                              shift ? IDS_CMD_RESIZE : IDS_CMD_MOVE));
    }
    // The return value is not used; the cut step is simply applied.
    ClampKeyDelta(wnd, delta);
    for (CDrawObj* obj : sel) {
        CFloatRect f = obj->m_rcfPage;
        OffsetF(f, delta.dx, delta.dy);
        f.right += delta.dw;
        f.bottom += delta.dh;
        // The new float rectangle is placed as it is, and the window rectangle follows from the
        // page rectangle and zoom.
        obj->PlaceOnPage(obj->m_nPage, f, wnd->GetPageRect(obj->m_nPage), zoom);
        obj->m_rcTrack = obj->m_rcWindow;
        CLayoutCommand::DropRendering(obj);
    }
    wnd->InvalidateAll();
    return true;
}

void CPageSelectTool::OnKeyDown(IPageToolHost* wnd, int key, int repeat, unsigned flags) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    if (!doc) return;
    // If any selected object lies on an arranged page, arrow keys do nothing.
    bool locked = false;
    for (CDrawObj* obj : wnd->Selection()) locked = locked || IsArranged(doc->FindPageLayout(obj->m_nPage));
    const bool ctrl = wnd->IsCtrlHeld();
    IPageView* view = wnd->GetParentView();
    switch (key) {
    // Page keys always scroll the parent view. Home and End scroll only with Ctrl, and nothing
    // happens without a view.
    case Qt::Key_PageUp:
        if (view) view->ScrollByPages(-1, 0);
        break;
    case Qt::Key_PageDown:
        if (view) view->ScrollByPages(1, 0);
        break;
    case Qt::Key_Home:
        if (ctrl && view) view->ScrollByPages(0, 1);
        break;
    case Qt::Key_End:
        if (ctrl && view) view->ScrollByPages(0, 2);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!locked) OnArrowKey(wnd, key);
        break;
    case Qt::Key_A:
        if (ctrl) wnd->SelectAll();
        break;
    case Qt::Key_Delete:
        // Delete removes the selection only without Ctrl.
        if (!ctrl) wnd->DeleteSelection();
        break;
    case Qt::Key_L:
        if (ctrl) wnd->RequestCommand(cmd::kPageRotateLeft);
        break;
    case Qt::Key_R:
        if (ctrl) wnd->RequestCommand(cmd::kPageRotateRight);
        break;
    case Qt::Key_F5: wnd->RequestCommand(cmd::kPageRotateDialog); break;
    case Qt::Key_F6: wnd->RequestCommand(cmd::kPageFlipDialog); break;
    default: break;
    }
    // A modifier held down before its arrow leaves the arrow its own undo
    // step (Ctrl+arrow would otherwise move without one).
    const bool modifier = key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
    // A lone modifier press does not set the flag, so the arrow pressed after it still creates a
    // command.
    if (!modifier) m_bKeyCommand = 1;
    CPageTool::OnKeyDown(wnd, key, repeat, flags);
}

void CPageSelectTool::OnKeyUp(IPageToolHost* wnd, int key, int repeat, unsigned flags) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    const QList<CDrawObj*>& sel = wnd->Selection();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Only a Shift+arrow resize of one object on a page that is not arranged is redrawn here.
    if (doc && arrow && wnd->IsShiftHeld() && sel.size() == 1 &&
        !IsArranged(doc->FindPageLayout(sel.front()->m_nPage))) {
        // The resized object is drawn afresh at its new size.
        CLayoutCommand::DropRendering(sel.front(), true);
        wnd->InvalidateAll();
    }
    // Any key release clears the flag, so the next arrow press starts a new undo step.
    m_bKeyCommand = 0;
    CPageTool::OnKeyUp(wnd, key, repeat, flags);
}

}  // namespace quillane
