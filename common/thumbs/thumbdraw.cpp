/*
 * Draws the decorations a thumbnail list puts around or in place of its pictures: a shadow of
 * single-pixel fills darkened from the background colour, a struck-through frame for an unreadable
 * picture, and a torn band over a partial one. The painter's state is saved and restored around
 * the frame and the band. The display's colour count is read once and kept.
 */
#include "common/thumbs/thumbdraw.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QScreen>

#include <algorithm>

COLORREF DarkenColor(COLORREF color, int amount) {
    // Scales each channel toward black; amount 30 on a channel of 200 gives 200 * 225 / 255 = 176.
    auto channel = [amount](int v) { return v * (255 - amount) / 255; };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

void DrawUnreadablePicture(QPainter& painter, const QRect& box) {
    // A 40-pixel box gives a 32 x 24 frame; a box narrower than 16 pixels gives w below 8, and
    // nothing is drawn.
    const int w = std::min(48, box.width() - 8), h = w * 3 / 4;
    if (w < 8) return;
    const QRect frame(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(frame, QColor(236, 236, 236));
    painter.setPen(QPen(QColor(128, 128, 128), 2));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(QColor(192, 64, 64), 2));
    painter.drawLine(frame.topLeft() + QPoint(4, 4), frame.bottomRight() - QPoint(4, 4));
    painter.restore();
}

void DrawCutOffMark(QPainter& painter, const QRect& drawn) {
    if (drawn.width() < 8 || drawn.height() < 8) return;
    // A zigzag band across the bottom, as a page torn off.
    const int tooth = 6, band = std::min(10, drawn.height() / 3);
    QPolygon torn;
    torn << QPoint(drawn.left(), drawn.bottom() + 1);
    // Points step half a tooth apart, and every odd one sits half a tooth lower, so the top edge
    // zigzags; the last x is clamped to the right edge.
    for (int x = drawn.left(), k = 0; x <= drawn.right() + 1; x += tooth / 2, ++k)
        torn << QPoint(std::min(x, drawn.right() + 1), drawn.bottom() + 1 - band + ((k & 1) ? tooth / 2 : 0));
    torn << QPoint(drawn.right() + 1, drawn.bottom() + 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(192, 64, 64), 1));
    painter.setBrush(QColor(236, 236, 236));
    painter.drawPolygon(torn);
    painter.restore();
}

void DrawThumbShadow(QPainter& painter, const CRect& drawn, COLORREF base) {
    const int L = drawn.left, T0 = drawn.top, R = drawn.right, B = drawn.bottom;
    auto put = [&painter, base](int x, int y, int amount) {
        painter.fillRect(QRect(x, y, 1, 1), ToQColor(amount > 0 ? DarkenColor(base, amount) : base));
    };
    // Columns right of the picture, darkest next to it.
    for (int c = 1; c <= 4; ++c) {
        // With c = 4 the column is R itself, the first one past the exclusive right edge, and it
        // is the darkest.
        const int x = R + 4 - c;
        for (int y = T0; y < T0 + 4 && y < B; ++y) put(x, y, 0);
        // Fades in down the first rows: at T0 + 4 the amount is 6 * c, at T0 + 7 it is 24 * c,
        // then 30 * c from T0 + 8.
        for (int y = T0 + 4; y < T0 + 8 && y < B; ++y) put(x, y, 6 * c * (y - T0 - 3));
        for (int y = T0 + 8; y < B; ++y) put(x, y, 30 * c);
        // The corner under each column fades out over four rows, from 24 * c down to 6 * c.
        for (int k = 0; k < 4; ++k) put(x, B + k, (4 - k) * 6 * c);
    }
    // Rows below it.
    for (int r = 1; r <= 4; ++r) {
        const int y = B + 4 - r;
        for (int x = L; x < L + 4 && x < R; ++x) put(x, y, 0);
        for (int x = L + 4; x < L + 8 && x < R; ++x) put(x, y, 6 * r * (x - L - 3));
        for (int x = L + 8; x < R; ++x) put(x, y, 30 * r);
    }
}

int GetNumColors() {
    static const int colors = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int depth = screen ? screen->depth() : 32;
        // Depths above 8 count as 64000 colours, and depth 8 counts as 256. With no primary
        // screen, depth 32 is assumed.
        return depth > 8 ? 64000 : (1 << std::max(depth, 1));
    }();
    return colors;
}
