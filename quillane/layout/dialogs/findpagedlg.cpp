/*
 * Asks for one page number. exec shows the current m_nPageNumber selected in the edit. accept
 * keeps the dialog open with a message until the trimmed text parses as an unsigned number from 1
 * to m_nPageCount, and only then stores it in m_nPageNumber.
 */
#include "quillane/layout/dialogs/findpagedlg.h"

#include "common/widgets/xpbutton.h"
#include "platform/ui/messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillane {

CFindPageDlg::CFindPageDlg(QWidget* parent) : QDialog(parent), m_pEdit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("FindPageDlg"));
    setWindowTitle(tr("Find page"));
    auto* label = new QLabel(tr("Enter page number"), this);
    label->setBuddy(m_pEdit);
    m_pEdit->setAccessibleName(tr("Page number"));
    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    auto* top = new QVBoxLayout(this);
    top->addWidget(label);
    top->addWidget(m_pEdit);
    top->addLayout(buttons);
}

int CFindPageDlg::exec() {
    m_pEdit->setText(QString::number(m_nPageNumber));
    SelectNumber();
    return QDialog::exec();
}

void CFindPageDlg::SelectNumber() {
    m_pEdit->setFocus(Qt::OtherFocusReason);
    m_pEdit->selectAll();
}

void CFindPageDlg::accept() {
    bool ok = false;
    // toUInt refuses a sign or letters, so "-3" or "12a" fail here rather than in the range check.
    const unsigned number = m_pEdit->text().trimmed().toUInt(&ok);
    if (!ok) {
        AfxMessageBox(tr("Please enter an unsigned integer."), MB_OK | MB_ICONEXCLAMATION);
        SelectNumber();
        return;
    }
    if (number < 1 || number > m_nPageCount) {
        AfxMessageBox(tr("Page Number must be between %1 and %2!").arg(1).arg(m_nPageCount), MB_OK);
        // The text is rewritten in plain form, so "0012" out of range comes back as "12",
        // selected.
        m_pEdit->setText(QString::number(number));
        SelectNumber();
        return;
    }
    m_nPageNumber = number;
    QDialog::accept();
}

}  // namespace quillane
