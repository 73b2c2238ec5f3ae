/*
 * Reports installed printers and their capabilities from Qt's printer information, plus a PDF-file
 * printer whose capabilities are built here instead of being asked of a queue. Printer() and
 * PdfPrinter() both fill a PrinterCaps and pass a QPrinter to AddPapers, which sets each paper on
 * that printer in turn to read its minimum margins. That printer is therefore left on the last
 * paper afterwards. WritesFiles asks CUPS directly for a queue's device URI.
 */
#include "platform/widgets/qtprinterservice.h"

#include "platform/print/devmode.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <cmath>
#include <cstring>

namespace {

// Rounds millimetres to tenths: 210.0 mm gives 2100, and 297.04 mm gives 2970.
int ToTenthMm(double mm) { return int(std::lround(mm * 10.0)); }

// Longer page-size names are cut to this many characters in each paper entry.
constexpr int kMaxPaperNameLength = 64;

// The papers a PDF file is offered on: the common office and photo sizes.
const QPageSize::PageSizeId kPdfPapers[] = {
    QPageSize::A3,    QPageSize::A4,     QPageSize::A5,    QPageSize::A6,      QPageSize::B5,
    QPageSize::JisB5, QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive,
};

// Papers with the printer's minimum margins for each (in the printer's
// portrait orientation).
void AddPapers(PrinterCaps& caps, QPrinter& printer, const QList<QPageSize>& sizes) {
    for (const QPageSize& size : sizes) {
        // Invalid sizes are skipped, so caps may hold fewer papers than `sizes`.
        if (!size.isValid()) continue;
        PrinterPaper paper;
        paper.id = WindowsPaperId(int(size.id()));
        paper.name = size.name().left(kMaxPaperNameLength);
        const QSizeF mm = size.size(QPageSize::Millimeter);
        paper.sizeTenthMm = QSize(ToTenthMm(mm.width()), ToTenthMm(mm.height()));
        // The printer's minimum margins for this paper, in millimetres.
        printer.setPageSize(size);
        // Margins are read in portrait, matching the width-by-height sizes stored above; the page
        // size set here stays on `printer` after the loop.
        printer.setPageOrientation(QPageLayout::Portrait);
        QPageLayout layout = printer.pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        const QMarginsF min = layout.minimumMargins();
        paper.marginsTenthMm = QMargins(ToTenthMm(min.left()), ToTenthMm(min.top()), ToTenthMm(min.right()),
                                        ToTenthMm(min.bottom()));
        caps.papers.push_back(paper);
    }
}

std::optional<PrinterCaps> PdfPrinter() {
    PrinterCaps caps;
    caps.name = CQtPrinterService::kPdfPrinterName;
    caps.driver = QStringLiteral("PDF");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QList<QPageSize> sizes;
    for (QPageSize::PageSizeId id : kPdfPapers) sizes.append(QPageSize(id));
    // Qt picks the default page size from the locale (A4 or Letter).
    const QPageSize def = printer.pageLayout().pageSize();
    // The default was read before this call because AddPapers sets every paper on the printer in
    // turn, leaving the last one (Executive) as its page size.
    AddPapers(caps, printer, sizes);
    // Zero when Qt gives no valid default size.
    caps.defaultPaperId = def.isValid() ? WindowsPaperId(int(def.id())) : 0;
    // A file has no dots of its own: pictures are rendered for a photo
    // printer's resolution.
    caps.resolutions = {150, 300, 600};
    caps.defaultResolution = 300;
    caps.color = true;
    caps.customSizes = true;
    return caps;
}

}  // namespace

QString CQtPrinterService::DisplayName(const QString& printerName) {
    // Only the PDF printer's stored name is translated; queue names are shown as they are.
    if (printerName != kPdfPrinterName) return printerName;
    return QCoreApplication::translate("CQtPrinterService", "Print to File (PDF)");
}

bool CQtPrinterService::WritesFiles(const QString& printerName) {
    if (printerName.isEmpty() || printerName == kPdfPrinterName) return false;
    // Qt names an instance of a queue "queue/instance".
    const qsizetype slash = printerName.indexOf(QLatin1Char('/'));
    const QByteArray queue = printerName.left(slash).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : printerName.mid(slash + 1).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    // An unknown queue counts as not writing files.
    if (!dest) return false;
    const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    static constexpr char kPdfWriter[] = "cups-pdf:";
    // Only a device URI that starts with the cups-pdf scheme counts; the length compared leaves
    // out the literal's terminating NUL.
    const bool files = uri && std::strncmp(uri, kPdfWriter, sizeof kPdfWriter - 1) == 0;
    // `uri` points into `dest`, so it is read before the destination is freed.
    cupsFreeDests(1, dest);
    return files;
}

QString CQtPrinterService::SystemDefaultPrinterName() const { return QPrinterInfo::defaultPrinterName(); }

// The PDF printer is appended after the installed queues, so it is always last, also when none is
// installed.
QStringList CQtPrinterService::PrinterNames() const { return QPrinterInfo::availablePrinterNames() << kPdfPrinterName; }

std::optional<PrinterCaps> CQtPrinterService::Printer(const QString& name) const {
    if (name == kPdfPrinterName) return PdfPrinter();
    // Names that are not in the available list are refused before printerInfo is asked.
    if (!QPrinterInfo::availablePrinterNames().contains(name)) return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return std::nullopt;

    PrinterCaps caps;
    caps.name = info.printerName();
    caps.driver = info.makeAndModel();
    caps.output = info.location();
    caps.comment = info.description();
    // A paused or disabled queue is stopped: its jobs wait until it is
    // started again.
    switch (info.state()) {
    case QPrinter::Idle: caps.state = PrinterState::Idle; break;
    case QPrinter::Active: caps.state = PrinterState::Printing; break;
    default: caps.state = PrinterState::Stopped; break;
    }

    // This printer on the queue supplies each paper's margins in AddPapers and the default
    // resolution below.
    QPrinter printer(info, QPrinter::HighResolution);
    AddPapers(caps, printer, info.supportedPageSizes());
    const QPageSize def = info.defaultPageSize();
    caps.defaultPaperId = def.isValid() ? WindowsPaperId(int(def.id())) : 0;
    // Non-positive resolutions reported by the queue are dropped.
    for (int dpi : info.supportedResolutions())
        if (dpi > 0) caps.resolutions.push_back(dpi);
    caps.defaultResolution = printer.resolution();
    // Only a queue whose default colour mode is grayscale counts as monochrome.
    caps.color = info.defaultColorMode() != QPrinter::GrayScale;
    caps.customSizes = info.supportsCustomPageSizes();
    return caps;
}
