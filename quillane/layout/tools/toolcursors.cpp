#include "quillane/layout/tools/toolcursors.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace quillane {

namespace {

constexpr int kSize = 32;

QPixmap Canvas() {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    return pm;
}

// A hand seen from its back: four fingers and a thumb, open or curled.
QCursor Hand(bool gripping) {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    const int fingerTop = gripping ? 11 : 5;
    for (int i = 0; i < 4; ++i) {
        const qreal x = 9 + i * 4;
        p.drawRoundedRect(QRectF(x, fingerTop + (i == 0 || i == 3 ? 2 : 0), 4, 14), 2, 2);
    }
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(gripping ? 6 : 3, gripping ? 16 : 13, 8, 4), 2, 2);
    p.drawPath(thumb);
    p.drawRoundedRect(QRectF(8, 15, 17, 12), 4, 4);
    return QCursor(pm, 16, 16);
}

// The arrow cursor's shape with a badge at its lower right.
QCursor ArrowWithBadge(bool plus) {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    const QRectF badge(15, 15, 14, 14);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(badge);
    p.setPen(QPen(QColor(0, 90, 200), 2));
    if (plus) {
        p.drawLine(QPointF(18, 22), QPointF(26, 22));
        p.drawLine(QPointF(22, 18), QPointF(22, 26));
    } else {
        p.drawArc(QRectF(18, 18, 8, 8), 30 * 16, 240 * 16);
        p.drawLine(QPointF(26, 18), QPointF(26, 21));
    }
    return QCursor(pm, 1, 1);
}

// Drawn once, on the first use (the mouse moves ask for them often), and
// let go with the application, while the pictures can still be freed.
std::array<QCursor, 4>* g_cursors = nullptr;

}  // namespace

QCursor ToolCursor(ToolCursorKind kind) {
    if (!g_cursors) {
        g_cursors = new std::array<QCursor, 4>{Hand(false), Hand(true), ArrowWithBadge(true), ArrowWithBadge(false)};
        qAddPostRoutine([] {
            delete g_cursors;
            g_cursors = nullptr;
        });
    }
    return (*g_cursors)[size_t(kind)];
}

}  // namespace quillane
