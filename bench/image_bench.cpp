// Decode and encode of a 4000 x 3000 JPEG, the thumbnail path and
// resampling. The picture is generated at start (smooth gradients with some
// texture, so it compresses like a photograph).

#include "bench/benchphoto.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

namespace {

const CxImage& Photo() { return BenchPhoto(); }

// Encoded once, on first use, and shared by the decode and thumbnail benchmarks; the quality of 90
// is set on the local image p, not on Photo().
const QByteArray& PhotoJpeg() {
    static const QByteArray bytes = [] {
        CxImage p(Photo());
        p.SetJpegQuality(90);
        CxMemFile f;
        ximage::EncodeFormat(p, &f, ImageFormat::Jpg);
        return f.Bytes();
    }();
    return bytes;
}

void BM_JpegDecodeFull(benchmark::State& state) {
    const QByteArray& jpg = PhotoJpeg();
    for (auto _ : state) {
        // A new memory file over the same bytes each iteration, so every decode reads from the
        // start.
        CxMemFile f(jpg);
        CxImage img;
        if (!ximage::DecodeFormat(img, &f, ImageFormat::Jpg)) state.SkipWithError("decode failed");
        // Using the pixels keeps the compiler from dropping the decode.
        benchmark::DoNotOptimize(img.GetBits());
    }
}
BENCHMARK(BM_JpegDecodeFull)->Unit(benchmark::kMillisecond);

// The same picture loaded from a file (in the page cache): beside the one
// above, what reading the file costs.
void BM_JpegLoadFromFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile out(path);
    // A write shorter than the JPEG counts as a failure, so a partial file is never timed.
    if (!out.open(QIODevice::WriteOnly) || out.write(PhotoJpeg()) != PhotoJpeg().size()) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    out.close();
    // The file is written once before the loop, so each iteration times only the load.
    for (auto _ : state) {
        CxImage img;
        if (!ximage::Load(img, path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(img.GetBits());
    }
}
BENCHMARK(BM_JpegLoadFromFile)->Unit(benchmark::kMillisecond);

void BM_JpegEncodeQ90(benchmark::State& state) {
    CxImage img(Photo());
    img.SetJpegQuality(90);
    for (auto _ : state) {
        CxMemFile f;
        if (!ximage::EncodeFormat(img, &f, ImageFormat::Jpg)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(f.Size());
    }
}
BENCHMARK(BM_JpegEncodeQ90)->Unit(benchmark::kMillisecond);

void BM_JpegThumbnail85x80(benchmark::State& state) {
    const QByteArray& jpg = PhotoJpeg();
    for (auto _ : state) {
        CxMemFile f(jpg);
        CxImage img;
        CxDecodeOptions options;
        // The decoder gets the 85 x 80 bound as a hint; Resample then gives the exact size: 4000 x
        // 3000 at 85 wide is 85 x 63.75, cut to 63.
        options.maxWidth = 85;
        options.maxHeight = 80;
        if (!ximage::DecodeFormat(img, &f, ImageFormat::Jpg, true, options) ||
            !ximage::Resample(img, 85, 63, RS_BILINEAR))
            state.SkipWithError("thumbnail failed");
    }
}
BENCHMARK(BM_JpegThumbnail85x80)->Unit(benchmark::kMillisecond);

void BM_Resample(benchmark::State& state) {
    // Argument 0 is the resample mode; arguments 1 and 2 are the target width and height.
    const int mode = int(state.range(0));
    for (auto _ : state) {
        CxImage dst;
        // Photo() is only read here; the result goes into dst.
        ximage::Resample(const_cast<CxImage&>(Photo()), state.range(1), state.range(2), mode, &dst);
        benchmark::DoNotOptimize(dst.GetBits());
    }
}
// Three modes at half size (2000 x 1500), the thumbnail size, and a 1.5x enlargement to 6000 x
// 4500.
BENCHMARK(BM_Resample)
    ->Args({RS_BILINEAR, 2000, 1500})
    ->Args({RS_BILINEAR, 85, 63})
    ->Args({RS_NEAREST, 2000, 1500})
    ->Args({RS_BICUBIC, 2000, 1500})
    ->Args({RS_BILINEAR, 6000, 4500})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
