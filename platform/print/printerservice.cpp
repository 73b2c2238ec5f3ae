/*
 * Provides the process-wide printer service and the paper and device-metric helpers built on it.
 * An install slot holds whatever service was installed and otherwise serves one that has no
 * printers; PrinterService and InstallPrinterService both go through that slot. Paper ids are
 * converted between Windows ids and Qt page sizes through QPageSize, and StandardPaperSize,
 * PaperIdForSize, CommonPaperName and DistinctPapers all build on those conversions.
 * ComputeDeviceMetrics takes a printer's caps and a device mode, settles the paper, margins,
 * resolution and orientation, and turns the tenth-millimetre measures into device pixels.
 */
#include "platform/print/printerservice.h"

#include "platform/print/devmode.h"
#include "platform/ui/installslot.h"

#include <QPageSize>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Lists no printers, finds none and names no system default, so DefaultPrinterName on it returns
// an empty string.
class CNoPrinters : public IPrinterService {
public:
    QStringList PrinterNames() const override { return {}; }
    std::optional<PrinterCaps> Printer(const QString&) const override { return std::nullopt; }

protected:
    QString SystemDefaultPrinterName() const override { return QString(); }
};

CInstallSlot<IPrinterService, CNoPrinters> s_service;

// An inch is 254 tenths of a millimetre, and the result is rounded to the nearest pixel: an A4
// width of 2100 at 300 dpi gives 2480.3, which becomes 2480.
int TenthMmToPixels(int tenthMm, int dpi) { return int(std::lround(double(tenthMm) * dpi / 254.0)); }

}  // namespace

// A linear search that returns the first paper with the id, so of two papers sharing an id only
// the earlier one is ever found.
const PrinterPaper* PrinterCaps::FindPaper(int id) const {
    for (const PrinterPaper& p : papers)
        if (p.id == id) return &p;
    return nullptr;
}

const PrinterPaper* PrinterCaps::DefaultPaper() const {
    // A defaultPaperId that none of the papers carries falls back to the first listed paper.
    if (const PrinterPaper* p = FindPaper(defaultPaperId)) return p;
    return papers.empty() ? nullptr : &papers.front();
}

QString IPrinterService::DefaultPrinterName() const {
    QString name = SystemDefaultPrinterName();
    const QStringList names = PrinterNames();
    // The system default counts only when it is among the listed names; otherwise the first listed
    // name wins.
    if (!name.isEmpty() && names.contains(name)) return name;
    return names.isEmpty() ? QString() : names.front();
}

IPrinterService& PrinterService() { return s_service.Get(); }

IPrinterService* InstallPrinterService(IPrinterService* service) { return s_service.Install(service); }

int WindowsPaperId(int qtPageSizeId) {
    // The range is checked before the int is cast to the enum; ids outside it, and sizes for which
    // Qt gives no positive Windows id, become DMPAPER_USER.
    if (qtPageSizeId < 0 || qtPageSizeId > int(QPageSize::LastPageSize)) return DMPAPER_USER;
    const int id = QPageSize::windowsId(QPageSize::PageSizeId(qtPageSizeId));
    return id > 0 ? id : DMPAPER_USER;
}

int QtPageSizeId(int windowsPaperId) {
    // Non-positive ids and DMPAPER_USER map to Custom without asking Qt.
    if (windowsPaperId <= 0 || windowsPaperId == DMPAPER_USER) return int(QPageSize::Custom);
    return int(QPageSize::id(windowsPaperId));
}

QSize StandardPaperSize(int windowsPaperId) {
    const int id = QtPageSizeId(windowsPaperId);
    if (id == int(QPageSize::Custom)) return QSize();
    const QSizeF mm = QPageSize(QPageSize::PageSizeId(id)).size(QPageSize::Millimeter);
    // Millimetres times ten, rounded: A4's 210 x 297 mm becomes 2100 x 2970.
    return QSize(int(std::lround(mm.width() * 10.0)), int(std::lround(mm.height() * 10.0)));
}

int PaperIdForSize(QSize portraitTenthMm, int preferred) {
    // The match allows up to 10 tenths (1 mm) on each side, and an empty size never matches, so a
    // preferred DMPAPER_USER or unknown id is never returned here.
    const auto near = [&](QSize s) {
        return !s.isEmpty() && std::abs(s.width() - portraitTenthMm.width()) <= 10 &&
               std::abs(s.height() - portraitTenthMm.height()) <= 10;
    };
    if (near(StandardPaperSize(preferred))) return preferred;
    const QPageSize::PageSizeId qt = QPageSize::id(QSizeF(portraitTenthMm) / 10.0, QPageSize::Millimeter,
                                                   QPageSize::FuzzyMatch);
    const int id = qt == QPageSize::Custom ? DMPAPER_USER : WindowsPaperId(int(qt));
    // The fuzzy match is kept only when its standard size also lies within 1 mm. For example, 2159
    // x 2794 with preferred 0 fails the first check, fuzzy-matches Letter and passes this one.
    return near(StandardPaperSize(id)) ? id : DMPAPER_USER;
}

