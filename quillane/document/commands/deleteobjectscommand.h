#pragma once
// Deletes the selected objects and re-arranges the pages they flowed over.
// The command holds the deleted objects while it is applied; undo puts each
// back at its old place in the list, selected, and gives the other objects
// of those pages their places and the pages their cell marks back.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CDeleteObjectsCommand : public CLayoutCommand {
public:
    CDeleteObjectsCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                          unsigned nameId = IDS_CMD_DELETE_OBJECTS);
    ~CDeleteObjectsCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Apply();
    void Restore();
    void Redelete();

    bool IsApplied() const { return m_bApplied; }

private:
    std::vector<CDrawObj*> m_deleted;    // by list position
    std::vector<CDrawObj*> m_selection;  // as given: undo selects exactly these again
    bool m_bApplied = false;
    std::vector<CObjectPlacement> m_affected;
    std::vector<CPartialLayout> m_layouts;
    // The object list on the other side of the last exchange, and the
    // objects off the pages: the deleted ones while applied (and text boxes
    // that the re-arrangement made, while not applied).
    std::vector<CDrawObj*> m_order;
    std::vector<std::unique_ptr<CDrawObj>> m_held;
    // The arrange range that the re-arrangement set, traded back as well.
    int m_nArrangeFirstPage = 0;
    int m_nArrangeLastPage = 0;
};

}  // namespace quillane
