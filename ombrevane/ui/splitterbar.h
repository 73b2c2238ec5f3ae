#pragma once
// A bar the user drags to move the boundary between two neighbouring
// windows of a dialog. The bar tracks the drag inside the range its owner
// allows, moves itself to the drop position and reports how far it moved
// (Moved); the owner resizes its windows, for which ChangeWidth serves.

#include "platform/geometry/geometry.h"

#include <QWidget>

class QRubberBand;

namespace ombrevane {

class CSplitterBar : public QWidget {
    Q_OBJECT
public:
    enum Orientation { Vertical = 1, Horizontal = 2 };
    enum Side { KeepLeft = 1, KeepRight = 2, KeepTop = 3, KeepBottom = 4 };

    explicit CSplitterBar(QWidget* parent);
    ~CSplitterBar() override;

    // Places the bar over `rect` (parent coordinates): a rectangle narrower
    // than it is tall gives a vertical bar 10 pixels wide, any other a
    // horizontal bar 5 pixels high. The bar cannot move until SetRange.
    void Create(const CRect& rect);
    // Limits the drag to `before` pixels left (up) and `after` pixels right
    // (down) of `centre`; a negative centre takes the bar's own centre.
    void SetRange(int before, int after, int centre = -1);

    // Resizes `w` in its parent: its width grows by delta, keeping its left
    // (KeepLeft) or right (KeepRight) edge; other sides change nothing.
    static void ChangeWidth(QWidget* w, int delta, int side);

    int GetOrientation() const { return m_nOrientation; }
    int Minimum() const { return m_nMin; }
    int Maximum() const { return m_nMax; }
    bool IsDragging() const { return m_bDragging; }

signals:
    // The distance moved in pixels, positive to the right or downwards.
    void Moved(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int CentreAlongAxis() const;
    int Clamp(int value) const;
    void DrawDragLine();
    void MoveBy(int linePos);

    bool m_bDragging = false;
    int m_nOrientation = Vertical;
    int m_nLinePos = 0;  // along the axis, parent coordinates
    int m_nMin = -1;
    int m_nMax = -1;
    int m_nStart = 0;
    QRubberBand* m_line = nullptr;
};

}  // namespace ombrevane
