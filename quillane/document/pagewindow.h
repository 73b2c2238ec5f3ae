#pragma once
// What page objects and the document ask of the page layout window: its zoom,
// page lookup, repainting, focus and selection. The window itself lives in the
// widget layer and implements this interface.

#include "platform/geometry/geometry.h"

#include <vector>

namespace quillane {

class CDrawObj;

class IPageWindow {
public:
    virtual ~IPageWindow() = default;

    // The zoom factor as kept by the window; -1.0 stands for 1.0
    // (EffectiveZoom applies that rule).
    virtual float GetZoom() const = 0;
    // The page under a window rectangle: its number and its rectangle in
    // window client coordinates, or 0 when it lies on no page.
    virtual int FindPageForRect(const CRect& rect, CRect* pageRect) const = 0;
    // The page under a point (window client coordinates), or 0.
    virtual int PageFromPoint(const CPoint& pt, CRect* pageRect) const = 0;
    // Repaints the area of an object (its current window rectangle) or of a
    // window rectangle.
    virtual void InvalidateObj(CDrawObj* obj) = 0;
    virtual void InvalidateRect(const CRect& rect) = 0;
    virtual bool HasFocus() const = 0;
    // Whether selection trackers are drawn (editing enabled).
    virtual bool IsEditingEnabled() const = 0;
    virtual bool IsSelected(const CDrawObj* obj) const = 0;
    // Selection maintenance that the document asks for.
    virtual void Deselect(CDrawObj* obj) = 0;
    virtual void ClearSelection() = 0;
    // Closes and forgets the window's pending undo command.
    virtual void ClearPendingCommand() = 0;
    // Background rendering is paused around every change of the document's
    // contents or zoom.
    virtual void PauseRender() = 0;
    virtual void ResumeRender() = 0;
    virtual bool IsAutoArrange() const = 0;
    // How pictures are prepared when they are reloaded for this window: 2
    // resamples first and replays the edits at that scale (what the image
    // editor asks for while it applies edits); other values replay at full
    // size and then fit for display. 1 once the window exists.
    virtual int GetRenderMode() const { return 1; }
    // Repaints the whole window.
    virtual void InvalidateAll() { InvalidateRect(CRect(-0x3fffffff, -0x3fffffff, 0x3fffffff, 0x3fffffff)); }

    // --- what the undoable layout commands ask of the window ------------------
    // The selection in selection order (not owned, no duplicates), and
    // replacing it whole (commands give back the selection they kept).
    virtual std::vector<CDrawObj*> GetSelection() const { return {}; }
    virtual void SetSelection(const std::vector<CDrawObj*>& objects) { (void)objects; }
    // Without `add` the selection is emptied first; obj (when not null and
    // not yet selected) is then appended.
    virtual void Select(CDrawObj* obj, bool add) {
        std::vector<CDrawObj*> selection = add ? GetSelection() : std::vector<CDrawObj*>();
        bool present = false;
        for (CDrawObj* o : selection) present = present || o == obj;
        if (obj && !present) selection.push_back(obj);
        SetSelection(selection);
    }
    virtual void SetFocus() {}
    // Scrolls the view to the top of a page / to an object.
    virtual void ScrollToPage(int page) { (void)page; }
    virtual void ScrollToObject(CDrawObj* obj) { (void)obj; }
    // The scroll-image mode: the select tool pans pictures inside their
    // frames instead of moving them.
    virtual int GetScrollImageMode() const { return 0; }
    virtual void SetScrollImageMode(int mode) { (void)mode; }

    float EffectiveZoom() const {
        const float z = GetZoom();
        return z == -1.0f ? 1.0f : z;
    }
};

}  // namespace quillane
