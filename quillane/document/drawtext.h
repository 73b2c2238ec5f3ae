#pragma once
// Text boxes: the text block of CDrawRect shown over the whole rectangle of
// the object, with optional frame lines on its sides.

#include "quillane/document/drawrect.h"

namespace quillane {

class CDrawText : public CDrawRect {
    DECLARE_SERIAL(CDrawText)
public:
    // The body new text boxes start with.
    static const char* const kDefaultRtf;

    CDrawText();                                // for loading
    explicit CDrawText(const CRect& rcWindow);  // for tools and commands
    ~CDrawText() override;

    // The CDrawRect record; a loaded text box starts without cached rendering.
    void Serialize(CArchive& ar) override;
    // Text over the object's rectangle (from its page-space rectangle at the
    // window's zoom), then the frame sides.
    void Draw(QPainter* dc, IPageWindow* wnd, CRect page) override;
    // A text box with the same text, font and look.
    std::unique_ptr<CDrawObj> Clone() override;
};

}  // namespace quillane
