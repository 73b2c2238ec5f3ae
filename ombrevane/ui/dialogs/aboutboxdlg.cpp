/*
 * Builds the fixed-size About dialog: a reserved picture area on the left, and on the right a
 * column with the version line, two notices, a rule, a link and an OK button. The picture is not
 * an image widget. An empty child widget only holds its place in the layout, and paintEvent reads
 * that widget's geometry to draw the frame, gradient, icon and title onto the dialog underneath
 * it.
 */
#include "ombrevane/ui/dialogs/aboutboxdlg.h"

#include "common/widgets/hyperlinkstatic.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrevane {

namespace {

// The picture's place: 87 x 183 dialog units of the template's font.
constexpr int kPictureWidth = 130;
constexpr int kPictureHeight = 297;

}  // namespace

CAboutBoxDlg::CAboutBoxDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About Ombrevane"));

    // This plain child paints no background of its own, so the dialog's painting under its
    // rectangle shows through it.
    m_picture = new QWidget(this);
    m_picture->setFixedSize(kPictureWidth, kPictureHeight);

    auto* version = new QLabel(tr("Ombrevane  Version 2.00 build 20080910"), this);
    version->setObjectName(QStringLiteral("version"));
    version->setWordWrap(true);  // as its notices: the build number must not be cut off
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto* notice1 = new QLabel(tr("Ombrevane stamps a watermark of texts and pictures on a whole selection of "
                                  "photos and saves them resized, renamed and in the format you choose."),
                               this);
    notice1->setWordWrap(true);
    auto* notice2 = new QLabel(tr("Your original pictures are never changed: every stamped picture is written "
                                  "as a new file."),
                               this);
    notice2->setWordWrap(true);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The hyperlink control says why when the address cannot be opened.
    auto* link = new CHyperlinkStatic(tr("Visit our website..."), QLatin1String(kHomePage), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutBoxDlg::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(version);
    text->addSpacing(8);
    text->addWidget(notice1);
    text->addWidget(notice2);
    text->addStretch(1);
    text->addWidget(line);
    text->addWidget(link);
    text->addWidget(buttons);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(15, 12, 15, 12);
    main->setSpacing(15);
    main->addWidget(m_picture);
    main->addLayout(text, 1);
    // The dialog cannot be resized, and the layout must fit its contents inside 443 x 320 pixels.
    setFixedSize(443, 320);
}

void CAboutBoxDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(235, 235, 235));
    // The picture in a sunken frame two pixels outside it.
    const QRect pic = m_picture->geometry();
    // QRect's right and bottom are the last pixels inside it, so +1 puts the bottom and right
    // lines just past the picture, while -2 leaves a one-pixel gap at the top and left.
    const QRect frame = pic.adjusted(-2, -2, 1, 1);
    // Dark edges on the top and left and light edges on the bottom and right make the frame look
    // sunken rather than raised.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
    QLinearGradient g(pic.topLeft(), pic.bottomLeft());
    g.setColorAt(0, QColor(40, 70, 120));
    g.setColorAt(1, QColor(140, 175, 215));
    p.fillRect(pic, g);
    // The icon is loaded from the resources on every paint; when it cannot be found the pixmap is
    // null and the gradient is drawn without it.
    const QPixmap icon(QStringLiteral(":/ombrevane/ombrevane.png"));
    if (!icon.isNull()) {
        const QPixmap scaled = icon.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The scaled icon is centred across the picture, 40 pixels below its top, and is at most
        // 96 pixels on each side.
        p.drawPixmap(pic.left() + (pic.width() - scaled.width()) / 2, pic.top() + 40, scaled);
    }
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    p.setFont(f);
    // The title sits in a 30-pixel band 150 pixels below the picture's top, in the dialog's font
    // made bold and 1.3 times as large.
    p.drawText(QRect(pic.left(), pic.top() + 150, pic.width(), 30), Qt::AlignCenter, tr("Ombrevane"));
}

}  // namespace ombrevane
