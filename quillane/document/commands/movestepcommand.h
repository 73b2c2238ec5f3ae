#pragma once
// Moves one object one place later (forward: drawn above its neighbour) or
// earlier in the document's object list.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CMoveStepCommand : public CLayoutCommand {
public:
    CMoveStepCommand(CQuillaneDoc* doc, IPageWindow* wnd, bool forward, CDrawObj* obj,
                     unsigned nameId = IDS_CMD_MOVE_STEP);
    ~CMoveStepCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    bool Step(bool forward);

    CDrawObj* m_pObject;
    bool m_bForward;
    // Whether the step moved anything: an object already at the end of the
    // list stays, and undo must not move it either.
    bool m_bMoved = false;
};

}  // namespace quillane
