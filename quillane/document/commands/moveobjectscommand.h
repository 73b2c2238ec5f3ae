#pragma once
// Moves objects (align, space, centre, the select tool's drag, re-arrange).
// The constructor keeps where each object lies and the cell marks of their
// pages; Do re-arranges the arrange range unless the default layout is
// Manual, and the creator then moves the objects. Undo and redo trade the
// kept placements, cell marks and (after AddAllObjects) the object order.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CMoveObjectsCommand : public CLayoutCommand {
public:
    CMoveObjectsCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                        unsigned nameId = IDS_CMD_MOVE);
    ~CMoveObjectsCommand() override;

    // Keeps the whole object order as well (objects moving to another page
    // change their place in the list).
    void AddAllObjects();

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

private:
    std::vector<CDrawObj*> m_orderBefore;
    std::vector<std::unique_ptr<CDrawObj>> m_held;  // stays empty: moving adds and removes nothing
    std::vector<CObjectPlacement> m_placements;
    std::vector<CPartialLayout> m_layouts;
};

}  // namespace quillane
