/*
 * Rectangle-like page objects are read and written, hit-tested, drawn, cloned and given a text
 * block here. Draw and Intersects each turn the page-space rectangle into a window rectangle at
 * the current zoom. Draw also stores that rectangle in m_rcWindow, which the handle methods read.
 * Lines and round rectangles reuse the base handles through a remap or an extra handle. The text
 * block passes through CHeaderFooterText in both directions, and each load or SetTextBlock drops
 * the render cache, so the next draw rebuilds it.
 */
#include "quillane/document/drawrect.h"

#include "quillane/document/archivecontext.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include "platform/richtext/richtexthost.h"
#include "platform/richtext/rtftext.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quillane {

IMPLEMENT_SERIAL(CDrawRect, CDrawObj, 0)

const char* const kFieldTokens[kFieldPairCount] = {
    "#fn", "#ft", "#fs", "#iw", "#ih", "#ic", "#dt", "#tm", "#tp", "#pn",
};

CDrawRect::CDrawRect() = default;

CDrawRect::CDrawRect(const CRect& rcWindow) : CDrawObj(rcWindow) {
    m_ptRoundness = CPoint(16, 16);
    m_nShape = SHAPE_RECTANGLE;
    m_fPanX = m_fPanY = 0.0f;
}

CDrawRect::~CDrawRect() = default;

// The base record comes first, then the fields in a fixed order and width that the loading branch
// reads back exactly the same way; changing one side alone breaks every file.
void CDrawRect::Serialize(CArchive& ar) {
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << uint16_t(m_nShape);
        ar << int32_t(m_ptRoundness.x) << int32_t(m_ptRoundness.y);
        ar << int32_t(m_nFitMode) << int32_t(m_nChosenFitMode);
        ar << m_strRenderedRtf << m_strRtf;
        WriteLogFont(ar, m_font.GetLogFont());
        ar << uint32_t(m_crTextBack) << uint32_t(m_crText) << int32_t(m_nTextAlign) << int32_t(m_nFrameStyle)
           << uint32_t(m_crFrame) << int32_t(m_nFrameWidth) << int32_t(m_nFrameOption) << int32_t(m_nFrameSides)
           << m_fRotation;
        for (const auto& [token, value] : m_fieldTokens) ar << value << token;
        ar << m_fPanX << m_fPanY;
    } else {
        uint16_t shape;
        ar >> shape;
        m_nShape = shape;
        int32_t x, y, fit, chosen;
        ar >> x >> y >> fit >> chosen;
        m_ptRoundness = CPoint(x, y);
        m_nFitMode = fit;
        m_nChosenFitMode = chosen;
        ar >> m_strRenderedRtf >> m_strRtf;
        m_font.SetLogFont(ReadLogFont(ar));
        int32_t align, style, width, option, sides;
        ar >> m_crTextBack >> m_crText >> align >> style >> m_crFrame >> width >> option >> sides >> m_fRotation;
        m_nTextAlign = align;
        m_nFrameStyle = style;
        m_nFrameWidth = width;
        m_nFrameOption = option;
        m_nFrameSides = sides;
        for (auto& [token, value] : m_fieldTokens) ar >> value >> token;
        // Pan offsets are stored only from archive version 1.5 on. An older file leaves them at
        // their current values, which are 0 on an object made for loading.
        if (ArchiveVersionAtLeast(ar, 1.5)) ar >> m_fPanX >> m_fPanY;
        ClearRenderCache();
    }
}

int CDrawRect::GetHandleCount() {
    // A line has just its two ends as handles; a round rectangle adds a ninth that sets its
    // roundness.
    if (m_nShape == SHAPE_LINE) return 2;
    if (m_nShape == SHAPE_ROUND_RECTANGLE) return 9;
    return CDrawObj::GetHandleCount();
}

