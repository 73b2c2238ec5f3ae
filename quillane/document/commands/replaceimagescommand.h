#pragma once
// Replaces the pictures of objects by other picture files. Do keeps each
// picture's state; the creator then replaces the pictures. Undo and redo
// trade the kept states with the live ones.

#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/headerfootertext.h"

#include <QString>

namespace quillane {

class CDrawImage;

class CReplaceImagesCommand : public CLayoutCommand {
public:
    CReplaceImagesCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                          unsigned nameId = IDS_CMD_REPLACE_IMAGES);
    ~CReplaceImagesCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

private:
    struct PictureState {
        std::unique_ptr<CxImage> image;
        QString path;
        QString renderedRtf;
        QString rtf;
        QString name;
        int rendered = 0;
        float panX = 0, panY = 0;
        FieldPairs fields;
        ImageEditOpList ops;
    };
    std::vector<CDrawImage*> m_pictures;
    std::vector<CDrawObj*> m_selection;
    std::vector<PictureState> m_states;
    int m_nCurrentPage = 0;
};

}  // namespace quillane
