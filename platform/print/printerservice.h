#pragma once
// What the programs need to know about the installed printers: their names,
// the default one, and for one printer its papers (Windows paper ids, names,
// sizes and unprintable margins in 1/10 mm), resolutions and the device
// metrics a printer page would have. The real service over Qt's print
// support is in platform/widgets; tests install a fake one.

#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CDevMode;

struct PrinterPaper {
    int id = 0;               // DMPAPER_* id; DMPAPER_USER for sizes without one
    QString name;             // at most 64 characters
    QSize sizeTenthMm;        // portrait width x height
    QMargins marginsTenthMm;  // unprintable margins (portrait) left, top, right, bottom
};

// What a printer is doing, as its print system says.
enum class PrinterState { Idle, Printing, Stopped };

struct PrinterCaps {
    QString name;
    QString driver;   // for the device names; the make and model
    QString output;   // where it is
    QString comment;  // what its owner wrote about it (the queue's description)
    PrinterState state = PrinterState::Idle;
    std::vector<PrinterPaper> papers;
    std::vector<int> resolutions;  // dpi
    int defaultPaperId = 0;
    int defaultResolution = 0;  // dpi; 0 when unknown
    bool color = true;
    bool customSizes = false;  // takes papers of any size (DMPAPER_USER)

    const PrinterPaper* FindPaper(int id) const;
    // The default paper, else the first one; null without papers.
    const PrinterPaper* DefaultPaper() const;
};

class IPrinterService {
public:
    virtual ~IPrinterService() = default;
    // The printer to use where a document names none: the system's default
    // printer, else the first one listed (a print system may have printers
    // and no default, or a default that is gone). Empty only when there is
    // no printer at all.
    QString DefaultPrinterName() const;
    virtual QStringList PrinterNames() const = 0;
    // nullopt for a printer that is not installed (names compare exactly).
    virtual std::optional<PrinterCaps> Printer(const QString& name) const = 0;

protected:
    // The default the print system names: may be empty, or name a printer
    // that is no longer installed.
    virtual QString SystemDefaultPrinterName() const = 0;
};

// The process-wide service. The program installs the real one at start-up;
// until then (and in headless tools) it is a service without printers.
IPrinterService& PrinterService();
// Installs `service` (not owned; null puts the service without printers
// back) and returns what was installed before (null for that default).
IPrinterService* InstallPrinterService(IPrinterService* service);

// Windows paper ids of Qt's page sizes and back (DMPAPER_USER for sizes
// without an id; QPageSize::Custom for ids without a size).
int WindowsPaperId(int qtPageSizeId);
int QtPageSizeId(int windowsPaperId);
// The portrait size (1/10 mm) of a paper id that names a standard paper;
// an empty size for DMPAPER_USER and ids without one.
QSize StandardPaperSize(int windowsPaperId);
// The paper id of a portrait size (1/10 mm): `preferred` when its paper has
// that size (within 1 mm), else the standard paper of that size, else
// DMPAPER_USER.
int PaperIdForSize(QSize portraitTenthMm, int preferred = 0);

// The name a paper is known by. A standard paper that goes by several names
// ("Letter / ANSI A", or "AnsiA" beside "Letter" in a driver's list) is
// called by its common one (Letter); any other name stands as it is.
QString CommonPaperName(int windowsPaperId, const QString& name);
// The papers of a printer as a user chooses among them: one per paper id
// and size (a driver may list one sheet under two names), in the printer's
// order, under the common name.
std::vector<PrinterPaper> DistinctPapers(const std::vector<PrinterPaper>& papers);

// The device capabilities a printer page would report, in device pixels:
// what layouts ask a printer device context for.
struct PrinterDeviceMetrics {
    int physicalWidth = 0, physicalHeight = 0;     // whole sheet
    int physicalOffsetX = 0, physicalOffsetY = 0;  // unprintable left and top
    int horzRes = 0, vertRes = 0;                  // printable area
    int logPixelsX = 0, logPixelsY = 0;            // dpi
};

// Metrics for `printer` with the settings of `devMode`: its paper (the
// paper id, or the stored size for DMPAPER_USER and unknown ids), its
// orientation and resolution. nullopt when no paper size can be found.
std::optional<PrinterDeviceMetrics> ComputeDeviceMetrics(const PrinterCaps& printer, const CDevMode& devMode);
