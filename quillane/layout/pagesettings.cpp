/*
 * Carries out the page setup commands of a layout and registers them in a command set. Each
 * command builds a short-lived CPageSettings over the document, the page layout window and a
 * dialog parent. SetPaperSize, SetMargins and ShowPageOptions first work out the new page size and
 * margins and refuse through PageFits when these leave no room. They then apply every change
 * inside one CPageSetupCommand run by the window, followed by auto-arrange or a view
 * recalculation, and set the modified flag. The document holds its margins in page units, the
 * dialogs show millimetres, and the printer's minimum margins are held in millimetres.
 */
#include "quillane/layout/pagesettings.h"

#include "platform/print/devmode.h"
#include "platform/print/printerservice.h"
#include "platform/ui/messagebox.h"
#include "quillane/document/arrange.h"
#include "quillane/document/commandids.h"
#include "quillane/document/commandregistry.h"
#include "quillane/document/commands/pagesetupcommand.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/pageoptionsdlg.h"
#include "quillane/layout/dialogs/setupmarginsdlg.h"
#include "quillane/layout/pagecommandwindow.h"

#include <QColorDialog>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace quillane {

namespace {

// clang-format off
const CPageSettings::PaperCommand kPapers[] = {
    {cmd::kPaperA3, DMPAPER_A3, 297, 420, "A3 297 x 420 mm"},
    {cmd::kPaperA4, DMPAPER_A4, 210, 297, "A4 210 x 297 mm"},
    {cmd::kPaperA6, DMPAPER_A6, 105, 148, "A6 105 x 148.5 mm"},
    {cmd::kPaperB5, DMPAPER_B5, 182, 257, "B5 182 x 257 mm"},
    {cmd::kPaperLetter, DMPAPER_LETTER, 215.9, 279.4, "Letter 8.5 x 11 in"},
    {cmd::kPaperLegal, DMPAPER_LEGAL, 215.9, 355.6, "Legal 8.5 x 14 in"},
    {cmd::kPaperTabloid, DMPAPER_TABLOID, 279.4, 431.8, "Tabloid 11 x 17 in"},
    {cmd::kPaperNoteCard, DMPAPER_USER, 139.7, 215.9, "Notecard 5.5 x 8.5 in"},
    {cmd::kPaperHagaki, DMPAPER_USER, 100, 148, "Hagaki 100 x 148 mm"},
    {cmd::kPaper3x5, DMPAPER_USER, 88.9, 127, "User defined 3.5 x 5 in"},
    {cmd::kPaper4x6, DMPAPER_USER, 101.6, 152.4, "User defined 4 x 6 in"},
    {cmd::kPaper5x7, DMPAPER_USER, 127, 177.8, "User defined 5 x 7 in"},
    {cmd::kPaper8x10, DMPAPER_USER, 203.2, 254, "User defined 8 x 10 in"},
};
// clang-format on

CMarginsF Scaled(const CMarginsF& m, double factor) {
    // Multiplies every side by one factor, narrowing each result to float. With kPageUnitsPerMm it
    // turns millimetres into page units, and with kMmPerPageUnit it turns them back.
    return CMarginsF{float(m.left * factor), float(m.top * factor), float(m.right * factor), float(m.bottom * factor)};
}

// The margins of a page turned a quarter: to landscape the left margin is
// the old top one; back to portrait the left one is the old bottom one.
CMarginsF Turned(const CMarginsF& m, bool toLandscape) {
    // The two directions undo each other: {l,t,r,b} turned to landscape is {t,r,b,l}, and turning
    // that back gives {l,t,r,b} again.
    return toLandscape ? CMarginsF{m.top, m.right, m.bottom, m.left} : CMarginsF{m.bottom, m.left, m.top, m.right};
}

// The same sheet: paper id and size (within 0.1 mm).
bool SameSheet(const CDevMode& a, const CDevMode& b) {
    // Widths and lengths are compared as the block stores them; SetPaperSize writes them in tenths
    // of a millimetre, so a difference of 1 is still the same sheet. Orientation is not looked at
    // here.
    return a.PaperSize() == b.PaperSize() && std::abs(a.PaperWidth() - b.PaperWidth()) <= 1 &&
           std::abs(a.PaperLength() - b.PaperLength()) <= 1;
}

// The same sheet in the same orientation.
bool SamePaper(const CDevMode& a, const CDevMode& b) { return SameSheet(a, b) && a.Orientation() == b.Orientation(); }

// Tells whether every layout margin sits at the printer's minimum. Each minimum in millimetres is
// multiplied by ten and truncated (4.27 becomes 42), and MarginEquals compares that with the
// margin. It decides the printer and custom margin checks and whether a paper change moves the
// margins to the new minimum.
bool AllEqualPrinter(const CQuillaneDoc& doc) {
    const CMarginsF& m = doc.m_margins;
    const CMarginsF& p = doc.m_printableMargins;
    auto eq = [](float margin, float mm) { return CQuillaneDoc::MarginEquals(margin, std::trunc(double(mm) * 10.0)); };
    return eq(m.left, p.left) && eq(m.top, p.top) && eq(m.right, p.right) && eq(m.bottom, p.bottom);
}

}  // namespace

