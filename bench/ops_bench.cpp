// The heavy picture operations on a 4000 x 3000 true-colour picture: the
// resample a page picture starts with, a free rotation by 30 degrees as the
// edit replay runs it, the 3 x 3 blur, the 3 x 3 median and the reduction to
// 256 colours through the octree quantizer. bench/ops.sh times the resample
// and the blur of peer tools on the same kind of picture.

#include "bench/benchphoto.h"
#include "common/imageeditop.h"
#include "platform/image/ops/filters.h"
#include "platform/image/ops/octreequantizer.h"
#include "platform/image/ops/resample.h"
#include "platform/image/ops/transform.h"
#include "platform/image/ximage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

const CxImage& Photo() { return BenchPhoto(); }

template <class Fn>
void RunOnCopy(benchmark::State& state, Fn&& fn) {
    for (auto _ : state) {
        state.PauseTiming();
        CxImage img(Photo());
        state.ResumeTiming();
        if (!fn(img)) state.SkipWithError("operation failed");
        benchmark::DoNotOptimize(img.GetBits());
    }
}

void BM_Resample1024(benchmark::State& state) {
    const CxImage& src = Photo();
    for (auto _ : state) {
        CxImage dst;
        if (!ximage::Resample(const_cast<CxImage&>(src), 1024, 768, RS_BILINEAR, &dst))
            state.SkipWithError("resample failed");
        benchmark::DoNotOptimize(dst.GetBits());
    }
}
BENCHMARK(BM_Resample1024)->Unit(benchmark::kMillisecond);

void BM_Rotate30Bicubic(benchmark::State& state) {
    const RGBQUAD black{};
    RunOnCopy(state,
              [&](CxImage& img) { return ximage::Rotate2(img, 30.0f, nullptr, IM_BICUBIC, OM_TRANSPARENT, &black); });
}
BENCHMARK(BM_Rotate30Bicubic)->Unit(benchmark::kMillisecond);

void BM_Rotate30Bilinear(benchmark::State& state) {
    const RGBQUAD black{};
    RunOnCopy(state,
              [&](CxImage& img) { return ximage::Rotate2(img, 30.0f, nullptr, IM_BILINEAR, OM_TRANSPARENT, &black); });
}
BENCHMARK(BM_Rotate30Bilinear)->Unit(benchmark::kMillisecond);

void BM_Rotate30Nearest(benchmark::State& state) {
    const RGBQUAD black{};
    RunOnCopy(state,
              [&](CxImage& img) { return ximage::Rotate2(img, 30.0f, nullptr, IM_NEAREST, OM_TRANSPARENT, &black); });
}
BENCHMARK(BM_Rotate30Nearest)->Unit(benchmark::kMillisecond);

void BM_Blur3x3(benchmark::State& state) {
    static const long kernel[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    RunOnCopy(state, [](CxImage& img) { return ximage::Filter(img, kernel, 3, 9, 0); });
}
BENCHMARK(BM_Blur3x3)->Unit(benchmark::kMillisecond);

void BM_Median3(benchmark::State& state) {
    RunOnCopy(state, [](CxImage& img) { return ximage::Median(img, 3); });
}
BENCHMARK(BM_Median3)->Unit(benchmark::kMillisecond);

// The octree palette alone, then the whole "256 colours" edit (palette plus
// error-diffused mapping).
void BM_OctreePalette256(benchmark::State& state) {
    const CxImage& src = Photo();
    for (auto _ : state) {
        COctreeQuantizer q(256, 7);
        q.ProcessImage(src);
        RGBQUAD pal[256] = {};
        benchmark::DoNotOptimize(q.GetColorTable(pal, 256));
    }
}
BENCHMARK(BM_OctreePalette256)->Unit(benchmark::kMillisecond);

void BM_Octree256Edit(benchmark::State& state) {
    const ImageEditOp rec(ImageEditOp::Op256Colors);
    RunOnCopy(state, [&](CxImage& img) { return rec.Replay(img, 1.0f, 1) == ImageEditOp::Result::Done; });
}
BENCHMARK(BM_Octree256Edit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
