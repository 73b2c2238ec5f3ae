/*
 * Runs the Page Setup dialog over its public fields. exec() settles the printer, fills the printer
 * and paper lists and shows the values without changing them. After that, the combo and radio
 * handlers update m_devMode and call UpdateFromPrinter, which raises the margins to the printer's
 * minimums and shows them again. Every programmatic fill sets m_bFilling, and the change handlers
 * check it, so filling a list or a spin never counts as a user edit. accept() checks the margins
 * before the dialog may close.
 */
#include "quillane/layout/dialogs/pageoptionsdlg.h"

#include "common/fitimagerect.h"
#include "platform/geometry/geometry.h"
#include "platform/print/printerservice.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/qtprinterservice.h"
#include "quillane/document/quillanedoc.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

constexpr double kMaxMarginMm = 558.0;

// A millimetre spin whose arrows stop at the printer's minimum (typed
// values are checked on OK).
class CMinimumSpin : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    double m_minimum = 0;
    // The arrows move by one step but never stop between zero and the printer minimum. With value
    // 3.0, minimum 4.2 and step 0.1, one step up gives 3.1, which is not above 4.2, so the spin
    // jumps to 4.2. A step down from 4.2 stays at 4.2.
    void stepBy(int steps) override {
        double v = std::min(value() + steps * singleStep(), maximum());
        if (v <= m_minimum) v = m_minimum;
        setValue(v);
    }
};

// Index 0 left, 1 top, 2 right; any other index is treated as bottom. Every loop over margins,
// minimums and spins uses this order.
float& Side(CMarginsF& m, int i) {
    switch (i) {
    case 0: return m.left;
    case 1: return m.top;
    case 2: return m.right;
    default: return m.bottom;
    }
}

// The read-only form goes through the same switch and returns the value.
float Side(const CMarginsF& m, int i) { return Side(const_cast<CMarginsF&>(m), i); }

}  // namespace

