#include "quillane/document/headerfootertext.h"

namespace quillane {

void CHeaderFooterText::Reset() {
    m_strRenderedRtf.clear();
    m_strRtf.clear();
    m_font = CTextFont();
    m_font.SetFaceName("Arial");
    m_crBack = CLR_NONE_COLOR;
    m_crText = 0;
    m_nAlign = 5;
    m_nFrameStyle = 5;
    m_crFrame = 0;
    m_nFrameWidth = 1;
    m_nFrameOption = 1;
    m_nFrameSides = 0;
    m_fRotation = 0.0f;
    m_fields = FieldPairs{};
}

}  // namespace quillane
