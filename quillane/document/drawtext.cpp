/*
 * Text boxes are set up here with no outline or fill and the default body centred, then cloned,
 * loaded and drawn. Draw selects a frame pen, lets CDrawRect::RenderText paint the body over the
 * window rectangle, then draws the chosen frame sides with that pen.
 */
#include "quillane/document/drawtext.h"

#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include <QPainter>

namespace quillane {

IMPLEMENT_SERIAL(CDrawText, CDrawRect, 0)

const char* const CDrawText::kDefaultRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\viewkind4\\uc1\\pard\\qc"
    "\\lang2052\\f0\\fs18 Double-click here to edit text\\par }";

CDrawText::CDrawText() = default;

CDrawText::CDrawText(const CRect& rcWindow) : CDrawRect(rcWindow) {
    m_bOutline = 0;
    m_bFill = 0;
    m_outlinePen = LOGPEN{PS_NULL, CPoint(1, 1), 0};
    SetNewTextBlock(kDefaultRtf);
    // The rendered text equals the raw body until the first RenderText replaces it.
    m_strRenderedRtf = m_strRtf;
    m_nTextAlign = TEXT_ALIGN_HCENTER;
    m_font.SetHeight(-14);
}

CDrawText::~CDrawText() = default;

std::unique_ptr<CDrawObj> CDrawText::Clone() {
    auto clone = std::make_unique<CDrawText>(m_rcWindow);
    m_rcWindow = m_rcStart;
    CopyRectTo(*clone);
    return clone;
}

void CDrawText::Serialize(CArchive& ar) {
    CDrawRect::Serialize(ar);
    if (ar.IsLoading()) ClearRenderCache();
}

void CDrawText::Draw(QPainter* dc, IPageWindow* wnd, CRect page) {
    if (!dc) return;
    const bool printing = IsPrinting(dc);
    int width = m_nFrameWidth;
    if (printing && m_pDocument && m_pDocument->m_nPrintMode != 2)
        width = int(double(m_nFrameWidth) * m_pDocument->m_nLogPixelsY * 0.01);
    dc->save();
    if (!SelectFramePen(dc, m_nFrameStyle, m_crFrame, width)) {
        dc->restore();
        return;
    }
    const float zoom = printing ? PrintZoom(dc) : (wnd ? wnd->EffectiveZoom() : 1.0f);
    const CRect box = WindowRectFromPage(page, zoom);
    if (!printing) m_rcWindow = box;
    RenderText(dc, box, wnd);
    DrawFrameSides(dc, box, m_nFrameSides);
    dc->restore();
}

}  // namespace quillane
