#pragma once
// Mouse tools of the design canvas. Every tool registers itself in one list
// when it is made; the page hands its mouse events to the tool of the
// current kind. Kind 0 selects, moves, sizes and rotates; kinds 3 and 4 place
// a new text or picture object.

#include "ombrevane/ui/tools/canvashost.h"
#include "platform/geometry/geometry.h"

#include <vector>

namespace ombrevane {

// Mouse flags handed to the tools.
constexpr unsigned MK_LBUTTON = 0x1;
constexpr unsigned MK_SHIFT = 0x4;
constexpr unsigned MK_CONTROL = 0x8;

// Tool kinds.
enum CanvasToolKind : int {
    ToolSelect = 0,
    ToolLine = 1,
    ToolRect = 2,
    ToolText = 3,
    ToolImage = 4,
    ToolRoundRect = 5,
    ToolEllipse = 6,
    ToolPoly = 7,
};

// What a button-down of the select tool started.
enum class SelectMode { none, move, size };

class CCanvasTool {
public:
    explicit CCanvasTool(int kind);
    virtual ~CCanvasTool();
    CCanvasTool(const CCanvasTool&) = delete;
    CCanvasTool& operator=(const CCanvasTool&) = delete;

    virtual void OnLButtonDown(ICanvasHost& host, unsigned flags, CPoint point);
    virtual void OnLButtonDblClk(ICanvasHost& host, unsigned flags, CPoint point);
    virtual void OnLButtonUp(ICanvasHost& host, unsigned flags, CPoint point);
    virtual void OnMouseMove(ICanvasHost& host, unsigned flags, CPoint point);
    virtual void OnCancel();

    int Kind() const { return m_kind; }

    // The first registered tool of a kind, or null.
    static CCanvasTool* FindTool(int kind);
    // Makes the program's eight tools once (select, six shape kinds, polygon).
    static void CreateTools();

    // State shared by all tools.
    static int c_currentKind;
    static CPoint c_down;
    static unsigned c_downFlags;
    static CPoint c_last;
    static SelectMode c_selectMode;
    static int c_dragHandle;

protected:
    int m_kind;

private:
    static std::vector<CCanvasTool*>& Tools();
};

}  // namespace ombrevane
