#include "quillane/shell/statuspane.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

CStatusPane::CStatusPane(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CStatusPane::SetPaneWidth(int width) {
    if (width > 0 && !text().isEmpty())
        m_nTextWidth = std::max(m_nTextWidth, fontMetrics().horizontalAdvance(text()) + 2 * frameWidth() + 6);
    m_nWidth = width;
    setMaximumWidth(width > 0 ? std::max(width, m_nTextWidth) : QWIDGETSIZE_MAX);
    updateGeometry();
}

QSize CStatusPane::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    return m_nWidth > 0 ? QSize(std::max(m_nWidth, m_nTextWidth), hint.height()) : hint;
}

QSize CStatusPane::minimumSizeHint() const {
    // Room for the frame and an ellipsis.
    return QSize(2 * frameWidth() + fontMetrics().horizontalAdvance(QStringLiteral("...")),
                 QLabel::minimumSizeHint().height());
}

void CStatusPane::paintEvent(QPaintEvent* event) {
    if (text().isEmpty()) return QLabel::paintEvent(event);
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect().adjusted(2, 0, -2, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&p, area, int(Qt::AlignLeft | Qt::AlignVCenter), palette(), isEnabled(), shown,
                          foregroundRole());
}
