#pragma once
// Base of everything that lies on a page. An object keeps its rectangle in
// two spaces: page space (page units from its page's top-left corner, with
// its page number), which is authoritative, and window space (pixels of the
// page layout window at its zoom and scroll), refreshed whenever the object
// is drawn or moved.

#include "platform/archive/archive.h"
#include "platform/geometry/gdirecords.h"
#include "platform/geometry/geometry.h"
#include "quillane/document/docgeometry.h"

#include <Qt>

#include <cstdint>
#include <memory>

class QBrush;
class QPainter;

namespace quillane {

class CQuillaneDoc;
class IPageWindow;

// Tracker states.
enum { TRACK_NORMAL = 0, TRACK_SELECTED = 1, TRACK_ACTIVE = 2 };

// Size of the CDrawObj part of an object record.
constexpr size_t kDrawObjRecordSize = 132;

class CDrawObj : public CObject {
    DECLARE_SERIAL(CDrawObj)
public:
    CDrawObj();                                // for loading
    explicit CDrawObj(const CRect& rcWindow);  // for tools and commands
    ~CDrawObj() override;

    // The 132-byte base record.
    void Serialize(CArchive& ar) override;

    virtual int GetHandleCount();
    // Handle 1..8 clockwise from the top-left corner. Normalizes the window
    // rectangle (the object keeps the normalized one).
    virtual CPoint GetHandle(int nHandle);
    virtual Qt::CursorShape GetHandleCursor(int nHandle);
    // Draws the object onto the page whose rectangle in the painter is
    // `page`, from its page-space rectangle at the window's zoom (1.0 while
    // printing); on screen the window rectangle follows. The base draws
    // nothing; shapes, polygons, pictures and text boxes override.
    virtual void Draw(QPainter* dc, IPageWindow* wnd, CRect page);
    virtual void DrawTracker(QPainter* dc, int state, IPageWindow* wnd);
    virtual void MoveTo(const CRect& position, IPageWindow* wnd);
    // Puts the object on `page` at `rect` in page units; its window
    // rectangle follows for a page shown at `pageRect` and `zoom` (and with
    // it what an object keeps in window space, such as a polygon's points).
    // What lies on a page never depends on the screen it was placed from.
    virtual void PlaceOnPage(int page, const CFloatRect& rect, const CRect& pageRect, float zoom);
    // 0 = miss; unselected: 1 on the body; selected: the handle number.
    virtual int HitTest(CPoint point, IPageWindow* wnd, bool selected);
    virtual bool Intersects(const CRect& rect, CRect page, IPageWindow* wnd);
    virtual void MoveHandleTo(int nHandle, CPoint point, IPageWindow* wnd);
    virtual void OnEditProperties(IPageWindow* wnd);
    // A new object of the same class with this one's window rectangle and
    // everything it shows (outline and fill; a picture its picture, caption,
    // fields, edit records and frame; a text box its text and font); this
    // object's window rectangle goes back to its drag-start rectangle. The
    // caller places the clone and adds it to a document when it wants one.
    virtual std::unique_ptr<CDrawObj> Clone();

    // Moves one handle of the tracking rectangle (resizing feedback).
    void MoveTrackHandleTo(int nHandle, int x, int y, IPageWindow* wnd);

    CQuillaneDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CQuillaneDoc* doc) { m_pDocument = doc; }
    // Marks the owning document modified (when there is one).
    void SetModified();

    // The window rectangle `rc` with handle `nHandle` moved to `pt`.
    static CRect MovedHandleRect(CRect rc, int nHandle, CPoint pt);

    // The object's window rectangle recomputed from its page-space rectangle
    // for a page at `page` and a zoom (-1 counts as 1), normalized.
    CRect WindowRectFromPage(const CRect& page, float zoom) const;

    // A pen of a stored style on dc: no pen for "no colour" and PS_NULL.
    // False (dc unchanged) for a style no pen can be made of.
    static bool SelectFramePen(QPainter* dc, int style, COLORREF colour, int width);
    // The fill of a stored brush; Qt::NoBrush for the hollow style and for
    // "no colour".
    static QBrush MakeBrush(const LOGBRUSH& brush);
    // The outline pen when the outline is wanted and the fill brush when the
    // fill is wanted, else none, on dc. False (dc unchanged) when the pen
    // cannot be made.
    bool SelectOutlineAndFill(QPainter* dc) const;

    CRect m_rcWindow;
    int m_nPage = 0;
    CRect m_rcPage;
    CFloatRect m_rcfPage;
    CRect m_rcStart;
    CRect m_rcTrack;
    CFloatRect m_rcfPlaced;
    CQuillaneDoc* m_pDocument = nullptr;  // not owned, not stored
    int m_bOutline = 0;                   // stored as 16 bits
    LOGPEN m_outlinePen{PS_INSIDEFRAME, CPoint(1, 1), 0};
    int m_bFill = 0;  // stored as 16 bits
    LOGBRUSH m_fillBrush{BS_SOLID, 0xc0c0c0, 0};

protected:
    // Copies outline and fill into `clone` (the part every Clone shares).
    void CopyLookTo(CDrawObj& clone) const;
};

// Whether a painter draws onto paper: a printer, or the picture a print job
// draws a page into (marked with CPrintingMark).
bool IsPrinting(const QPainter* dc);
// Painter units per page unit while printing: what the print job marked the
// painter with (its dots per inch / 100), 1.0 for an unmarked printer.
float PrintZoom(const QPainter* dc);

// Marks a painter as printing at a zoom for the lifetime of the mark (one
// mark per thread; marks nest).
class CPrintingMark {
public:
    CPrintingMark(const QPainter* dc, float zoom);
    ~CPrintingMark();
    CPrintingMark(const CPrintingMark&) = delete;
    CPrintingMark& operator=(const CPrintingMark&) = delete;

private:
    const QPainter* m_pPrevious;
    float m_fPreviousZoom;
};

}  // namespace quillane
