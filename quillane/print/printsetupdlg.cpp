/*
 * Builds and runs the Print dialog. It has a printer group (name, status, type, location, comment
 * and, when printing to a file, an output file), a page range, copies with collation, and three
 * print effects. The caller sets the public m_str and m_n fields, then calls exec, which copies
 * them into the widgets on each call. accept checks the output file and copies the widget states
 * back into m_nRange, m_nFromPage, m_nToPage, m_nCopies, m_bCollate, m_nPrintMode and
 * m_strOutputFile. While the dialog is open, an event filter and UpdateCollate keep the range
 * radios and the collate box in step with the page spin boxes.
 */
#include "quillane/print/printsetupdlg.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/filedlg.h"
#include "platform/widgets/qtprinterservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quillane {

CPrintSetupDlg::CPrintSetupDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintSetupDlg"));
    auto* top = new QVBoxLayout(this);

    auto* printerBox = new QGroupBox(tr("Printer"), this);
    auto* printerForm = new QFormLayout(printerBox);
    m_pPrinter = new QLabel(printerBox);
    m_pPrinter->setObjectName(QStringLiteral("PrinterName"));
    printerForm->addRow(tr("Name:"), m_pPrinter);
    // These are pointers to the four label members, so the loop below can create each label and
    // store it in its member. The captions are marked with QT_TR_NOOP and translated by tr when
    // each row is added.
    QLabel** values[] = {&m_pStatus, &m_pType, &m_pWhere, &m_pComment};
    const char* labels[] = {QT_TR_NOOP("Status:"), QT_TR_NOOP("Type:"), QT_TR_NOOP("Where:"), QT_TR_NOOP("Comment:")};
    const char* names[] = {"PrinterStatus", "PrinterType", "PrinterWhere", "PrinterComment"};
    for (int i = 0; i < 4; ++i) {
        *values[i] = new QLabel(printerBox);
        (*values[i])->setObjectName(QLatin1String(names[i]));
        (*values[i])->setWordWrap(true);
        printerForm->addRow(tr(labels[i]), *values[i]);
    }
    // The file caption, field and Browse button are kept as members so exec can hide the whole
    // file row when the job does not print to a file.
    m_pFileLabel = new QLabel(tr("File:"), printerBox);
    auto* fileRow = new QHBoxLayout;
    m_pFile = new QLineEdit(printerBox);
    m_pFile->setObjectName(QStringLiteral("OutputFile"));
    m_pFile->setAccessibleName(tr("File"));
    auto* browse = new QPushButton(tr("Browse..."), printerBox);
    m_pBrowse = browse;
    fileRow->addWidget(m_pFile);
    fileRow->addWidget(browse);
    printerForm->addRow(m_pFileLabel, fileRow);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString name = CFileDlg::GetSaveFileName(this, tr("Print to File"), m_pFile->text(),
                                                       {tr("PDF files (*.pdf)")});
        // A cancelled file dialog gives an empty name, which leaves both the field and the
        // confirmed name unchanged.
        if (name.isEmpty()) return;
        // The file dialog has asked before choosing a file that is there.
        m_strConfirmedFile = name;
        m_pFile->setText(name);
    });
    top->addWidget(printerBox);

    auto* middle = new QHBoxLayout;
    auto* rangeBox = new QGroupBox(tr("Print range"), this);
    auto* rangeGrid = new QVBoxLayout(rangeBox);
    m_pAll = new QRadioButton(tr("&All"), rangeBox);
    m_pCurrent = new QRadioButton(tr("&Current Page"), rangeBox);
    m_pPages = new QRadioButton(tr("Pa&ges"), rangeBox);
    auto* pagesRow = new QHBoxLayout;
    m_pFrom = new QSpinBox(rangeBox);
    m_pTo = new QSpinBox(rangeBox);
    m_pFrom->setObjectName(QStringLiteral("FromPage"));
    m_pTo->setObjectName(QStringLiteral("ToPage"));
    m_pFrom->setAccessibleName(tr("from"));
    m_pTo->setAccessibleName(tr("to"));
    auto* fromLabel = new QLabel(tr("&from:"), rangeBox);
    auto* toLabel = new QLabel(tr("&to:"), rangeBox);
    fromLabel->setBuddy(m_pFrom);
    toLabel->setBuddy(m_pTo);
    pagesRow->addWidget(m_pPages);
    pagesRow->addWidget(fromLabel);
    pagesRow->addWidget(m_pFrom);
    pagesRow->addWidget(toLabel);
    pagesRow->addWidget(m_pTo);
    rangeGrid->addWidget(m_pAll);
    rangeGrid->addWidget(m_pCurrent);
    rangeGrid->addLayout(pagesRow);
    // Going into a page number chooses "Pages".
    m_pFrom->installEventFilter(this);
    m_pTo->installEventFilter(this);
    // A change to either bound re-evaluates whether collation applies.
    connect(m_pFrom, &QSpinBox::valueChanged, this, &CPrintSetupDlg::UpdateCollate);
    connect(m_pTo, &QSpinBox::valueChanged, this, &CPrintSetupDlg::UpdateCollate);
    middle->addWidget(rangeBox);

    auto* copiesBox = new QGroupBox(tr("Copies"), this);
    auto* copiesForm = new QFormLayout(copiesBox);
    m_pCopies = new QSpinBox(copiesBox);
    m_pCopies->setObjectName(QStringLiteral("Copies"));
    // exec raises a stored copy count below 1 to 1 before setting this box.
    m_pCopies->setRange(1, 999);
    copiesForm->addRow(tr("Number of &copies:"), m_pCopies);
    m_pCollate = new QCheckBox(tr("C&ollate"), copiesBox);
    copiesForm->addRow(m_pCollate);
    middle->addWidget(copiesBox);
    top->addLayout(middle);

    auto* effectBox = new QGroupBox(tr("Print effect"), this);
    auto* effectRow = new QHBoxLayout(effectBox);
    // The group holds the effect radios with ids 0, 1 and 2, the same numbers that are stored in
    // m_nPrintMode.
    auto* modes = new QButtonGroup(this);
    const char* modeNames[] = {QT_TR_NOOP("Normal"), QT_TR_NOOP("Optimize"), QT_TR_NOOP("Alpha")};
    for (int i = 0; i < 3; ++i) {
        m_pModes[i] = new QRadioButton(tr(modeNames[i]), effectBox);
        modes->addButton(m_pModes[i], i);
        effectRow->addWidget(m_pModes[i]);
    }
    top->addWidget(effectBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
}

