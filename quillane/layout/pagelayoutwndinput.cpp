// The page layout window's selection and the road of its mouse and key
// input to the current page tool: selection operations, the movement limits
// and drag feedback the select tool relies on, auto-scrolling, the context
// menu request and thumbnails dropped from the browser.
#include "quillane/layout/pagelayoutwnd.h"

#include "quillane/document/browserlist.h"
#include "quillane/document/commandids.h"
#include "quillane/document/commands/addobjectscommand.h"
#include "quillane/document/commands/deleteobjectscommand.h"
#include "quillane/document/commands/imagepropertiescommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pagecommands.h"
#include "quillane/layout/pageview.h"
#include "quillane/layout/tools/pageselecttool.h"
#include "quillane/layout/tools/pageshapetool.h"

#include "common/thumbs/pathitem.h"
#include "common/thumbs/thumblistcore.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/urilist.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStatusTipEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillane {

namespace {

// Adds a half and truncates, so for values of -0.5 and above it gives the nearest integer with
// halves going up: 2.5 gives 3 and 0.4 gives 0. ConstrainMove uses it to tell when an edge of a
// placed rectangle sits on a page edge.
int Nearest(double v) { return int(std::trunc(v + 0.5)); }

// The colour of the 2-pixel outline that DrawToolFeedback draws round the object under the
// pointer.
constexpr QRgb kHoverColour = qRgb(119, 152, 234);

}  // namespace

// ----------------------------------------------------------------- selection

int CPageLayoutWnd::SelectAndInvalidate(CDrawObj* obj, bool add) {
    // A null obj only empties the selection (without `add`) or does nothing. The result is then
    // `add` itself, since there is no object whose earlier state could be reported.
    if (!obj) {
        Select(nullptr, add);
        return add ? 1 : 0;
    }
    // Read before Select changes the selection, so the result says whether obj was already
    // selected. InvalidateObject follows because Select does not repaint an appended object.
    const bool was = IsSelected(obj);
    Select(obj, add);
    InvalidateObject(obj);
    return was ? 1 : 0;
}

void CPageLayoutWnd::SelectInRect(CRect rect, bool add) {
    // Emptying goes through SelectAndInvalidate, so the old selection is repainted even when there
    // is no document to search.
    if (!add) SelectAndInvalidate(nullptr, false);
    if (!m_pDoc) return;
    for (const auto& obj : m_pDoc->GetObjects()) {
        // Window rectangles are current only for the pages shown.
        if (!IsPageVisible(obj->m_nPage)) continue;
        // Hits are appended in the document's list order. An object that is already selected is
        // not appended a second time.
        if (obj->Intersects(rect, GetPageRect(obj->m_nPage), this)) SelectAndInvalidate(obj.get(), true);
    }
}

void CPageLayoutWnd::DeselectAndInvalidate(CDrawObj* obj) {
    // An unselected object is left alone and not repainted. A selected one is repainted while it
    // still counts as selected, and then removed.
    if (!IsSelected(obj)) return;
    InvalidateObject(obj);
    Deselect(obj);
}

void CPageLayoutWnd::DuplicateSelection() {
    if (!m_pDoc || m_selection.isEmpty()) return;
    std::vector<std::unique_ptr<CDrawObj>> clones;
    // A copy, because DeselectAndInvalidate in the loop below removes each source from m_selection
    // while the loop runs.
    const QList<CDrawObj*> sources = m_selection;
    // The addition arranges only the page the copies start on.
    const int page = sources.front()->m_nPage;
    // These changes to the document come before the command is constructed, so the snapshot it
    // takes sees them.
    if (const CPageLayout* rec = m_pDoc->FindPageLayout(page)) CPageTool::CopyToDefaultLayout(this, *rec);
    // Both arrangement bounds are set to the first source's page. If the copies come from pages 2
    // and 3, only page 2 is arranged.
    m_pDoc->m_nArrangeFirstPage = m_pDoc->m_nArrangeLastPage = page;
    for (CDrawObj* src : sources) {
        std::unique_ptr<CDrawObj> clone = src->Clone();
        clone->SetDocument(m_pDoc);
        clone->m_nPage = src->m_nPage;
        clone->m_rcPage = src->m_rcPage;
        // A copy starts placed where its source sits on the page. The tracking rectangle is copied
        // as well, so the copy lands where the source is being dragged.
        clone->m_rcfPage = clone->m_rcfPlaced = src->m_rcfPage;
        clone->m_rcStart = src->m_rcStart;
        clone->m_rcTrack = src->m_rcTrack;
        // Each source leaves the selection, so that in the end only the copies are selected.
        DeselectAndInvalidate(src);
        clones.push_back(std::move(clone));
    }
    // The raw pointers are collected before the unique_ptrs are handed to the command, which takes
    // ownership of them.
    std::vector<CDrawObj*> made;
    made.reserve(clones.size());
    for (const auto& c : clones) made.push_back(c.get());
    RunCommand(std::make_unique<CAddObjectsCommand>(m_pDoc, this, std::move(clones), IDS_CMD_ADD_OBJECTS));
    // The copies are selected only after the command has added them to the document, in source
    // order, and each one is repainted.
    for (CDrawObj* c : made) SelectAndInvalidate(c, true);
}

void CPageLayoutWnd::SelectAll() {
    if (!m_pDoc) return;
    std::vector<CDrawObj*> all;
    for (const auto& obj : m_pDoc->GetObjects()) all.push_back(obj.get());
    // The objects go in document order, and SetSelection repaints both the old and the new
    // selection.
    SetSelection(all);
}

