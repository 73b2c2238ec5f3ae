#pragma once
// A printer service with printers set up by the caller (none at first), for
// tests of the paper and printing code.

#include "platform/print/printerservice.h"

class CFakePrinterService : public IPrinterService {
public:
    CFakePrinterService() = default;

    // Adds or replaces a printer (by name); the first one added is the
    // system's default unless SetDefaultPrinter names another (or none).
    void AddPrinter(PrinterCaps printer);
    void RemovePrinter(const QString& name);
    void SetDefaultPrinter(const QString& name);  // empty: no default printer

    // A typical photo printer: Letter, A4, A5, A6, 4 x 6 in and B5 papers
    // with 3-5 mm margins, 300/600 dpi, default A4 at 600 dpi.
    static PrinterCaps SamplePrinter(const QString& name);

    QStringList PrinterNames() const override;
    std::optional<PrinterCaps> Printer(const QString& name) const override;

protected:
    QString SystemDefaultPrinterName() const override;

private:
    std::vector<PrinterCaps> m_printers;
    QString m_default;
    bool m_defaultSet = false;
};
