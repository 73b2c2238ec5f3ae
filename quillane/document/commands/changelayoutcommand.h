#pragma once
// Changes the layout of a range of pages (Layout dialog, presets, objects
// dragged to another page). The constructor keeps every object's placement,
// full copies of every page layout record, the page count and the current
// page; the creator then changes the records, and Do re-arranges. Undo and
// redo trade records, placements, page count, current page and the object
// list, so pages and text boxes that the arrangement made leave and return.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CChangeLayoutCommand : public CLayoutCommand {
public:
    // `objects`: the document's object list.
    CChangeLayoutCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                         unsigned nameId = IDS_CMD_CHANGE_LAYOUT);
    ~CChangeLayoutCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    // Re-arranges the arrange range unless the default layout is Manual.
    void Rearrange();
    virtual void Exchange();

    bool IsApplied() const { return m_bApplied; }
    const std::vector<CDrawObj*>& GetCreatedTextBoxes() const { return m_createdTextBoxes; }

private:
    std::vector<CObjectPlacement> m_states;
    std::vector<CDrawObj*> m_objectList;
    int m_nPageCount = 0;
    int m_nCurrentPage = 0;
    std::vector<std::unique_ptr<CPageLayout>> m_layoutCopies;
    std::vector<CDrawObj*> m_createdTextBoxes;
    std::vector<std::unique_ptr<CDrawObj>> m_held;  // objects off the pages while not applied
    bool m_bApplied = false;
    // The creator changes the default layout and the arrange settings along
    // with the records; they trade as well, so that undo leaves no trace.
    std::unique_ptr<CPageLayout> m_defaultCopy;
    int m_nArrangeFirstPage = 0;
    int m_nArrangeLastPage = 0;
    int m_nStartupValue = 0;
    int m_bAllCaptionCells = 0;
};

}  // namespace quillane
