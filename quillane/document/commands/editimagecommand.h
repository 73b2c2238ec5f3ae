#pragma once
// Edits the pictures of a selection (the image editor's apply, Flip). The
// constructor keeps each picture's edit records and a copy of its picture;
// the creator then edits. Undo and redo trade records and picture contents.

#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/drawimage.h"

namespace quillane {

class CEditImageCommand : public CLayoutCommand {
public:
    CEditImageCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                      unsigned nameId = IDS_CMD_EDIT_IMAGE);
    ~CEditImageCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

    // A picture's kept state (shared with the rotate command).
    struct PictureState {
        std::unique_ptr<CxImage> image;
        ImageEditOpList ops;
        CDrawImage::StandIn standIn;

        static PictureState Of(const CDrawImage& picture);
        void Exchange(CDrawImage& picture);
    };

private:
    std::vector<CDrawImage*> m_objects;
    std::vector<PictureState> m_states;
};

}  // namespace quillane
