/*
 * Sizes and paints one status-bar label. SetPaneWidth sets the preferred width. It caps the
 * maximum width at the larger of that width and the widest text seen so far. minimumSizeHint asks
 * for room for the whole current text. paintEvent draws the text, elided to the room the layout
 * actually gives it.
 */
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
    // The text width is remembered only while a fixed width is being set, and it only ever grows.
    if (width > 0 && !text().isEmpty()) m_nTextWidth = std::max(m_nTextWidth, TextWidth(text()));
    m_nWidth = width;
    // A width of 0 or less lifts the cap and leaves the pane to the layout.
    setMaximumWidth(width > 0 ? std::max(width, m_nTextWidth) : QWIDGETSIZE_MAX);
    updateGeometry();
}

QSize CStatusPane::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    return m_nWidth > 0 ? QSize(std::max(m_nWidth, m_nTextWidth), hint.height()) : hint;
}

QSize CStatusPane::minimumSizeHint() const {
    // Room for the whole text: a narrow bar takes its room first from the
    // panes wider than their texts. Room for the frame and an ellipsis when
    // there is no text.
    const int ellipsis = 2 * frameWidth() + fontMetrics().horizontalAdvance(QStringLiteral("..."));
    const int whole = text().isEmpty() ? ellipsis : TextWidth(text());
    return QSize(std::max(ellipsis, whole), QLabel::minimumSizeHint().height());
}

int CStatusPane::TextWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text) + 2 * frameWidth() + 6;
}

QString CStatusPane::ShownText() const {
    // Four pixels narrower than the contents, to match the 2-pixel inset on each side that
    // paintEvent draws into.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 4);
}

void CStatusPane::paintEvent(QPaintEvent* event) {
    // An empty label keeps QLabel's own painting, frame included.
    if (text().isEmpty()) return QLabel::paintEvent(event);
    QPainter p(this);
    drawFrame(&p);
    style()->drawItemText(&p, contentsRect().adjusted(2, 0, -2, 0), int(Qt::AlignLeft | Qt::AlignVCenter), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}