// The widgets are reloaded from the fields on each call, so the range always reopens on All,
// spanning m_nMinPage to m_nMaxPage, whatever was chosen before.
int CPrintSetupDlg::exec() {
    setWindowTitle(tr("Print [Paper:%1]").arg(m_strPaperName));
    m_pPrinter->setText(CQtPrinterService::DisplayName(m_strPrinterName));
    m_pStatus->setText(m_strPrinterStatus);
    m_pType->setText(m_strPrinterType);
    m_pWhere->setText(m_strPrinterWhere);
    m_pComment->setText(m_strPrinterComment);
    // A printer that does not say what or where it is gets no empty rows;
    // a description that only repeats the printer's name says nothing.
    auto* form = static_cast<QFormLayout*>(m_pType->parentWidget()->layout());
    form->setRowVisible(m_pType, !m_strPrinterType.isEmpty());
    form->setRowVisible(m_pWhere, !m_strPrinterWhere.isEmpty());
    form->setRowVisible(m_pComment, !m_strPrinterComment.isEmpty() && m_strPrinterComment != m_strPrinterName);
    m_pFileLabel->setVisible(m_bToFile);
    m_pFile->setVisible(m_bToFile);
    m_pBrowse->setVisible(m_bToFile);
    m_pFile->setText(m_strOutputFile);
    // The range is set before the values. Otherwise a value above the old range would be clamped;
    // for example, page 150 would become 99 against a spin box's default maximum of 99.
    for (QSpinBox* s : {m_pFrom, m_pTo}) s->setRange(m_nMinPage, m_nMaxPage);
    m_pFrom->setValue(m_nMinPage);
    m_pTo->setValue(m_nMaxPage);
    m_pAll->setChecked(true);
    m_pCopies->setValue(std::max(m_nCopies, 1));
    m_pCollate->setChecked(m_bCollate);
    // A stored mode outside 0 to 2, such as 5, checks Normal.
    m_pModes[m_nPrintMode >= 0 && m_nPrintMode <= 2 ? m_nPrintMode : 0]->setChecked(true);
    // This is called directly because setValue emits no change when a spin box already holds that
    // value, which would leave the collate box as it was.
    UpdateCollate();
    return QDialog::exec();
}

void CPrintSetupDlg::UpdateCollate() {
    // Collation means nothing for a single page.
    const bool several = m_pFrom->value() != m_pTo->value();
    m_pCollate->setEnabled(several);
}

bool CPrintSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    // Checking Pages on focus makes typing or spinning a page number choose that range. The event
    // still goes on to the base filter.
    if (event->type() == QEvent::FocusIn && (watched == m_pFrom || watched == m_pTo)) m_pPages->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

void CPrintSetupDlg::accept() {
    // An empty or blank name while printing to a file keeps the dialog open with the field
    // focused.
    if (m_bToFile && m_pFile->text().trimmed().isEmpty()) {
        AfxMessageBox(tr("Please name the file to print to."), MB_OK | MB_ICONEXCLAMATION);
        m_pFile->setFocus();
        return;
    }
    const QString file = m_pFile->text().trimmed();
    // A range without pages writes no file: that is said first, and there
    // is nothing to replace.
    const bool noPage = m_pPages->isChecked() && m_pFrom->value() > m_pTo->value();
    // The question is asked only when printing to a file, the range has pages, the name differs
    // from the one just confirmed in Browse, and the name is already taken.
    if (m_bToFile && !noPage && file != m_strConfirmedFile && fileio::NameTaken(file)) {
        // The name is proposed beside the layout: OK at once must not
        // replace a file unasked, nor Return at the question (No is its
        // default, as in Save As), least of all the file a link leads to.
        if (AfxMessageBox(
                fileio::ReplaceQuestion(
                    file, tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(file))),
                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) {
            // Any answer but Yes keeps the dialog open with the file field focused.
            m_pFile->setFocus();
            return;
        }
    }
    // The checked radio says the mode, however it came to be checked (a
    // click, the keyboard, an accessibility action).
    for (int i = 0; i < 3; ++i)
        if (m_pModes[i]->isChecked()) m_nPrintMode = i;
    // Current is tested before Pages, and All is the fallback when neither is checked.
    m_nRange = m_pCurrent->isChecked() ? kCurrentPage : m_pPages->isChecked() ? kPages : kAll;
    m_nFromPage = m_pFrom->value();
    m_nToPage = m_pTo->value();
    m_nCopies = m_pCopies->value();
    // A disabled collate box stores false even if it shows a check, so a one-page range never
    // collates.
    m_bCollate = m_pCollate->isEnabled() && m_pCollate->isChecked();
    // The name is stored trimmed, as it was checked above.
    m_strOutputFile = file;
    // The base accept is reached only after every field is written, so a caller that sees Accepted
    // reads the final values.
    QDialog::accept();
}

}  // namespace quillane
