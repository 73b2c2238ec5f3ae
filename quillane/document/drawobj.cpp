/*
 * Gives every page object its base behaviour: binary storage of its 132-byte base record, the
 * eight resize handles and their tracker, moving between window space and page space, and turning
 * stored pen and brush records into Qt pens and brushes. MoveTo and PlaceOnPage keep the two
 * rectangles in step, with WindowRectFromPage for the reverse mapping. A per-thread printing mark
 * tells drawing code whether a painter draws onto paper and at which zoom. Drawing code reads that
 * mark through IsPrinting and PrintZoom.
 */
#include "quillane/document/drawobj.h"

#include "common/handles.h"
#include "quillane/document/archivecontext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quillane {

IMPLEMENT_SERIAL(CDrawObj, CObject, 0)

namespace {

// Each corner is written as a 32-bit integer. The order and widths of the writes in Serialize add
// up to the 132-byte base record, so changing either breaks existing files.
void WriteRect(CArchive& ar, const CRect& r) {
    ar << int32_t(r.left) << int32_t(r.top) << int32_t(r.right) << int32_t(r.bottom);
}
void ReadRect(CArchive& ar, CRect& r) {
    int32_t l, t, rr, b;
    ar >> l >> t >> rr >> b;
    r = CRect(l, t, rr, b);
}
void WriteRect(CArchive& ar, const CFloatRect& r) { ar << r.left << r.top << r.right << r.bottom; }
void ReadRect(CArchive& ar, CFloatRect& r) { ar >> r.left >> r.top >> r.right >> r.bottom; }

}  // namespace

namespace {
// There is one mark per thread. Only the painter a CPrintingMark names gets t_printZoom; any other
// painter gets 1.0.
thread_local const QPainter* t_printingPainter = nullptr;
thread_local float t_printZoom = 1.0f;
}  // namespace

bool IsPrinting(const QPainter* dc) {
    if (!dc) return false;
    // A marked painter counts as printing even when its device is not a printer, such as the
    // picture a print job draws into.
    if (dc == t_printingPainter) return true;
    return dc->device() && dc->device()->devType() == QInternal::Printer;
}

float PrintZoom(const QPainter* dc) { return dc && dc == t_printingPainter ? t_printZoom : 1.0f; }

// The previous mark is saved and put back by the destructor, so marks nest. A zoom of 0, a
// negative zoom or NaN becomes 1.0.
CPrintingMark::CPrintingMark(const QPainter* dc, float zoom)
    : m_pPrevious(t_printingPainter), m_fPreviousZoom(t_printZoom) {
    t_printingPainter = dc;
    t_printZoom = std::isfinite(zoom) && zoom > 0.0f ? zoom : 1.0f;
}

CPrintingMark::~CPrintingMark() {
    t_printingPainter = m_pPrevious;
    t_printZoom = m_fPreviousZoom;
}

// Leaves every member at its header default until Serialize fills it in.
CDrawObj::CDrawObj() = default;

CDrawObj::CDrawObj(const CRect& rcWindow) : m_rcWindow(rcWindow), m_rcTrack(rcWindow) {
    m_outlinePen = LOGPEN{PS_INSIDEFRAME, CPoint(1, 1), 0};
    m_fillBrush = LOGBRUSH{BS_SOLID, 0xc0c0c0, 0};
}

CDrawObj::~CDrawObj() = default;

