#pragma once
// Clears the recorded edits of the selected pictures; the pictures are then
// rendered again from their files. Undo gives back the edits and the
// picture each showed.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CDrawImage;

class CClearActionCommand : public CLayoutCommand {
public:
    CClearActionCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                        unsigned nameId = IDS_CMD_CLEAR_ACTION);
    ~CClearActionCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Apply();

private:
    struct State {
        std::unique_ptr<CxImage> image;
        ImageEditOpList ops;
        int rendered = 0;
    };
    std::vector<CDrawImage*> m_pictures;
    std::vector<State> m_states;  // filled by Apply, emptied by Undo
};

}  // namespace quillane
