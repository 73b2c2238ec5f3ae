#pragma once
// The Page Setup dialog: printer, paper and orientation, the four page
// margins and the header and footer distances in millimetres, and a
// preview of the sheet with its margin lines (the margin being edited in
// red). No margin may be below what the chosen printer can print: the
// spin buttons stop there, and OK refuses a typed margin whose whole
// millimetres lie below the printer's. The layout's values come back
// exactly as they went in until the user changes them, or changes the
// printer, paper or orientation, which brings them within its limits.
//
// The caller sets the public fields, runs exec() and reads them back after
// Accepted.

#include "quillane/document/docgeometry.h"

#include "platform/print/devmode.h"
#include "platform/widgets/keptvalues.h"

#include <QDialog>
#include <QSizeF>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace quillane {

class CPageOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPageOptionsDlg(QWidget* parent = nullptr);
    ~CPageOptionsDlg() override;

    // In and out.
    QString m_strPrinterName;
    CDevMode m_devMode;   // paper, orientation
    CMarginsF m_margins;  // mm
    float m_fHeader = 5, m_fFooter = 5;
    // In.
    float m_fHeaderHeight = 5, m_fFooterHeight = 5;
    int m_nMarginMode = 0;  // 0 default (10 mm), 1 printer minimums, 2 custom
    // In: the stored minimums; then the chosen printer's.
    CMarginsF m_minMargins;
    int m_nFocusMargin = 0;  // 0 left, 1 top, 2 right, 3 bottom

    int exec() override;

    // The paper as oriented (mm), and its name.
    QSizeF PaperSizeMm() const;
    QString PaperName() const;

    // The first margin (left, top, right, bottom) whose whole millimetres
    // lie below its minimum's: its index, or -1 when none.
    static int FirstMarginBelowMinimum(const CMarginsF& margins, const CMarginsF& minimum);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPrinters();
    void FillPapers();
    // Printer, paper or orientation changed: the minimums of the printer,
    // the margins of the margin mode raised to them, the limits of the spins.
    void UpdateFromPrinter();
    void ShowValues();
    void PaintPreview();

    QComboBox* m_pPrinter;
    QComboBox* m_pPaper;
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
    QDoubleSpinBox* m_pMargins[4];
    QDoubleSpinBox* m_pHeader;
    QDoubleSpinBox* m_pFooter;
    QWidget* m_pPreview;
    bool m_bFilling = false;
    CKeptValues m_kept;
    CMarginsF m_givenMargins;  // as the dialog opened
};

}  // namespace quillane
