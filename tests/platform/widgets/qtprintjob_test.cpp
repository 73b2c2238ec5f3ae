// What a print job hands a print queue's printer: the paper, and how a
// landscape page goes onto it. A printer with paper is handed the paper
// upright and the landscape orientation (it turns the page onto the sheet
// itself); a queue that writes files is handed the page as it lies, so that
// the file's pages are landscape, as the PDF printer's are.
#include "platform/widgets/qtprintjob.h"
#include "platform/print/devmode.h"
#include "platform/widgets/qtprinterservice.h"
#include "tests/support/guiapp.h"

#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

TEST(QtPrintJob, HandsTheQueueThePageAsItsSheetWants) {
    EnsureGuiApplication();
    struct Case {
        const char* what;
        int paperId, orientation;
        QSize userTenthMm;  // DMPAPER_USER
        bool writesFiles;
        QPageLayout::Orientation handed;
        QSizeF sheetPt;  // the sheet as it lies
    };
    const Case cases[] = {
        {"printer, Letter landscape",
         DMPAPER_LETTER,
         DMORIENT_LANDSCAPE,
         {},
         false,
         QPageLayout::Landscape,
         {792, 612}},
        {"file queue, Letter landscape",
         DMPAPER_LETTER,
         DMORIENT_LANDSCAPE,
         {},
         true,
         QPageLayout::Portrait,
         {792, 612}},
        {"file queue, A4 portrait", DMPAPER_A4, DMORIENT_PORTRAIT, {}, true, QPageLayout::Portrait, {595, 842}},
        {"file queue, own size landscape",
         DMPAPER_USER,
         DMORIENT_LANDSCAPE,
         {1500, 2000},
         true,
         QPageLayout::Portrait,
         {567, 425}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDevMode devMode;
        devMode.SetPaperSize(c.paperId);
        devMode.SetPaperWidth(c.userTenthMm.width());
        devMode.SetPaperLength(c.userTenthMm.height());
        devMode.SetOrientation(c.orientation);
        devMode.SetPrintQuality(600);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);  // no print system needed
        CQtPrintJob::SetUpPrinter(printer, devMode, c.writesFiles);
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.orientation(), c.handed);
        const QSizeF sheet = layout.fullRectPoints().size();
        EXPECT_NEAR(sheet.width(), c.sheetPt.width(), 1.0);
        EXPECT_NEAR(sheet.height(), c.sheetPt.height(), 1.0);
        if (!c.writesFiles) {
            EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
        }
        EXPECT_EQ(printer.resolution(), 600);
        EXPECT_EQ(printer.copyCount(), 1);
        EXPECT_TRUE(printer.fullPage());
    }
    // Neither the PDF printer nor a queue the print system does not know
    // writes files through a queue.
    EXPECT_FALSE(CQtPrinterService::WritesFiles(CQtPrinterService::kPdfPrinterName));
    EXPECT_FALSE(CQtPrinterService::WritesFiles(QStringLiteral("no such queue")));
}

}  // namespace