void CPageLayoutWnd::DeleteSelection() {
    if (!m_pDoc || m_selection.isEmpty()) return;
    // The command receives the selection in selection order. The document is flagged as modified
    // only after the command has run.
    RunCommand(std::make_unique<CDeleteObjectsCommand>(m_pDoc, this, GetSelection(), IDS_CMD_DELETE_OBJECTS));
    m_pDoc->SetModifiedFlag(true);
}

void CPageLayoutWnd::InsertTextBox() {
    if (!m_pDoc) return;
    // A box of the text tool's size, 40 page units in from the corner of the current page's
    // visible part (the page brought into view), 10 more when an object
    // lies there: the same box on the page at every zoom and scale.
    const int page = m_pDoc->m_nCurrentPage;
    // Bringing the page into view first makes its window rectangle below describe a page that is
    // actually shown.
    if (!IsPageVisible(page)) ScrollToPage(page);
    const CRect r = GetPageRect(page).Normalized();
    const float z = EffectiveZoom();
    // How far the page's visible part starts inside the page, in page units, plus 40. For example,
    // a page whose left edge is at -200 pixels at zoom 0.5 gives x = 200 / 0.5 + 40 = 440. A page
    // starting on screen gives 40.
    float x = float(std::max(r.left, 0) - r.left) / z + 40, y = float(std::max(r.top, 0) - r.top) / z + 40;
    // The page point is turned back into a window pixel for the hit test: with x 440, zoom 0.5 and
    // left edge -200, that is -200 + 220 = 20. Both coordinates then move 10 units further in.
    if (m_pDoc->ObjectAt(CPoint(r.left + RoundHalfUp(x * z), r.top + RoundHalfUp(y * z)), this)) x += 10, y += 10;
    const float size = CPageShapeTool::kNewBoxSize;
    // A square box of kNewBoxSize page units on each side.
    CPageShapeTool::PlaceTextBox(this, page, CFloatRect{x, y, x + size, y + size});
    emit selectionChanged();
}

int CPageLayoutWnd::ChangePageLayoutForDrop() {
    // Both paths are asked with the argument 1. A result of 0 means the dialog was cancelled.
    return m_changePageLayout ? m_changePageLayout(1) : ChangePageLayout(*this, 1);
}

void CPageLayoutWnd::AddListSelectionToPage(const std::vector<CSelectedThumb>& thumbs) {
    CPageTool* tool = CurrentTool();
    if (!tool || !m_pDoc) return;
    const float z = EffectiveZoom();
    // Files let go on a page from another program land where they were let
    // go, once the browser holds them; the point was kept in page units, so
    // scrolling or zooming meanwhile does not move it.
    if (std::optional<FileDrop> drop = std::exchange(m_fileDrop, std::nullopt); drop && drop->Matches(thumbs)) {
        if (!IsPageVisible(drop->page)) ScrollToPage(drop->page);
        const CRect r = GetPageRect(drop->page);
        // The kept point is in page units, so it is scaled by the current zoom. For example, (100,
        // 50) at zoom 0.5 on a page whose left edge is at 10 pixels gives x = 10 + 50 = 60.
        const CPoint pt(r.left + RoundHalfUp(drop->at.x() * z), r.top + RoundHalfUp(drop->at.y() * z));
        tool->DropThumbnails(this, pt, thumbs, DropMode::kAddAtPoint);
        ShowDroppedSelection();
        return;
    }
    CRect visible;
    int page = m_pDoc->m_nCurrentPage;
    // The search starts at the current page and may settle on another one. When it finds no
    // visible page, nothing is added.
    if (!GetVisiblePageRect(&visible, &page)) return;
    // 40 page units in from the corner of the page's visible part, 4 more
    // when a picture lies there.
    CPoint pt(visible.left + RoundHalfUp(40 * z), visible.top + RoundHalfUp(40 * z));
    // The 4 page units become pixels at the current zoom, so at zoom 2 the point moves 8 pixels
    // each way.
    if (m_pDoc->ObjectAt(pt, this)) pt.Offset(RoundHalfUp(4 * z), RoundHalfUp(4 * z));
    tool->DropThumbnails(this, pt, thumbs, DropMode::kAddSpread);
    ShowDroppedSelection();
}

bool CPageLayoutWnd::FileDrop::Matches(const std::vector<CSelectedThumb>& thumbs) const {
    QSet<QString> chosen;
    for (const CSelectedThumb& thumb : thumbs)
        if (thumb.item) chosen.insert(QDir::cleanPath(thumb.item->GetFullPath()));
    QSet<QString> dropped;
    for (const QString& file : files) dropped.insert(QDir::cleanPath(file));
    // The browser may hold fewer of them (one it could not read).
    return !chosen.isEmpty() && dropped.contains(chosen);
}

void CPageLayoutWnd::ReplaceSelectionFromList(const std::vector<CSelectedThumb>& thumbs) {
    CPageTool* tool = CurrentTool();
    if (!tool || !m_pDoc) return;
    // The first picture in selection order; selected objects that are not pictures are passed
    // over.
    const auto it = std::find_if(m_selection.begin(), m_selection.end(),
                                 [](CDrawObj* obj) { return dynamic_cast<CDrawImage*>(obj) != nullptr; });
    if (it == m_selection.end()) return;
    CDrawObj* picture = *it;
    // The scroll comes first, so that the window rectangle computed next is where the picture is
    // drawn after scrolling.
    ScrollToObject(picture);
    // The drop lands on the picture where it is shown now.
    const CRect r = picture->WindowRectFromPage(GetPageRect(picture->m_nPage), EffectiveZoom());
    tool->DropThumbnails(this, r.TopLeft(), thumbs);
    ShowDroppedSelection();
}

