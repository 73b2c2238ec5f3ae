// Re-arranging a 200-page contact sheet of 2000 pictures after a margin
// change (the page setup command, all pages arranged, Do), and undoing it.
// The pictures have no pixels: arrangement and undo never touch them.

#include "quillane/document/arrange.h"
#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/commands/pagesetupcommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quillane;

constexpr int kPages = 200;
constexpr int kPictures = 2000;

// A document of kPages 2 x 5 Contact Sheet pages holding kPictures
// pictures, registered with the undo manager.
struct Sheet {
    UndoManager manager;
    CQuillaneDoc doc;
    bool wide = false;

    Sheet() {
        g_pUndoManager = &manager;
        doc.CreateDefaultLayouts();
        manager.Register(&doc, 100, &CQuillaneDoc::OnUndoNotify);
        CPageLayout& first = *doc.FindPageLayout(1);
        first.SetGrid(2, 5);
        *doc.GetDefaultLayout() = first;
        for (int i = 0; i < kPictures; ++i) {
            auto pic = std::make_unique<CDrawImage>(CRect(0, 0, 10, 10));
            pic->m_nPage = 1;
            doc.AddObject(std::move(pic));
        }
        doc.m_nArrangeFirstPage = doc.m_nArrangeLastPage = 1;
        doc.ArrangeObjects(0, ARRANGE_SCOPE_RANGE, nullptr);
    }
    ~Sheet() { g_pUndoManager = nullptr; }

    // What a margin change does: the command's snapshot, the new margins,
    // every page arranged again, the command's Do.
    void ChangeMargins() {
        auto* cmd = new CPageSetupCommand(&doc, nullptr, CLayoutCommand::ObjectOrder(doc));
        wide = !wide;
        const float m = wide ? 80.0f : 39.37f;
        doc.m_margins = doc.m_rulerMarkers = CMarginsF{m, m, m, m};
        doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
        cmd->Do();
    }
};

void BM_RearrangeAfterMarginChange(benchmark::State& state) {
    Sheet sheet;
    if (sheet.doc.m_nPageCount != kPages) state.SkipWithError("the sheet does not have 200 pages");
    for (auto _ : state) {
        sheet.ChangeMargins();
        benchmark::DoNotOptimize(sheet.doc.GetObjects().data());
    }
    // Every picture moved with the margins, none left its page.
    const CDrawObj& last = *sheet.doc.GetObjects().back();
    if (last.m_nPage != kPages || last.m_rcfPage.right > sheet.doc.m_fPageWidth - sheet.doc.m_margins.right + 0.5f)
        state.SkipWithError("the pictures were not arranged into the new margins");
    state.counters["pages"] = sheet.doc.m_nPageCount;
}
BENCHMARK(BM_RearrangeAfterMarginChange)->Unit(benchmark::kMillisecond);

void BM_UndoMarginChange(benchmark::State& state) {
    Sheet sheet;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.ChangeMargins();
        state.ResumeTiming();
        sheet.manager.Undo(&sheet.doc, 1);
        benchmark::DoNotOptimize(sheet.doc.GetObjects().data());
    }
}
BENCHMARK(BM_UndoMarginChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
