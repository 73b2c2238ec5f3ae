// The image editor on a 12-megapixel picture: the time from moving an
// effect slider to the refreshed After preview (target: under 50 ms; the
// preview works on a copy fitted to its frame), opening an effect dialog
// (the picture is resampled once), and Apply back to the page: the page
// picture rendered afresh from its file and the handed-back records at the
// size it is shown.

#include "bench/benchphoto.h"
#include "platform/image/imagesave.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/imageedithistory.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/editor/dialogs/effectdlg.h"
#include "quillane/editor/dialogs/imagepreview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace quillane;

CxImage& Photo() {
    static CxImage photo(BenchPhoto());
    return photo;
}

// Slider moved -> After recomputed and painted, for each effect.
void BM_SliderToPreview(benchmark::State& state) {
    const auto kind = EffectKind(Effects()[size_t(state.range(0))].command.id);
    CEffectDlg dlg(kind, &Photo());
    dlg.show();
    QApplication::processEvents();
    QSlider* slider = dlg.Slider(0);
    int v = slider->minimum();
    for (auto _ : state) {
        v = v >= slider->maximum() ? slider->minimum() : v + 1;
        slider->setValue(v);
        dlg.AfterPreview()->repaint();
    }
    state.SetLabel(dlg.windowTitle().toStdString());
}
// Every effect of the table, in its order.
BENCHMARK(BM_SliderToPreview)->DenseRange(0, int(Effects().size()) - 1)->Unit(benchmark::kMillisecond);

void BM_OpenEffectDialog(benchmark::State& state) {
    for (auto _ : state) {
        CEffectDlg dlg(EffectKind::Levels, &Photo());
        benchmark::DoNotOptimize(dlg.AfterImage());
    }
}
BENCHMARK(BM_OpenEffectDialog)->Unit(benchmark::kMillisecond);

// Apply: the page picture (shown 900 x 675) renders from its JPEG file with
// an edit session's records, as the page window does after Apply.
void BM_ApplyToPage(benchmark::State& state) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    static bool written = ximage::SaveFormat(Photo(), path, ImageFormat::Jpg);
    if (!written) return state.SkipWithError("cannot write the picture");
    CImageEditHistory history;
    history.Open(std::make_unique<CxImage>(), {});
    for (const ImageEditOp& r :
         {ImageEditOp(ImageEditOp::OpColorize, 12, 50), ImageEditOp(ImageEditOp::OpLevels, 20, 10, 110),
          ImageEditOp(ImageEditOp::OpCrop, 100, 100, 3900, 2900), ImageEditOp(ImageEditOp::OpBlur, 2)})
        history.EndOperation(&r);
    CDrawImage::RenderInputs in;
    in.path = path;
    in.ops = history.HandBack();
    in.target = CRect(0, 0, 900, 675);
    in.renderMode = ImageEditOp::kRenderExact;
    in.forWindow = true;
    in.fitMode = 1;
    for (auto _ : state) {
        CDrawImage::Rendering r = CPictureRenderer::Render(in);
        benchmark::DoNotOptimize(r.picture.get());
    }
}
BENCHMARK(BM_ApplyToPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