// The document pointer is not stored. On reading it comes from the archive's document scope, so
// loaded objects can mark their document modified.
void CDrawObj::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteRect(ar, m_rcWindow);
        ar << int32_t(m_nPage);
        WriteRect(ar, m_rcPage);
        WriteRect(ar, m_rcfPage);
        WriteRect(ar, m_rcStart);
        WriteRect(ar, m_rcTrack);
        WriteRect(ar, m_rcfPlaced);
        ar << uint16_t(m_bOutline);
        ar << uint32_t(m_outlinePen.lopnStyle) << int32_t(m_outlinePen.lopnWidth.x) << int32_t(m_outlinePen.lopnWidth.y)
           << uint32_t(m_outlinePen.lopnColor);
        ar << uint16_t(m_bFill);
        ar << uint32_t(m_fillBrush.lbStyle) << uint32_t(m_fillBrush.lbColor) << uint32_t(m_fillBrush.lbHatch);
    } else {
        ReadRect(ar, m_rcWindow);
        int32_t page;
        ar >> page;
        m_nPage = page;
        ReadRect(ar, m_rcPage);
        ReadRect(ar, m_rcfPage);
        ReadRect(ar, m_rcStart);
        ReadRect(ar, m_rcTrack);
        ReadRect(ar, m_rcfPlaced);
        uint16_t flag;
        ar >> flag;
        m_bOutline = flag;
        int32_t wx, wy;
        ar >> m_outlinePen.lopnStyle >> wx >> wy >> m_outlinePen.lopnColor;
        m_outlinePen.lopnWidth = CPoint(wx, wy);
        ar >> flag;
        m_bFill = flag;
        ar >> m_fillBrush.lbStyle >> m_fillBrush.lbColor >> m_fillBrush.lbHatch;
        m_pDocument = CArchiveDocumentScope::DocumentOf(ar);
    }
}

void CDrawObj::SetModified() {
    if (m_pDocument) m_pDocument->SetModifiedFlag(true);
}

int CDrawObj::GetHandleCount() { return 8; }

// Callers such as HitTest and DrawTracker normalize m_rcWindow as a side effect of asking for a
// handle.
CPoint CDrawObj::GetHandle(int nHandle) {
    // The middle column and row come from the rectangle as it is, the
    // corners from the normalized one.
    const CPoint mid = HandleMidPoint(m_rcWindow);
    m_rcWindow.NormalizeRect();
    return HandlePoint(m_rcWindow, nHandle, mid);
}

Qt::CursorShape CDrawObj::GetHandleCursor(int nHandle) { return HandleCursor(nHandle); }

void CDrawObj::Draw(QPainter*, IPageWindow*, CRect) {}

// Only the selected and active states draw handles. The focus colour is used only while the window
// has focus, and the red fill is added only then, on a page whose layout is not arranged manually.
void CDrawObj::DrawTracker(QPainter* dc, int state, IPageWindow* wnd) {
    if (!dc || (state != TRACK_SELECTED && state != TRACK_ACTIVE)) return;
    const bool focus = wnd && wnd->HasFocus();
    bool redFill = false;
    if (focus && m_pDocument)
        if (const CPageLayout* rec = m_pDocument->FindPageLayout(m_nPage))
            redFill = rec->m_nArrangeMode != ARRANGE_MANUAL;
    const int n = GetHandleCount();
    for (int i = 1; i <= n; ++i) {
        const CPoint pt = GetHandle(i);
        // save and restore around each handle leave the caller's pen and brush as they were.
        dc->save();
        QPen pen(ToQColor(focus ? 0xea9877u : 0xccccccu));
        pen.setWidth(2);
        pen.setJoinStyle(Qt::MiterJoin);
        dc->setPen(pen);
        if (redFill) dc->setBrush(ToQColor(RGB(255, 0, 0)));
        // The handle square covers x - 3 .. x + 4 (right and bottom exclusive).
        dc->drawRect(QRectF(pt.x - 3, pt.y - 3, 6, 6));
        dc->restore();
    }
}

