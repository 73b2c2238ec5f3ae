#include "quillane/layout/dialogs/headerfootersheet.h"

#include "platform/ui/messagebox.h"
#include "quillane/document/commands/headerfootercommand.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/headerfooterpage.h"
#include "quillane/layout/dialogs/helptopic.h"
#include "quillane/layout/pagecommandwindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace quillane {

CHeaderFooterSheet::CHeaderFooterSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HeaderFooterSheet"));
    setWindowTitle(tr("Header/Footer"));
    auto* top = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    m_pHeader = new CHeaderFooterPage(m_pTabs);
    m_pFooter = new CHeaderFooterPage(m_pTabs);
    m_pHeader->setObjectName(QStringLiteral("HeaderPage"));
    m_pFooter->setObjectName(QStringLiteral("FooterPage"));
    m_pTabs->addTab(m_pHeader, tr("Header"));
    m_pTabs->addTab(m_pFooter, tr("Footer"));
    top->addWidget(m_pTabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CHeaderFooterSheet::ShowHelp);
    top->addWidget(buttons);
}

void CHeaderFooterSheet::SetActivePage(bool header) { m_pTabs->setCurrentIndex(header ? 0 : 1); }

void CHeaderFooterSheet::accept() {
    m_pHeader->Store();
    m_pFooter->Store();
    QDialog::accept();
}

void CHeaderFooterSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CHeaderFooterSheet::ShowHelp() { CHelpTopic::Show(QStringLiteral("headerfooter")); }

void CHeaderFooterSheet::Edit(CQuillaneDoc& doc, IPageCommandWindow* wnd, QWidget* parent, bool header) {
    CHeaderFooterSheet sheet(parent);
    sheet.HeaderPage().m_values = doc.GetHeaderFooterValues(true);
    sheet.FooterPage().m_values = doc.GetHeaderFooterValues(false);
    sheet.HeaderPage().Load();
    sheet.FooterPage().Load();
    sheet.SetActivePage(header);
    if (sheet.exec() != QDialog::Accepted) return;
    const CHeaderFooterValues h = sheet.HeaderPage().m_values, f = sheet.FooterPage().m_values;
    const QDateTime now = QDateTime::currentDateTime();
    if (wnd)
        wnd->RunCommand(std::make_unique<CHeaderFooterCommand>(&doc, wnd),
                        [&] { doc.SetHeaderFooterValues(h, f, now); });
    else
        doc.SetHeaderFooterValues(h, f, now);
    if (wnd) wnd->InvalidateAll();
    doc.SetModifiedFlag(true);
    if (doc.HeaderFooterExceedsPrintable())
        CDocument::ReportMessage(CQuillaneDoc::HeaderFooterMarginWarning(), MB_ICONINFORMATION);
}

}  // namespace quillane
