#pragma once
// Changes the look of the selected objects: outline, fill, fit modes and,
// for pictures, transparency, caption, outline sides, pan offsets and the
// frame picture. The constructor keeps them; the creator changes them after
// Do (which the window may run later, BeginPropertyCommand /
// DoPendingCommand). Undo and redo trade the kept values.

#include "quillane/document/commands/layoutcommand.h"

#include "platform/geometry/gdirecords.h"

#include <QString>

namespace quillane {

class CImagePropertiesCommand : public CLayoutCommand {
public:
    CImagePropertiesCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                            unsigned nameId = IDS_CMD_IMAGE_PROPERTIES);
    ~CImagePropertiesCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();
    // The pan offsets to go back to (those from before a pan drag).
    void SetScrollOffsets(float x, float y);

private:
    struct State {
        CObjectGeometry geometry;
        int outline = 0;
        LOGPEN outlinePen{};
        int fill = 0;
        LOGBRUSH fillBrush{};
        int fitMode = 0;
        int chosenFitMode = 0;
        // pictures
        int useAlpha = 0;
        float captionHeight = 0;
        int borderSides = 0;
        float panX = 0, panY = 0;
        int caption = 0;
        QString framePath;
        std::unique_ptr<CxImage> frameImage;
    };
    std::vector<CDrawObj*> m_objects;
    std::vector<CDrawObj*> m_selection;
    std::vector<State> m_states;
    int m_nScrollMode = 0;
};

}  // namespace quillane
