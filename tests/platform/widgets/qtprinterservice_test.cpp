#include "platform/widgets/qtprinterservice.h"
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

namespace {

// A machine without an installed printer still prints to a PDF file, so
// that printer is always listed and is the default when nothing else is.
TEST(QtPrinterService, OffersThePdfPrinter) {
    EnsureGuiApplication();
    CQtPrinterService service;
    EXPECT_TRUE(service.PrinterNames().contains(CQtPrinterService::kPdfPrinterName));
    EXPECT_FALSE(service.DefaultPrinterName().isEmpty());
    const std::optional<PrinterCaps> pdf = service.Printer(CQtPrinterService::kPdfPrinterName);
    ASSERT_TRUE(pdf);
    const PrinterPaper* a4 = pdf->FindPaper(9);
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->sizeTenthMm, QSize(2100, 2970));
    EXPECT_EQ(a4->marginsTenthMm, QMargins());
    ASSERT_TRUE(pdf->DefaultPaper());
    EXPECT_TRUE(pdf->defaultPaperId == 9 || pdf->defaultPaperId == 1) << pdf->defaultPaperId;
    EXPECT_GT(pdf->defaultResolution, 0);
}

}  // namespace
