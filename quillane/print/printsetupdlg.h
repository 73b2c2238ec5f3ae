#pragma once
// The Print dialog: the document's printer (chosen in Page Setup, not here),
// the range of pages, the number of copies and collation, and the print
// effect (Normal, Optimize, Alpha). Its title names the paper. A layout
// printed on the PDF printer goes to a file named here. The caller sets the
// fields, runs exec() and reads them back after Accepted.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace quillane {

class CPrintSetupDlg : public QDialog {
    Q_OBJECT
public:
    enum Range { kAll = 0, kCurrentPage = 1, kPages = 2 };

    explicit CPrintSetupDlg(QWidget* parent = nullptr);

    // In: set before exec(). Out: read after Accepted.
    QString m_strPrinterName;
    QString m_strPrinterStatus;   // what the printer is doing (ready, stopped)
    QString m_strPrinterType;     // its make and model
    QString m_strPrinterWhere;    // its location
    QString m_strPrinterComment;  // its description
    bool m_bToFile = false;       // the printer writes a PDF file
    QString m_strPaperName;
    int m_nPrintMode = 0;  // 0 Normal, 1 Optimize, 2 Alpha
    int m_nMinPage = 1, m_nMaxPage = 1;
    int m_nRange = kAll;
    int m_nFromPage = 1, m_nToPage = 1;
    int m_nCopies = 1;
    bool m_bCollate = false;
    QString m_strOutputFile;

    int exec() override;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateCollate();

    QLabel* m_pPrinter;
    QLabel* m_pStatus;
    QLabel* m_pType;
    QLabel* m_pWhere;
    QLabel* m_pComment;
    QRadioButton* m_pAll;
    QRadioButton* m_pCurrent;
    QRadioButton* m_pPages;
    QSpinBox* m_pFrom;
    QSpinBox* m_pTo;
    QSpinBox* m_pCopies;
    QCheckBox* m_pCollate;
    QRadioButton* m_pModes[3];
    QLabel* m_pFileLabel;
    QLineEdit* m_pFile;
    QWidget* m_pBrowse;
    QString m_strConfirmedFile;  // chosen in the file dialog, which asked about replacing it
};

}  // namespace quillane
