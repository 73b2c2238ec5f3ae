// Printing a 40-page layout of 160 pictures of 12 megapixels to a PDF file
// at 300 dpi in the Optimize mode: total time, peak memory and the size of
// the file.
//
//   bench_print PHOTO_DIR OUT.pdf [MODE [WORKERS]]
//   bench_print PHOTO_DIR --decodes [MODE]
//
// MODE 0 Normal, 1 Optimize (default), 2 Alpha; WORKERS the job's render
// workers (default: one per usable processor).
//
// The photos of PHOTO_DIR (*.jpg) are placed in turn, four per page.
//
// --decodes prints nothing to a file: for each picture of the job, in the
// order it is drawn, it says what the job decodes of its file, as djpeg's
// arguments one to a line (-scale M/8 -crop WxH+X+Y -outfile /dev/null and
// the file), so that a decode floor decodes what the print needs.

#include "bench/benchlayout.h"
#include "platform/print/devmode.h"
#include "platform/widgets/qtprinterservice.h"
#include "platform/widgets/qtprintjob.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/print/docprinter.h"
#include "quillane/render/printpictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>
#include <memory>

using namespace quillane;

namespace {

// What the job decodes of each picture's file, rendered as the job renders
// it (each distinct picture and place once), as djpeg's arguments.
int ListDecodes(CQuillaneDoc& doc, const CDevMode& devMode) {
    const QString scratch = QDir::temp().filePath(QStringLiteral("bench_print_decodes.pdf"));
    CQtPrintJob job(CQtPrinterService::kPdfPrinterName, devMode, scratch);
    if (!job.Begin(QStringLiteral("bench"))) return 1;
    const PrinterDeviceMetrics m = job.Metrics();
    job.Abort();
    const bool direct = doc.m_nPrintMode != 2;
    const PrintPictures pictures = CollectPrintPictures(doc, CDocPrinter::PageOrder(1, kBenchPages, 1, false), direct,
                                                        direct ? float(m.logPixelsX) / 100.0f : 1.0f,
                                                        CRect(0, 0, m.physicalWidth, m.physicalHeight));
    std::map<QString, QStringList> seen;
    for (const CDrawImage::RenderInputs& in : pictures.inputs) {
        const QString key =
            QStringLiteral("%1 %2x%3 %4").arg(in.path).arg(in.target.Width()).arg(in.target.Height()).arg(in.fitMode);
        auto it = seen.find(key);
        if (it == seen.end()) {
            const CDrawImage::Rendering r = CPictureRenderer::Render(in);
            if (r.decodedFrom.isEmpty() || r.decodedAt.isEmpty()) {
                std::fprintf(stderr, "%s could not be read\n", qPrintable(in.path));
                return 1;
            }
            const QRect& part = r.decodedPart;
            it = seen.emplace(key,
                              QStringList{QStringLiteral("-scale"),
                                          QStringLiteral("%1/8").arg(8 * r.decodedAt.width() / r.decodedFrom.width()),
                                          QStringLiteral("-crop"),
                                          QStringLiteral("%1x%2+%3+%4")
                                              .arg(part.width())
                                              .arg(part.height())
                                              .arg(part.x())
                                              .arg(part.y()),
                                          QStringLiteral("-outfile"), QStringLiteral("/dev/null"), in.path})
                     .first;
        }
        for (const QString& arg : it->second) std::printf("%s\n", QFile::encodeName(arg).constData());
    }
    return 0;
}

}  // namespace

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
    if (out == QStringLiteral("--decodes")) return ListDecodes(doc, devMode);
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
