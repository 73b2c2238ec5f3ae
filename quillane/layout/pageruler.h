#pragma once
// The rulers of the page view: one along the top of the page layout window
// and one along its left side. Each shows the current page at the view's
// zoom with ticks every tenth of an inch, shades the margins, carries two
// margin markers that change the document's margins when dragged, and any
// number of guide lines that the page layout window draws across the pages.
// Guides live as long as the ruler; they are not stored in the document.
// The ruler knows nothing of the view that holds it: it tells it by signals
// when those lines change and when a margin marker is let go.

#include "quillane/document/docgeometry.h"

#include "platform/geometry/geometry.h"

#include <QFont>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;

namespace quillane {

class CQuillaneDoc;

// One margin side.
struct RulerMarker {
    CRect line;    // the shaded margin between the page edge and the margin line
    CRect handle;  // 2 pixels on the margin line, hit by the mouse
    Qt::CursorShape cursor = Qt::ArrowCursor;
    float position = 0;  // page units from the page edge
    int hidden = 0;      // the page layout window leaves the margin line out
};

struct RulerGuide {
    CRect handle;         // 8 x 10 (horizontal ruler) or 10 x 8 pixels
    float fromStart = 0;  // page units from the page start
    float toEnd = 0;      // page units to the page end
    int hidden = 0;
};

class CPageRuler : public QWidget {
    Q_OBJECT
public:
    // Context menu commands.
    enum { ID_RULER_CLEAR = 32800, ID_RULER_CLEAR_ALL = 32801, ID_RULER_HIDE_LINE = 32802, ID_RULER_HIDE_ALL = 32803 };
    // The least distance in pixels between the two margin lines.
    static constexpr int kMinMarginGap = 40;

    // horizontal: 1 along the top, 0 along the left side. A margin drag
    // moves the ruler markers of `doc` (which may be null) as it goes.
    CPageRuler(int horizontal, CQuillaneDoc* doc, QWidget* parent = nullptr);
    ~CPageRuler() override;

    bool IsHorizontal() const { return m_nOrientation == 1; }

    // Written by the view's UpdateRulers.
    int m_nPageStart = 100;
    int m_nPageEnd = 600;
    float m_fZoom = 1.0f;

    RulerMarker& Marker(int i) { return i == 1 ? m_marker1 : m_marker2; }
    const RulerMarker& Marker(int i) const { return i == 1 ? m_marker1 : m_marker2; }
    const std::vector<std::unique_ptr<RulerGuide>>& Guides() const { return m_guides; }
    const RulerGuide* DraggedGuide() const { return m_pDragGuide; }
    const RulerMarker* DraggedMarker() const { return m_pDragMarker; }
    // 1 or 2 for the marker being dragged, 0 for none.
    int DraggedMarkerIndex() const;

    // The page band and the marker rectangles for the current page start,
    // end, zoom and marker positions (what each paint does first).
    CRect Band() const;
    void LayoutMarkers();

    // Whether a tick is drawn at step i (0 none, 1 small, 2 half inch,
    // 3 inch), for a step of zoom x 10 pixels.
    static int TickKind(int i, float step);

    // The context menu's commands and whether they apply.
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    void OnCommand(int id);
    // The marker or guide under a right click (as the right button does).
    void SetRightClicked(const CPoint& pt);

signals:
    // The guides or margin lines that the page layout window draws across
    // the pages moved, came, went, or were hidden or shown.
    void linesChanged();
    // A margin marker (1 or 2) was let go after a drag; `markersBefore` are
    // the document's ruler markers as they were when the drag began.
    void marginDropped(int marker, const quillane::CMarginsF& markersBefore);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnLButtonDown(const CPoint& pt);
    void OnMouseMove(const CPoint& pt);
    void OnLButtonUp();
    void UpdateCursor(const CPoint& pt);
    // Along the ruler (x for the horizontal, y for the vertical one).
    int Along(const CPoint& pt) const { return IsHorizontal() ? pt.x : pt.y; }
    bool InBandAcross(const CPoint& pt) const;
    RulerGuide* GuideAt(const CPoint& pt) const;
    RulerMarker* MarkerAt(const CPoint& pt);
    void RemoveGuide(const RulerGuide* guide);
    void PlaceGuide(RulerGuide& guide, int at) const;
    void DrawDimension(QPainter& p, int from, int to, const QString& label) const;

    int m_nOrientation;
    CQuillaneDoc* m_pDoc;
    RulerMarker m_marker1, m_marker2;
    std::vector<std::unique_ptr<RulerGuide>> m_guides;
    int m_bAllHidden = 0;
    int m_bDragging = 0;
    RulerGuide* m_pDragGuide = nullptr;
    RulerMarker* m_pDragMarker = nullptr;
    // The document's ruler markers when the marker drag began: the drag
    // moves them live, the undoable change records them as they were.
    CMarginsF m_markersAtPress;
    int m_bDropOutside = 0;
    RulerGuide* m_pRightGuide = nullptr;
    RulerMarker* m_pRightMarker = nullptr;
    int m_bMenuShown = 0;
    QFont m_font;
};

}  // namespace quillane
