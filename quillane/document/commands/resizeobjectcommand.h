#pragma once
// Resizes one object. The constructor keeps its geometry and, for a
// picture, a copy of its picture; the creator then resizes. Undo and redo
// trade geometry and picture (the picture instances themselves trade
// places, nothing is copied).

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CResizeObjectCommand : public CLayoutCommand {
public:
    CResizeObjectCommand(CQuillaneDoc* doc, IPageWindow* wnd, CDrawObj* obj, unsigned nameId = IDS_CMD_RESIZE);
    ~CResizeObjectCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

private:
    CObjectGeometry m_geometry;
    CDrawObj* m_pObject;
    std::unique_ptr<CxImage> m_pImage;
};

}  // namespace quillane
