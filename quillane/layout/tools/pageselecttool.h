#pragma once
// The select tool (shape 0): selects page objects by click and rubber band,
// moves them (freely on Manual pages, through the cell flow on arranged
// pages, also onto another page), resizes one object by its handles, pans a
// picture inside its frame (Ctrl-drag or the scroll-image mode), copies the
// selection with a Ctrl-drag, handles the editing keys and opens the editors
// on a double-click. Every committed change is one undoable command. A drag
// changes only the objects' tracking rectangles until it is let go.

#include "quillane/layout/tools/pagetool.h"

namespace quillane {

class CPageSelectTool : public CPageTool {
public:
    enum DragMode { DragNone = 0, DragRubberBand = 1, DragMove = 2, DragResize = 3 };
    // Pixels the pointer may stray from the press before a drag starts.
    static constexpr int kDeadZone = 5;
    // Height of the bands at the top and bottom of the window in which a
    // drag scrolls the pages.
    static constexpr int kAutoScrollBand = 10;
    static constexpr int kAutoScrollMs = 100;
    // Arrow key steps in pixels of the window at its zoom: plain, with
    // Ctrl, and the Shift resize. The objects move by as many page units.
    static constexpr int kKeyStep = 1;
    static constexpr int kCtrlKeyStep = 10;
    static constexpr int kSizeKeyStep = 1;

    CPageSelectTool();
    ~CPageSelectTool() override;

    void OnLButtonDown(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    void OnLButtonDblClk(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    void OnLButtonUp(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    void OnMouseMove(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    void OnKeyDown(IPageToolHost* wnd, int key, int repeat, unsigned flags) override;
    void OnKeyUp(IPageToolHost* wnd, int key, int repeat, unsigned flags) override;

    // Starts or stops the window's auto-scroll while a drag is near the top
    // or bottom edge.
    void CheckAutoScroll(IPageToolHost* wnd, CPoint pt);
    // The drag delta limited so that every selected object stays on its
    // page (or crosses to a neighbouring one).
    CPoint ConstrainSelection(IPageToolHost* wnd, CPoint delta, CPoint snapped, CPoint pt);
    // A key's move (dx, dy) and resize of the right and bottom edges (dw,
    // dh), in page units.
    struct KeyDelta {
        float dx = 0, dy = 0, dw = 0, dh = 0;
    };
    // Limits key moves and resizes to the objects' pages; true when it did.
    bool ClampKeyDelta(IPageToolHost* wnd, KeyDelta& delta);
    // The last record of the run of pages from `page` on that share one
    // layout; `page` becomes its page number.
    CPageLayout* FindLayoutRunEnd(IPageToolHost* wnd, int& page);

    CPoint m_ptSnapped;
    float m_fSavedPanX = 0;
    float m_fSavedPanY = 0;

protected:
    // For tools that reuse the select tool's dragging under another shape.
    explicit CPageSelectTool(int shape);

private:
    // The steps of a mouse move. The pointer, held at the press while a drag
    // has not yet left the dead zone.
    CPoint ApplyDeadZone(IPageToolHost* wnd, CPoint pt);
    // No button down: the cursor over a handle and the hover highlight.
    void HoverWithoutDrag(IPageToolHost* wnd, unsigned flags, CPoint pt);
    // A pan of one picture inside its frame; false when the drag is none.
    bool PanPicture(IPageToolHost* wnd, unsigned flags, CPoint pt);
    void TrackRubberBand(IPageToolHost* wnd, unsigned flags, CPoint pt);
    // A move or resize of the selection's tracking rectangles.
    void DragSelection(IPageToolHost* wnd, unsigned flags, CPoint pt);
    // The move or handle drag where objects follow the pointer freely (a
    // Manual page, or any resize), redrawing only what they covered.
    void TrackFreely(IPageToolHost* wnd, CPoint delta, CPoint pt, bool ctrl);
    // The dragged handle of `obj` to the pointer, kept on its page; false
    // when the object is not on the page its rectangle lies on.
    bool TrackHandle(IPageToolHost* wnd, CDrawObj* obj, CPoint pt);
    void UpdateDragCursor(IPageToolHost* wnd, unsigned flags, CPoint pt);
    bool OnArrowKey(IPageToolHost* wnd, int key);
    void CommitManualTarget(IPageToolHost* wnd, unsigned flags, CPoint pt, int page, bool spread, CPoint offset);
    void CommitArrangedTarget(IPageToolHost* wnd, CPoint pt);
};

}  // namespace quillane