CPoint CDrawRect::GetHandle(int nHandle) {
    // The second end of a line is the base class's handle 5, here and in GetHandleCursor and
    // MoveHandleTo alike.
    if (m_nShape == SHAPE_LINE && nHandle == 2)
        nHandle = 5;
    else if (m_nShape == SHAPE_ROUND_RECTANGLE && nHandle == 9) {
        // NormalizeRect changes m_rcWindow itself. The handle sits inside the bottom-right corner
        // by half the roundness: right 100, bottom 80 and roundness (16, 16) give (92, 72).
        m_rcWindow.NormalizeRect();
        return CPoint(m_rcWindow.right - m_ptRoundness.x / 2, m_rcWindow.bottom - m_ptRoundness.y / 2);
    }
    return CDrawObj::GetHandle(nHandle);
}

Qt::CursorShape CDrawRect::GetHandleCursor(int nHandle) {
    if (m_nShape == SHAPE_LINE && nHandle == 2)
        nHandle = 5;
    else if (m_nShape == SHAPE_ROUND_RECTANGLE && nHandle == 9)
        return Qt::SizeAllCursor;
    return CDrawObj::GetHandleCursor(nHandle);
}

void CDrawRect::MoveHandleTo(int nHandle, CPoint point, IPageWindow* wnd) {
    if (m_nShape == SHAPE_LINE && nHandle == 2)
        nHandle = 5;
    else if (m_nShape == SHAPE_ROUND_RECTANGLE && nHandle == 9) {
        CRect r = m_rcWindow;
        r.NormalizeRect();
        // The point is clamped between the centre and one pixel inside the edge, and the roundness
        // becomes twice its distance from the right and bottom edges. With r = (0, 0, 100, 80),
        // point (90, 75) gives (20, 10). A point past the corner gives the least roundness, 2. A
        // point at or before the centre gives the full width or height.
        const int xc = r.left + r.Width() / 2, yc = r.top + r.Height() / 2;
        const int x = point.x > r.right - 1 ? r.right - 1 : std::max(point.x, xc);
        const int y = point.y > r.bottom - 1 ? r.bottom - 1 : std::max(point.y, yc);
        m_ptRoundness = CPoint((r.right - x) * 2, (r.bottom - y) * 2);
        SetModified();
        if (wnd) wnd->InvalidateObj(this);
        return;
    }
    CDrawObj::MoveHandleTo(nHandle, point, wnd);
}

void CDrawRect::Draw(QPainter* dc, IPageWindow* wnd, CRect page) {
    if (!dc) return;
    const bool printing = IsPrinting(dc);
    const float zoom = printing ? PrintZoom(dc) : (wnd ? wnd->EffectiveZoom() : 1.0f);
    const CRect r = WindowRectFromPage(page, zoom);
    // m_rcWindow is updated only on screen, so it keeps the on-screen rectangle while printing.
    if (!printing) m_rcWindow = r;
    dc->save();
    // Pen and brush are set inside save/restore; when SelectOutlineAndFill reports nothing to
    // draw, the painter is restored and nothing is drawn.
    if (!SelectOutlineAndFill(dc)) {
        dc->restore();
        return;
    }
    // An inside-frame pen keeps the whole outline within the rectangle.
    QRectF box = r.ToQRectF();
    const qreal w = dc->pen().style() == Qt::NoPen ? 0.0 : dc->pen().widthF();
    // A 4-pixel pen insets the box by 2 on each side, so the stroke, centred on the box edge,
    // reaches just to r; widths of 1 or less keep the box as it is.
    if (m_outlinePen.lopnStyle == PS_INSIDEFRAME && w > 1.0) box.adjust(w / 2, w / 2, -w / 2, -w / 2);
    switch (m_nShape) {
    case SHAPE_ROUND_RECTANGLE:
        // Qt takes radii, so the roundness is halved: (16, 16) gives corners of radius 8 pixels.
        dc->drawRoundedRect(box, m_ptRoundness.x / 2.0, m_ptRoundness.y / 2.0, Qt::AbsoluteSize);
        break;
    case SHAPE_ELLIPSE: dc->drawEllipse(box); break;
    case SHAPE_LINE: {
        // From the page-space top-left corner to the bottom-right one, as
        // the line was drawn (its rectangle may run right to left).
        auto R = [zoom](float v) { return RoundHalfUp(zoom * v); };
        dc->drawLine(page.left + R(m_rcfPage.left), page.top + R(m_rcfPage.top), page.left + R(m_rcfPage.right),
                     page.top + R(m_rcfPage.bottom));
        break;
    }
    default: dc->drawRect(box); break;
    }
    dc->restore();
}