void CPageLayoutWnd::ShowDroppedSelection() {
    if (m_selection.isEmpty()) return;
    // The first selected object is brought into view, and the view lays out its pages again.
    ScrollToObject(m_selection.front());
    if (m_pView) m_pView->RecalcPageLayout(true);
}

// ----------------------------------------------------------------- services for the select tool

int CPageLayoutWnd::ConstrainMove(CDrawObj* obj, int* delta, const CPoint& last, int x, int y, bool multiPage) const {
    // delta holds the pointer's pixel move (dx, dy) and receives the limited one. x and y are
    // limited separately, and their flags add up: for example, 1 + 4 = 5 when both are limited.
    const int dx0 = delta[0], dy0 = delta[1];
    int dx = dx0, dy = dy0;
    int fx = 0, fy = 0;
    const int step = m_nAutoScrollStep;
    // At a page's top or bottom edge, the y flag is 16 only while an auto-scroll step is set and
    // the move has a vertical part; otherwise it is 4.
    const int yFlag = step != 0 && dy0 != 0 ? 16 : 4;
    if (!multiPage) {
        CRect t = obj->m_rcTrack.Normalized();
        CRect p;
        // p is the window rectangle of the page the tracking rectangle is on. q is the rectangle
        // of the page under the pointer, and qn is its number (0 over the grey background).
        FindPageForRect(t, &p);
        CRect q;
        const int qn = PageFromPoint(CPoint(x, y), &q);
        CRect t2 = t;
        t2.OffsetRect(dx0, dy0);
        bool skip = false;
        // With the pointer left of the object's page and over another page, the object jumps so
        // that its right edge meets that page's right edge. The check on the right edge is then
        // skipped.
        if (x < p.left && qn) {
            dx = q.right - t.right;
            fx = 2;
            skip = true;
        } else {
            // The move is cut at the left edge. With p.left 50, t.left 60 and dx0 -25, t2.left is
            // 35, so dx = -25 + 50 - 35 = -10 and the left edge lands at 50.
            if (t2.left < p.left) dx = dx0 + p.left - t2.left, fx = 1;
            // Once the object sits on the left edge it stays there while the pointer keeps going
            // left, and follows the pointer's own step once it turns back. With last.x 120, moving
            // to 115 gives 0 and moving to 125 gives 5.
            if (t.left == p.left) dx = x < last.x ? 0 : x - last.x, fx = 1;
        }
        if (!skip) {
            if (p.right < x && qn) {
                dx = q.left - t.left;
                fx = 2;
            } else {
                // This adds to dx, so a move that was already cut at the left edge is also cut at
                // the right one.
                if (p.right < t2.right) dx += p.right - t2.right, fx = 1;
                if (t.right == p.right) dx = last.x < x ? 0 : x - last.x, fx = 1;
            }
        }
        skip = false;
        if (y < p.top && qn) {
            // Onto the page under the pointer: the object's bottom goes to that page's bottom less
            // the current auto-scroll step.
            dy = q.bottom - step - t.bottom;
            fy = 8;
            skip = true;
        } else {
            if (t2.top < p.top) dy = dy0 + p.top - t2.top, fy = 4;
            // Held at the top edge, the object moves by minus the step while the pointer goes up,
            // countering the scroll; otherwise it follows the pointer.
            if (t.top == p.top) dy = y < last.y ? -step : y - last.y, fy = yFlag;
        }
        if (!skip) {
            if (p.bottom < y && qn) {
                dy = q.top - step - t.top;
                fy = 8;
            } else {
                if (p.bottom < t2.bottom) dy += p.bottom - t2.bottom, fy = 4;
                // Held at the bottom edge, the object likewise moves by minus the step while the
                // pointer goes down.
                if (t.bottom == p.bottom) dy = last.y < y ? -step : y - last.y, fy = yFlag;
            }
        }
    } else if (m_pDoc) {
        const double z = EffectiveZoom();
        const double w = m_pDoc->m_fPageWidth, h = m_pDoc->m_fPageHeight;
        const CFloatRect& f = obj->m_rcfPlaced;
        // For a selection spread over pages, the limits are the page size in page units, applied
        // to the placed rectangle moved by the delta converted to page units.
        const double l2 = f.left + dx0 / z, r2 = f.right + dx0 / z, t2 = f.top + dy0 / z, b2 = f.bottom + dy0 / z;
        // A pixel delta that brings the left edge exactly to 0. For example, f.left 10, zoom 2 and
        // dx0 -30 give l2 = -5, so dx = -30 + 10 = -20, which is 10 units.
        if (l2 < 0) dx = int(std::trunc(dx0 - z * l2 + 0.5)), fx = 1;
        if (Nearest(f.left) == 0) dx = x < last.x ? 0 : x - last.x, fx = 1;
        // This builds on dx as it may already have been changed above, not on dx0.
        if (r2 > w) dx = int(std::trunc(z * (w - r2) + dx + 0.5)), fx = 1;
        if (Nearest(f.right) == Nearest(w)) dx = last.x < x ? 0 : x - last.x, fx = 1;
        // The top is either cut to 0 or, when it already sits at 0, held there; the two cases
        // exclude each other here, unlike the other three edges.
        if (t2 < 0)
            dy = int(std::trunc(dy0 - z * t2 + 0.5)), fy = 4;
        else if (Nearest(f.top) == 0)
            dy = y < last.y ? -step : y - last.y, fy = yFlag;
        if (b2 > h) dy = int(std::trunc(z * (h - b2) + dy + 0.5)), fy = 4;
        if (Nearest(h) == Nearest(f.bottom)) dy = last.y < y ? -step : y - last.y, fy = yFlag;
    }
    delta[0] = dx;
    delta[1] = dy;
    return fx + fy;
}

