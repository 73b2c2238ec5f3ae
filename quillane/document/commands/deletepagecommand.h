#pragma once
// Deletes a page with its objects; later pages and their objects move down
// by one. The command holds the record and the objects while it is applied.

#include "quillane/document/commands/pagecommand.h"

namespace quillane {

class CDeletePageCommand : public CPageCommand {
public:
    // `record`: the record of the page to delete (owned by the document).
    CDeletePageCommand(CQuillaneDoc* doc, IPageWindow* wnd, CPageLayout* record, unsigned nameId = IDS_CMD_DELETE_PAGE);
    ~CDeletePageCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    int m_nPage = 0;
};

}  // namespace quillane
