/*
 * Places and paints a page's header and footer. HeaderRect and FooterRect place each block at (0,
 * 0) in page units scaled by the zoom, and Draw moves the blocks onto the page and clips them. For
 * each block, DrawText fills in its fields and paints its rich text, then the block is framed with
 * a pen whose width comes from PenWidth.
 */
#include "quillane/render/headerfooterpainter.h"

#include "quillane/document/drawobj.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/headerfootertext.h"
#include "quillane/document/quillanedoc.h"

#include "platform/geometry/geometry.h"
#include "platform/richtext/richtexthost.h"
#include "platform/richtext/rtftext.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace quillane {

// The rectangle spans the margins horizontally and runs down from the header offset by the header
// height; e.g. zoom 2, left margin 50, offset 30, height 40, page width 600 and right margin 50
// give (100, 60, 1100, 140).
CRect CHeaderFooterPainter::HeaderRect(const CQuillaneDoc& doc, float zoom) {
    const double z = zoom;
    return CRect(TruncToInt(z * doc.m_margins.left), TruncToInt(z * doc.m_fHeaderOffset),
                 TruncToInt((double(doc.m_fPageWidth) - doc.m_margins.right) * z),
                 TruncToInt(z * (double(doc.m_fHeaderHeight) + double(doc.m_fHeaderOffset))));
}

CRect CHeaderFooterPainter::FooterRect(const CQuillaneDoc& doc, float zoom) {
    const double z = zoom;
    const double H = doc.m_fPageHeight;
    return CRect(TruncToInt(z * doc.m_margins.left),
                 TruncToInt((double(TruncToInt(H)) - doc.m_fFooterOffset - doc.m_fFooterHeight) * z),
                 TruncToInt((double(doc.m_fPageWidth) - doc.m_margins.right) * z),
                 TruncToInt((H - doc.m_fFooterOffset) * z));
}

void CHeaderFooterPainter::Draw(QPainter* dc, CQuillaneDoc& doc, CRect page, int pageNumber, float zoom) {
    if (!dc) return;
    const bool printing = IsPrinting(dc);
    // On paper the boxes scale to the printer's dots while the fonts keep
    // their sizes (the printer's resolution sizes them).
    const float z = printing ? PrintZoom(dc) : (zoom == -1.0f ? 1.0f : zoom);
    const float textZoom = printing ? 1.0f : z;
    struct Block {
        CHeaderFooterText& text;
        CRect rect;
    } blocks[] = {{doc.m_header, HeaderRect(doc, z)}, {doc.m_footer, FooterRect(doc, z)}};
    for (Block& b : blocks) {
        b.rect.OffsetRect(page.left, page.top);
        // Rectangles are computed at (0, 0), so each is moved to the page's corner and then
        // clipped to the page.
        b.rect.IntersectRect(b.rect, page);
        dc->save();
        DrawText(dc, b.rect, b.text, pageNumber, doc.m_nPageCount, textZoom);
        const int width = PenWidth(doc, b.text.m_nFrameWidth, printing);
        const bool penMade = CDrawRect::SelectFramePen(dc, b.text.m_nFrameStyle, b.text.m_crFrame, width);
        if (penMade && !b.rect.IsRectEmpty()) CDrawRect::DrawFrameSides(dc, b.rect, b.text.m_nFrameSides);
        dc->restore();
        // A border pen that cannot be made ends the drawing of this page.
        if (!penMade) break;
    }
}

int CHeaderFooterPainter::PenWidth(const CQuillaneDoc& doc, int blockWidth, bool printing) {
    // The factor is the dots per inch divided by 100 in integers: at 600 dpi a width of 2 becomes
    // 12, while 360 dpi gives a factor of 3.
    return printing && doc.m_nPrintMode == 1 ? blockWidth * (doc.m_nLogPixelsY / 100) : blockWidth;
}

void CHeaderFooterPainter::DrawText(QPainter* dc, CRect rect, CHeaderFooterText& block, int pageNumber, int pageCount,
                                    float zoom) {
    // Slots 8 and 9 of the field table are overwritten on every call, so the block keeps the count
    // and number of the last page drawn.
    block.m_fields[8] = {QStringLiteral("#tp"), QString::number(pageCount)};
    block.m_fields[9] = {QStringLiteral("#pn"), QString::number(pageNumber)};
    const std::vector<RtfFieldToken> tokens(block.m_fields.begin(), block.m_fields.end());
    const QString text = ReplaceRtfFieldTokens(block.m_strRtf, tokens);
    // The kept text is set before the early return, so it is updated even with no painter or an
    // empty rectangle.
    block.m_strRenderedRtf = ScaleRtfFontSizes(text, zoom);
    if (!dc || rect.IsRectEmpty()) return;
    // Sized for the device's own pixels; what is kept stays that of the zoom.
    const float deviceZoom = float(zoom * DevicePixelRatio(dc));
    RichTextBoxStyle style;
    style.textAlign = block.m_nAlign & (TEXT_ALIGN_VCENTER | TEXT_ALIGN_BOTTOM);
    style.background = block.m_crBack;
    style.alignOnlyWhenShorter = true;
    style.defaults = block.TextDefaults(deviceZoom);
    DrawRichTextBox(dc, rect, deviceZoom == zoom ? block.m_strRenderedRtf : ScaleRtfFontSizes(text, deviceZoom), style);
}

}  // namespace quillane