bool CPageLayoutWnd::IsMultiPageGridDrag() const {
    // Only a move drag of the select tool counts, and not while a drop from the browser is
    // pending.
    if (IsDropPending() || m_toolState.dragMode != CPageSelectTool::DragMove || !m_pDoc) return false;
    int count = 0, page = -1;
    bool grid = false;
    for (CDrawObj* obj : m_selection) {
        // The page is taken from each object's window rectangle, so an object off the pages counts
        // as page 0, which has no record.
        const int p = FindPageForRect(obj->m_rcWindow, nullptr);
        // This counts changes of page between neighbours in selection order. For pages 1, 2, 1 the
        // count is 3.
        if (p != page) ++count;
        page = p;
        const CPageLayout* rec = p ? m_pDoc->FindPageLayout(p) : nullptr;
        if (rec && rec->m_nArrangeMode != ARRANGE_MANUAL) {
            grid = true;
            // Two pages with one of them arranged already settle the answer, so the loop stops
            // early.
            if (count == 2) break;
        }
    }
    return count >= 2 && grid;
}

void CPageLayoutWnd::BeginPropertyCommand() {
    if (!m_pDoc) return;
    // The command is only made pending here, with its snapshot of the current selection;
    // DoPendingCommand hands it over later.
    SetPendingCommand(
        std::make_unique<CImagePropertiesCommand>(m_pDoc, this, GetSelection(), IDS_CMD_IMAGE_PROPERTIES));
}

void CPageLayoutWnd::SetPendingScrollOffsets(float x, float y) {
    // The command is touched only while the window still owns it as the pending command, so a
    // pointer that has already been handed to the history is never followed.
    if (m_pOwnedCommand && m_pOwnedCommand.get() == m_pPendingCommand)
        if (auto* c = dynamic_cast<CImagePropertiesCommand*>(m_pOwnedCommand.get())) c->SetScrollOffsets(x, y);
}

void CPageLayoutWnd::FocusForPress() { setFocus(Qt::MouseFocusReason); }

void CPageLayoutWnd::FocusAfterRelease() {
    // The parent view takes the focus first, and then this window takes it back, so the window
    // ends up holding the focus.
    if (QWidget* view = parentWidget()) view->setFocus(Qt::OtherFocusReason);
    setFocus(Qt::OtherFocusReason);
}

void CPageLayoutWnd::SetToolCursor(const QCursor& cursor) {
    // A cursor of the same shape is not set again. Bitmap cursors are always set, because shape
    // alone does not tell their images apart.
    if (cursor.shape() != Qt::BitmapCursor && cursor.shape() == this->cursor().shape()) return;
    setCursor(cursor);
}

IBrowserList* CPageLayoutWnd::ThumbList() const { return m_pThumbList; }

void CPageLayoutWnd::UpdateHover(const CPoint& pt) {
    const CDrawObj* hover = m_pDoc ? m_pDoc->ObjectAt(pt, this) : nullptr;
    if (hover == m_pHover) return;
    // Both the old and the new hover object are repainted, enlarged by 6 pixels so that the
    // outline round their edge is cleared or drawn.
    for (const CDrawObj* obj : {m_pHover, hover}) {
        if (!obj) continue;
        CRect r = obj->m_rcWindow.Normalized();
        r.InflateRect(6, 6);
        InvalidateRect(r);
    }
    m_pHover = hover;
}

// ----------------------------------------------------------------- auto-scroll

void CPageLayoutWnd::StartAutoScroll() {
    // The timer is made once, on first use, as a child of the window; start restarts it at every
    // call.
    if (!m_pAutoScrollTimer) {
        m_pAutoScrollTimer = new QTimer(this);
        connect(m_pAutoScrollTimer, &QTimer::timeout, this, &CPageLayoutWnd::OnAutoScrollTimer);
    }
    m_pAutoScrollTimer->start(CPageSelectTool::kAutoScrollMs);
    m_toolState.autoScrolling = 1;
}

void CPageLayoutWnd::StopAutoScroll() {
    if (m_pAutoScrollTimer) m_pAutoScrollTimer->stop();
    m_toolState.autoScrolling = 0;
    // A zero step makes ConstrainMove's y flag 4 and its hold at the edge a move of 0.
    m_nAutoScrollStep = 0;
}

