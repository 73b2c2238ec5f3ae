#pragma once
// Adds new objects (pictures dropped from the browser, a new text box) and,
// with the window's auto-arrange flag, arranges them into the cells of the
// document's arrange range, adding pages as needed. Undo takes the objects
// and the added pages away and puts the earlier objects of those pages back
// where they were; redo brings the same objects and pages back, selected.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CAddObjectsCommand : public CLayoutCommand {
public:
    // The command owns the new objects until its Do hands them to the
    // document.
    CAddObjectsCommand(CQuillaneDoc* doc, IPageWindow* wnd, std::vector<std::unique_ptr<CDrawObj>> newObjects,
                       unsigned nameId = IDS_CMD_ADD_OBJECTS);
    ~CAddObjectsCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Reapply();

    // The new objects and the text boxes the arrangement made, in order.
    const std::vector<CDrawObj*>& GetNewObjects() const { return m_newObjects; }
    const std::vector<CPageLayout*>& GetNewPages() const { return m_newPages; }
    bool IsApplied() const { return m_bApplied; }

private:
    std::vector<CDrawObj*> m_newObjects;
    bool m_bApplied = false;
    std::vector<CDrawObj*> m_selectionBefore;
    std::vector<CObjectPlacement> m_placements;  // objects of the pages the arrangement may move
    int m_nPageCountBefore = 0;
    int m_nCurrentPageBefore = 0;
    std::vector<CPartialLayout> m_cellFlags;
    std::vector<CPageLayout*> m_newPages;
    std::vector<const CPageLayout*> m_recordsBefore;
    // The document's object order on the other side of the last exchange,
    // and what the command holds while not applied (objects, page records).
    std::vector<CDrawObj*> m_order;
    std::vector<std::unique_ptr<CDrawObj>> m_held;
    std::vector<std::unique_ptr<CPageLayout>> m_heldPages;
};

}  // namespace quillane