QString CommonPaperName(int windowsPaperId, const QString& name) {
    const int id = QtPageSizeId(windowsPaperId);
    if (id == int(QPageSize::Custom)) return name;
    const QString standard = QPageSize::name(QPageSize::PageSizeId(id));
    // Qt joins a paper's alternative names with " / "; the first part is returned as the common
    // name.
    const QStringList names = standard.split(QStringLiteral(" / "));
    if (names.size() < 2) return name;
    // Print systems spell the other names their own way: "ANSI A", "AnsiA".
    const auto bare = [](QString s) { return s.remove(QLatin1Char(' ')).toCaseFolded(); };
    const QString given = bare(name);
    // The given name may match Qt's whole name, its key, or any one part. Letter given as "AnsiA"
    // folds to "ansia", which equals the bare "ANSI A" part, so the result is "Letter".
    if (given == bare(standard) || given == bare(QPageSize::key(QPageSize::PageSizeId(id)))) return names.front();
    for (const QString& other : names)
        if (given == bare(other)) return names.front();
    return name;
}

std::vector<PrinterPaper> DistinctPapers(const std::vector<PrinterPaper>& papers) {
    std::vector<PrinterPaper> distinct;
    for (const PrinterPaper& p : papers) {
        // DMPAPER_USER entries are never treated as duplicates and are always kept. For any other
        // id, the first entry with a given id and size wins and later ones are dropped.
        const bool seen = p.id != DMPAPER_USER &&
                          std::any_of(distinct.begin(), distinct.end(), [&](const PrinterPaper& d) {
                              return d.id == p.id && d.sizeTenthMm == p.sizeTenthMm;
                          });
        if (seen) continue;
        distinct.push_back(p);
        distinct.back().name = CommonPaperName(p.id, p.name);
    }
    return distinct;
}

std::optional<PrinterDeviceMetrics> ComputeDeviceMetrics(const PrinterCaps& printer, const CDevMode& devMode) {
    QSize size;
    QMargins margins;
    // A DMPAPER_USER mode skips the lookup, and an id the printer does not list also leaves paper
    // null.
    const PrinterPaper* paper = devMode.PaperSize() == DMPAPER_USER ? nullptr : printer.FindPaper(devMode.PaperSize());
    if (paper) {
        size = paper->sizeTenthMm;
        margins = paper->marginsTenthMm;
    } else {
        const PrinterPaper* fallback = printer.DefaultPaper();
        // The mode's stored size is used when both sides are positive, otherwise the default
        // paper's size; the margins always come from the default paper.
        if (devMode.PaperWidth() > 0 && devMode.PaperLength() > 0)
            size = QSize(devMode.PaperWidth(), devMode.PaperLength());
        else if (fallback)
            size = fallback->sizeTenthMm;
        if (fallback) margins = fallback->marginsTenthMm;
    }
    if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
    // Margins that do not leave a printable area are not believable.
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0 ||
        margins.left() + margins.right() >= size.width() || margins.top() + margins.bottom() >= size.height())
        margins = QMargins();

    // Resolution is taken in order from the mode, then the printer's default, then its first
    // listed resolution, and finally 300 dpi.
    int dpiX = devMode.PrintQuality();  // negative values are quality levels, not dpi
    if (dpiX <= 0) dpiX = printer.defaultResolution;
    if (dpiX <= 0 && !printer.resolutions.empty()) dpiX = printer.resolutions.front();
    if (dpiX <= 0) dpiX = 300;
    const int dpiY = devMode.YResolution() > 0 ? devMode.YResolution() : dpiX;

    if (devMode.Orientation() == DMORIENT_LANDSCAPE) {
        // The sheet turns a quarter counter-clockwise: its top edge becomes the left one.
        size.transpose();
        // The margins turn with the sheet: the old top becomes the left, the old right becomes the
        // top, the old bottom becomes the right, and the old left becomes the bottom.
        margins = QMargins(margins.top(), margins.right(), margins.bottom(), margins.left());
    }

    PrinterDeviceMetrics m;
    m.logPixelsX = dpiX;
    m.logPixelsY = dpiY;
    m.physicalWidth = TenthMmToPixels(size.width(), dpiX);
    m.physicalHeight = TenthMmToPixels(size.height(), dpiY);
    m.physicalOffsetX = TenthMmToPixels(margins.left(), dpiX);
    m.physicalOffsetY = TenthMmToPixels(margins.top(), dpiY);
    // Each margin is rounded on its own. For A4 at 300 dpi with 50-tenth margins: 2480 - 59 - 59 =
    // 2362.
    m.horzRes = m.physicalWidth - m.physicalOffsetX - TenthMmToPixels(margins.right(), dpiX);
    m.vertRes = m.physicalHeight - m.physicalOffsetY - TenthMmToPixels(margins.bottom(), dpiY);
    return m;
}
