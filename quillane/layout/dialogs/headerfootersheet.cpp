/*
 * Builds the two-tab Header/Footer dialog and carries out its command on a document. Edit() copies
 * the document's header and footer values into the two pages, has each page Load() them, and runs
 * the dialog. On OK, accept() has each page Store() its controls, so the values read after exec()
 * are the user's. When both blocks equal what was given, nothing is written. Otherwise the new
 * pair goes to the document, through the window's command when there is a window and directly when
 * not. The view is then redrawn, the document marked modified, and a warning shown if the blocks
 * reach past the printable area.
 */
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

namespace {

// Whether the sheet gave a block back as it was given (what it draws from
// aside).
bool SameValues(const CHeaderFooterValues& a, const CHeaderFooterValues& b) {
    // The font counts as unchanged when both its log font and its text colour match, and the
    // millimetre values must match exactly.
    const CHeaderFooterText &x = a.block, &y = b.block;
    return a.distanceMm == b.distanceMm && a.heightMm == b.heightMm && x.m_strRtf == y.m_strRtf &&
           x.m_font.GetLogFont() == y.m_font.GetLogFont() && x.m_font.GetTextColor() == y.m_font.GetTextColor() &&
           x.m_crBack == y.m_crBack && x.m_crText == y.m_crText && x.m_nAlign == y.m_nAlign &&
           x.m_nFrameStyle == y.m_nFrameStyle && x.m_crFrame == y.m_crFrame && x.m_nFrameWidth == y.m_nFrameWidth &&
           x.m_nFrameOption == y.m_nFrameOption && x.m_nFrameSides == y.m_nFrameSides &&
           x.m_fRotation == y.m_fRotation && x.m_fields == y.m_fields;
}

}  // namespace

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

// Store() runs before the base accept so the pages' m_values already hold the controls' state when
// exec() returns Accepted; Cancel skips it and leaves them as loaded.
void CHeaderFooterSheet::accept() {
    m_pHeader->Store();
    m_pFooter->Store();
    QDialog::accept();
}

// F1 is handled here and not passed on, so it opens help rather than reaching QDialog's key
// handling.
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
    const CHeaderFooterValues givenHeader = doc.GetHeaderFooterValues(true);
    const CHeaderFooterValues givenFooter = doc.GetHeaderFooterValues(false);
    sheet.HeaderPage().m_values = givenHeader;
    sheet.FooterPage().m_values = givenFooter;
    // Load() must follow the assignment of m_values, since it shows whatever m_values holds at
    // that moment.
    sheet.HeaderPage().Load();
    sheet.FooterPage().Load();
    sheet.SetActivePage(header);
    if (sheet.exec() != QDialog::Accepted) return;
    const CHeaderFooterValues h = sheet.HeaderPage().m_values, f = sheet.FooterPage().m_values;
    // A change in either block writes both, so the setter always gets a header and a footer.
    if (SameValues(h, givenHeader) && SameValues(f, givenFooter)) return;  // OK on what was shown
    // One moment is taken before the write, so both blocks get the same time even when the setter
    // runs later inside the command.
    const QDateTime now = QDateTime::currentDateTime();
    // With a window, the setter runs through RunCommand with a CHeaderFooterCommand; the lambda
    // captures h, f and now by reference, and these live until Edit returns.
    if (wnd)
        wnd->RunCommand(std::make_unique<CHeaderFooterCommand>(&doc, wnd),
                        [&] { doc.SetHeaderFooterValues(h, f, now); });
    else
        doc.SetHeaderFooterValues(h, f, now);
    if (wnd) wnd->InvalidateAll();
    doc.SetModifiedFlag(true);
    // The check runs after the new values are set, so it judges the blocks just written.
    if (doc.HeaderFooterExceedsPrintable())
        CDocument::ReportMessage(CQuillaneDoc::HeaderFooterMarginWarning(), MB_ICONINFORMATION);
}

}  // namespace quillane
