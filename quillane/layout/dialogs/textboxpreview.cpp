/*
 * Paints the Edit Text preview from m_look. It draws a sunken bevel, then the background inset by
 * 6 pixels. The sample text is sized to the box and turned about its centre, and the chosen border
 * sides go on last. The caller changes the look through GetLook and must repaint the widget for a
 * change to show.
 */
#include "quillane/layout/dialogs/textboxpreview.h"

#include "quillane/document/drawobj.h"
#include "quillane/document/drawrect.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {
constexpr int kGb2312Charset = 134;
constexpr int kSampleHeight = 48;
constexpr int kSmallestSample = 8;
}  // namespace

CTextBoxPreview::CTextBoxPreview(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Preview"));
    setMinimumSize(140, 100);
}

QString CTextBoxPreview::SampleText() const {
    // A font whose charset equals kGb2312Charset gets the four-character Chinese sample. Every
    // other font gets "ABCD".
    return m_look.font.GetCharSet() == kGb2312Charset ? QStringLiteral("\u4e2d\u6587\u5b57\u4f53")
                                                      : QStringLiteral("ABCD");
}

void CTextBoxPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(rect(), face);
    // Dark top and left edges with light bottom and right edges draw the bevel as sunken.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);

    const QRect back = rect().adjusted(6, 6, -6, -6);
    // A background of no colour shows the button face.
    p.fillRect(back, IsNoColor(m_look.background) ? face : ToQColor(m_look.background));
    const QRect text = back.adjusted(1, 1, -1, -1);

    // A quarter turn lays the sample along the other side of the box.
    const QRectF area(text);
    // Angles such as 90, 270 or -90 count as sideways: the text then runs along the box's height,
    // so width and height swap. An angle such as 45 keeps the box's own size.
    const bool sideways = std::abs(std::fmod(double(m_look.rotation), 180.0)) == 90.0;
    const QSizeF along = sideways ? area.size().transposed() : area.size();

    // The sample in a font of its own: the box font keeps its height. A
    // sample longer than the box is made smaller until it fits.
    LOGFONTA lf = m_look.font.GetLogFont();
    // The stored height of the box font is replaced so that it does not decide the sample's size;
    // the pixel size set below does.
    lf.lfHeight = kSampleHeight;
    QFont font = CTextFont::MakeFont(lf);
    // Example: a 60-pixel run gives 40 pixels, within the 8 to 48 bounds. A 150-pixel-wide sample
    // in a 120-pixel run then shrinks to 40 * 120 / 150 = 32 pixels.
    int pixels = std::max(kSmallestSample, std::min(int(along.height()) * 2 / 3, kSampleHeight));
    font.setPixelSize(pixels);
    if (const qreal wide = QFontMetricsF(font).horizontalAdvance(SampleText()); wide > along.width()) {
        pixels = std::max(kSmallestSample, int(pixels * along.width() / wide));
        font.setPixelSize(pixels);
    }
    Qt::Alignment align = Qt::AlignLeft;
    // The low two bits pick left, centre or right; 3 falls back to left. Flag 4 (middle) takes
    // precedence over 8 (bottom), and neither means top.
    if ((m_look.alignment & 3) == 1) align = Qt::AlignHCenter;
    if ((m_look.alignment & 3) == 2) align = Qt::AlignRight;
    if (m_look.alignment & 4)
        align |= Qt::AlignVCenter;
    else if (m_look.alignment & 8)
        align |= Qt::AlignBottom;
    else
        align |= Qt::AlignTop;
    p.save();
    // Clipping keeps a turned sample off the bevel. The origin moves to the centre and the text
    // rectangle is centred on it, so rotation turns the sample in place.
    p.setClipRect(text);
    p.translate(area.center());
    p.rotate(m_look.rotation);
    p.setFont(font);
    p.setPen(ToQColor(m_look.font.GetTextColor()));
    // Single line only: a sample still wider than the run after shrinking to the 8-pixel floor is
    // clipped.
    p.drawText(QRectF(QPointF(-along.width() / 2, -along.height() / 2), along), int(align) | Qt::TextSingleLine,
               SampleText());
    p.restore();

    if (CDrawObj::SelectFramePen(&p, m_look.lineStyle, m_look.lineColor, m_look.lineWidth)) {
        // The frame starts one pixel outside the text area on the left and top and ends on its
        // right and bottom edges. It is drawn only when SelectFramePen returns true.
        const CRect frame(text.left() - 1, text.top() - 1, text.right(), text.bottom());
        CDrawRect::DrawFrameSides(&p, frame, m_look.borderSides);
    }
}

}  // namespace quillane