// An unchanged rectangle returns before anything is touched, so it does not mark the document
// modified.
void CDrawObj::MoveTo(const CRect& position, IPageWindow* wnd) {
    if (position == m_rcWindow) return;
    m_rcWindow = position;
    CRect page;
    const int nPage = wnd ? wnd->FindPageForRect(position, &page) : 0;
    const float zoom = wnd ? wnd->EffectiveZoom() : 1.0f;
    // On a page, the page-space rectangle is the offset from the page corner divided by the zoom.
    // For example, position.left 250, page.left 50 and zoom 2 give 100. Without a window, nPage is
    // 0 and the zoom is 1.
    if (nPage > 0) {
        m_nPage = nPage;
        m_rcfPage.left = float(position.left - page.left) / zoom;
        m_rcfPage.top = float(position.top - page.top) / zoom;
        m_rcfPage.right = float(position.right - page.left) / zoom;
        m_rcfPage.bottom = float(position.bottom - page.top) / zoom;
    } else {
        // Off every page: keep the page and the page-space corner, take the
        // new size.
        const float left = float(m_rcPage.left), top = float(m_rcPage.top);
        m_rcfPage.left = left;
        m_rcfPage.top = top;
        m_rcfPage.right = left + float(position.Width()) / zoom;
        m_rcfPage.bottom = top + float(position.Height()) / zoom;
    }
    // The integer page rectangle and the placed rectangle are always taken from the float one, so
    // all three agree after every move.
    m_rcPage = m_rcfPage.Rounded();
    m_rcfPlaced = m_rcfPage;
    SetModified();
}

// Unlike MoveTo, this does not compare with the current position, so it always marks the document
// modified.
void CDrawObj::PlaceOnPage(int page, const CFloatRect& rect, const CRect& pageRect, float zoom) {
    m_nPage = page;
    m_rcfPage = rect;
    m_rcPage = m_rcfPage.Rounded();
    m_rcfPlaced = m_rcfPage;
    m_rcWindow = WindowRectFromPage(pageRect, zoom);
    SetModified();
}

CRect CDrawObj::WindowRectFromPage(const CRect& page, float zoom) const {
    // -1 is the sentinel zoom. For example, rcfPage.left 10.5 at zoom 2 gives 21, and a page at
    // left 100 then gives 121.
    if (zoom == -1.0f) zoom = 1.0f;
    CRect r(RoundHalfUp(zoom * m_rcfPage.left), RoundHalfUp(zoom * m_rcfPage.top), RoundHalfUp(zoom * m_rcfPage.right),
            RoundHalfUp(zoom * m_rcfPage.bottom));
    r.OffsetRect(page.left, page.top);
    r.NormalizeRect();
    return r;
}

bool CDrawObj::SelectFramePen(QPainter* dc, int style, COLORREF colour, int width) {
    Qt::PenStyle qtStyle = Qt::SolidLine;
    // Unknown styles return false before dc is looked at, so dc is left unchanged. PS_INSIDEFRAME
    // draws as a plain solid line.
    switch (style) {
    case PS_SOLID:
    case PS_INSIDEFRAME: qtStyle = Qt::SolidLine; break;
    case PS_DASH: qtStyle = Qt::DashLine; break;
    case PS_DOT: qtStyle = Qt::DotLine; break;
    case PS_DASHDOT: qtStyle = Qt::DashDotLine; break;
    case PS_DASHDOTDOT: qtStyle = Qt::DashDotDotLine; break;
    case PS_NULL: qtStyle = Qt::NoPen; break;
    default: return false;
    }
    if (!dc) return false;
    // A "no colour" value or PS_NULL clears the pen and still counts as success.
    if (IsNoColor(colour) || qtStyle == Qt::NoPen) {
        dc->setPen(Qt::NoPen);
        return true;
    }
    // Widths of 0 and 1 draw one pixel; a hostile width is cut to a size
    // that still draws in reasonable time.
    QPen pen(ToQColor(colour));
    pen.setStyle(qtStyle);
    // For example, a width of 5000 becomes 1000, and a width of 1 becomes Qt's cosmetic width 0.
    pen.setWidth(width <= 1 ? 0 : std::min(width, 1000));
    pen.setCapStyle(Qt::FlatCap);
    dc->setPen(pen);
    return true;
}

