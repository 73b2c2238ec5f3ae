#pragma once
// Inserts a page before the current page (the new record carries its page
// number); later pages and their objects move up by one. The command owns
// the record until Do puts it into the document and again while undone.

#include "quillane/document/commands/pagecommand.h"

namespace quillane {

class CInsertPageCommand : public CPageCommand {
public:
    CInsertPageCommand(CQuillaneDoc* doc, IPageWindow* wnd, std::unique_ptr<CPageLayout> record,
                       unsigned nameId = IDS_CMD_INSERT_PAGE);
    ~CInsertPageCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;

    const std::vector<CDrawObj*>& GetCreatedTextBoxes() const { return m_createdTextBoxes; }

private:
    std::vector<CDrawObj*> m_createdTextBoxes;
    int m_nPage = 0;
};

}  // namespace quillane
