/*
 * Handles the select tool's mouse events. A button-down decides whether the press grabs a handle
 * of the single selected object (size or turn), grabs an object (move) or hits empty canvas (clear
 * the selection). Mouse moves apply the drag, and button-up or cancel ends it. The mode and handle
 * live in the tools' shared static state, while the grabbed object and the rectangles at press
 * live in this tool's members, so the handlers expect down, moves, then up.
 */
#include "ombrevane/ui/tools/canvasselecttool.h"

#include "ombrevane/core/drawobj.h"

#include <algorithm>

namespace ombrevane {

// Each window spans 4 degrees either side of a multiple of 45, ends excluded: 43 gives 45 and 50
// stays 50. Both sides of the seam at 180 give 180, so -178 also gives 180.
double SnapPointerAngle(double l) {
    if (l > -4 && l < 4) return 0;
    if (l > 86 && l < 94) return 90;
    if (l > 41 && l < 49) return 45;
    if (l > -94 && l < -86) return -90;
    if (l > -49 && l < -41) return -45;
    if (l > 176 && l <= 180) return 180;
    if (l > 131 && l <= 139) return 135;
    if (l > -180 && l < -176) return 180;
    if (l > -139 && l < -131) return -135;
    return l;
}

// With 90 pointing down, a pointer straight above the centre has angle -90, which snaps to -90 and
// gives 0, so the object stands unturned. A pointer to the right (0) gives 90.
double RotateAngleFromPointer(double degrees) { return SnapPointerAngle(degrees) + 90.0; }

void CCanvasSelectTool::OnLButtonDown(ICanvasHost& host, unsigned flags, CPoint point) {
    // Clears whatever an earlier press left, so a press that hits nothing leaves mode none.
    c_selectMode = SelectMode::none;
    m_dragged = nullptr;
    m_moving.clear();
    const IDesignPage* page = host.DesignPage();
    (void)page;

    const auto& sel = host.Selection();
    // Handles are tried only with exactly one object selected. HitTest gives 0 for no handle, and
    // 9 is treated as the turning handle.
    if (sel.size() == 1) {
        CDrawObj* obj = sel.front();
        const int h = obj->HitTest(point, true);
        if (h != 0) {
            host.SetToolCursor(h == 9 ? Qt::ClosedHandCursor : obj->GetHandleCursor(h));
            c_selectMode = SelectMode::size;
            c_dragHandle = h;
            m_down = point;
            // The rectangle at press is kept so that sizing works from it and the total pointer
            // offset, not step by step.
            m_downRect = obj->m_position;
            m_dragged = obj;
        }
    }
    if (c_selectMode == SelectMode::none) {
        if (CDrawObj* obj = host.ObjectAt(point)) {
            c_selectMode = SelectMode::move;
            // Pressing on an object already selected keeps the whole selection, so all of it moves
            // together.
            if (!host.IsSelected(obj)) host.Select(obj, (flags & MK_SHIFT) != 0);
            if (obj->m_position.PtInRect(point)) host.SetToolCursor(Qt::ClosedHandCursor);
            m_down = point;
            m_downRect = obj->m_position;
            m_dragged = obj;
            // Each selected object is stored with its rectangle at press. A press at (10,10) then
            // a move to (15,12) puts each one 5 right and 2 down from its start.
            for (CDrawObj* s : host.Selection()) m_moving.emplace_back(s, s->m_position);
        }
    }
    if (c_selectMode == SelectMode::none) {
        // Empty canvas: nothing stays selected.
        const std::vector<CDrawObj*> selected = host.Selection();
        for (CDrawObj* s : selected) host.Deselect(s);
    }
    // The base records the press point and flags, which its button-up compares against.
    CCanvasTool::OnLButtonDown(host, flags, point);
}

void CCanvasSelectTool::OnMouseMove(ICanvasHost& host, unsigned flags, CPoint point) {
    const IDesignPage* page = host.DesignPage();
    const auto& sel = host.Selection();
    if (c_selectMode == SelectMode::none) {
        // Hovering with the select tool current and one object selected only sets the cursor: a
        // sizing handle's own cursor, or an open hand over the turning handle or an object.
        if (c_currentKind == ToolSelect && sel.size() == 1) {
            const int h = sel.front()->HitTest(point, true);
            if (h >= 1 && h <= 8)
                host.SetToolCursor(sel.front()->GetHandleCursor(h));
            else if (h == 9 || host.ObjectAt(point))
                host.SetToolCursor(Qt::OpenHandCursor);
            c_last = point;
            return;
        }
        CCanvasTool::OnMouseMove(host, flags, point);
        return;
    }

    if (c_selectMode == SelectMode::move) {
        const int dx = point.x - m_down.x, dy = point.y - m_down.y;
        for (auto& [obj, r0] : m_moving) {
            CRect r = r0;
            r.OffsetRect(dx, dy);
            obj->MoveTo(r, page);
        }
        if (host.ObjectAt(point)) host.SetToolCursor(Qt::ClosedHandCursor);
    } else if (c_selectMode == SelectMode::size && m_dragged && sel.size() == 1 && sel.front() == m_dragged) {
        if (c_dragHandle == 9) {
            const CPoint c = m_dragged->m_position.CenterPoint();
            const double l = PolarAngle(point.x, point.y, c.x, c.y);
            m_dragged->m_fAngle = float(RotateAngleFromPointer(l));
            host.SetToolCursor(Qt::ClosedHandCursor);
        } else {
            // Takes the total offset from the press and the rectangle at press.
            m_dragged->MoveHandleTo(c_dragHandle, point, point.x - m_down.x, point.y - m_down.y, m_downRect, page);
            host.SetToolCursor(m_dragged->GetHandleCursor(c_dragHandle));
        }
    }
    c_last = point;
}

void CCanvasSelectTool::OnCancel() {
    c_selectMode = SelectMode::none;
    m_dragged = nullptr;
    m_moving.clear();
    CCanvasTool::OnCancel();
}

void CCanvasSelectTool::OnLButtonUp(ICanvasHost& host, unsigned flags, CPoint point) {
    c_selectMode = SelectMode::none;
    m_dragged = nullptr;
    m_moving.clear();
    if (c_currentKind == ToolSelect) {
        CDrawObj* obj = host.ObjectAt(point);
        // Restores the open hand when the release lands inside an object's frame.
        if (obj && obj->m_position.PtInRect(point)) host.SetToolCursor(Qt::OpenHandCursor);
    }
    // The base returns to the select kind when the pointer did not move since the press.
    CCanvasTool::OnLButtonUp(host, flags, point);
}

}  // namespace ombrevane
