/*
 * Draws the bar between the main window's two panes and keeps its drags within set limits. The
 * splitter makes a CSplitterBar as its handle. The bar turns each mouse move into a new left-edge
 * position and passes it to DragDividerTo, which clamps it before moving handle 1.
 */
#include "quillane/shell/mainsplitterwnd.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>

namespace quillane {

// The bar between the panes: flat, with a sunken groove, and its drags
// kept within the splitter's limits.
class CSplitterBar : public QSplitterHandle {
public:
    CSplitterBar(Qt::Orientation o, CMainSplitterWnd* parent) : QSplitterHandle(o, parent), m_splitter(parent) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            // This is where the press landed inside the bar. Each move subtracts it, so the bar's
            // left edge, not the cursor, follows the drag.
            m_offset = int(e->position().x());
            m_dragging = true;
        }
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!m_dragging) return;
        const int x = mapToParent(e->position().toPoint()).x() - m_offset;
        m_splitter->DragDividerTo(x);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_dragging = false;
        e->accept();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Button));
        // The groove: a sunken frame two pixels inside the bar.
        const QRect groove = rect().adjusted(2, 2, -2, -2);
        // With the seven-pixel handle width, the groove is three pixels across.
        if (groove.width() > 0 && groove.height() > 0) qDrawShadeRect(&p, groove, pal, true, 1);
    }

private:
    CMainSplitterWnd* m_splitter;
    int m_offset = 0;
    bool m_dragging = false;
};

CMainSplitterWnd::CMainSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setHandleWidth(7);
    // Neither pane can be dragged down to nothing, and the panes redraw while the bar moves.
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

QSplitterHandle* CMainSplitterWnd::createHandle() { return new CSplitterBar(orientation(), this); }

int CMainSplitterWnd::ClampDivider(int x, int clientWidth) {
    // For example, in a 600-pixel splitter a drag to 50 becomes 105 and a drag to 500 becomes 390.
    // In a 200-pixel splitter, 105 is then lowered to -10.
    if (x < kLeftLimit) x = kLeftLimit;
    if (x > clientWidth - kRightLimit) x = clientWidth - kRightLimit;
    return x;
}

int CMainSplitterWnd::DividerPos() const {
    // Handle 0 sits before the first pane and is not shown, so handle 1 is the bar between the
    // panes. With fewer than two panes there is no such bar and the position is 0.
    const QSplitterHandle* bar = count() > 1 ? handle(1) : nullptr;
    return bar ? bar->x() : 0;
}

void CMainSplitterWnd::DragDividerTo(int x) { moveSplitter(ClampDivider(x, width()), 1); }

}  // namespace quillane
