#pragma once
// Edits the text of captions and text boxes. The constructor keeps each
// object's text block; the creator then edits. Undo and redo trade the
// blocks and the selection.

#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/headerfootertext.h"

namespace quillane {

class CEditTextCommand : public CLayoutCommand {
public:
    CEditTextCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                     unsigned nameId = IDS_CMD_EDIT_TEXT);
    ~CEditTextCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

private:
    std::vector<CDrawObj*> m_objects;
    std::vector<CDrawObj*> m_selection;
    std::vector<CHeaderFooterText> m_states;
};

}  // namespace quillane
