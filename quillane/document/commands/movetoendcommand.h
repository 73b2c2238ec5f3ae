#pragma once
// Moves one object to the front (after the last object of its page in the
// document's object list) or to the back (before the first object of its
// page); the only object of its page stays where it is. Undo puts it back
// before the object that followed it.

#include "quillane/document/commands/layoutcommand.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillane {

class CMoveToEndCommand : public CLayoutCommand {
public:
    using ObjList = std::vector<std::unique_ptr<CDrawObj>>;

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
    // Takes the object out and puts it where `place` says in the rest of
    // the list, or back at its old position when `place` finds no other
    // object of its page.
    void MoveWithinPage(const std::function<std::optional<ObjList::iterator>(ObjList&, const CDrawObj&)>& place);

    CDrawObj* m_pObject;
    bool m_bToFront;
    CDrawObj* m_pSuccessor;
};

}  // namespace quillane
