// Printing a 40-page layout of 160 pictures of 12 megapixels to a PDF file
// at 300 dpi in the Optimize mode: total time, peak memory and the size of
// the file.
//
//   bench_print PHOTO_DIR OUT.pdf [MODE [WORKERS]]
//
// MODE 0 Normal, 1 Optimize (default), 2 Alpha; WORKERS the job's render
// workers (default: one per usable processor).
//
// The photos of PHOTO_DIR (*.jpg) are placed in turn, four per page.

#include "bench/benchlayout.h"
#include "platform/print/devmode.h"
#include "platform/widgets/qtprinterservice.h"
#include "platform/widgets/qtprintjob.h"
#include "quillane/print/docprinter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <memory>

using namespace quillane;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PHOTO_DIR OUT.pdf [MODE [WORKERS]]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[2]);

    CQuillaneDoc doc;
    doc.m_nPrintMode = argc > 3 ? std::atoi(argv[3]) : 1;
    const BenchLayout layout = FillBenchLayout(doc, argv[1]);
    if (layout.pictures.empty()) return 2;
    const long baseKb = PeakRssKb();

    CDevMode devMode;
    devMode.SetPaperSize(DMPAPER_A4);
    devMode.SetOrientation(DMORIENT_PORTRAIT);
    devMode.SetPrintQuality(300);
    CQtPrintJob job(CQtPrinterService::kPdfPrinterName, devMode, out);
    QElapsedTimer clock;
    clock.start();
    if (!job.Begin(QStringLiteral("bench"))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    CDocPrinter printer(doc, nullptr, nullptr);
    if (argc > 4) printer.SetRenderWorkers(std::atoi(argv[4]));
    const bool ok = printer.PrintPages(job, CDocPrinter::PageOrder(1, kBenchPages, 1, false), 1, kBenchPages) &&
                    job.End();
    const qint64 ms = clock.elapsed();
    const long cpuMs = CpuMs();

    std::printf("layout: %d pages, %d pictures from %lld photo files, mode %d, 300 dpi\n", kBenchPages,
                kBenchPages * kBenchPerPage, (long long)layout.photoFiles, doc.m_nPrintMode);
    std::printf("printed to %s: %lld ms, %lld MB\n", argv[2], (long long)ms, (long long)(QFileInfo(out).size() >> 20));
    std::printf("peak memory: %ld MB (%ld MB before printing)\n", PeakRssKb() / 1024, baseKb / 1024);
    std::printf("RESULT print_ms=%lld cpu_ms=%ld peak_mb=%ld\n", (long long)ms, cpuMs, PeakRssKb() / 1024);
    return ok ? 0 : 1;
}
