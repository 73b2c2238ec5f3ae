/*
 * Checks a service backed by the machine's real printers for consistency rather than for fixed
 * values. Any default must be one of the listed names. Each listed name must give capabilities
 * under that exact name, with positive paper ids and widths and paper names of at most 64
 * characters. An unknown name must give nothing.
 */
#include "platform/print/qt/qtprinterservice.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

namespace {

// The machine may have no printers at all; what the service reports must
// still hang together.
TEST(QtPrinterService, ReportsConsistentPrinters) {
    EnsureGuiApplication();
    CQtPrinterService service;
    const QStringList names = service.PrinterNames();
    const QString def = service.DefaultPrinterName();
    if (!def.isEmpty()) {
        EXPECT_TRUE(names.contains(def));
    }
    for (const QString& name : names) {
        const std::optional<PrinterCaps> caps = service.Printer(name);
        ASSERT_TRUE(caps) << name.toStdString();
        EXPECT_EQ(caps->name, name);
        for (const PrinterPaper& p : caps->papers) {
            EXPECT_GT(p.id, 0);
            EXPECT_GT(p.sizeTenthMm.width(), 0);
            EXPECT_LE(p.name.size(), 64);
        }
    }
    EXPECT_FALSE(service.Printer("no such printer \x01"));
}

}  // namespace
