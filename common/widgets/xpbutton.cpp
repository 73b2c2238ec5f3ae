/*
 * Draws a push button by hand: a rounded outline, a face filled row by row with a vertical
 * gradient, a coloured inner border while hovered or focused, and centred text. Enter and leave
 * set the hover flag and repaint. Each paint composes the button off-screen through DrawItem,
 * which refreshes the focus and emphasis flags that DrawGradient and DrawBorder then read.
 * OkCancelRow wires a pair of these buttons to a dialog.
 */
#include "common/widgets/xpbutton.h"

#include <QDialog>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

// Edge sizes of a 3-D border: the face sits this far inside the outline.
constexpr int kEdgeX = 2;
constexpr int kEdgeY = 2;

struct EdgePens {
    QPen left, right, top, bottom;
};

// A flat cap ends each border line exactly at its end point instead of extending it by half the
// width.
QPen InsidePen(QColor c, int width) {
    QPen pen(c, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Built once on first use and shared by every button.
const EdgePens& HoverPens() {
    static const EdgePens pens{InsidePen(QColor(250, 196, 88), 3), InsidePen(QColor(251, 202, 106), 3),
                               InsidePen(QColor(252, 210, 121), 2), InsidePen(QColor(229, 151, 0), 2)};
    return pens;
}

const EdgePens& FocusPens() {
    static const EdgePens pens{InsidePen(QColor(153, 198, 252), 3), InsidePen(QColor(162, 189, 252), 3),
                               InsidePen(QColor(162, 201, 255), 2), InsidePen(QColor(162, 201, 255), 2)};
    return pens;
}

}  // namespace

// WA_Hover makes Qt repaint the button when the pointer enters or leaves it.
CXPButton::CXPButton(QWidget* parent) : QPushButton(parent) { setAttribute(Qt::WA_Hover); }

CXPButton::CXPButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { setAttribute(Qt::WA_Hover); }

// With index 12 a plain row is (251, 251, 253) and a hovered one (252, 252, 253); emphasis changes
// only the blue, to 252 unhovered or 251 hovered.
QColor CXPButton::GradientColor(int index, bool hover, bool emphasis) {
    const int rg = hover ? 255 - index / 4 : 255 - index / 3;
    int b = 255 - index / 5;
    if (emphasis) b = hover ? 255 - index / 3 : 255 - index / 4;
    return QColor(rg, rg, b);
}

// The caller adds the returned layout to the dialog's own layout; the buttons are children of the
// dialog, and OK, as the default, is drawn emphasised.
QHBoxLayout* CXPButton::OkCancelRow(QDialog* dialog) {
    auto* ok = new CXPButton(tr("OK"), dialog);
    auto* cancel = new CXPButton(tr("Cancel"), dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void CXPButton::enterEvent(QEnterEvent* e) {
    m_bHover = true;
    update();
    QPushButton::enterEvent(e);
}

void CXPButton::leaveEvent(QEvent* e) {
    m_bHover = false;
    update();
    QPushButton::leaveEvent(e);
}

void CXPButton::paintEvent(QPaintEvent*) {
    // The face is composed off-screen and copied in one piece, so a hover
    // change never shows a half-drawn button.
    QPixmap buffer(size() * devicePixelRatioF());
    // The pixmap is sized in device pixels and then given the ratio, so DrawItem paints in widget
    // coordinates and stays sharp on high-density screens.
    buffer.setDevicePixelRatio(devicePixelRatioF());
    // The window colour fills the corners outside the rounded outline, so they match the
    // background.
    buffer.fill(palette().color(QPalette::Window));
    {
        QPainter p(&buffer);
        DrawItem(p, rect());
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CXPButton::DrawItem(QPainter& p, const QRect& rc) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset lays the one-pixel antialiased outline on whole pixels; antialiasing is
    // then turned off so the gradient rows and borders stay crisp.
    p.drawRoundedRect(QRectF(rc).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    p.setRenderHint(QPainter::Antialiasing, false);

    const bool pressed = isDown();
    // Both flags are refreshed on every paint because DrawGradient and DrawBorder read them.
    m_bFocus = hasFocus();
    m_bEmphasis = m_bFocus || pressed || isDefault();

    const QRect face = rc.adjusted(kEdgeX, kEdgeY, -kEdgeX, -kEdgeY);
    DrawGradient(p, face);
    if (m_bHover || m_bFocus) DrawBorder(p, face);

    QRect textRect = face;
    if (pressed) textRect.translate(1, 1);
    QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setFont(font());
    if (!isEnabled()) {
        // Embossed: a light copy one pixel down and right under the grey text.
        p.setPen(palette().color(QPalette::Light));
        style()->drawItemText(&p, textRect.translated(1, 1), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), true,
                              text());
    }
    p.setPen(palette().color(group, QPalette::ButtonText));
    style()->drawItemText(&p, textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), true, text());
    p.restore();
}

void CXPButton::DrawGradient(QPainter& p, const QRect& face) const {
    const int height = face.height();
    for (int j = 0; j < height; ++j) {
        // One band per row, brush j * 64 / height.
        p.fillRect(QRect(face.left(), face.top() + j, face.width(), 1),
                   GradientColor(GradientIndex(j, height), m_bHover, m_bEmphasis));
    }
}

void CXPButton::DrawBorder(QPainter& p, const QRect& face) const {
    // The hover border wins over the focus border.
    const EdgePens& pens = (m_bFocus && !m_bHover) ? FocusPens() : HoverPens();
    // r and b are one past the face's right and bottom edges.
    const int l = face.left(), t = face.top(), r = face.right() + 1, b = face.bottom() + 1;
    // Pens draw inside the face: offset each line by half its width.
    p.setPen(pens.left);
    p.drawLine(QPointF(l + 1.5, b - 1), QPointF(l + 1.5, t + 1));
    p.setPen(pens.right);
    p.drawLine(QPointF(r - 1.5, b - 1), QPointF(r - 1.5, t));
    p.setPen(pens.top);
    p.drawLine(QPointF(l, t + 1), QPointF(r - 1, t + 1));
    p.setPen(pens.bottom);
    p.drawLine(QPointF(l, b - 1), QPointF(r - 1, b - 1));
}
