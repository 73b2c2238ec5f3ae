#pragma once
// What the page layout window and its tools ask of the page view that holds
// the window: the vertical scrolling the view owns, the rulers whose guides
// and margin lines the window draws across the pages, the layout pass after
// a change of size or zoom, and the position pane. The view implements it;
// the window and the tools see the view only through this.

#include "platform/geometry/geometry.h"

namespace quillane {

class CPageRuler;

class IPageView {
public:
    virtual ~IPageView() = default;

    // The rulers along the top and the left side; they live as long as the
    // view.
    virtual CPageRuler* GetHorzRuler() const = 0;
    virtual CPageRuler* GetVertRuler() const = 0;
    // The rulers measure the current page again.
    virtual void UpdateRulers() = 0;
    // Re-places scroll bars, rulers and the page window and recomputes the
    // zoom; with flush set every picture loses its cached rendering.
    virtual void RecalcPageLayout(bool flush) = 0;

    // The largest vertical scroll offset (zoomed pixels).
    virtual int VerticalExtent() const = 0;
    // The pages scroll to a vertical offset (zoomed pixels); the scroll bar
    // follows as far as its range goes.
    virtual void ScrollToOffset(int offset) = 0;
    // Count window heights (target 0), the top (1) or the bottom (other).
    virtual void ScrollByPages(int count, int target) = 0;
    // One wheel step (whatever the size of the turn) up for a positive
    // delta, down otherwise, with the position of the cursor at `wndPoint`
    // of the page layout window shown afterwards.
    virtual void OnMouseWheel(int delta, const CPoint& wndPoint) = 0;
    // The position pane shows where `wndPoint` of the page layout window
    // lies on the pages (empty off the pages).
    virtual void ShowPosition(const CPoint& wndPoint) = 0;
};

}  // namespace quillane