QBrush CDrawObj::MakeBrush(const LOGBRUSH& b) {
    // The hollow style or "no colour" gives no fill. Any style other than hatched then falls
    // through to a solid brush of the colour.
    if (b.lbStyle == BS_NULL || IsNoColor(b.lbColor)) return QBrush(Qt::NoBrush);
    if (b.lbStyle == BS_HATCHED) {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                      Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // Hatch indexes 0 to 5 pick from the table. Any higher index fills solid.
        return QBrush(ToQColor(b.lbColor), b.lbHatch < 6 ? kHatches[b.lbHatch] : Qt::SolidPattern);
    }
    return QBrush(ToQColor(b.lbColor));
}

bool CDrawObj::SelectOutlineAndFill(QPainter* dc) const {
    if (!dc) return false;
    if (m_bOutline) {
        // Only the x part of the stored width is used. A failed pen returns before the brush is
        // set, so dc is left untouched.
        if (!SelectFramePen(dc, int(m_outlinePen.lopnStyle), m_outlinePen.lopnColor, m_outlinePen.lopnWidth.x))
            return false;
    } else {
        dc->setPen(Qt::NoPen);
    }
    dc->setBrush(m_bFill ? MakeBrush(m_fillBrush) : QBrush(Qt::NoBrush));
    return true;
}

int CDrawObj::HitTest(CPoint point, IPageWindow*, bool selected) {
    // A selected object is hit only on its handles, never on its body. The first handle in
    // numbering order whose square holds the point wins.
    if (selected) {
        const int n = GetHandleCount();
        for (int i = 1; i <= n; ++i)
            if (HandleRect(GetHandle(i)).PtInRect(point)) return i;
        return 0;
    }
    return m_rcWindow.PtInRect(point) ? 1 : 0;
}

bool CDrawObj::Intersects(const CRect& rect, CRect, IPageWindow*) {
    // Copies are normalized, so inverted rectangles still intersect and m_rcWindow itself is not
    // changed.
    CRect a = rect, b = m_rcWindow, out;
    a.NormalizeRect();
    b.NormalizeRect();
    return out.IntersectRect(a, b);
}

// HandleEdgesOf decides which edges follow the point. The result is not normalized, so dragging
// past the opposite edge inverts it.
CRect CDrawObj::MovedHandleRect(CRect r, int nHandle, CPoint pt) {
    const HandleEdges e = HandleEdgesOf(nHandle);
    if (e.left) r.left = pt.x;
    if (e.top) r.top = pt.y;
    if (e.right) r.right = pt.x;
    if (e.bottom) r.bottom = pt.y;
    return r;
}

void CDrawObj::MoveHandleTo(int nHandle, CPoint point, IPageWindow* wnd) {
    // Going through the virtual MoveTo lets subclasses carry their own data along, and it updates
    // the page-space rectangle.
    MoveTo(MovedHandleRect(m_rcWindow, nHandle, point), wnd);
}

void CDrawObj::MoveTrackHandleTo(int nHandle, int x, int y, IPageWindow*) {
    // Only the feedback rectangle changes. There is no page-space update and the document is not
    // marked modified.
    m_rcTrack = MovedHandleRect(m_rcTrack, nHandle, CPoint(x, y));
}

void CDrawObj::OnEditProperties(IPageWindow*) {}

void CDrawObj::CopyLookTo(CDrawObj& clone) const {
    clone.m_bOutline = m_bOutline;
    clone.m_outlinePen = m_outlinePen;
    clone.m_bFill = m_bFill;
    clone.m_fillBrush = m_fillBrush;
}

// The clone is built before m_rcWindow is reset, so it gets the current (dragged) rectangle while
// this object goes back to m_rcStart. The page-space rectangle is left as it was.
std::unique_ptr<CDrawObj> CDrawObj::Clone() {
    auto clone = std::make_unique<CDrawObj>(m_rcWindow);
    m_rcWindow = m_rcStart;
    CopyLookTo(*clone);
    return clone;
}

}  // namespace quillane
