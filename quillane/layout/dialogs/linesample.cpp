/*
 * Paints small icons that show a pen style on a line or on one side of a square, and makes
 * latching flat buttons that carry them. MakeSampleButton gets its icon from LineSampleIcon and
 * sizes the button to it, except for a horizontal no-pen sample, which shows the text None.
 */
#include "quillane/layout/dialogs/linesample.h"

#include "quillane/layout/widgets/flatbutton.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

namespace quillane {

namespace {

// Style numbers 1 to 5 map to Qt pen styles; 0 and any other value give a solid line.
Qt::PenStyle QtPenStyle(int style) {
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

}  // namespace

QIcon LineSampleIcon(SampleShape shape, int penStyle) {
    const bool line = shape == SampleShape::kHorizontal || shape == SampleShape::kVertical;
    // Line samples are 40x12 pixels; side and rectangle samples are 20x20 around a 13-px square.
    QPixmap pixmap(line ? QSize(40, 12) : QSize(20, 20));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRect box(3, 3, 13, 13);
    if (!line) {
        // The square's other sides faintly, so a single side reads as one.
        p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
        p.drawRect(box);
    }
    QPen pen(Qt::black, 2, QtPenStyle(penStyle));
    // Flat caps end the 2-px line exactly at its end points.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    switch (shape) {
    case SampleShape::kHorizontal: p.drawLine(2, 6, 38, 6); break;
    case SampleShape::kVertical: p.drawLine(20, 1, 20, 11); break;
    case SampleShape::kLeft: p.drawLine(box.topLeft(), box.bottomLeft()); break;
    case SampleShape::kTop: p.drawLine(box.topLeft(), box.topRight()); break;
    case SampleShape::kRight: p.drawLine(box.topRight(), box.bottomRight()); break;
    case SampleShape::kBottom: p.drawLine(box.bottomLeft(), box.bottomRight()); break;
    case SampleShape::kRectangle: p.drawRect(box); break;
    }
    return QIcon(pixmap);
}

QAbstractButton* MakeSampleButton(SampleShape shape, int penStyle, const QString& tip, QWidget* parent) {
    auto* button = new CFlatButton(parent);
    button->SetLatching();
    // A NoPen sample would draw nothing, so this button shows text instead, padded by 14x10 px.
    if (penStyle == 5 && shape == SampleShape::kHorizontal) {
        button->setText(QCoreApplication::translate("CImagePropertiesDlg", "None"));
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        button->setFixedSize(text + QSize(14, 10));
    } else {
        button->m_icon = LineSampleIcon(shape, penStyle);
        // The first available size is the pixmap's, so a line sample's button becomes 48x20.
        button->setFixedSize(button->m_icon.availableSizes().value(0) + QSize(8, 8));
    }
    button->SetTooltipText(&tip);
    button->setAccessibleName(tip);
    return button;
}

}  // namespace quillane
