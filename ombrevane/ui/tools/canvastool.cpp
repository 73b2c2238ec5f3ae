/*
 * Keeps the list of tools and the state they all share. Each tool adds itself to a function-local
 * list when made and removes itself when destroyed, so FindTool returns the first one registered
 * of a kind. The base handlers record the press, return to the select kind after a click that did
 * not move or after a cancel, and show the arrow cursor on moves.
 */
#include "ombrevane/ui/tools/canvastool.h"

#include "ombrevane/ui/tools/canvaspolytool.h"
#include "ombrevane/ui/tools/canvasselecttool.h"
#include "ombrevane/ui/tools/canvasshapetool.h"

#include <algorithm>
#include <memory>

namespace ombrevane {

int CCanvasTool::c_currentKind = ToolSelect;
CPoint CCanvasTool::c_down;
unsigned CCanvasTool::c_downFlags = 0;
CPoint CCanvasTool::c_last;
SelectMode CCanvasTool::c_selectMode = SelectMode::none;
int CCanvasTool::c_dragHandle = 0;

std::vector<CCanvasTool*>& CCanvasTool::Tools() {
    // A function-local static exists before the first tool constructor uses it, whatever order the
    // statics are made in.
    static std::vector<CCanvasTool*> tools;
    return tools;
}

CCanvasTool::CCanvasTool(int kind) : m_kind(kind) { Tools().push_back(this); }

CCanvasTool::~CCanvasTool() {
    auto& tools = Tools();
    // The erase-remove idiom drops every entry of this tool, so FindTool never returns a destroyed
    // tool.
    tools.erase(std::remove(tools.begin(), tools.end(), this), tools.end());
}

CCanvasTool* CCanvasTool::FindTool(int kind) {
    for (CCanvasTool* t : Tools())
        if (t->m_kind == kind) return t;
    return nullptr;
}

void CCanvasTool::CreateTools() {
    // They live as long as the program.
    static const bool made = [] {
        static CCanvasSelectTool select;
        static CCanvasShapeTool line(ToolLine), rect(ToolRect), text(ToolText), image(ToolImage),
            roundRect(ToolRoundRect), ellipse(ToolEllipse);
        static CCanvasPolyTool poly;
        return true;
    }();
    (void)made;
}

void CCanvasTool::OnLButtonDown(ICanvasHost&, unsigned flags, CPoint point) {
    c_downFlags = flags;
    c_down = point;
    c_last = point;
}

void CCanvasTool::OnLButtonDblClk(ICanvasHost&, unsigned, CPoint) {}

void CCanvasTool::OnLButtonUp(ICanvasHost&, unsigned, CPoint point) {
    // A click that did not move ends whatever tool was current.
    if (point == c_down) c_currentKind = ToolSelect;
}

void CCanvasTool::OnMouseMove(ICanvasHost& host, unsigned, CPoint point) {
    c_last = point;
    host.SetToolCursor(Qt::ArrowCursor);
}

// Cancel always brings back the select tool.
void CCanvasTool::OnCancel() { c_currentKind = ToolSelect; }

}  // namespace ombrevane
