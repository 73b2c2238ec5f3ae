#pragma once
// The printer service over Qt's print support (CUPS underneath). GUI
// programs install one at start-up:
//     static CQtPrinterService printers;
//     InstallPrinterService(&printers);

#include "platform/print/printerservice.h"

class CQtPrinterService : public IPrinterService {
public:
    QString DefaultPrinterName() const override;
    QStringList PrinterNames() const override;
    std::optional<PrinterCaps> Printer(const QString& name) const override;
};
