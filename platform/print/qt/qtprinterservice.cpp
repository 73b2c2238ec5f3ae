/*
 * Builds PrinterCaps for an installed printer from QPrinterInfo. A QPrinter is set to each
 * supported page size in turn to read that size's minimum margins, and that QPrinter also supplies
 * the default resolution.
 */
#include "platform/print/qt/qtprinterservice.h"

#include "platform/print/devmode.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Millimetres to tenths, rounded to nearest.
int ToTenthMm(double mm) { return int(std::lround(mm * 10.0)); }

constexpr int kMaxPaperNameLength = 64;

}  // namespace

QString CQtPrinterService::DefaultPrinterName() const { return QPrinterInfo::defaultPrinterName(); }

QStringList CQtPrinterService::PrinterNames() const { return QPrinterInfo::availablePrinterNames(); }

std::optional<PrinterCaps> CQtPrinterService::Printer(const QString& name) const {
    // The name must appear exactly in the available list before printerInfo is asked for it.
    if (!QPrinterInfo::availablePrinterNames().contains(name)) return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return std::nullopt;

    PrinterCaps caps;
    caps.name = info.printerName();
    caps.driver = info.makeAndModel();
    caps.output = info.location();

    // One high-resolution QPrinter is reused for every page size in the loop below.
    QPrinter printer(info, QPrinter::HighResolution);
    for (const QPageSize& size : info.supportedPageSizes()) {
        if (!size.isValid()) continue;
        PrinterPaper paper;
        // Sizes that have no Windows id are stored as DMPAPER_USER.
        paper.id = WindowsPaperId(int(size.id()));
        // Names are cut to 64 characters.
        paper.name = size.name().left(kMaxPaperNameLength);
        const QSizeF mm = size.size(QPageSize::Millimeter);
        paper.sizeTenthMm = QSize(ToTenthMm(mm.width()), ToTenthMm(mm.height()));
        // The printer's minimum margins for this paper, in millimetres.
        printer.setPageSize(size);
        // Portrait orientation is set so the margins come out in portrait order, as PrinterPaper
        // stores them.
        printer.setPageOrientation(QPageLayout::Portrait);
        QPageLayout layout = printer.pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        const QMarginsF min = layout.minimumMargins();
        paper.marginsTenthMm = QMargins(ToTenthMm(min.left()), ToTenthMm(min.top()), ToTenthMm(min.right()),
                                        ToTenthMm(min.bottom()));
        caps.papers.push_back(paper);
    }
    const QPageSize def = info.defaultPageSize();
    // The id is 0 when the printer reports no valid default size.
    caps.defaultPaperId = def.isValid() ? WindowsPaperId(int(def.id())) : 0;
    for (int dpi : info.supportedResolutions())
        if (dpi > 0) caps.resolutions.push_back(dpi);
    caps.defaultResolution = printer.resolution();
    // A printer counts as colour unless its default colour mode is grayscale.
    caps.color = info.defaultColorMode() != QPrinter::GrayScale;
    return caps;
}
