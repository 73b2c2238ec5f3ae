/*
 * On a press, makes a text object (200 x 40) or a picture object (80 x 80) with its top-left at
 * the pointer, adds it to the host and selects it alone, leaving the shared state in size mode on
 * handle 1. The release is handed to the select tool, with select made the current kind.
 */
#include "ombrevane/ui/tools/canvasshapetool.h"

#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/tools/canvasselecttool.h"

#include <memory>

namespace ombrevane {

void CCanvasShapeTool::OnLButtonDown(ICanvasHost& host, unsigned flags, CPoint point) {
    // Called first, so the press is recorded even for kinds that make nothing.
    CCanvasTool::OnLButtonDown(host, flags, point);
    const IDesignPage* page = host.DesignPage();
    std::unique_ptr<CDrawObj> obj;
    CRect r;
    if (m_kind == ToolText) {
        r = CRect(point.x, point.y, point.x + 200, point.y + 40);
        obj = std::make_unique<CDrawText>(r, page);
    } else if (m_kind == ToolImage) {
        r = CRect(point.x, point.y, point.x + 80, point.y + 80);
        obj = std::make_unique<CDrawImage>(r, page);
    } else {
        return;
    }
    obj->MoveTo(r, page);
    // Until the next paint places it, the object is where it was made.
    obj->m_position = r;
    CDrawObj* added = host.AddObject(std::move(obj));
    host.Select(added, false);
    c_selectMode = SelectMode::size;
    c_dragHandle = 1;
    c_last = point;
}

void CCanvasShapeTool::OnLButtonUp(ICanvasHost& host, unsigned flags, CPoint point) {
    c_selectMode = SelectMode::none;
    // Set before handing over, so the select tool's release treats this as its own.
    c_currentKind = ToolSelect;
    if (CCanvasTool* select = FindTool(ToolSelect)) select->OnLButtonUp(host, flags, point);
}

}  // namespace ombrevane