// Owns none of the three; SetPaperSize, SetMargins and ShowPageOptions do nothing without a
// window.
CPageSettings::CPageSettings(CQuillaneDoc& doc, IPageCommandWindow* wnd, QWidget* parent)
    : m_doc(doc), m_pWnd(wnd), m_pParent(parent) {}

// Loads the printer's paper list and keeps, in table order, the rows that FindPrinterPaper finds
// on it. It releases the list before returning.
std::vector<int> CPageSettings::OfferedPapers(CQuillaneDoc& doc) {
    std::vector<int> offered;
    doc.LoadPrinterPapers();
    for (const PaperCommand& p : kPapers)
        if (doc.FindPrinterPaper(p.paperId, float(p.widthMm), float(p.heightMm))) offered.push_back(p.command);
    doc.FreePrinterPapers();
    return offered;
}

// Every command builds a new CPageSettings when it runs, taking the view's top-level window at
// that moment as the dialog parent. The document, view and window pointers are captured, so they
// must outlive the command set; `add` holds `commands` by reference and is used only during this
// call.
void CPageSettings::AddCommands(CQuillaneDoc& doc, QWidget& view, IPageCommandWindow* wnd, CCommandSet& commands) {
    CQuillaneDoc* d = &doc;
    QWidget* v = &view;
    const auto settings = [d, v, wnd] { return CPageSettings(*d, wnd, v->window()); };
    const auto add = [&](int id, std::function<void(CPageSettings&)> run,
                         std::function<std::optional<bool>()> checked) {
        commands.Add(
            id,
            [settings, run = std::move(run)] {
                CPageSettings s = settings();
                run(s);
            },
            {}, std::move(checked));
    };
    // Each paper is checked while the printer settings use it.
    for (const PaperCommand& p : kPapers)
        add(
            p.command,
            [d, &p](CPageSettings& s) {
                // Sizes the printer may not name go out as DMPAPER_USER with their millimetre
                // size. Named papers are first looked up on the printer's list, which is loaded on
                // demand, and go out with the id that MapPaperId gives.
                int paperId = DMPAPER_USER;
                if (p.paperId != DMPAPER_USER) {
                    // The printer's own id for the paper, when it has one.
                    if (d->m_paperIds.empty()) d->LoadPrinterPapers();
                    d->FindPrinterPaper(p.paperId, float(p.widthMm), float(p.heightMm));
                    paperId = d->MapPaperId(p.paperId);
                }
                // The paper name changes only when the new size was accepted.
                if (s.SetPaperSize(paperId, p.widthMm, p.heightMm, 0)) d->m_strPaperName = QString::fromLatin1(p.name);
            },
            [d, &p]() -> std::optional<bool> {
                // Maps the id the same way as the command does, so the check matches what the
                // command sent.
                const int paperId = p.paperId == DMPAPER_USER ? DMPAPER_USER : d->MapPaperId(p.paperId);
                return d->IsPaperSelected(paperId, float(p.widthMm), float(p.heightMm)) != 0;
            });
    // Orientation commands pass no size; with orientation 1 or 2, SetPaperSize ignores the paper
    // id and size.
    add(
        cmd::kPortrait, [](CPageSettings& s) { s.SetPaperSize(0, 0, 0, DMORIENT_PORTRAIT); },
        [d]() -> std::optional<bool> { return d->IsOrientation(DMORIENT_PORTRAIT) != 0; });
    add(
        cmd::kLandscape, [](CPageSettings& s) { s.SetPaperSize(0, 0, 0, DMORIENT_LANDSCAPE); },
        [d]() -> std::optional<bool> { return d->IsOrientation(DMORIENT_LANDSCAPE) != 0; });
    add(
        cmd::kUsePrinterMargins,
        [d](CPageSettings& s) {
            // The minimum is read from the printer again first, then passed in millimetres.
            d->RefreshPrintableMargins();
            s.SetMargins(d->m_printableMargins);
        },
        [d]() -> std::optional<bool> { return AllEqualPrinter(*d); });
    add(
        cmd::kUseDefaultMargins,
        [](CPageSettings& s) {
            // Ten millimetres on each side, not checked against the printer's minimum.
            s.SetMargins(CMarginsF{10, 10, 10, 10});
        },
        [d]() -> std::optional<bool> { return d->MarginMode() == 0; });
    add(
        cmd::kCustomizeMargins, [](CPageSettings& s) { s.CustomizeMargins(); },
        [d]() -> std::optional<bool> { return d->MarginMode() != 0 && !AllEqualPrinter(*d); });
    add(cmd::kPrintSetup, [](CPageSettings& s) { s.PrintSetup(); }, {});
    add(cmd::kPageBackground, [](CPageSettings& s) { s.ChooseBackgroundColor(); }, {});
}

