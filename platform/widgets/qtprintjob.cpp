#include "platform/widgets/qtprintjob.h"

#include "platform/fileio/safefile.h"
#include "platform/print/devmode.h"
#include "platform/widgets/qtprinterservice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

QPageSize PageSizeOf(const CDevMode& devMode) {
    const int id = devMode.PaperSize();
    if (id > 0 && id != DMPAPER_USER) {
        const QPageSize::PageSizeId qt = QPageSize::id(id);
        if (qt != QPageSize::Custom) return QPageSize(qt);
    }
    if (devMode.PaperWidth() > 0 && devMode.PaperLength() > 0)
        return QPageSize(QSizeF(devMode.PaperWidth() / 10.0, devMode.PaperLength() / 10.0), QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
}

QPageLayout::Orientation Orientation(const CDevMode& devMode) {
    return devMode.Orientation() == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int MmToDots(double mm, int dpi) { return int(std::lround(mm * dpi / 25.4)); }

constexpr int kPdfResolution = 300;

// The writer puts the document's information, its creation date with it,
// right after the file's first line; the title before the date is written
// as UTF-16, so it never holds the key's bytes.
constexpr char kCreationDateKey[] = "/CreationDate (";
constexpr qint64 kInformationBytes = 64 * 1024;

// Where the reproducible-output convention asks for it (SOURCE_DATE_EPOCH,
// seconds since 1970), the creation date the writer stamped becomes that
// moment in UTC, so that the same layout prints to the same bytes. The
// date keeps its length ("Z" or "+00'00'" for the writer's zone), so that
// every offset the file records stays right. False only when a write
// failed; a date of another form is left as it is.
bool StampSourceDate(CSafeFile& file) {
    bool given = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").trimmed().toLongLong(&given);
    if (!given || seconds < 0) return true;
    const QByteArray head = file.ReadBack(0, kInformationBytes);
    const qsizetype key = head.indexOf(kCreationDateKey);
    if (key < 0) return file.ErrorText().isEmpty();
    const qsizetype at = key + qsizetype(sizeof kCreationDateKey - 1);
    const qsizetype end = head.indexOf(')', at);
    if (end < 0) return true;
    QByteArray date =
        "D:" + QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const qsizetype zone = end - at - date.size();
    if (zone == 1)
        date += 'Z';
    else if (zone == 7)
        date += "+00'00'";
    else
        return true;
    return file.Overwrite(at, date);
}

}  // namespace

CQtPrintJob::CQtPrintJob(const QString& printerName, const CDevMode& devMode, const QString& outputFile) {
    if (printerName == CQtPrinterService::kPdfPrinterName) {
        if (outputFile.isEmpty()) {
            m_error = QCoreApplication::translate("CQtPrintJob", "No file was named to print to.");
            return;
        }
        m_strOutputFile = outputFile;
        m_pFile = std::make_unique<CSafeFile>(outputFile);
        if (!m_pFile->Open()) {
            m_error = FileErrorText();
            return;
        }
        m_pPdf = std::make_unique<QPdfWriter>(m_pFile.get());
        m_pPdf->setResolution(devMode.PrintQuality() > 0 ? devMode.PrintQuality() : kPdfResolution);
        m_pPdf->setPageLayout(QPageLayout(PageSizeOf(devMode), Orientation(devMode), QMarginsF()));
        m_pDevice = m_pPdf.get();
        return;
    }
    if (QPrinterInfo::printerInfo(printerName).isNull()) {
        m_error = MissingPrinterText(printerName);
        return;
    }
    m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pPrinter->setPrinterName(printerName);
    SetUpPrinter(*m_pPrinter, devMode, CQtPrinterService::WritesFiles(printerName));
    m_pDevice = m_pPrinter.get();
}

QString CQtPrintJob::TakeNotice() { return m_pFile ? m_pFile->TakeNotice() : QString(); }

QString CQtPrintJob::MissingPrinterText(const QString& printerName) {
    return QCoreApplication::translate("CQtPrintJob", "The printer \"%1\" is not installed (any more).")
        .arg(printerName);
}

void CQtPrintJob::SetUpPrinter(QPrinter& p, const CDevMode& devMode, bool writesFiles) {
    QPageSize size = PageSizeOf(devMode);
    QPageLayout::Orientation orientation = Orientation(devMode);
    if (writesFiles && orientation == QPageLayout::Landscape) {
        // The print system turns a landscape page onto the paper upright,
        // which a file then shows sideways: its page is the sheet as the
        // layout lies instead, in points as the print system names sizes.
        size = QPageSize(size.size(QPageSize::Point).transposed(), QPageSize::Point, QString(), QPageSize::ExactMatch);
        orientation = QPageLayout::Portrait;
    }
    p.setPageSize(size);
    p.setPageOrientation(orientation);
    if (devMode.PrintQuality() > 0) p.setResolution(devMode.PrintQuality());
    if (devMode.Color() == DMCOLOR_MONOCHROME) p.setColorMode(QPrinter::GrayScale);
    p.setCopyCount(1);
    p.setCollateCopies(false);
    // The painter's (0, 0) is the corner of the sheet.
    p.setFullPage(true);
}

CQtPrintJob::~CQtPrintJob() {
    if (m_pPainter && m_pPainter->isActive()) Abort();
}

bool CQtPrintJob::Begin(const QString& documentName) {
    if (!m_pDevice) return false;
    if (m_pPrinter) m_pPrinter->setDocName(documentName);
    if (m_pPdf) m_pPdf->setTitle(documentName);
    m_pPainter = std::make_unique<QPainter>();
    if (m_pPainter->begin(m_pDevice)) return true;
    if (m_pPrinter) {
        const QString name = m_pPrinter->printerName();
        const QPrinter::PrinterState state = QPrinterInfo::printerInfo(name).state();
        m_error =
            state == QPrinter::Idle || state == QPrinter::Active
                ? QCoreApplication::translate("CQtPrintJob", "The print system refused the job for \"%1\".").arg(name)
                : QCoreApplication::translate("CQtPrintJob",
                                              "The printer \"%1\" is stopped or refuses jobs: start it in "
                                              "the printer settings of your desktop.")
                      .arg(name);
    }
    return false;
}

QPainter& CQtPrintJob::Painter() { return *m_pPainter; }

PrinterDeviceMetrics CQtPrintJob::Metrics() const {
    PrinterDeviceMetrics m;
    if (!m_pDevice) return m;
    m.logPixelsX = m_pDevice->logicalDpiX();
    m.logPixelsY = m_pDevice->logicalDpiY();
    QPageLayout layout = m_pDevice->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QSizeF sheet = layout.fullRect().size();
    m.physicalWidth = MmToDots(sheet.width(), m.logPixelsX);
    m.physicalHeight = MmToDots(sheet.height(), m.logPixelsY);
    const QMarginsF min = m_pPrinter ? layout.minimumMargins() : QMarginsF();
    m.physicalOffsetX = MmToDots(min.left(), m.logPixelsX);
    m.physicalOffsetY = MmToDots(min.top(), m.logPixelsY);
    m.horzRes = m.physicalWidth - m.physicalOffsetX - MmToDots(min.right(), m.logPixelsX);
    m.vertRes = m.physicalHeight - m.physicalOffsetY - MmToDots(min.bottom(), m.logPixelsY);
    return m;
}

bool CQtPrintJob::NewPage() { return m_pPainter && m_pPainter->isActive() && m_pDevice->newPage(); }

bool CQtPrintJob::End() {
    if (!m_pPainter || !m_pPainter->isActive()) return false;
    bool ok = m_pPainter->end();
    if (m_pPrinter) return ok && m_pPrinter->printerState() != QPrinter::Error;
    m_pPdf.reset();  // the writer finishes the file on its way out
    ok = StampSourceDate(*m_pFile) && ok;
    ok = m_pFile->Commit() && ok;
    if (!ok) m_error = FileErrorText();
    return ok;
}

QString CQtPrintJob::FileErrorText() const {
    // The user named the file in the Print dialog long before: the message
    // says which one it is.
    const QString reason = m_pFile && !m_pFile->ErrorText().isEmpty()
                               ? m_pFile->ErrorText()
                               : QCoreApplication::translate("CQtPrintJob", "the PDF could not be made");
    return QCoreApplication::translate("CQtPrintJob", "The file %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(m_strOutputFile), reason);
}

void CQtPrintJob::Abort() {
    if (m_pPrinter) m_pPrinter->abort();
    if (m_pPainter && m_pPainter->isActive()) m_pPainter->end();
    m_pPdf.reset();
    if (m_pFile) m_pFile->Cancel();
}