void CPageLayoutWnd::OnAutoScrollTimer() {
    if (!m_pDoc || !m_pView) return StopAutoScroll();
    const int step = m_nAutoScrollStep;
    // The largest offset the view allows, never below 0.
    const int largest = std::max(m_pView->VerticalExtent(), 0);
    int v = m_pDoc->m_nVScroll + step;
    // At either end the timer stops, but this tick still scrolls, clamped. With the offset at 980,
    // a step of 40 and a limit of 1000, the timer stops and the view goes to 1000.
    if (v >= largest || v <= 0) {
        if (m_pAutoScrollTimer) m_pAutoScrollTimer->stop();
        m_toolState.autoScrolling = 0;
    }
    v = std::clamp(v, 0, largest);
    m_pView->ScrollToOffset(v);
    bool spread = false;
    // The selection is spread when any object is on a different page from the first one.
    for (CDrawObj* obj : m_selection) spread = spread || obj->m_nPage != m_selection.front()->m_nPage;
    if (spread) {
        const float z = EffectiveZoom();
        for (CDrawObj* obj : m_selection) {
            // Spread objects are moved in page units by the step over the zoom, so they keep pace
            // with the scrolled pages: a step of 20 at zoom 0.5 moves them 40 units.
            obj->m_rcfPlaced.top += float(step) / z;
            obj->m_rcfPlaced.bottom += float(step) / z;
        }
    }
    update();
    // The last pointer point is replayed as a move with no flags, so the drag follows the content
    // that just scrolled under it.
    if (CPageTool* tool = CurrentTool()) tool->OnMouseMove(this, 0, m_toolState.lastPoint);
}

// ----------------------------------------------------------------- input

