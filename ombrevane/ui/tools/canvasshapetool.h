#pragma once
// Places a new object where the button goes down: a 200 x 40 text (kind 3)
// or an 80 x 80 picture (kind 4) on the canvas, whatever the zoom; the other
// shape kinds place nothing.

#include "ombrevane/ui/tools/canvastool.h"

namespace ombrevane {

class CCanvasShapeTool : public CCanvasTool {
public:
    explicit CCanvasShapeTool(int kind) : CCanvasTool(kind) {}

    void OnLButtonDown(ICanvasHost& host, unsigned flags, CPoint point) override;
    void OnLButtonUp(ICanvasHost& host, unsigned flags, CPoint point) override;
};

}  // namespace ombrevane