CPageOptionsDlg::CPageOptionsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PageOptionsDlg"));
    setWindowTitle(tr("Page Setup"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);

    auto* paperBox = new QGroupBox(tr("Paper"), this);
    auto* paperForm = new QFormLayout(paperBox);
    m_pPrinter = new QComboBox(paperBox);
    m_pPrinter->setObjectName(QStringLiteral("Printer"));
    m_pPaper = new QComboBox(paperBox);
    m_pPaper->setObjectName(QStringLiteral("PaperSize"));
    paperForm->addRow(tr("&Printer:"), m_pPrinter);
    paperForm->addRow(tr("Si&ze:"), m_pPaper);
    left->addWidget(paperBox);

    auto* orientationBox = new QGroupBox(tr("Orientation"), this);
    auto* orientationRow = new QHBoxLayout(orientationBox);
    m_pPortrait = new QRadioButton(tr("P&ortrait"), orientationBox);
    m_pLandscape = new QRadioButton(tr("L&andscape"), orientationBox);
    orientationRow->addWidget(m_pPortrait);
    orientationRow->addWidget(m_pLandscape);
    left->addWidget(orientationBox);

    auto* marginBox = new QGroupBox(tr("Page Margins"), this);
    auto* marginForm = new QFormLayout(marginBox);
    // Marked for translation only; tr() is applied where each label is used.
    const char* labels[] = {QT_TR_NOOP("&Left:"), QT_TR_NOOP("&Top:"), QT_TR_NOOP("&Right:"), QT_TR_NOOP("&Bottom:")};
    auto makeSpin = [&](QWidget* parentBox) {
        auto* spin = new CMinimumSpin(parentBox);
        spin->setDecimals(1);
        spin->setSingleStep(0.1);
        spin->setRange(0.0, kMaxMarginMm);
        spin->setSuffix(QStringLiteral("mm"));
        return spin;
    };
    for (int i = 0; i < 4; ++i) {
        m_pMargins[i] = makeSpin(marginBox);
        // For the untranslated "&Left:", removing the mnemonic ampersand and the last character
        // gives "Left".
        m_pMargins[i]->setAccessibleName(tr(labels[i]).remove(QLatin1Char('&')).chopped(1));
        marginForm->addRow(tr(labels[i]), m_pMargins[i]);
        m_pMargins[i]->installEventFilter(this);
        // A user edit goes straight into m_margins and redraws the preview. Values written while
        // m_bFilling is set are ignored, so showing a value never writes it back.
        connect(m_pMargins[i], &QDoubleSpinBox::valueChanged, this, [this, i] {
            if (m_bFilling) return;
            Side(m_margins, i) = float(m_kept.Value(m_pMargins[i]));
            m_pPreview->update();
        });
    }
    m_pHeader = makeSpin(marginBox);
    m_pFooter = makeSpin(marginBox);
    m_pHeader->setAccessibleName(tr("Header"));
    m_pFooter->setAccessibleName(tr("Footer"));
    marginForm->addRow(tr("&Header:"), m_pHeader);
    marginForm->addRow(tr("&Footer:"), m_pFooter);
    // The header and footer are only stored; the preview does not draw them.
    connect(m_pHeader, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_bFilling) m_fHeader = float(m_kept.Value(m_pHeader));
    });
    connect(m_pFooter, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_bFilling) m_fFooter = float(m_kept.Value(m_pFooter));
    });
    left->addWidget(marginBox);

    auto* right = new QVBoxLayout;
    auto* sampleBox = new QGroupBox(tr("Sample"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    m_pPreview = new QWidget(sampleBox);
    m_pPreview->setObjectName(QStringLiteral("Preview"));
    m_pPreview->setMinimumSize(180, 220);
    m_pPreview->installEventFilter(this);
    sampleLayout->addWidget(m_pPreview);
    right->addWidget(sampleBox, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);
    top->addLayout(right, 1);

    connect(m_pPrinter, &QComboBox::currentIndexChanged, this, [this] {
        if (m_bFilling) return;
        // The item data holds the printer's own name; the shown text is its display name.
        m_strPrinterName = m_pPrinter->currentData().toString();
        const std::optional<PrinterCaps> caps = PrinterService().Printer(m_strPrinterName);
        // The new printer starts from its own settings, in the orientation
        // chosen and on the paper chosen when it has that paper: its default
        // paper would turn a Letter layout into an A4 one unasked.
        const int orientation = m_devMode.Orientation();
        const int paper = m_devMode.PaperSize();
        if (caps) {
            m_devMode = CDevMode::FromPrinter(*caps);
            // The previous paper is kept only when it is a named size and the new printer lists
            // it; otherwise the printer's own default paper stays.
            if (paper != DMPAPER_USER && caps->FindPaper(paper)) m_devMode.SetPaperSize(paper);
        }
        // Any orientation other than landscape becomes portrait. If the printer has no
        // capabilities, only this line changes m_devMode.
        m_devMode.SetOrientation(orientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        FillPapers();
        UpdateFromPrinter();
    });
    connect(m_pPaper, &QComboBox::currentIndexChanged, this, [this] {
        if (m_bFilling) return;
        // Each paper item holds its id under the user role and its size in tenths of a millimetre
        // under the next role, as FillPapers stores them.
        const QSize size = m_pPaper->currentData(Qt::UserRole + 1).toSize();
        const int id = m_pPaper->currentData().toInt();
        m_devMode.SetPaperSize(id);
        m_devMode.SetPaperWidth(size.width());
        m_devMode.SetPaperLength(size.height());
        UpdateFromPrinter();
    });
    for (QRadioButton* r : {m_pPortrait, m_pLandscape})
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            // Switching orientation toggles both buttons; acting only on the one being checked
            // runs UpdateFromPrinter once.
            if (m_bFilling || !on) return;
            m_devMode.SetOrientation(r == m_pPortrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
            UpdateFromPrinter();
        });
}

CPageOptionsDlg::~CPageOptionsDlg() = default;

int CPageOptionsDlg::exec() {
    const IPrinterService& service = PrinterService();
    // An empty or unknown printer name falls back to the default printer. The default printer's
    // settings replace m_devMode only when it reports capabilities.
    if (m_strPrinterName.isEmpty() || !service.Printer(m_strPrinterName)) {
        m_strPrinterName = service.DefaultPrinterName();
        if (const std::optional<PrinterCaps> caps = service.Printer(m_strPrinterName))
            m_devMode = CDevMode::FromPrinter(*caps);
    }
    FillPrinters();
    FillPapers();
    // Setting the radio while filling keeps its handler from calling UpdateFromPrinter, which
    // would apply the margin mode to the layout's margins.
    m_bFilling = true;
    (m_devMode.Orientation() == DMORIENT_LANDSCAPE ? m_pLandscape : m_pPortrait)->setChecked(true);
    m_bFilling = false;
    // The layout's own values, as they are: only a change of printer, paper
    // or orientation brings them to what that printer allows.
    m_givenMargins = m_margins;
    // The minimums are read for the spin limits only; unlike UpdateFromPrinter, the margins are
    // not raised to them here.
    if (const std::optional<CMarginsF> minimum = CQuillaneDoc::PrinterMinimumMargins(m_strPrinterName, m_devMode))
        m_minMargins = *minimum;
    ShowValues();
    // The focus-in also reaches eventFilter, so the left margin line starts out red.
    m_pMargins[0]->setFocus();
    return QDialog::exec();
}

void CPageOptionsDlg::FillPrinters() {
    m_bFilling = true;
    m_pPrinter->clear();
    for (const QString& name : PrinterService().PrinterNames())
        m_pPrinter->addItem(CQtPrinterService::DisplayName(name), name);
    // A name missing from the list gives index -1, which leaves nothing selected.
    m_pPrinter->setCurrentIndex(m_pPrinter->findData(m_strPrinterName));
    m_bFilling = false;
}

void CPageOptionsDlg::FillPapers() {
    m_bFilling = true;
    m_pPaper->clear();
    if (const std::optional<PrinterCaps> caps = PrinterService().Printer(m_strPrinterName)) {
        int current = -1;
        for (const PrinterPaper& p : DistinctPapers(caps->papers)) {
            m_pPaper->addItem(p.name, p.id);
            m_pPaper->setItemData(m_pPaper->count() - 1, p.sizeTenthMm, Qt::UserRole + 1);
            // If several papers share the device's id, the first one found is selected.
            if (p.id == m_devMode.PaperSize() && current < 0) current = m_pPaper->count() - 1;
        }
        // A size that no listed paper matches is kept as its own entry under the device's id;
        // width 2100 and length 2970 read "User defined 210.0 x 297.0 mm".
        if (current < 0 && m_devMode.PaperWidth() > 0 && m_devMode.PaperLength() > 0) {
            // A size of its own, which the printer does not name.
            m_pPaper->addItem(tr("User defined %1 x %2 mm")
                                  .arg(m_devMode.PaperWidth() / 10.0, 0, 'f', 1)
                                  .arg(m_devMode.PaperLength() / 10.0, 0, 'f', 1),
                              m_devMode.PaperSize());
            m_pPaper->setItemData(m_pPaper->count() - 1, QSize(m_devMode.PaperWidth(), m_devMode.PaperLength()),
                                  Qt::UserRole + 1);
            current = m_pPaper->count() - 1;
        }
        // With no match and no size of its own, the first paper is shown and its id is written to
        // the device on the next line.
        m_pPaper->setCurrentIndex(std::max(current, 0));
        if (current < 0 && m_pPaper->count() > 0) {
            m_devMode.SetPaperSize(m_pPaper->currentData().toInt());
        }
        // The device takes the selected item's size. If the printer has no capabilities, the list
        // stays empty and m_devMode is left unchanged.
        const QSize size = m_pPaper->currentData(Qt::UserRole + 1).toSize();
        if (size.isValid()) {
            m_devMode.SetPaperWidth(size.width());
            m_devMode.SetPaperLength(size.height());
        }
    }
    m_bFilling = false;
}

QSizeF CPageOptionsDlg::PaperSizeMm() const {
    QSizeF size(m_devMode.PaperWidth() / 10.0, m_devMode.PaperLength() / 10.0);
    // The size is stored in tenths of a millimetre; 2100 x 2970 in landscape gives 297 x 210 mm.
    if (m_devMode.Orientation() == DMORIENT_LANDSCAPE) size.transpose();
    return size;
}

QString CPageOptionsDlg::PaperName() const { return m_pPaper->currentText().left(64); }

void CPageOptionsDlg::UpdateFromPrinter() {
    if (const std::optional<CMarginsF> minimum = CQuillaneDoc::PrinterMinimumMargins(m_strPrinterName, m_devMode))
        m_minMargins = *minimum;
    for (int i = 0; i < 4; ++i) {
        float& m = Side(m_margins, i);
        // Mode 0 resets each side to 10 mm and mode 1 to the printer minimum; any other mode keeps
        // the side as it is. Every mode then raises the side to the minimum, so in mode 0 a 12.7
        // mm minimum gives 12.7, not 10.
        if (m_nMarginMode == 0) m = 10.0f;
        if (m_nMarginMode == 1) m = Side(m_minMargins, i);
        m = std::max(m, Side(m_minMargins, i));
    }
    const double paperHeight = PaperSizeMm().height();
    // The footer is capped at the paper height less the top minimum, and the header is raised at
    // least to the top minimum.
    m_fFooter = std::min(m_fFooter, float(paperHeight - m_minMargins.top));
    m_fHeader = std::max(m_fHeader, m_minMargins.top);
    ShowValues();
}

void CPageOptionsDlg::ShowValues() {
    m_bFilling = true;
    for (int i = 0; i < 4; ++i) {
        auto* spin = static_cast<CMinimumSpin*>(m_pMargins[i]);
        // The arrow stop is the minimum rounded to 0.1 mm: 4.23 gives RoundHalfUp(42.3) / 10 =
        // 4.2. The range itself starts at zero, so a smaller value can still be typed; accept()
        // checks it.
        spin->m_minimum = RoundHalfUp(Side(m_minMargins, i) * 10.0) / 10.0;
        spin->setRange(0.0, kMaxMarginMm);
        m_kept.Show(spin, Side(m_margins, i));
    }
    const double paperHeight = PaperSizeMm().height();
    // A value outside the limits (a layout made for another printer) is
    // shown as it is, the range widened for it.
    auto limits = [this](QDoubleSpinBox* spin, double low, double high, double value) {
        auto* s = static_cast<CMinimumSpin*>(spin);
        low = RoundHalfUp(low * 10.0) / 10.0;
        high = std::max(RoundHalfUp(high * 10.0) / 10.0, low);  // the lower end wins when they cross
        s->m_minimum = low;
        s->setRange(low, high);
        m_kept.Show(s, value);
    };
    // Footer limits: on 297 mm paper with a 5 mm footer height, a 4.2 mm bottom minimum and a 6 mm
    // top minimum, the footer ranges from 9.2 to 291.0 mm.
    limits(m_pFooter, m_fFooterHeight + m_minMargins.bottom, paperHeight - m_minMargins.top, m_fFooter);
    limits(m_pHeader, m_minMargins.top, paperHeight - m_fHeaderHeight - m_minMargins.bottom, m_fHeader);
    m_bFilling = false;
    m_pPreview->update();
}

int CPageOptionsDlg::FirstMarginBelowMinimum(const CMarginsF& margins, const CMarginsF& minimum) {
    for (int i = 0; i < 4; ++i)
        if (std::trunc(Side(margins, i)) < std::trunc(Side(minimum, i))) return i;
    return -1;
}

void CPageOptionsDlg::accept() {
    // The minimums are read again, so the check uses the printer and paper as they are when OK is
    // pressed.
    if (const std::optional<CMarginsF> minimum = CQuillaneDoc::PrinterMinimumMargins(m_strPrinterName, m_devMode))
        m_minMargins = *minimum;
    // A margin the layout holds as it is may stay below this printer's
    // minimum: only one that was changed here is held to it.
    CMarginsF held = m_minMargins;
    // A side still equal to its opening value gets a zero minimum, so it passes the check
    // unchanged.
    for (int i = 0; i < 4; ++i)
        if (Side(m_margins, i) == Side(m_givenMargins, i)) Side(held, i) = 0;
    const int below = FirstMarginBelowMinimum(m_margins, held);
    if (below >= 0) {
        static const char* kMessages[] = {
            QT_TRANSLATE_NOOP("CPageOptionsDlg", "Left margin can't be less than %.1f mm!"),
            QT_TRANSLATE_NOOP("CPageOptionsDlg", "Top margin can't be less than %.1f mm!"),
            QT_TRANSLATE_NOOP("CPageOptionsDlg", "Right margin can't be less than %.1f mm!"),
            QT_TRANSLATE_NOOP("CPageOptionsDlg", "Bottom margin can't be less than %.1f mm!")};
        // The message shows the exact minimum, and the margin is set to that exact value. The side
        // now differs from its opening value but meets the minimum, so a second OK passes this
        // check.
        const float minimum = Side(m_minMargins, below);
        AfxMessageBox(QString::asprintf(qPrintable(QCoreApplication::translate("CPageOptionsDlg", kMessages[below])),
                                        double(minimum)),
                      MB_OK | MB_ICONEXCLAMATION);
        Side(m_margins, below) = minimum;
        ShowValues();
        return;
    }
    const QSizeF paper = PaperSizeMm();
    // Even when every margin meets its minimum, the dialog stays open if the margins leave no page
    // on this paper.
    if (!CQuillaneDoc::MarginsLeavePage(float(paper.width()), float(paper.height()), m_margins)) {
        AfxMessageBox(CQuillaneDoc::NoFitMessage(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QDialog::accept();
}

bool CPageOptionsDlg::eventFilter(QObject* watched, QEvent* event) {
    // The preview widget has no paint code of its own; the dialog paints it here and returns true
    // so nothing else handles the event.
    if (watched == m_pPreview && event->type() == QEvent::Paint) {
        PaintPreview();
        return true;
    }
    // Focus on a margin spin marks that side for the red line; the event still goes on to the
    // spin.
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < 4; ++i)
            if (watched == m_pMargins[i]) {
                m_nFocusMargin = i;
                m_pPreview->update();
            }
    return QDialog::eventFilter(watched, event);
}

void CPageOptionsDlg::PaintPreview() {
    QPainter p(m_pPreview);
    const QRect area = m_pPreview->rect();
    p.fillRect(area, palette().color(QPalette::Button));
    const QSizeF paper = PaperSizeMm();
    // The paper size in hundredths of a millimetre is what the sheet is fitted by and what the
    // margin offsets divide by.
    const int pw = int(paper.width() * 100), ph = int(paper.height() * 100);  // 1/100 mm
    const CRect frame(area.left() + 6, area.top() + 6, area.right() - 6, area.bottom() - 6);
    const CRect sheet = FitImageRect(pw, ph, frame);
    // The return comes before any drawing, so an empty sheet or a paper with no size draws only
    // the background and the offsets never divide by zero.
    if (sheet.IsRectEmpty() || pw <= 0 || ph <= 0) return;
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(sheet.ToQRect());
    // Converts a margin to pixels on the drawn sheet. A 20 mm margin on 210 mm paper (21000) with
    // a sheet 147 pixels wide gives 20 * 100 / 21000 * 147 = 14 pixels.
    auto offset = [](double mm, int paperHundredths, int extent) {
        return RoundHalfUp(mm * 100 / paperHundredths * extent);
    };
    const int l = sheet.left + offset(m_margins.left, pw, sheet.Width());
    const int t = sheet.top + offset(m_margins.top, ph, sheet.Height());
    const int r = sheet.right - offset(m_margins.right, pw, sheet.Width());
    const int b = sheet.bottom - offset(m_margins.bottom, ph, sheet.Height());
    // The margin being edited, as recorded by eventFilter, is drawn in red and the others in
    // black.
    auto pen = [&](int i) { p.setPen(i == m_nFocusMargin ? QColor(255, 0, 0) : QColor(Qt::black)); };
    pen(0);
    p.drawLine(l, sheet.top, l, sheet.bottom);
    pen(1);
    p.drawLine(sheet.left, t, sheet.right, t);
    pen(2);
    p.drawLine(r, sheet.top, r, sheet.bottom);
    pen(3);
    p.drawLine(sheet.left, b, sheet.right, b);
}

}  // namespace quillane