bool CDrawRect::Intersects(const CRect& rect, CRect page, IPageWindow* wnd) {
    const CRect obj = WindowRectFromPage(page, wnd ? wnd->EffectiveZoom() : 1.0f);
    CRect test = rect, overlap;
    test.NormalizeRect();
    if (!overlap.IntersectRect(obj, test)) return false;
    // A plain rectangle hits whenever the rectangles overlap; other shapes test rect against a
    // region of their own outline.
    if (m_nShape == SHAPE_RECTANGLE) return true;
    QRegion region;
    switch (m_nShape) {
    case SHAPE_ROUND_RECTANGLE: {
        QPainterPath path;
        path.addRoundedRect(obj.ToQRectF(), m_ptRoundness.x / 2.0, m_ptRoundness.y / 2.0);
        region = QRegion(path.toFillPolygon().toPolygon());
        break;
    }
    case SHAPE_ELLIPSE: region = QRegion(obj.ToQRect(), QRegion::Ellipse); break;
    case SHAPE_LINE: {
        // A band around the diagonal from top-left to bottom-right. The band
        // widened along (hx, hy) alone has no area when the line runs at 45
        // degrees, so the band widened across it is added.
        const int hx = (m_outlinePen.lopnWidth.x + 5) / 2;
        const int hy = (m_outlinePen.lopnWidth.y + 5) / 2;
        QPolygon along, across;
        along << QPoint(obj.left - hx, obj.top - hy) << QPoint(obj.left + hx, obj.top + hy)
              << QPoint(obj.right + hx, obj.bottom + hy) << QPoint(obj.right - hx, obj.bottom - hy);
        across << QPoint(obj.left - hx, obj.top + hy) << QPoint(obj.left + hx, obj.top - hy)
               << QPoint(obj.right + hx, obj.bottom - hy) << QPoint(obj.right - hx, obj.bottom + hy);
        region = QRegion(along, Qt::OddEvenFill).united(QRegion(across, Qt::OddEvenFill));
        break;
    }
    default: return true;
    }
    return region.intersects(test.ToQRect());
}

std::unique_ptr<CDrawObj> CDrawRect::Clone() {
    // The clone is built at the current window rectangle before this object's m_rcWindow goes back
    // to m_rcStart; swapping these steps would give the clone the start rectangle.
    auto clone = std::make_unique<CDrawRect>(m_rcWindow);
    m_rcWindow = m_rcStart;
    CopyRectTo(*clone);
    return clone;
}

void CDrawRect::CopyRectTo(CDrawRect& clone) const {
    CopyLookTo(clone);
    clone.m_nShape = m_nShape;
    clone.m_ptRoundness = m_ptRoundness;
    clone.m_nFitMode = m_nFitMode;
    clone.m_nChosenFitMode = m_nChosenFitMode;
    CHeaderFooterText block;
    // The text block goes through a CHeaderFooterText, so SetTextBlock also clears the clone's
    // render cache; the cache itself is never copied.
    GetTextBlock(block);
    clone.SetTextBlock(block);
    clone.m_fPanX = m_fPanX;
    clone.m_fPanY = m_fPanY;
}

