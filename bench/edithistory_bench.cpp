// The image editor's edit history on 12- and 40-megapixel pictures: the
// memory the earlier steps take after six edits, and the time of the edits
// and of undoing and redoing all six, once with every step's picture kept
// (budget unbounded, as the history did before it had a budget) and once
// with the default snapshot budget, where undo replays dropped steps.
//
//   build/bench/bench_edithistory --benchmark_counters_tabular=true
//
// Counters: kept_MB, the pictures of other steps the history holds; rss_MB,
// what the process grew by with the history alive; edit_s, undo_s, redo_s,
// the six edits, six undos and six redos.

#include "quillane/document/imageedithistory.h"

#include "platform/image/ximage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace quillane;
using Clock = std::chrono::steady_clock;

double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / 1048576.0;
}

// A photograph-like 24-bit picture of about `megapixels`, 4:3.
std::unique_ptr<CxImage> Photo(int megapixels) {
    const uint32_t w = megapixels >= 40 ? 7300 : 4000, h = megapixels >= 40 ? 5480 : 3000;
    auto p = std::make_unique<CxImage>();
    p->Create(w, h, 24);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = p->GetBits(y);
        for (uint32_t x = 0; x < w; ++x, row += 3) {
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) & 15);
            row[0] = uint8_t((x / 16 + noise) & 0xff);
            row[1] = uint8_t((y / 12 + noise) & 0xff);
            row[2] = uint8_t(((x + y) / 28 + noise) & 0xff);
        }
    }
    return p;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// range(0): megapixels; range(1): 1 with the default budget, 0 unbounded.
void BM_SixEditsUndoRedo(benchmark::State& state) {
    for (auto _ : state) {
        const double rss0 = ResidentMB();
        CImageEditHistory history;
        if (!state.range(1)) history.SetSnapshotBudget(size_t(-1));
        history.Open(Photo(int(state.range(0))), {});
        const ImageEditOp edits[] = {
            {ImageEditOp::OpColorize, 12, 50},        {ImageEditOp::OpLevels, 20, 10, 110}, {ImageEditOp::OpFlip, 1, 0},
            {ImageEditOp::OpColorBalance, 10, -5, 0}, {ImageEditOp::OpNoise, 20},           {ImageEditOp::OpSharpen, 1},
        };
        auto t = Clock::now();
        for (const ImageEditOp& e : edits) history.Run(e);
        state.counters["edit_s"] = Seconds(t);
        state.counters["kept_MB"] = double(history.SnapshotBytes()) / 1048576.0;
        state.counters["kept"] = double(history.SnapshotCount());
        state.counters["rss_MB"] = ResidentMB() - rss0;
        t = Clock::now();
        while (history.CanUndo()) history.Undo();
        state.counters["undo_s"] = Seconds(t);
        t = Clock::now();
        while (history.CanRedo()) history.Redo();
        state.counters["redo_s"] = Seconds(t);
    }
}
BENCHMARK(BM_SixEditsUndoRedo)
    ->ArgsProduct({{12, 40}, {0, 1}})
    ->ArgNames({"MP", "bounded"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Nine saved edits replayed on opening: before, the editor window came up
// only after this; now it shows first and the replay follows with the
// progress bar.
void BM_ReplayNineSavedEdits(benchmark::State& state) {
    ImageEditOpList saved{std::make_shared<ImageEditOp>()};
    for (const ImageEditOp& e :
         {ImageEditOp(ImageEditOp::OpColorize, 12, 50), ImageEditOp(ImageEditOp::OpLevels, 20, 10, 110),
          ImageEditOp(ImageEditOp::OpFlip, 1, 0), ImageEditOp(ImageEditOp::OpColorBalance, 10, -5, 0),
          ImageEditOp(ImageEditOp::OpNoise, 20), ImageEditOp(ImageEditOp::OpSharpen, 1),
          ImageEditOp(ImageEditOp::OpRotate, 9000), ImageEditOp(ImageEditOp::OpCrop, 100, 100, 2900, 3900),
          ImageEditOp(ImageEditOp::OpBlur, 1)})
        saved.push_back(std::make_shared<ImageEditOp>(e));
    const std::unique_ptr<CxImage> photo = Photo(int(state.range(0)));
    for (auto _ : state) {
        CImageEditHistory history;
        history.Open(std::make_unique<CxImage>(*photo), saved);
        history.ReplaySource();
        state.counters["kept_MB"] = double(history.SnapshotBytes()) / 1048576.0;
    }
}
BENCHMARK(BM_ReplayNineSavedEdits)->Arg(12)->Arg(40)->ArgName("MP")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
