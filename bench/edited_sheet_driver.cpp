// A contact sheet of 200 edited pictures rendered for the page view: every
// picture carries a filter record (Sharpen, 3 passes) and is rendered the way
// the background renderer does it (exact mode, the cell's size on screen),
// once with the filter and once without, for the time per picture, the total,
// the size of what the pictures then hold and the process's peak memory.
//
//   bench_edited_sheet PHOTO_DIR [COUNT] [CELL_PIXELS]
//
// The photos of PHOTO_DIR (*.jpg) are placed in turn; COUNT defaults to 200,
// CELL_PIXELS (the square each picture is fitted to) to 150.

#include "bench/benchlayout.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/quillanedoc.h"

#include "platform/image/ximage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quillane;

namespace {

struct Pass {
    qint64 ms = 0, slowestMs = 0;
    double heldMb = 0;
};

Pass RenderAll(const std::vector<std::unique_ptr<CDrawImage>>& pictures, int cell) {
    Pass pass;
    QElapsedTimer clock;
    clock.start();
    for (const auto& p : pictures) {
        QElapsedTimer one;
        one.start();
        p->ReloadImage(nullptr, CRect(0, 0, cell, cell));
        pass.slowestMs = std::max(pass.slowestMs, one.elapsed());
        if (p->m_pImage) pass.heldMb += double(p->m_pImage->GetSize()) / (1024.0 * 1024.0);
    }
    pass.ms = clock.elapsed();
    return pass;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO_DIR [COUNT] [CELL_PIXELS]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int cell = argc > 3 ? std::max(8, std::atoi(argv[3])) : 150;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QStringList photos = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    if (photos.isEmpty()) {
        std::fprintf(stderr, "no *.jpg in %s\n", argv[1]);
        return 2;
    }
    std::vector<std::unique_ptr<CDrawImage>> pictures;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<CDrawImage>(CRect(0, 0, 100, 100));
        p->m_strPath = dir.filePath(photos[i % photos.size()]);
        p->m_nFitMode = FIT_SHRINK;
        pictures.push_back(std::move(p));
    }
    const Pass plain = RenderAll(pictures, cell);
    for (const auto& p : pictures)
        p->m_editOps = {std::make_shared<ImageEditOp>(), std::make_shared<ImageEditOp>(ImageEditOp::OpSharpen, 3)};
    const Pass edited = RenderAll(pictures, cell);

    std::printf("contact sheet: %d pictures from %lld photo files, cells of %d pixels\n", count,
                (long long)photos.size(), cell);
    std::printf("without edits: %lld ms (%.1f ms a picture, slowest %lld ms), held %.1f MB\n", (long long)plain.ms,
                double(plain.ms) / count, (long long)plain.slowestMs, plain.heldMb);
    std::printf("sharpen x3:    %lld ms (%.1f ms a picture, slowest %lld ms), held %.1f MB\n", (long long)edited.ms,
                double(edited.ms) / count, (long long)edited.slowestMs, edited.heldMb);
    std::printf("peak memory: %ld MB\n", PeakRssKb() / 1024);
    std::printf("RESULT plain_ms=%lld edited_ms=%lld held_mb=%.1f peak_mb=%ld\n", (long long)plain.ms,
                (long long)edited.ms, edited.heldMb, PeakRssKb() / 1024);
    return 0;
}
