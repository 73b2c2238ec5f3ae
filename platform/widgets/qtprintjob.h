#pragma once
// One print job on a printer of the printer service, over QPrinter: the
// printer set up from a stored settings block (paper, orientation,
// resolution), a painter whose (0, 0) is the corner of the sheet and whose
// units are the printer's dots, and the page and job calls a print loop
// makes. The job prints one copy: a caller that prints several copies
// repeats the pages itself, so copies are never multiplied by the driver.
// The PDF printer writes its file as every saved file is written: the file
// already there is replaced only by a complete new one. With
// SOURCE_DATE_EPOCH set (the reproducible-output convention) the PDF's
// creation date is that moment, so the same pages print to the same bytes.

#include "platform/print/printerservice.h"

#include <QString>

#include <memory>

class CDevMode;
class CSafeFile;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

class CQtPrintJob {
public:
    // `outputFile` is where the PDF printer of the service writes; real
    // printers ignore it.
    CQtPrintJob(const QString& printerName, const CDevMode& devMode, const QString& outputFile);
    ~CQtPrintJob();
    CQtPrintJob(const CQtPrintJob&) = delete;
    CQtPrintJob& operator=(const CQtPrintJob&) = delete;

    // Starts the job (the first page begins); false when it cannot start
    // (no such printer, no output file, the printer refuses).
    bool Begin(const QString& documentName);
    QPainter& Painter();
    // The sheet, its printable area and the resolution, in the printer's dots.
    PrinterDeviceMetrics Metrics() const;
    // Ends the page and starts the next one; false when the printer fails.
    bool NewPage();
    // Ends the job normally; false when the job failed.
    bool End();
    // Ends the job and discards what was sent.
    void Abort();

    // Why the job failed: the printer, or the PDF file by its name and the
    // system's reason.
    QString ErrorText() const { return m_error; }
    // What was found of an earlier save of the PDF file that was cut off,
    // for the caller to tell; empty where there was none. Taking it keeps
    // the file from sending it to the log as well.
    QString TakeNotice();
    // What a job, or a print command, says of a printer that is not
    // installed (any more).
    static QString MissingPrinterText(const QString& printerName);

    // Sets up `printer` for a job on a print queue from the settings block:
    // its paper, orientation, resolution and colour, one copy, the painter's
    // (0, 0) at the sheet's corner. A printer with paper is handed the paper
    // upright and the orientation, and turns a landscape page onto the sheet
    // itself. A queue that writes files (`writesFiles`) has no sheet to feed:
    // it is handed the page as it lies, so that its file holds landscape
    // pages where the layout is landscape, as the PDF printer's does.
    static void SetUpPrinter(QPrinter& printer, const CDevMode& devMode, bool writesFiles);

private:
    QString FileErrorText() const;

    std::unique_ptr<QPrinter> m_pPrinter;  // a real printer
    std::unique_ptr<CSafeFile> m_pFile;    // the PDF printer's file
    std::unique_ptr<QPdfWriter> m_pPdf;
    QPagedPaintDevice* m_pDevice = nullptr;
    std::unique_ptr<QPainter> m_pPainter;
    QString m_strOutputFile;
    QString m_error;
};
