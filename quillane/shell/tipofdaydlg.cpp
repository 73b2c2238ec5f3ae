/*
 * Shows the tips dialog and keeps its state in the profile's "Tip" section: "FilePos" holds where
 * reading stopped, "TimeStamp" holds the tips file's time and "StartUp" holds the check box. The
 * constructor lays out fixed-size controls, reads the stored position and time, and opens the tips
 * file, which resumes there or starts over. The destructor stores the new position so the next run
 * continues after the last tip shown. DoModal shows nothing when the file could not be opened, and
 * paintEvent draws the panel around the current tip.
 */
#include "quillane/shell/tipofdaydlg.h"

#include "common/widgets/xpbutton.h"

#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLinearGradient>
#include <QPainter>

namespace quillane {

namespace {

const QString kSection = QStringLiteral("Tip");

}  // namespace

// Example: the dialog's 270 x 173 units become 405 x 281 pixels (270*6/4 and 173*13/8, with
// integer division).
QRect CTipOfDayDlg::Dlu(int x, int y, int w, int h) {
    // Dialog units of an 8-point dialog font: 4 across make 6 pixels, 8 down
    // make 13.
    return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8);
}

// A missing "StartUp" entry reads as 0, so tips show until the box is unchecked; accept writes 1
// for an unchecked box.
bool CTipOfDayDlg::ShowTipsAtStartup() { return CProfile::GetProfileInt(kSection, QStringLiteral("StartUp"), 0) == 0; }

CTipOfDayDlg::CTipOfDayDlg(const QString& tipsPath, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TipOfTheDay"));
    setWindowTitle(tr("Tip of the Day"));
    setFixedSize(Dlu(0, 0, 270, 173).size());
    m_frame = Dlu(8, 8, 253, 132);
    // Only the bulb's corner is in dialog units, which puts it at (24, 26); its 26 x 32 size is in
    // pixels.
    m_bulb = QRect(Dlu(16, 16, 20, 20).topLeft(), QSize(26, 32));
    m_tipArea = Dlu(50, 56, 199, 74);

    m_check = new QCheckBox(tr("&Show tips on startup"), this);
    m_check->setGeometry(Dlu(9, 151, 101, 12));
    m_btnNext = new CXPButton(tr("Next tip"), this);
    m_btnNext->setGeometry(Dlu(137, 150, 60, 14));
    m_btnClose = new CXPButton(tr("OK"), this);
    m_btnClose->setGeometry(Dlu(209, 150, 50, 14));
    m_btnClose->setDefault(true);
    connect(m_btnNext, &QPushButton::clicked, this, &CTipOfDayDlg::OnNextTip);
    connect(m_btnClose, &QPushButton::clicked, this, &CTipOfDayDlg::accept);

    m_check->setChecked(ShowTipsAtStartup());
    const qint64 position = CProfile::GetProfileInt(kSection, QStringLiteral("FilePos"), 0);
    const QString stamp = CProfile::GetProfileString(kSection, QStringLiteral("TimeStamp"));
    // Open resets the position to 0 when the stored time differs, so a changed tips file is read
    // from its first tip.
    if (m_file.Open(tipsPath, position, stamp)) {
        // Storing the new time lets the next run keep the position that this run saves.
        if (m_file.TimeStampChanged())
            CProfile::WriteProfileString(kSection, QStringLiteral("TimeStamp"), m_file.TimeStamp());
        // After a failed seek the tip stays empty, but the file is open, so DoModal still runs the
        // dialog.
        if (!m_file.SeekOk())
            AfxMessageBox(tr("Trouble reading the tips file"), MB_OK);
        else
            m_file.ReadNextTip(m_strTip);
    } else {
        // Next stays disabled because there is nothing to read; DoModal shows no dialog at all in
        // this case.
        m_strTip = tr("Tips file does not exist in the prescribed directory");
        m_btnNext->setEnabled(false);
    }
}

CTipOfDayDlg::~CTipOfDayDlg() {
    if (m_file.IsOpen()) CProfile::WriteProfileInt(kSection, QStringLiteral("FilePos"), int(m_file.Position()));
}

int CTipOfDayDlg::DoModal() {
    // Returns Accepted as if OK had been pressed, without running the dialog.
    if (!m_file.IsOpen()) {
        QApplication::beep();
        return QDialog::Accepted;
    }
    return exec();
}

void CTipOfDayDlg::OnNextTip() {
    m_file.ReadNextTip(m_strTip);
    // Only the tip area is repainted; paintEvent fills it white again before writing the new text.
    update(m_tipArea);
}

void CTipOfDayDlg::accept() {
    QDialog::accept();
    // OK and Enter (OK is the default button) both come here; a checked box stores 0, which
    // ShowTipsAtStartup reads as showing tips.
    CProfile::WriteProfileInt(kSection, QStringLiteral("StartUp"), m_check->isChecked() ? 0 : 1);
}

void CTipOfDayDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor window = palette().color(QPalette::Base);
    const QColor strip(235, 235, 235);
    p.fillRect(m_frame, window);
    // The band runs from 10 pixels left of the tip area to the frame's right edge and ends 22
    // pixels above the tip area; at this size that is (65,13) to (390,69).
    const QRect band(QPoint(m_tipArea.left() - 10, m_frame.top()), QPoint(m_frame.right(), m_tipArea.top() - 22));
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, QColor(119, 152, 234));
    gradient.setColorAt(1, Qt::white);
    p.fillRect(band, gradient);
    // The grey strip stops one pixel before the band starts, so the two meet without a gap.
    p.fillRect(QRect(QPoint(m_frame.left(), m_frame.top()), QPoint(m_tipArea.left() - 11, m_frame.bottom())), strip);
    p.drawPixmap(m_bulb.topLeft(), QPixmap(QStringLiteral(":/quillane/tipbulb.png")));
    p.setPen(palette().color(QPalette::Dark));
    // The rule lies 6 pixels below the bulb: a bulb bottom of 57 puts it at y 63, inside the band.
    const int lineY = m_bulb.bottom() + 6;
    p.drawLine(m_tipArea.left() - 10, lineY, m_frame.right(), lineY);

    QFont heading(QStringLiteral("Times"));
    heading.setStyleHint(QFont::Serif);
    heading.setPixelSize(22);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(m_tipArea.left(), m_bulb.top()), m_tipArea.bottomRight()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tr("Did you know..."));

    // The tip area is filled after the heading is drawn. The heading's single line sits at the
    // bulb's top, well above this fill.
    p.fillRect(m_tipArea, Qt::white);
    QFont body(QStringLiteral("Arial"));
    body.setStyleHint(QFont::SansSerif);
    body.setPixelSize(16);
    p.setFont(body);
    p.drawText(m_tipArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_strTip);
}

}  // namespace quillane
