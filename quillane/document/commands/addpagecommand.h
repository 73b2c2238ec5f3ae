#pragma once
// Adds a page at the end, with the record the window built from the Layout
// dialog; the page's caption cells get text boxes. The command owns the
// record until Do puts it into the document and again while undone.

#include "quillane/document/commands/pagecommand.h"

namespace quillane {

class CAddPageCommand : public CPageCommand {
public:
    CAddPageCommand(CQuillaneDoc* doc, IPageWindow* wnd, std::unique_ptr<CPageLayout> record,
                    unsigned nameId = IDS_CMD_ADD_PAGE);
    ~CAddPageCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;

    const std::vector<CDrawObj*>& GetCreatedTextBoxes() const { return m_createdTextBoxes; }

private:
    std::vector<CDrawObj*> m_createdTextBoxes;
};

}  // namespace quillane
