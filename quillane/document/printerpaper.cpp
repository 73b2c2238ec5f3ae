// The document's printer papers and printable margins: the paper table of
// the document's printer, the map from requested paper ids to the
// printer's, and the tests the paper and margin commands are checked by.

#include "quillane/document/quillanedoc.h"

#include "platform/print/printerservice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillane {

namespace {

// Papers match when their sizes in 1/10 mm agree within one.
bool SizesMatch(int a, double b) { return std::abs(std::trunc(a - b)) <= 1.0; }

}  // namespace

// Rebuilds the printer's paper table from scratch, dropping earlier requested-to-printer mappings
// too. With no printer name, or a printer the service does not know, the tables stay empty and
// m_bUserSize stays 0. m_bUserSize becomes 1 when the printer lists the user-defined paper or
// takes custom sizes.
void CQuillaneDoc::LoadPrinterPapers() {
    m_paperMap.clear();
    FreePrinterPapers();
    m_bUserSize = 0;
    const QString name = m_deviceNames.device.isEmpty() ? m_strPrinterName : m_deviceNames.device;
    const std::optional<PrinterCaps> caps = name.isEmpty() ? std::nullopt : PrinterService().Printer(name);
    if (!caps) return;
    for (const PrinterPaper& p : caps->papers) {
        m_paperIds.push_back(uint16_t(p.id));
        m_paperSizes.push_back(CPoint(p.sizeTenthMm.width(), p.sizeTenthMm.height()));
        if (p.id == DMPAPER_USER) m_bUserSize = 1;
    }
    // A printer that takes any size offers the user-defined paper, as a
    // printer listing it would.
    if (caps->customSizes && !m_bUserSize) {
        m_paperIds.push_back(uint16_t(DMPAPER_USER));
        m_paperSizes.push_back(CPoint(0, 0));
        m_bUserSize = 1;
    }
}

// Returns 1 for the first paper whose id matches or, only if the printer takes user sizes, whose
// size is within one tenth mm of the request. Example: 210 x 297 mm is compared as 2100 x 2970. A
// match of a standard id records requested-to-printer ids for MapPaperId; a repeated request adds
// another entry, and the earlier one wins.
int CQuillaneDoc::FindPrinterPaper(int paperId, float widthMm, float heightMm) {
    for (size_t i = 0; i < m_paperIds.size(); ++i) {
        const bool byId = m_paperIds[i] == paperId;
        const bool bySize = m_bUserSize && SizesMatch(m_paperSizes[i].x, double(widthMm) * 10.0) &&
                            SizesMatch(m_paperSizes[i].y, double(heightMm) * 10.0);
        // The user-defined entry added with size (0, 0) matches by size only for a request of
        // about 0 mm.
        if (!byId && !bySize) continue;
        if (paperId != DMPAPER_USER) m_paperMap.emplace_back(uint16_t(paperId), m_paperIds[i]);
        return 1;
    }
    return 0;
}

// The user-defined paper maps to itself. An id that FindPrinterPaper never matched also falls back
// to the user-defined paper.
int CQuillaneDoc::MapPaperId(int paperId) const {
    if (paperId == DMPAPER_USER) return DMPAPER_USER;
    for (const auto& [requested, printer] : m_paperMap)
        if (requested == paperId) return printer;
    return DMPAPER_USER;
}

// A standard paper is selected by id alone; the user-defined paper must also match in width and
// length, within one tenth mm.
int CQuillaneDoc::IsPaperSelected(int paperId, float widthMm, float heightMm) const {
    const CDevMode devMode = PaperDevMode();
    if (devMode.PaperSize() != paperId) return 0;
    if (paperId != DMPAPER_USER) return 1;
    return SizesMatch(devMode.PaperWidth(), double(widthMm) * 10.0) &&
                   SizesMatch(devMode.PaperLength(), double(heightMm) * 10.0)
               ? 1
               : 0;
}

int CQuillaneDoc::IsOrientation(int orientation) const { return PaperDevMode().Orientation() == orientation ? 1 : 0; }