// Derives the new size and margins from the printer block, checks them, then changes the block and
// applies everything in one page setup command. For example, Letter on a landscape block gives W
// from 279.4 mm and H from 215.9 mm, each times kPageUnitsPerMm. Asking for the orientation
// already in use changes neither size nor margins but still runs the command.
bool CPageSettings::SetPaperSize(int paperId, double widthMm, double heightMm, int orientation) {
    if (!m_pWnd) return false;
    // A layout stored without printer settings takes those of the printer it
    // would print on, for its own paper; without any printer its block only
    // describes the page and is not kept.
    const std::optional<PrinterCaps> printer = m_doc.GetDevMode() ? std::nullopt : m_doc.UsedPrinter();
    const bool keepBlock = m_doc.GetDevMode() || printer;
    CDevMode devMode = printer ? m_doc.DevModeFor(*printer) : m_doc.PaperDevMode();
    const bool portrait = devMode.Orientation() != DMORIENT_LANDSCAPE;
    float W = m_doc.m_fPageWidth, H = m_doc.m_fPageHeight;
    CMarginsF margins = m_doc.m_margins;
    const bool paperChange = orientation == 0;
    // A turn happens only when the requested orientation differs from the block's. A paper change
    // keeps the orientation and swaps W and H for landscape, because the table gives every size
    // upright.
    const bool turn = !paperChange && orientation != (portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
    if (paperChange) {
        W = float(widthMm * kPageUnitsPerMm);
        H = float(heightMm * kPageUnitsPerMm);
        if (!portrait) std::swap(W, H);
    } else if (turn) {
        std::swap(W, H);
        margins = Turned(margins, orientation == DMORIENT_LANDSCAPE);
    }
    // Checks the new size with the margins as they stand after any turn. On failure PageFits has
    // already told the user, and nothing has been changed.
    if (!PageFits(W, H, margins)) return false;
    if (paperChange) {
        devMode.SetPaperSize(paperId);
        if (paperId == DMPAPER_USER) {
            // User sizes are stored in tenths of a millimetre, so 100 mm becomes 1000.
            devMode.SetPaperWidth(int(widthMm * 10));
            devMode.SetPaperLength(int(heightMm * 10));
        }
    } else if (turn) {
        devMode.SetOrientation(orientation);
    }
    // The object order is taken as an argument before the lambda changes anything.
    m_pWnd->RunCommand(std::make_unique<CPageSetupCommand>(&m_doc, m_pWnd, CLayoutCommand::ObjectOrder(m_doc)), [&] {
        m_doc.m_fPageWidth = W;
        m_doc.m_fPageHeight = H;
        m_doc.m_nPaperWidth = int(W);
        m_doc.m_nPaperHeight = int(H);
        if (turn) {
            const bool toLandscape = orientation == DMORIENT_LANDSCAPE;
            m_doc.m_margins = margins;
            // Ruler markers and printer minimums turn with the margins, so they stay matched to
            // the turned sides.
            m_doc.m_rulerMarkers = Turned(m_doc.m_rulerMarkers, toLandscape);
            m_doc.m_printableMargins = Turned(m_doc.m_printableMargins, toLandscape);
        }
        // The block is stored only when the document had one or a printer was found; otherwise the
        // change lives only in the page size.
        if (keepBlock) m_doc.SetDevMode(devMode);
        if (printer) {
            m_doc.m_strPrinterName = printer->name;
            m_doc.m_deviceNames = CDevNames{printer->driver, printer->name, printer->output};
        }
        if (paperChange) {
            m_doc.m_nPaperId = devMode.PaperSize();
            // Margins at the printer's minimum follow the new minimum; others
            // are raised to it where they fall below.
            const bool atMinimum = AllEqualPrinter(m_doc);
            // Whether the margins were at the minimum must be found before the minimum is read
            // again for the new paper. Afterwards it would compare against the new minimum
            // instead.
            m_doc.RefreshPrintableMargins();
            const CMarginsF minimum = Scaled(m_doc.m_printableMargins, kPageUnitsPerMm);
            CMarginsF& m = m_doc.m_margins;
            // Margins that were all at the old minimum move to the new one, even when it is
            // smaller. Otherwise a side is raised only if it is below the new minimum: a left
            // margin of 50 stays 50 against a minimum of 42 but becomes 60 against a minimum of
            // 60.
            if (atMinimum) {
                m = minimum;
            } else {
                m.left = std::max(m.left, minimum.left);
                m.top = std::max(m.top, minimum.top);
                m.right = std::max(m.right, minimum.right);
                m.bottom = std::max(m.bottom, minimum.bottom);
            }
            m_doc.m_rulerMarkers = m;
        }
        // Auto-arrange lays out all objects again for the new page; otherwise only the view is
        // recalculated.
        if (m_pWnd->IsAutoArrange())
            m_doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
        else
            m_doc.RecalcView(true);
    });
    m_doc.SetModifiedFlag(true);
    return true;
}

// Scales to page units, refuses through PageFits, then sets margins and ruler markers together in
// one command. No printer minimum is checked here; CustomizeMargins does that before calling.
bool CPageSettings::SetMargins(const CMarginsF& marginsMm) {
    if (!m_pWnd) return false;
    const CMarginsF m = Scaled(marginsMm, kPageUnitsPerMm);
    if (!PageFits(m_doc.m_fPageWidth, m_doc.m_fPageHeight, m)) return false;
    m_pWnd->RunCommand(std::make_unique<CPageSetupCommand>(&m_doc, m_pWnd, CLayoutCommand::ObjectOrder(m_doc)), [&] {
        m_doc.m_margins = m;
        m_doc.m_rulerMarkers = m;
        if (m_pWnd->IsAutoArrange())
            m_doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
        else
            m_doc.RecalcView(true);
    });
    m_doc.SetModifiedFlag(true);
    return true;
}

void CPageSettings::CustomizeMargins() {
    CSetupMarginsDlg dlg(m_pParent);
    dlg.m_margins = Scaled(m_doc.m_margins, kMmPerPageUnit);
    if (dlg.exec() != QDialog::Accepted) return;
    const CMarginsF& want = dlg.m_margins;
    const CMarginsF& min = m_doc.m_printableMargins;
    // A side equal to the printer's minimum is allowed. Any side below it cancels the whole change
    // with a message.
    if (min.left > want.left || min.top > want.top || min.right > want.right || min.bottom > want.bottom) {
        CDocument::ReportMessage(
            QCoreApplication::translate("CPageSettings", "Requested range in size have been less than printable area!"),
            MB_OK);
        return;
    }
    SetMargins(want);
}

// Both the page and every By Size object must fit. One message covers either failure, so callers
// return without saying more.
bool CPageSettings::PageFits(float W, float H, const CMarginsF& m) const {
    if (CQuillaneDoc::MarginsLeavePage(W, H, m) && m_doc.ObjectsFitPage(W, H, m.left, m.top, m.right, m.bottom))
        return true;
    CDocument::ReportMessage(CQuillaneDoc::NoFitMessage(), MB_ICONEXCLAMATION);
    return false;
}

// Needs a printer; without one only a message is shown.
void CPageSettings::ShowPageOptions(const QString& title) {
    if (!m_pWnd) return;
    const std::optional<PrinterCaps> printer = m_doc.UsedPrinter();
    if (!printer) {
        CDocument::ReportMessage(CQuillaneDoc::NoPrinterMessage(), MB_ICONEXCLAMATION);
        return;
    }
    CPageOptionsDlg dlg(m_pParent);
    if (!title.isEmpty()) dlg.setWindowTitle(title);
    // The dialog opens on the layout's own paper, also on a printer the
    // layout has no settings for.
    dlg.m_strPrinterName = printer->name;
    dlg.m_devMode = m_doc.DevModeFor(*printer);
    dlg.m_margins = Scaled(m_doc.m_margins, kMmPerPageUnit);
    dlg.m_fHeader = float(m_doc.m_fHeaderOffset * kMmPerPageUnit);
    dlg.m_fFooter = float(m_doc.m_fFooterOffset * kMmPerPageUnit);
    dlg.m_fHeaderHeight = float(m_doc.m_fHeaderHeight * kMmPerPageUnit);
    dlg.m_fFooterHeight = float(m_doc.m_fFooterHeight * kMmPerPageUnit);
    dlg.m_minMargins = m_doc.m_printableMargins;
    dlg.m_nMarginMode = m_doc.MarginMode();
    if (dlg.exec() != QDialog::Accepted) return;

    // What the user did not change goes back exactly as the layout holds it:
    // the page of the same paper, lengths that come back as they were shown.
    const CDevMode shown = m_doc.DevModeFor(*printer);
    const bool samePrinter = dlg.m_strPrinterName == printer->name;
    // A different printer never counts as the same paper, so it always leads to a change. The
    // sheet test ignores printer and orientation.
    const bool samePaper = samePrinter && SamePaper(dlg.m_devMode, shown);
    const bool sameSheet = SameSheet(dlg.m_devMode, shown);
    const QSizeF paper = dlg.PaperSizeMm();  // as oriented
    // The same paper keeps the page size exactly instead of passing it through millimetres and
    // back.
    const float W = samePaper ? m_doc.m_fPageWidth : float(paper.width() * kPageUnitsPerMm);
    const float H = samePaper ? m_doc.m_fPageHeight : float(paper.height() * kPageUnitsPerMm);
    const CMarginsF& was = m_doc.m_margins;
    const CMarginsF m{UnitsFromShownMm(was.left, dlg.m_margins.left), UnitsFromShownMm(was.top, dlg.m_margins.top),
                      UnitsFromShownMm(was.right, dlg.m_margins.right),
                      UnitsFromShownMm(was.bottom, dlg.m_margins.bottom)};
    const float header = UnitsFromShownMm(m_doc.m_fHeaderOffset, dlg.m_fHeader);
    const float footer = UnitsFromShownMm(m_doc.m_fFooterOffset, dlg.m_fFooter);
    // Nothing is recorded and the document stays unmodified.
    if (samePaper && m == m_doc.m_margins && header == m_doc.m_fHeaderOffset && footer == m_doc.m_fFooterOffset)
        return;  // OK on what was shown changes nothing
    // The paper keeps the name the layout knows it by while it is the same sheet.
    const QString paperName = sameSheet && !m_doc.m_strPaperName.isEmpty() ? m_doc.m_strPaperName : dlg.PaperName();
    if (!PageFits(W, H, m)) return;
    // Looked up before the command runs; if the printer is not found, the device names stay as
    // they were.
    const std::optional<PrinterCaps> caps = PrinterService().Printer(dlg.m_strPrinterName);
    m_pWnd->RunCommand(std::make_unique<CPageSetupCommand>(&m_doc, m_pWnd, CLayoutCommand::ObjectOrder(m_doc)), [&] {
        m_doc.m_fPageWidth = W;
        m_doc.m_fPageHeight = H;
        m_doc.m_nPaperWidth = int(W);
        m_doc.m_nPaperHeight = int(H);
        m_doc.m_margins = m;
        m_doc.m_rulerMarkers = m;
        m_doc.m_fHeaderOffset = header;
        m_doc.m_fFooterOffset = footer;
        m_doc.SetDevMode(dlg.m_devMode);
        m_doc.m_nPaperId = dlg.m_devMode.PaperSize();
        m_doc.m_strPrinterName = dlg.m_strPrinterName;
        if (caps) m_doc.m_deviceNames = CDevNames{caps->driver, caps->name, caps->output};
        m_doc.m_strPaperName = paperName;
        // A printer that cannot say keeps the minimums last known.
        if (const auto minimum = CQuillaneDoc::PrinterMinimumMargins(dlg.m_strPrinterName, dlg.m_devMode))
            m_doc.m_printableMargins = *minimum;
        // Drops the paper list and paper map built for the previous printer setup.
        m_doc.FreePrinterPapers();
        m_doc.m_paperMap.clear();
        if (m_pWnd->IsAutoArrange())
            m_doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
        else
            m_doc.RecalcView(true);
    });
    m_doc.SetModifiedFlag(true);
}

void CPageSettings::PrintSetup() { ShowPageOptions(CPageOptionsDlg::tr("Print Setup")); }

// The window is not used here; SetBackgroundColor runs whenever the dialog is accepted, even with
// the same colour.
void CPageSettings::ChooseBackgroundColor() {
    // The dialog starts on the pages' colour (white when they have none).
    QColorDialog dlg(ToQColor(m_doc.PageColor()), m_pParent);
    dlg.setObjectName(QStringLiteral("PageBackgroundDlg"));
    dlg.setWindowTitle(CPageOptionsDlg::tr("Page Background Color"));
    if (dlg.exec() != QDialog::Accepted) return;
    m_doc.SetBackgroundColor(FromQColor(dlg.selectedColor()));
}

}  // namespace quillane
