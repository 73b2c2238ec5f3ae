#pragma once
// The polygon tool of kind 7. The program never makes it current; it takes
// part in the tool list and otherwise behaves as the base tool.

#include "ombrevane/ui/tools/canvastool.h"

namespace ombrevane {

class CCanvasPolyTool : public CCanvasTool {
public:
    CCanvasPolyTool() : CCanvasTool(ToolPoly) {}
};

}  // namespace ombrevane
