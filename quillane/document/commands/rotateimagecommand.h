#pragma once
// Rotates the objects of a selection: pictures through their edit records
// and picture, text boxes through their rotation; other objects stay as
// they are. The constructor keeps the state; the creator then rotates.

#include "quillane/document/commands/editimagecommand.h"

#include <optional>

namespace quillane {

class CRotateImageCommand : public CLayoutCommand {
public:
    CRotateImageCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                        unsigned nameId = IDS_CMD_ROTATE_IMAGE);
    ~CRotateImageCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

private:
    struct State {
        CDrawObj* obj = nullptr;
        std::optional<CEditImageCommand::PictureState> picture;
        std::optional<float> rotation;  // text boxes
    };
    std::vector<State> m_states;
};

}  // namespace quillane
