/*
 * Paints the editor's toolbar icons in code. EditorIcon makes a transparent 24 x 24 pixmap, turns
 * on antialiasing and passes the painter to Draw. Draw sets a default 2-pixel round-capped pen,
 * then draws the chosen kind inside that 24-unit square. Arrow and TurnArrow build the arrowheads
 * and curved arrows that several kinds share. EditorIconKind::None draws nothing and leaves a
 * fully transparent icon.
 */
#include "quillane/editor/editoricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillane {

namespace {

constexpr int kSize = 24;

// The head is a triangle with its tip at the origin, pointing along +x. translate and rotate then
// turn it, and Qt's positive angle is clockwise on screen. save and restore keep that transform
// away from later drawing.
void Arrow(QPainter& p, QPointF tip, double angleDeg) {
    QPainterPath head;
    head.moveTo(0, 0);
    head.lineTo(-6, -4);
    head.lineTo(-6, 4);
    head.closeSubpath();
    p.save();
    p.translate(tip);
    p.rotate(angleDeg);
    p.fillPath(head, p.pen().color());
    p.restore();
}

// A curved arrow from `start` degrees sweeping `sweep` (Qt: counter-clockwise
// positive) around the icon's middle.
void TurnArrow(QPainter& p, int start, int sweep) {
    // The rectangle is a circle of radius 7 about (12, 12); drawArc takes its angles in sixteenths
    // of a degree.
    const QRectF r(5, 5, 14, 14);
    p.drawArc(r, start * 16, sweep * 16);
    const double end = qDegreesToRadians(double(start + sweep));
    // y is subtracted because screen y grows downward. For Undo (20, 200) the end is 220°, the tip
    // is about (6.64, 16.50) and the head angle is -220 - 90 = -310, that is 50° clockwise, the
    // direction a counter-clockwise sweep is moving at that point.
    const QPointF tip(12 + 7 * std::cos(end), 12 - 7 * std::sin(end));
    Arrow(p, tip, -(start + sweep) + (sweep > 0 ? -90 : 90));
}

void Magnifier(QPainter& p, bool plus) {
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.drawLine(QPointF(14, 14), QPointF(21, 21));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus) p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// Each case may replace the default pen. A brush it sets stays for the rest of the case, which is
// why Flip and Mirror reset it to draw one filled and one hollow triangle.
void Draw(QPainter& p, EditorIconKind kind) {
    const QColor ink(0x20, 0x40, 0x80);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind) {
    case EditorIconKind::None: break;
    case EditorIconKind::Apply:
        p.setPen(QPen(QColor(0x10, 0x90, 0x30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{4, 13}, {10, 19}, {20, 5}}));
        break;
    case EditorIconKind::Cancel:
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    case EditorIconKind::Undo: TurnArrow(p, 20, 200); break;
    case EditorIconKind::Redo: TurnArrow(p, 160, -200); break;
    case EditorIconKind::Scroll:
        p.drawLine(12, 3, 12, 21);
        p.drawLine(3, 12, 21, 12);
        Arrow(p, {12, 2}, -90);
        Arrow(p, {12, 22}, 90);
        Arrow(p, {2, 12}, 180);
        Arrow(p, {22, 12}, 0);
        break;
    case EditorIconKind::Crop:
        p.drawPolyline(QPolygonF({{7, 2}, {7, 17}, {22, 17}}));
        p.drawPolyline(QPolygonF({{2, 7}, {17, 7}, {17, 22}}));
        break;
    case EditorIconKind::RedEye:
        p.drawEllipse(QRectF(2, 7, 20, 10));
        p.setBrush(QColor(0xD0, 0x10, 0x10));
        p.drawEllipse(QRectF(8, 8, 8, 8));
        break;
    case EditorIconKind::ZoomIn: Magnifier(p, true); break;
    case EditorIconKind::ZoomOut: Magnifier(p, false); break;
    case EditorIconKind::Rotate: TurnArrow(p, 90, -270); break;
    case EditorIconKind::TurnRight: TurnArrow(p, 180, -180); break;
    case EditorIconKind::TurnLeft: TurnArrow(p, 0, 180); break;
    case EditorIconKind::TurnDown: TurnArrow(p, 90, -180); break;
    case EditorIconKind::Flip:
        p.setBrush(QColor(0x60, 0x90, 0xD0));
        p.drawPolygon(QPolygonF({{4, 10}, {20, 10}, {12, 3}}));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{4, 14}, {20, 14}, {12, 21}}));
        break;
    case EditorIconKind::Mirror:
        p.setBrush(QColor(0x60, 0x90, 0xD0));
        p.drawPolygon(QPolygonF({{10, 4}, {10, 20}, {3, 12}}));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{14, 4}, {14, 20}, {21, 12}}));
        break;
    case EditorIconKind::Colorize: {
        QConicalGradient g(12, 12, 0);
        // Stops come every 60° of hue; i = 6 gives hue 0 again, which closes the wheel.
        for (int i = 0; i <= 6; ++i) g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 240));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        break;
    }
    case EditorIconKind::Levels:
        p.setPen(Qt::NoPen);
        // The bars sit on y = 20 and each is 4 taller than the last. i = 0 is 3 high with value
        // 40; i = 4 is 19 high with value 220.
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF(3 + i * 4, 20 - (3 + i * 4), 3, 3 + i * 4), QColor::fromHsv(0, 0, 40 + i * 45));
        break;
    case EditorIconKind::Balance:
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(3, 8, 5, 13), QColor(0xE0, 0x30, 0x30));
        p.fillRect(QRectF(10, 4, 5, 17), QColor(0x30, 0xB0, 0x30));
        p.fillRect(QRectF(17, 11, 5, 10), QColor(0x30, 0x50, 0xE0));
        break;
    }
}

}  // namespace

QIcon EditorIcon(EditorIconKind kind) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, kind);
    // The painter is ended before the pixmap is wrapped, so the icon holds the finished drawing.
    p.end();
    return QIcon(pm);
}

}  // namespace quillane
