/*
 * Draws one underlined blue line of text centred at the top of a transparent widget and makes it a
 * link. The text's rectangle is measured from the link font, and both painting and the mouse
 * handlers test against it; a left-button release inside it emits clicked.
 */
#include "common/widgets/browselink.h"

#include <QMouseEvent>
#include <QPainter>

CBrowseLink::CBrowseLink(QWidget* parent) : QWidget(parent) {
    setWindowTitle(tr("Browse Images"));
    // Tracking delivers moves with no button held, so the cursor can change as the pointer crosses
    // the text.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    MeasureText();
}

QFont CBrowseLink::LinkFont() const {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setUnderline(true);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

void CBrowseLink::MeasureText() {
    const QFontMetrics metrics(LinkFont());
    const QRect text = metrics.boundingRect(QRect(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignTop,
                                            tr("Click here to browse Images."));
    // Centred by halving the spare width: in a control 300 wide, text 180 wide starts at x 60.
    m_rcText = QRect((width() - text.width()) / 2, 0, text.width(), text.height());
}

void CBrowseLink::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MeasureText();
}

void CBrowseLink::paintEvent(QPaintEvent*) {
    // Measured again before drawing, so the rectangle always matches the current width used by the
    // mouse tests.
    MeasureText();
    QPainter painter(this);
    painter.setFont(LinkFont());
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(m_rcText, Qt::AlignCenter, tr("Click here to browse Images."));
}

void CBrowseLink::mouseMoveEvent(QMouseEvent* event) {
    if (m_rcText.contains(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void CBrowseLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_rcText.contains(event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(event);
}