CDevMode CQuillaneDoc::PaperDevMode() const {
    if (m_devMode) return *m_devMode;
    // Page units are 1/100 inch: 2.54 of them make a tenth of a millimetre.
    const int w = int(std::lround(double(m_fPageWidth) * 2.54)), h = int(std::lround(double(m_fPageHeight) * 2.54));
    const QSize portrait(std::min(w, h), std::max(w, h));
    CDevMode devMode;
    devMode.SetOrientation(w > h ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    devMode.SetPaperSize(PaperIdForSize(portrait, m_nPaperId));
    devMode.SetPaperWidth(portrait.width());
    devMode.SetPaperLength(portrait.height());
    return devMode;
}

// Falls back to the default printer when the document names none or names one the service cannot
// find. Returns nullopt when there is no default either.
std::optional<PrinterCaps> CQuillaneDoc::UsedPrinter() const {
    const IPrinterService& service = PrinterService();
    if (!m_strPrinterName.isEmpty())
        if (std::optional<PrinterCaps> own = service.Printer(m_strPrinterName)) return own;
    const QString name = service.DefaultPrinterName();
    return name.isEmpty() ? std::nullopt : service.Printer(name);
}

CDevMode CQuillaneDoc::DevModeFor(const PrinterCaps& printer) const {
    // The stored device mode is used only for the printer it was made for. Any other printer
    // starts from its own defaults, with the document's paper and orientation.
    if (m_devMode && m_strPrinterName == printer.name) return *m_devMode;
    const CDevMode paper = PaperDevMode();
    CDevMode devMode = CDevMode::FromPrinter(printer);
    devMode.SetPaperSize(paper.PaperSize());
    // A standard paper has its own size; others keep the size they note.
    QSize size = StandardPaperSize(paper.PaperSize());
    // When neither a standard size nor a noted size is known, the printer's own paper size stays.
    if (size.isEmpty()) size = QSize(paper.PaperWidth(), paper.PaperLength());
    if (!size.isEmpty()) {
        devMode.SetPaperWidth(size.width());
        devMode.SetPaperLength(size.height());
    }
    devMode.SetOrientation(paper.Orientation() == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    return devMode;
}

// `margin` is in page units (1/100 inch). Both sides are truncated to whole tenth mm and may
// differ by one. Example: 39.37 gives 99, which equals 100.
bool CQuillaneDoc::MarginEquals(float margin, double tenthMm) {
    return std::abs(std::trunc(tenthMm) - std::trunc(double(margin) * 2.54)) <= 1.0;
}

// Returns 0 when all four margins are 10 mm, checked first. Returns 1 when all four match the
// printable margins, held in mm and so scaled by ten. Otherwise returns 2.
int CQuillaneDoc::MarginMode() const {
    const float m[] = {m_margins.left, m_margins.top, m_margins.right, m_margins.bottom};
    const float p[] = {m_printableMargins.left, m_printableMargins.top, m_printableMargins.right,
                       m_printableMargins.bottom};
    bool isDefault = true, isPrinter = true;
    for (int i = 0; i < 4; ++i) {
        isDefault = isDefault && MarginEquals(m[i], 100.0);
        isPrinter = isPrinter && MarginEquals(m[i], std::trunc(double(p[i]) * 10.0));
    }
    return isDefault ? 0 : isPrinter ? 1 : 2;
}

// Margins in mm are the unprintable bands of the page. Left and top are the physical offsets;
// right and bottom are the physical size less the offset and the printable extent. Device pixels
// convert at 25.4 / dpi: 100 px at 600 dpi is about 4.23 mm.
std::optional<CMarginsF> CQuillaneDoc::PrinterMinimumMargins(const QString& printer, const CDevMode& devMode) {
    const std::optional<PrinterCaps> caps = printer.isEmpty() ? std::nullopt : PrinterService().Printer(printer);
    if (!caps) return std::nullopt;
    const std::optional<PrinterDeviceMetrics> m = ComputeDeviceMetrics(*caps, devMode);
    if (!m || m->logPixelsX <= 0 || m->logPixelsY <= 0) return std::nullopt;
    const double mmX = 25.4 / m->logPixelsX, mmY = 25.4 / m->logPixelsY;
    return CMarginsF{float(m->physicalOffsetX * mmX), float(m->physicalOffsetY * mmY),
                     float((m->physicalWidth - m->physicalOffsetX - m->horzRes) * mmX),
                     float((m->physicalHeight - m->physicalOffsetY - m->vertRes) * mmY)};
}

bool CQuillaneDoc::RefreshPrintableMargins() {
    // Without a stored device mode there is nothing to measure, so the margins stay as they are.
    if (!m_devMode) return false;
    const QString name = m_deviceNames.device.isEmpty() ? m_strPrinterName : m_deviceNames.device;
    // A printer that is gone keeps the margins last known.
    const std::optional<CMarginsF> margins = PrinterMinimumMargins(name, *m_devMode);
    if (!margins) return false;
    m_printableMargins = *margins;
    return true;
}

}  // namespace quillane
