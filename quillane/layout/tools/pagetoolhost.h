#pragma once
// What the page tools ask of the window they work in, beyond what every
// page command asks (IPageCommandWindow): its selection and the selection
// gestures, the modifier keys and the mouse capture, the cursor, focus and
// auto-scroll, the pending undoable command of a gesture, a drop of
// thumbnails, the commands of other windows, and the state the tools share.
// The page layout window implements it; the tools see the window only
// through this.

#include "quillane/layout/pagecommandwindow.h"

#include <QList>

#include <memory>

class QCursor;

namespace quillane {

class CDrawObj;
class CLayoutCommand;
class IPageView;
struct CPageToolState;

class IPageToolHost : public IPageCommandWindow {
public:
    using IPageWindow::FindPageForRect;
    using IPageWindow::PageFromPoint;

    // The tools' shared state: the current shape, the press, the drag.
    virtual CPageToolState& ToolState() = 0;
    // The view that holds the window, for scrolling (null in tests that
    // use the window alone).
    virtual IPageView* GetParentView() const = 0;
    virtual CRect ClientRect() const = 0;
    // The page under a point of the window, 0 off every page.
    virtual int PageFromPoint(int x, int y) const = 0;
    virtual bool IsPageVisible(int page) const = 0;

    // --- selection -----------------------------------------------------------
    // The selection in selection order; the first is the first selected.
    virtual const QList<CDrawObj*>& Selection() const = 0;
    // As Select, and the appended object is repainted; the result is `add`
    // for a null obj, else whether obj was selected before.
    virtual int SelectAndInvalidate(CDrawObj* obj, bool add) = 0;
    virtual void DeselectAndInvalidate(CDrawObj* obj) = 0;
    // Every object that meets rect (window coordinates) joins the selection.
    virtual void SelectInRect(CRect rect, bool add) = 0;
    virtual void SelectAll() = 0;
    // One undoable deletion of the selection.
    virtual void DeleteSelection() = 0;
    // Copies of the selected objects at their tracking rectangles join the
    // document and become the selection.
    virtual void DuplicateSelection() = 0;
    // Limits a drag of obj by delta (dx, dy, changed in place) for the
    // pointer now at (x, y) and before at last, so that it stays on its page
    // or crosses to a neighbouring one; flags: 1 x limited, 2 x onto a
    // neighbouring page, 4 y limited, 8 y onto a neighbouring page, 16 y
    // held at a page edge while the pages scroll.
    virtual int ConstrainMove(CDrawObj* obj, int* delta, const CPoint& last, int x, int y, bool multiPage) const = 0;

    // --- input -----------------------------------------------------------------
    virtual bool IsCtrlHeld() const = 0;
    virtual bool IsShiftHeld() const = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // The window takes the keyboard focus: from a press, or at the end of a
    // button-up (after the view that holds it).
    virtual void FocusForPress() = 0;
    virtual void FocusAfterRelease() = 0;
    virtual void SetToolCursor(const QCursor& cursor) = 0;
    // The hover mark follows the pointer.
    virtual void UpdateHover(const CPoint& pt) = 0;
    // The pages scroll by the step while a drag is near an edge.
    virtual void StartAutoScroll() = 0;
    virtual void StopAutoScroll() = 0;
    virtual void SetAutoScrollStep(int step) = 0;
    // A drag of the browser's thumbnails is over the window.
    virtual bool IsDropPending() const = 0;
    // Asks the main window to run one of its commands.
    virtual void RequestCommand(int id) = 0;

    // --- the pending command of a gesture ---------------------------------------
    virtual CLayoutCommand* SetPendingCommand(std::unique_ptr<CLayoutCommand> command) = 0;
    virtual void DoPendingCommand() = 0;
    // The picture-properties command of a pan: made now, done later.
    virtual void BeginPropertyCommand() = 0;
    virtual void SetPendingScrollOffsets(float x, float y) = 0;
    // The Layout dialog for a page whose layout is not chosen yet: 0 when
    // cancelled.
    virtual int ChangePageLayoutForDrop() = 0;
};

}  // namespace quillane
