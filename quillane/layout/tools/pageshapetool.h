#pragma once
// The text box tool (shape 3): a press on a Manual page places a new text
// box, a drag sizes it (through the select tool's resize) and the release
// records it as one undoable addition. A click without a drag leaves
// nothing behind and selects as the select tool would. It shares the select
// tool's dragging (resize and commit) as a select tool of another shape.

#include "quillane/document/docgeometry.h"
#include "quillane/layout/tools/pageselecttool.h"

namespace quillane {

class CPageShapeTool : public CPageSelectTool {
public:
    // Size of a text box made by a press (window pixels) or by the Insert
    // Text Box command (page units).
    static constexpr int kNewBoxSize = 80;

    CPageShapeTool();
    ~CPageShapeTool() override;

    // A text box of `rect` (page units) onto a Manual `page`, as one
    // undoable addition, and selected: the window's Insert Text Box command.
    // False (nothing placed) on a page that is not Manual.
    static bool PlaceTextBox(IPageToolHost* wnd, int page, const CFloatRect& rect);

    void OnLButtonDown(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    // A double-click opens no editor while a text box is being placed.
    void OnLButtonDblClk(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    void OnLButtonUp(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    void OnMouseMove(IPageToolHost* wnd, unsigned flags, CPoint pt) override;
    // Keys do nothing while a text box is being placed.
    void OnKeyDown(IPageToolHost* wnd, int key, int repeat, unsigned flags) override;
    void OnKeyUp(IPageToolHost* wnd, int key, int repeat, unsigned flags) override;
};

}  // namespace quillane
