#pragma once
// Moves one object to the front (after the last object of its page in the
// document's object list) or to the back (before the first object of its
// page). Undo puts it back before the object that followed it.

#include "quillane/document/layoutcommand.h"

namespace quillane {

class CMoveToEndCommand : public CLayoutCommand {
public:
    // `successor`: the object that followed `obj` in the list before the
    // move, null when it was the last.
    CMoveToEndCommand(CQuillaneDoc* doc, IPageWindow* wnd, bool toFront, CDrawObj* successor, CDrawObj* obj,
                      unsigned nameId = IDS_CMD_MOVE_TO_END);
    ~CMoveToEndCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    void ToFront();
    void ToBack();

private:
    void Move();

    CDrawObj* m_pObject;
    bool m_bToFront;
    CDrawObj* m_pSuccessor;
};

}  // namespace quillane
