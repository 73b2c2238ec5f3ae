#pragma once
// The select tool: picks objects (Shift adds to the selection), moves them,
// sizes the one selected object by its eight handles and turns it by its
// rotate handle, snapping near the multiples of 45 degrees.

#include "ombrevane/ui/tools/canvastool.h"

#include <utility>
#include <vector>

namespace ombrevane {

class CDrawObj;

// The pointer's polar angle (degrees, 0 right, 90 down, in (-180, 180])
// snapped to a multiple of 45 degrees when it lies close to one.
double SnapPointerAngle(double degrees);
// The object's angle for a pointer angle: snapped, plus 90 so that the
// rotate handle above the top edge follows the pointer; in (-90, 270].
double RotateAngleFromPointer(double degrees);

class CCanvasSelectTool : public CCanvasTool {
public:
    CCanvasSelectTool() : CCanvasTool(ToolSelect) {}

    void OnLButtonDown(ICanvasHost& host, unsigned flags, CPoint point) override;
    void OnLButtonUp(ICanvasHost& host, unsigned flags, CPoint point) override;
    void OnMouseMove(ICanvasHost& host, unsigned flags, CPoint point) override;
    // Also forgets the objects of a drag (their page may be going).
    void OnCancel() override;

private:
    CPoint m_down;
    CRect m_downRect;
    CDrawObj* m_dragged = nullptr;
    // Every selected object with its position at button-down: a move takes
    // them all along.
    std::vector<std::pair<CDrawObj*, CRect>> m_moving;
};

}  // namespace ombrevane
