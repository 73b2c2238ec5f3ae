#include "quillane/document/headerfootertext.h"

#include "platform/richtext/rtfdocument.h"

#include <cmath>
#include <cstdlib>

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

RtfDefaults CHeaderFooterText::TextDefaults(float zoom) const {
    if (zoom == -1.0f || !std::isfinite(zoom) || zoom <= 0.0f) zoom = 1.0f;
    RtfDefaults d;
    const LOGFONTA& lf = m_font.GetLogFont();
    d.format.face = m_font.GetFaceName();
    // The font's height is in pixels of the screen the block was set up on;
    // without one the text's own default size is scaled like its sizes.
    const double pixels = std::trunc(double(std::abs(lf.lfHeight)) * zoom);
    d.format.halfPoints = lf.lfHeight != 0 ? int(pixels * 144.0 / kRtfScreenDpi)
                                           : int(std::trunc(double(kRtfDefaultHalfPoints) * zoom));
    d.format.bold = lf.lfWeight >= 700;
    d.format.italic = lf.lfItalic != 0;
    d.format.underline = lf.lfUnderline != 0;
    d.format.color = m_font.GetTextColor();
    d.align = (m_nAlign & TEXT_ALIGN_RIGHT)     ? RtfAlign::Right
              : (m_nAlign & TEXT_ALIGN_HCENTER) ? RtfAlign::Center
                                                : RtfAlign::Left;
    return d;
}

}  // namespace quillane
