/*
 * A QPushButton shows its colour as an icon swatch, and a click opens a QMenu popup that is built
 * afresh each time. The popup holds an optional no-colour entry, a grid of fixed swatches and an
 * entry for the colour dialog. Every choice goes through ChooseColor, which closes the popup,
 * stores the colour, redraws the swatch and emits ColorChosen. The popup deletes itself when
 * closed, and m_popup is reset from its destroyed signal, so Popup() is null whenever no popup is
 * open.
 */
#include "platform/widgets/colorbutton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The swatches of the popup, row by row.
constexpr COLORREF kSwatches[] = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};
// The width of the grid: swatch i goes to row i / 8 and column i % 8, so the tenth swatch (i = 9)
// lands in row 1, column 1.
constexpr int kColumns = 8;

QPixmap SwatchPixmap(COLORREF colour, QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // One pixel short each way, so the outline drawn with a one-pixel pen stays inside the pixmap.
    const QRect r(0, 0, size.width() - 1, size.height() - 1);
    // No colour is drawn as white crossed by a red diagonal from the bottom-left corner to the
    // top-right one.
    if (IsNoColor(colour)) {
        p.fillRect(r, Qt::white);
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(r.bottomLeft(), r.topRight());
    } else {
        p.fillRect(r, ToQColor(colour));
    }
    p.setPen(QColor(96, 96, 96));
    p.drawRect(r);
    return pm;
}

}  // namespace

CColorButton::CColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        emit Pressed();
        OpenPopup();
    });
    UpdateSwatch();
}

void CColorButton::SetColor(COLORREF colour) {
    m_colour = colour;
    UpdateSwatch();
}

void CColorButton::SetDefaultText(const QString& text) { m_defaultText = text; }

void CColorButton::ChooseColor(COLORREF colour) {
    if (m_popup) m_popup->close();
    SetColor(colour);
    emit ColorChosen(colour);
}

void CColorButton::UpdateSwatch() {
    // A button without text gets a wider swatch, 28 by 14; beside text the swatch is 14 by 14.
    const QSize size(text().isEmpty() ? 28 : 14, 14);
    setIcon(QIcon(SwatchPixmap(m_colour, size)));
    setIconSize(size);
}

void CColorButton::OpenPopup() {
    // A second click while a popup is open does not stack another popup on it.
    if (m_popup) return;
    m_popup = new QMenu(this);
    m_popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_popup, &QObject::destroyed, this, [this] { m_popup = nullptr; });

    if (!m_defaultText.isEmpty()) {
        QAction* none = m_popup->addAction(QIcon(SwatchPixmap(CLR_NONE_COLOR, QSize(14, 14))), m_defaultText);
        none->setObjectName(QStringLiteral("defaultEntry"));
        connect(none, &QAction::triggered, this, [this] { ChooseColor(CLR_NONE_COLOR); });
    }
    auto* grid = new QWidget(m_popup);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    int i = 0;
    for (COLORREF c : kSwatches) {
        auto* b = new QToolButton(grid);
        // Each swatch is named by its value in six zero-padded hex digits, so it can be found by
        // name.
        b->setObjectName(QStringLiteral("swatch_%1").arg(uint(c), 6, 16, QLatin1Char('0')));
        b->setAutoRaise(true);
        b->setIcon(QIcon(SwatchPixmap(c, QSize(14, 14))));
        b->setIconSize(QSize(14, 14));
        // The swatch of the current colour is shown pressed.
        if (c == m_colour) b->setDown(true);
        connect(b, &QToolButton::clicked, this, [this, c] { ChooseColor(c); });
        layout->addWidget(b, i / kColumns, i % kColumns);
        ++i;
    }
    auto* action = new QWidgetAction(m_popup);
    action->setDefaultWidget(grid);
    m_popup->addAction(action);
    m_popup->addSeparator();
    QAction* more = m_popup->addAction(tr("More Colors..."));
    connect(more, &QAction::triggered, this, [this] {
        // The dialog starts from white when the button holds no colour.
        const QColor start = IsNoColor(m_colour) ? QColor(Qt::white) : ToQColor(m_colour);
        const QColor c = QColorDialog::getColor(start, window());
        if (c.isValid()) ChooseColor(FromQColor(c));
    });
    // The popup opens below the button, at its bottom-left corner in screen coordinates, and
    // popup() returns without waiting for a choice.
    m_popup->popup(mapToGlobal(QPoint(0, height())));
}