unsigned CPageLayoutWnd::MouseFlags(const QMouseEvent* event) {
    // Kept so that IsCtrlHeld and IsShiftHeld report the state at the latest event.
    m_modifiers = event->modifiers();
    unsigned flags = 0;
    // The buttons held after the event: a release does not count its button.
    if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (m_modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (m_modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

void CPageLayoutWnd::ButtonDown(unsigned flags, const CPoint& pt) {
    // Presses reach the tool only while editing is on.
    if (m_bEditing)
        if (CPageTool* tool = CurrentTool()) tool->OnLButtonDown(this, flags, pt);
}

void CPageLayoutWnd::ButtonUp(unsigned flags, const CPoint& pt) {
    if (!m_bEditing) return;
    const int page = PageFromPoint(pt.x, pt.y);
    // A release over a page makes it current and updates the rulers even when it was current
    // already; the signal goes out only on a change.
    if (page && m_pDoc) {
        const bool changed = page != m_pDoc->m_nCurrentPage;
        m_pDoc->m_nCurrentPage = page;
        if (m_pView) m_pView->UpdateRulers();
        update();
        if (changed) emit currentPageChanged(page);
    }
    if (CPageTool* tool = CurrentTool()) tool->OnLButtonUp(this, flags, pt);
    // Sent after every release while editing, whatever the tool did.
    emit selectionChanged();
}

void CPageLayoutWnd::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const unsigned flags = MouseFlags(event);
    const QPoint at = event->position().toPoint();
    const CPoint pt(at.x(), at.y());
    const int page = PageFromPoint(at.x(), at.y());
    // The page changes before the tool sees the press, and whether or not editing is on. Other
    // buttons change only the page.
    if (m_pDoc && page && page != m_pDoc->m_nCurrentPage) {
        m_pDoc->m_nCurrentPage = page;
        if (m_pView) m_pView->UpdateRulers();
        update();
        emit currentPageChanged(page);
    }
    if (event->button() == Qt::LeftButton) {
        ButtonDown(flags, pt);
    } else if (event->button() == Qt::RightButton) {
        // A right click selects as a left click does, before its menu.
        ButtonDown(flags, pt);
        ButtonUp(flags, pt);
    }
    event->accept();
}

void CPageLayoutWnd::mouseMoveEvent(QMouseEvent* event) {
    const unsigned flags = MouseFlags(event);
    const QPoint at = event->position().toPoint();
    const CPoint pt(at.x(), at.y());
    if (!m_bEditing) return;
    if (CPageTool* tool = CurrentTool()) tool->OnMouseMove(this, flags, pt);
    if (m_pView) m_pView->ShowPosition(pt);
}

void CPageLayoutWnd::mouseReleaseEvent(QMouseEvent* event) {
    const unsigned flags = MouseFlags(event);
    const QPoint at = event->position().toPoint();
    const CPoint pt(at.x(), at.y());
    if (event->button() == Qt::LeftButton) {
        ButtonUp(flags, pt);
    } else if (event->button() == Qt::RightButton) {
        // A right release makes the page under it current without a signal, since the press has
        // already reported any change.
        update();
        const int page = PageFromPoint(at.x(), at.y());
        if (page && m_pDoc) {
            m_pDoc->m_nCurrentPage = page;
            if (m_pView) m_pView->UpdateRulers();
        }
    }
    event->accept();
}

void CPageLayoutWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    const unsigned flags = MouseFlags(event);
    const QPoint at = event->position().toPoint();
    // Modifiers are recorded first, even for a double click that is then ignored.
    if (event->button() != Qt::LeftButton || !m_bEditing) return;
    if (CPageTool* tool = CurrentTool()) tool->OnLButtonDblClk(this, flags, CPoint(at.x(), at.y()));
    emit selectionChanged();
}

void CPageLayoutWnd::keyPressEvent(QKeyEvent* event) {
    m_modifiers = event->modifiers();
    const int key = event->key();
    // Escape goes only to the tool's OnCancel: no key-down and no selection signal follow.
    if (key == Qt::Key_Escape) {
        if (CPageTool* tool = CurrentTool()) tool->OnCancel(this);
        return;
    }
    // The event's count is passed as the repeat count.
    if (CPageTool* tool = CurrentTool()) tool->OnKeyDown(this, key, event->count(), 0);
    // Enter edits the selected picture; Alt+Enter opens its properties.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_selection.isEmpty())
        RequestCommand(event->modifiers() & Qt::AltModifier ? cmd::kProperties : cmd::kEditSelectedImage);
    emit selectionChanged();
    event->accept();
}

void CPageLayoutWnd::keyReleaseEvent(QKeyEvent* event) {
    m_modifiers = event->modifiers();
    // Auto-repeated releases are dropped, so the tool sees one key-up for each real release.
    if (event->isAutoRepeat()) return;
    if (CPageTool* tool = CurrentTool()) tool->OnKeyUp(this, event->key(), event->count(), 0);
    event->accept();
}

void CPageLayoutWnd::contextMenuEvent(QContextMenuEvent* event) {
    // With the text box tool armed, a right click only switches back to the select tool, and no
    // menu is asked for.
    if (m_toolState.currentShape == kShapeTextBox) {
        m_toolState.currentShape = kShapeSelect;
        return;
    }
    setFocus(Qt::OtherFocusReason);
    const CPoint pt(event->pos().x(), event->pos().y());
    CDrawObj* obj = m_pDoc ? m_pDoc->ObjectAt(pt, this) : nullptr;
    if (!obj) {
        SelectAndInvalidate(nullptr, false);
        update();
    } else if (!IsSelected(obj) || m_selection.size() <= 1) {
        SelectAndInvalidate(obj, false);
    }
    emit contextMenuRequested(event->globalPos(), obj != nullptr);
}

// ----------------------------------------------------------------- thumbnails dropped from the browser

bool CPageLayoutWnd::CanDropAt(const CPoint& pt) const {
    if (!m_pDoc || !PageFromPoint(pt.x, pt.y)) return false;
    CDrawObj* obj = m_pDoc->ObjectAt(pt, const_cast<CPageLayoutWnd*>(this));
    // A drop is allowed over empty page area, over a picture, or anywhere on a page with Ctrl
    // held. ObjectAt needs a non-const window, hence the cast.
    return !obj || IsCtrlHeld() || dynamic_cast<CDrawImage*>(obj);
}

CPageLayoutWnd::DroppedFiles CPageLayoutWnd::SortDroppedFiles(const QMimeData* data) {
    DroppedFiles files;
    // The names as the drag's bytes give them: a name that is not valid
    // UTF-8 is still found.
    for (const QString& path : fileio::DroppedFiles(data)) {
        // Paths that fileio::IsFile rejects, such as folders, are counted nowhere. For "a.jpg",
        // "notes.txt" and a folder, the result is 1 picture and 1 other.
        if (!fileio::IsFile(path)) continue;
        if (fileio::IsReadable(path) && MatchExtension(QFileInfo(path).fileName(), CThumbListCore::kDefaultFilter))
            files.pictures << QDir::cleanPath(path);
        else
            ++files.others;
    }
    return files;
}

void CPageLayoutWnd::MakePageCurrent(int page) {
    // Non-positive pages are ignored. The rulers are updated and the window repainted even when
    // the page does not change.
    if (!m_pDoc || page <= 0) return;
    const bool changed = page != m_pDoc->m_nCurrentPage;
    m_pDoc->m_nCurrentPage = page;
    if (m_pView) m_pView->UpdateRulers();
    update();
    if (changed) emit currentPageChanged(page);
}

void CPageLayoutWnd::dragEnterEvent(QDragEnterEvent* event) {
    m_modifiers = event->modifiers();
    m_bFileDrag = false;
    // The browser's own drag names its thumbnails.
    const IBrowserList* list = ThumbList();
    // A drag counts as the browser's own only when the browser finds thumbnails in it. It also
    // needs editing on and a document.
    m_bThumbDrag = m_bEditing && m_pDoc && list && !list->DraggedThumbs(event->mimeData()).empty();
    if (m_bThumbDrag) return event->acceptProposedAction();
    // Files from elsewhere go through the browser, which must be there. A
    // drag of files none of which is a picture is taken too, so that its
    // drop can say why nothing was placed.
    const DroppedFiles files = SortDroppedFiles(event->mimeData());
    // File drags need the callback that hands files to the browser, since their pictures reach the
    // page only through it.
    m_bFileDrag = m_bEditing && m_pDoc && m_addImagesToBrowser && (!files.pictures.isEmpty() || files.others > 0);
    if (!m_bFileDrag) return event->ignore();
    // The window offers only to copy, whatever action the source proposed.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CPageLayoutWnd::dragMoveEvent(QDragMoveEvent* event) {
    m_modifiers = event->modifiers();
    const QPoint at = event->position().toPoint();
    if (m_bFileDrag) {
        // Added wherever a page is; they never replace a picture.
        if (!PageFromPoint(at.x(), at.y())) return event->ignore();
        event->setDropAction(Qt::CopyAction);
        return event->accept();
    }
    // A thumbnail drag is accepted only where CanDropAt allows it, point by point.
    if (IsDropPending() && CanDropAt(CPoint(at.x(), at.y())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CPageLayoutWnd::dragLeaveEvent(QDragLeaveEvent* event) {
    // Both kinds are forgotten, so a later drag starts clean.
    m_bFileDrag = m_bThumbDrag = false;
    QWidget::dragLeaveEvent(event);
}

void CPageLayoutWnd::ShowStatusMessage(const QString& text) {
    // The frame shows a status tip in its status bar, wherever it comes from.
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(this, &tip);
}

bool CPageLayoutWnd::DropFiles(const QMimeData* data, const QPoint& at) {
    const int page = PageFromPoint(at.x(), at.y());
    const DroppedFiles files = SortDroppedFiles(data);
    QStringList notes;
    if (files.others > 0)
        notes << tr("%1 dropped file(s) left out: not a picture this program opens.").arg(files.others);
    // With no pictures, only the note about other files is shown, and the drop counts as failed.
    if (files.pictures.isEmpty()) {
        ShowStatusMessage(notes.join(QLatin1Char(' ')));
        return false;
    }
    // The browser shows one folder at a time, that of the first picture:
    // it selects them and, once loaded, they go onto the page at the point
    // they were let go, in one undoable step. Pictures of other folders
    // cannot come along: say so.
    const QString folder = QFileInfo(files.pictures.front()).absolutePath();
    QStringList here;
    for (const QString& file : files.pictures)
        if (QFileInfo(file).absolutePath() == folder) here << file;
    if (const int elsewhere = int(files.pictures.size() - here.size()))
        notes
            << tr("%1 picture(s) from other folders left out: the browser shows one folder at a time.").arg(elsewhere);
    if (!notes.isEmpty()) ShowStatusMessage(notes.join(QLatin1Char(' ')));
    MakePageCurrent(page);
    const CRect r = GetPageRect(page);
    const float z = EffectiveZoom();
    // The point is kept in page units so it survives scrolling and zooming. For example, (250,
    // 130) on a page at (50, 30) at zoom 0.5 is kept as (400, 200).
    m_fileDrop = FileDrop{page, QPointF((at.x() - r.left) / z, (at.y() - r.top) / z), here};
    // When the browser selects any of them, the kept drop waits for AddListSelectionToPage to use
    // it.
    if (m_addImagesToBrowser(folder, here, true) > 0) return true;
    // Cleared on failure, so that no later Add from the browser picks it up.
    m_fileDrop.reset();
    ShowStatusMessage(tr("The dropped pictures cannot be listed in the browser: nothing was placed."));
    return false;
}

void CPageLayoutWnd::dropEvent(QDropEvent* event) {
    m_modifiers = event->modifiers();
    // The file flag is cleared whatever happens next. Editing and the page under the point are
    // checked again, since they may have changed during the drag.
    if (std::exchange(m_bFileDrag, false)) {
        const QPoint at = event->position().toPoint();
        if (!m_bEditing || !PageFromPoint(at.x(), at.y()) || !m_addImagesToBrowser) return event->ignore();
        // A drop that places nothing is no copy: the program it came from
        // is not told it succeeded.
        if (!DropFiles(event->mimeData(), at)) {
            event->setDropAction(Qt::IgnoreAction);
            return event->ignore();
        }
        event->setDropAction(Qt::CopyAction);
        return event->accept();
    }
    // The thumbnail flag is cleared as well, and the drop is refused unless the drag entered as
    // the browser's.
    if (!std::exchange(m_bThumbDrag, false) || !m_bEditing) return event->ignore();
    const QPoint at = event->position().toPoint();
    const CPoint pt(at.x(), at.y());
    // The drop arrives without a press of this window's own.
    m_toolState.dragMode = CPageSelectTool::DragNone;
    CPageTool* tool = CurrentTool();
    // The select tool takes the drop when no tool matches the current shape.
    if (!tool) tool = FindTool(kShapeSelect);
    // The thumbnails the drag carries, whatever the browser selects now.
    const IBrowserList* list = ThumbList();
    const std::vector<CSelectedThumb> thumbs = list ? list->DraggedThumbs(event->mimeData())
                                                    : std::vector<CSelectedThumb>();
    if (tool) tool->DropThumbnails(this, pt, thumbs);
    event->acceptProposedAction();
    emit selectionChanged();
    emit documentChanged();
}

// ----------------------------------------------------------------- feedback

void CPageLayoutWnd::DrawFocusRect(QPainter* dc, const CRect& rect) {
    const CRect r = rect.Normalized();
    // An empty rectangle draws nothing.
    if (r.IsRectEmpty()) return;
    dc->save();
    dc->setBrush(Qt::NoBrush);
    // One pixel less each way, because a 1-pixel outline covers width plus one pixels; this keeps
    // the outline inside the rectangle.
    const QRect q(r.left, r.top, r.Width() - 1, r.Height() - 1);
    // White under black dots, so the dotted outline shows on both light and dark areas.
    dc->setPen(QPen(Qt::white, 1));
    dc->drawRect(q);
    dc->setPen(QPen(Qt::black, 1, Qt::DotLine));
    dc->drawRect(q);
    dc->restore();
}

void CPageLayoutWnd::DrawToolFeedback(QPainter* dc) {
    CPageTool* tool = CurrentTool();
    // The hover outline is drawn only while the pointer is over the window, at the last point the
    // tool saw.
    if (!tool || !m_pDoc || !underMouse()) return;
    CDrawObj* o = m_pDoc->ObjectAt(m_toolState.lastPoint, this);
    if (!o) return;
    if (!tool->IsPressed()) {
        dc->save();
        dc->setBrush(Qt::NoBrush);
        dc->setPen(QPen(QColor(kHoverColour), 2));
        const CRect r = o->m_rcWindow.Normalized();
        dc->drawRect(QRectF(r.left, r.top, r.Width(), r.Height()));
        dc->restore();
        return;
    }
    const CPageLayout* rec = m_pDoc->FindPageLayout(o->m_nPage);
    // While pressed over an object on an arranged page, during a move that is not a multi-page
    // grid drag, two 2-pixel dotted bars are drawn just left of the object. They mark the first
    // selected object when the one under the pointer is selected. With r.left at 100, the bars
    // cover 98 to 100 and 96 to 98.
    if (rec && rec->m_nArrangeMode != ARRANGE_MANUAL && m_toolState.dragMode == CPageSelectTool::DragMove &&
        !IsMultiPageGridDrag()) {
        if (IsSelected(o) && !m_selection.isEmpty()) o = m_selection.front();
        const CRect r = o->m_rcWindow.Normalized();
        DrawFocusRect(dc, CRect(r.left - 2, r.top, r.left, r.bottom));
        DrawFocusRect(dc, CRect(r.left - 4, r.top, r.left - 2, r.bottom));
    }
}

void CPageLayoutWnd::DrawDragFeedback(QPainter* dc) {
    CPageTool* tool = CurrentTool();
    if (!tool || !m_pDoc || IsDropPending() || !tool->IsPressed()) return;
    auto manual = [this](int page) {
        const CPageLayout* rec = page ? m_pDoc->FindPageLayout(page) : nullptr;
        return rec && rec->m_nArrangeMode == ARRANGE_MANUAL;
    };
    const CPoint last = m_toolState.lastPoint;
    switch (m_toolState.dragMode) {
    case CPageSelectTool::DragMove: {
        const int under = PageFromPoint(last.x, last.y);
        // A move that starts on a Manual page and is now over an arranged page draws no outlines.
        if (manual(tool->m_nDownPage) && under && !manual(under)) break;
        if (!under || !IsPageVisible(under) || !manual(under) || IsMultiPageGridDrag()) break;
        // The tracking outlines are drawn only over a visible Manual page, and never in a
        // multi-page grid drag.
        for (CDrawObj* obj : m_selection) DrawFocusRect(dc, obj->m_rcTrack);
        break;
    }
    case CPageSelectTool::DragRubberBand:
        if (!m_nScrollImageMode) {
            // The pressed corner moves by m_nBandScroll less the current vertical scroll: with 100
            // and 130, it is drawn 30 pixels higher than where it was pressed.
            CRect band(m_toolState.downPoint.x, m_toolState.downPoint.y + tool->m_nBandScroll - m_pDoc->m_nVScroll,
                       last.x, last.y);
            band.NormalizeRect();
            DrawFocusRect(dc, band);
        }
        break;
    case CPageSelectTool::DragResize: {
        const int handle = m_toolState.dragHandle;
        if (!handle) break;
        for (CDrawObj* obj : m_selection) {
            // For a text box, the outline runs from the object's window corner to the tracking
            // corner.
            if (m_toolState.currentShape == kShapeTextBox) {
                DrawFocusRect(
                    dc, CRect(obj->m_rcWindow.left, obj->m_rcWindow.top, obj->m_rcTrack.right, obj->m_rcTrack.bottom));
                continue;
            }
            if (!manual(obj->m_nPage)) continue;
            CRect t = obj->m_rcTrack;
            // Depending on the handle, the top, the bottom or both are taken from the window
            // rectangle, so only the sides the handle moves follow the tracking rectangle.
            if (handle >= 5 && handle <= 7) t.top = obj->m_rcWindow.top;
            if (handle == 2 || handle == 3) t.bottom = obj->m_rcWindow.bottom;
            if (handle == 4 || handle == 8) {
                t.top = obj->m_rcWindow.top;
                t.bottom = obj->m_rcWindow.bottom;
            }
            CRect page;
            // An outline that has left the object's page is not drawn; otherwise it is cut to that
            // page's height.
            if (FindPageForRect(t.Normalized(), &page) != obj->m_nPage) continue;
            t.top = std::max(t.top, page.top);
            t.bottom = std::min(t.bottom, page.bottom);
            DrawFocusRect(dc, t.Normalized());
        }
        break;
    }
    default: break;
    }
}

// ----------------------------------------------------------------- the window's tool commands

void CPageLayoutWnd::AddToolCommands() {
    m_commands.Add(
        cmd::kSelectTool, [this] { m_toolState.currentShape = kShapeSelect; }, {},
        [this] { return m_toolState.currentShape == kShapeSelect; });
    // A text box goes on a Manual page.
    m_commands.Add(
        cmd::kInsertTextBox, [this] { InsertTextBox(); },
        [this] {
            // Disabled without a document or without layout records; enabled only when the current
            // page's record is Manual.
            const CPageLayout* rec = m_pDoc && !m_pDoc->PageLayouts().empty()
                                         ? m_pDoc->FindPageLayout(m_pDoc->m_nCurrentPage)
                                         : nullptr;
            return rec && rec->m_nArrangeMode == ARRANGE_MANUAL;
        },
        [this] { return m_toolState.currentShape == kShapeTextBox; });
    m_commands.Add(
        cmd::kGrid,
        [this] {
            // Toggles the grid and repaints, so the change shows at once.
            m_bGrid = !m_bGrid;
            update();
        },
        {}, [this] { return m_bGrid != 0; });
    m_commands.Add(
        cmd::kSelectAll, [this] { SelectAll(); }, [this] { return m_pDoc && !m_pDoc->GetObjects().empty(); }, {});
    m_commands.Add(
        cmd::kDelete, [this] { DeleteSelection(); }, [this] { return !m_selection.isEmpty(); }, {});
}

}  // namespace quillane
