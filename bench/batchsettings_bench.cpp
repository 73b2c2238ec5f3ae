// Repainting the Batch Settings page at 1600 x 1000 with a 12-megapixel
// sample and five watermark objects: two texts with emboss outline and
// shadow, a picture turned by 30 degrees, a plain text and a plain picture.
// The canvas repaints on every mouse move of a drag, so one repaint must
// stay well under a frame at 120 frames per second (8 ms).

#include "bench/benchphoto.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/batchsettingspage.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace ombrevane;

CDrawObj* Obj(CBatchSettingsPage& page, size_t i) { return const_cast<CDrawObj*>(page.Canvas()->Objects().at(i)); }

std::unique_ptr<CBatchSettingsPage> MakePage() {
    auto page = std::make_unique<CBatchSettingsPage>();
    page->resize(1600, 1000);
    page->show();
    QApplication::processEvents();
    const CxImage& photo = BenchPhoto();
    page->ShowSample(photo, QStringLiteral("photo.jpg"), QStringLiteral("4000 x 3000"));
    page->OnAddText();
    page->OnAddImage();
    page->OnAddText();
    page->OnAddImage();
    // Two texts with outline and shadow.
    for (size_t i : {size_t(0), size_t(1)}) {
        auto* t = dynamic_cast<CDrawText*>(Obj(*page, i));
        t->m_bEmboss = 1;
        t->m_bShadow = 1;
        t->m_nOpacity = 220;
        t->m_font.SetHeight(-120);
        t->m_strText = QStringLiteral("Ombrevane sample watermark");
    }
    // The picture turned by 30 degrees.
    Obj(*page, 2)->m_fAngle = 30.f;
    auto* img = dynamic_cast<CDrawImage*>(Obj(*page, 2));
    img->m_nTransparency = 30;
    // Spread them out.
    const CRect pic = page->Canvas()->GetPictureRect();
    int n = 0;
    for (const CDrawObj* c : page->Canvas()->Objects()) {
        auto* o = const_cast<CDrawObj*>(c);
        CRect r = o->m_position;
        r.OffsetRect(pic.left + 60 + 230 * (n % 3) - r.left, pic.top + 120 + 200 * (n / 3) - r.top);
        o->MoveTo(r, page->Canvas());
        ++n;
    }
    page->Canvas()->InvalidateCanvas();
    page->repaint();
    // QL_GRAB_DIR=<folder> saves what the benchmark paints there.
    if (const QString dir = qEnvironmentVariable("QL_GRAB_DIR"); !dir.isEmpty())
        page->grab().save(dir + QStringLiteral("/batchsettings-bench.png"));
    return page;
}

// Made on first use; gone before the application.
std::unique_ptr<CBatchSettingsPage> g_page;

CBatchSettingsPage& Page() {
    if (!g_page) g_page = MakePage();
    return *g_page;
}

// The whole page: canvas, buttons and the property panel.
void BM_FullPageRepaint(benchmark::State& state) {
    CBatchSettingsPage& page = Page();
    for (auto _ : state) page.repaint();
}
BENCHMARK(BM_FullPageRepaint)->Unit(benchmark::kMillisecond);

// What a drag repaints on each mouse move: the first text moved by a pixel
// and the canvas painted.
void BM_DragFrame(benchmark::State& state) {
    CBatchSettingsPage& page = Page();
    CDrawObj* text = Obj(page, 0);
    int step = 1;
    for (auto _ : state) {
        CRect r = text->m_position;
        r.OffsetRect(step, 0);
        step = -step;
        text->MoveTo(r, page.Canvas());
        page.Canvas()->InvalidateCanvas();
        page.repaint(page.Canvas()->GetCanvasRect().ToQRect());
    }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// Turning the shadowed text: the angle changes on every frame.
void BM_RotateFrame(benchmark::State& state) {
    CBatchSettingsPage& page = Page();
    CDrawObj* text = Obj(page, 1);
    float angle = 0.f;
    for (auto _ : state) {
        angle += 1.f;
        text->m_fAngle = angle;
        page.Canvas()->InvalidateCanvas();
        page.repaint(page.Canvas()->GetCanvasRect().ToQRect());
    }
}
BENCHMARK(BM_RotateFrame)->Unit(benchmark::kMillisecond);

// A shadow property changing on every frame (the text is drawn anew).
void BM_ShadowChangeFrame(benchmark::State& state) {
    CBatchSettingsPage& page = Page();
    auto* text = dynamic_cast<CDrawText*>(Obj(page, 1));
    int angle = 0;
    for (auto _ : state) {
        text->m_dShadowAngle = (angle++) % 360;
        page.Canvas()->InvalidateCanvas();
        page.repaint(page.Canvas()->GetCanvasRect().ToQRect());
    }
}
BENCHMARK(BM_ShadowChangeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page.reset();
    return 0;
}
