/*
 * Paints the flat tool button itself rather than leaving it to the style: a frame chosen from the
 * press, hover and latch state, then a caption, a line-style sample or an icon inside it. The
 * enter and leave handlers keep the hover flag that CurrentLook reads, SetLatching keeps
 * m_bChecked in step with Qt's checked state, and event shows the stored tip at once. The dialogs
 * set the public fields, then repaint.
 */
#include "quillane/layout/widgets/flatbutton.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace quillane {

namespace {

// The Windows pen styles the line samples use.
Qt::PenStyle SamplePenStyle(int style) {
    // Values 0 to 4 map to Qt line styles; any other value, including the default 5, gives NoPen,
    // which paintEvent reads as no sample.
    switch (style) {
    case 0: return Qt::SolidLine;
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::NoPen;
    }
}

// The top and left edges take the first colour and the bottom and right edges the second. The
// second colour is drawn last, so it owns the top-right and bottom-left corners. Swapping the two
// colours turns a raised frame into a sunken one.
void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

CFlatButton::CFlatButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    // With Tab focus only, a mouse click does not move the focus to the button. WA_Hover makes Qt
    // send the enter and leave events that the hover look depends on.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void CFlatButton::SetTooltipText(const QString* text, bool activate) {
    if (!text) return;
    // One tip per button: a second call replaces the text.
    m_strTip = *text;
    m_bTipActive = activate;
    // The accessible description follows the tip only while it is empty or still equal to the
    // tooltip, so a description set elsewhere is kept.
    if (accessibleDescription().isEmpty() || accessibleDescription() == toolTip()) setAccessibleDescription(m_strTip);
    setToolTip(activate ? m_strTip : QString());
}

void CFlatButton::SetLatching() {
    m_bCheckable = true;
    setCheckable(true);
    m_bChecked = isChecked();
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_bChecked = on;
        update();
    });
}

CFlatButton::Look CFlatButton::CurrentLook() const {
    if (isDown()) return Look::Sunken;
    // Hover wins over the latch, so a latched button under the mouse shows raised; a press wins
    // over both.
    if (m_bCheckable && m_bChecked) return m_bHover ? Look::Raised : Look::Latched;
    return m_bHover ? Look::Raised : Look::Flat;
}

void CFlatButton::enterEvent(QEnterEvent* event) {
    m_bHover = true;
    update();
    QPushButton::enterEvent(event);
}

void CFlatButton::leaveEvent(QEvent* event) {
    m_bHover = false;
    update();
    QPushButton::leaveEvent(event);
}

bool CFlatButton::event(QEvent* e) {
    // The tip shows at once, not after the desktop's usual delay.
    if (e->type() == QEvent::ToolTip && m_bTipActive && !m_strTip.isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), m_strTip, this);
        return true;
    }
    return QPushButton::event(e);
}

void CFlatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Mid);
    const QColor highlight = Qt::white;
    // Pulled in by one pixel at the right and bottom so the frame's lines fall on the last visible
    // pixels.
    QRect r = rect().adjusted(0, 0, -1, -1);
    switch (CurrentLook()) {
    case Look::Sunken:
        Draw3dRect(p, r, shadow, highlight);
        p.fillRect(r.adjusted(1, 1, 0, 0), face);
        break;
    case Look::Latched:
        Draw3dRect(p, r, shadow, highlight);
        p.fillRect(r.adjusted(1, 1, 0, 0), light);
        break;
    case Look::Raised:
        Draw3dRect(p, r, highlight, shadow);
        p.fillRect(r.adjusted(1, 1, 0, 0), face);
        break;
    case Look::Flat: break;
    }
    QRect content = rect().adjusted(2, 2, -2, -2);
    // While pressed, the content shifts one pixel down and right, following the sunken frame.
    if (isDown()) content.translate(1, 1);
    if (!text().isEmpty()) {
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(content, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    } else if (const Qt::PenStyle style = SamplePenStyle(m_nPenStyle); style != Qt::NoPen) {
        p.setPen(QPen(Qt::black, 1, style));
        p.setBrush(Qt::NoBrush);
        if (m_bRectangle) {
            p.drawRect(content.adjusted(1, 1, -2, -2));
        } else if (m_bHorizontal) {
            const int middle = content.top() + content.height() / 2;
            p.drawLine(content.left() + 1, middle, content.right() - 1, middle);
        } else {
            const int centre = content.left() + content.width() / 2;
            p.drawLine(centre, content.top() + 1, centre, content.bottom() - 1);
        }
    }
    // The icon is drawn over any caption or sample painted before it, centred and at most 32 by
    // 32. For example, content of 40 by 20 gives a 32 by 20 box starting 4 pixels in.
    if (!m_icon.isNull()) {
        const QSize side = content.size().boundedTo(QSize(32, 32));
        const QRect at(content.left() + (content.width() - side.width()) / 2,
                       content.top() + (content.height() - side.height()) / 2, side.width(), side.height());
        m_icon.paint(&p, at, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
}

}  // namespace quillane