void CDrawRect::GetTextBlock(CHeaderFooterText& b) const {
    b.m_strRenderedRtf = m_strRenderedRtf;
    b.m_strRtf = m_strRtf;
    b.m_font = m_font;
    b.m_crBack = m_crTextBack;
    b.m_crText = m_crText;
    b.m_nAlign = m_nTextAlign;
    b.m_nFrameStyle = m_nFrameStyle;
    b.m_crFrame = m_crFrame;
    b.m_nFrameWidth = m_nFrameWidth;
    b.m_nFrameOption = m_nFrameOption;
    b.m_nFrameSides = m_nFrameSides;
    b.m_fRotation = m_fRotation;
    b.m_fields = m_fieldTokens;
}

void CDrawRect::SetTextBlock(const CHeaderFooterText& b) {
    m_strRenderedRtf = b.m_strRenderedRtf;
    m_strRtf = b.m_strRtf;
    m_font = b.m_font;
    m_crTextBack = b.m_crBack;
    m_crText = b.m_crText;
    m_nTextAlign = b.m_nAlign;
    m_nFrameStyle = b.m_nFrameStyle;
    m_crFrame = b.m_crFrame;
    m_nFrameWidth = b.m_nFrameWidth;
    m_nFrameOption = b.m_nFrameOption;
    m_nFrameSides = b.m_nFrameSides;
    m_fRotation = b.m_fRotation;
    m_fieldTokens = b.m_fields;
    ClearRenderCache();
}

void CDrawRect::SetNewTextBlock(const char* rtf) {
    CHeaderFooterText block;
    block.m_strRtf = QString::fromLatin1(rtf);
    SetTextBlock(block);
}

void CDrawRect::RenderText(QPainter* dc, CRect box, IPageWindow* wnd) {
    if (!dc || box.IsRectEmpty()) return;
    const float zoom = IsPrinting(dc) || !wnd ? 1.0f : wnd->EffectiveZoom();
    // Slot 8 takes the document's page count only when a document is attached; otherwise it keeps
    // its last value. Slot 9 always takes this object's page number.
    if (m_pDocument)
        m_fieldTokens[8] = {QString::fromLatin1(kFieldTokens[8]), QString::number(m_pDocument->m_nPageCount)};
    m_fieldTokens[9] = {QString::fromLatin1(kFieldTokens[9]), QString::number(m_nPage)};
    // Values (file names, dates) are escaped as they go in, so that no value
    // can change the structure of the text.
    std::vector<RtfFieldToken> tokens(m_fieldTokens.begin(), m_fieldTokens.end());
    const QString text = ReplaceRtfFieldTokens(m_strRtf, tokens);
    m_strRenderedRtf = ScaleRtfFontSizes(text, zoom);
    RichTextBoxStyle style;
    style.rotation = m_fRotation;
    style.textAlign = m_nTextAlign;
    style.background = m_crTextBack;
    // Sized for the device's own pixels; what is kept stays that of the zoom.
    const double ratio = DevicePixelRatio(dc);
    // At zoom 1.5 on a device ratio of 2, the painted sizes are scaled by 3 while m_strRenderedRtf
    // stays at 1.5.
    DrawRichTextBox(dc, box, ratio == 1.0 ? m_strRenderedRtf : ScaleRtfFontSizes(text, float(zoom * ratio)), style);
}

void CDrawRect::DrawFrameSides(QPainter* dc, const CRect& r, int sides) {
    if (!dc) return;
    // Each set bit draws one side from corner to corner, so adjoining sides share corner pixels: 5
    // draws left and right, 15 all four, 0 nothing.
    if (sides & FRAME_SIDE_LEFT) dc->drawLine(r.left, r.top, r.left, r.bottom);
    if (sides & FRAME_SIDE_TOP) dc->drawLine(r.left, r.top, r.right, r.top);
    if (sides & FRAME_SIDE_RIGHT) dc->drawLine(r.right, r.top, r.right, r.bottom);
    if (sides & FRAME_SIDE_BOTTOM) dc->drawLine(r.left, r.bottom, r.right, r.bottom);
}

}  // namespace quillane
