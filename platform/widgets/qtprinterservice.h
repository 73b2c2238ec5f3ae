#pragma once
// The printer service over Qt's print support (CUPS underneath). GUI
// programs install one at start-up:
//     static CQtPrinterService printers;
//     InstallPrinterService(&printers);

#include "platform/print/printerservice.h"

class CQtPrinterService : public IPrinterService {
public:
    // Writing a PDF file works on every machine, so it is always offered
    // (last) and is the default printer of a machine without an installed
    // one; the
    // print path writes such a job to a file the user names.
    // The name is stored in layouts, so it stays the same in every
    // language; DisplayName gives the name a user reads.
    static inline const QString kPdfPrinterName = QStringLiteral("Print to File (PDF)");
    static QString DisplayName(const QString& printerName);
    // True for a queue whose device writes PDF files (the PDF writer's
    // backend) instead of feeding sheets of paper: what it makes is read on
    // a screen, page by page, as the pages were laid out.
    static bool WritesFiles(const QString& printerName);

    QStringList PrinterNames() const override;
    std::optional<PrinterCaps> Printer(const QString& name) const override;

protected:
    QString SystemDefaultPrinterName() const override;
};
