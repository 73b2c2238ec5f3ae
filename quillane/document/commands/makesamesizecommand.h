#pragma once
// Makes the selected objects the same height, width or size (or sizes them
// to their content). Do keeps each object's geometry, picture and fit
// modes; the creator then resizes. Undo and redo trade them.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CMakeSameSizeCommand : public CLayoutCommand {
public:
    CMakeSameSizeCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                         unsigned nameId = IDS_CMD_MAKE_SAME_SIZE);
    ~CMakeSameSizeCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

private:
    struct State {
        CObjectGeometry geometry;
        std::unique_ptr<CxImage> image;
        int chosenFitMode = 0;
        int fitMode = 0;
    };
    std::vector<State> m_states;
    std::vector<CDrawObj*> m_objects;
};

}  // namespace quillane
