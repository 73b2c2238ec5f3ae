// Command-line driver of the batch export loop for timing runs:
//
//   bench_batch_driver generate DIR COUNT WIDTH HEIGHT [exif]
//                                                        JPEG q90 test photos; with "exif" each
//                                                        carries a 160 x 120 Exif thumbnail, as
//                                                        cameras write them
//   bench_batch_driver logo PATH                          a 400 x 200 PNG logo with alpha
//   bench_batch_driver run IN_DIR OUT_DIR LOGO WORKERS [FIT]
//                                                        stamp, fit into 1024 x 1024 (or FIT x FIT),
//                                                        JPEG q85
//
// "run" stamps three text watermarks (120 px with emboss outline and shadow,
// a 24 px caption with both, a 40 px plain credit line) and the logo at 50 %
// transparency, as the batch program would with the same settings.

#include "ombrevane/core/batchexporter.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/exporthost.h"
#include "ombrevane/core/exportoptions.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/ops/resample.h"
#include "platform/image/ximage.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "tests/support/exifjpeg.h"
#include "tests/support/scopedinstall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

using namespace ombrevane;

namespace {

int Generate(const QString& dir, int count, int w, int h, bool exif) {
    QDir().mkpath(dir);
    // A panorama beyond the memory limit is made whole here; only the
    // export is measured under the limit.
    CxImage::SetMaxDimensions(30000, 30000, uint64_t(4) << 30);
    std::mt19937 rng(7);
    for (int n = 0; n < count; ++n) {
        CxImage img;
        if (!img.Create(uint32_t(w), uint32_t(h), 24)) return 1;
        // Smooth colour fields with some grain, roughly what photos compress like.
        const int phase = n * 37;
        for (int y = 0; y < h; ++y) {
            uint8_t* row = img.GetBits(uint32_t(y));
            for (int x = 0; x < w; ++x) {
                const int g = int(rng() & 15);
                row[3 * x] = uint8_t((x * 255 / w + phase + g) & 255);
                row[3 * x + 1] = uint8_t((y * 255 / h + g) & 255);
                row[3 * x + 2] = uint8_t(((x + y) * 127 / (w + h) + 2 * phase + g) & 255);
            }
        }
        img.SetJpegQuality(90);
        CxMemFile jpeg, thumb;
        CxImage small;
        if (!ximage::EncodeFormat(img, &jpeg, ImageFormat::Jpg)) return 1;
        QByteArray bytes = jpeg.Bytes();
        if (exif) {
            if (!ximage::Resample(img, 160, 120, RS_BILINEAR, &small) ||
                !ximage::EncodeFormat(small, &thumb, ImageFormat::Jpg))
                return 1;
            bytes = WithExifThumbnail(bytes, thumb.Bytes());
        }
        QFile file(QStringLiteral("%1/photo%2.jpg").arg(dir).arg(n, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) return 1;
    }
    return 0;
}

int MakeLogo(const QString& path) {
    QImage logo(400, 200, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 90, 200, 220));
    p.setPen(QPen(Qt::white, 8));
    p.drawRoundedRect(QRectF(10, 10, 380, 180), 40, 40);
    p.end();
    return logo.save(path, "PNG") ? 0 : 1;
}

// A left-aligned text watermark placed in pixels, `pixels` high.
std::unique_ptr<CDrawText> MakeText(const QString& s, AnchoredRect at, int pixels, COLORREF colour, int opacity) {
    auto t = std::make_unique<CDrawText>();
    t->m_strText = s;
    t->m_rcAnchored = at;
    t->m_nHUnit = t->m_nVUnit = UnitPixels;
    t->m_font.SetHeight(-pixels);
    t->m_nAlign = 0;
    t->m_crText = colour;
    t->m_nOpacity = opacity;
    return t;
}

// The run shows nothing and asks nothing: its messages go to the error
// output, and an existing output is replaced.
class QuietHost : public IExportHost {
public:
    void Tell(const QString& text, Tone, const QString&) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    Answer AskOverwrite(const QString&, const QString&) override { return Answer::YesToAll; }
    void Begin(int) override {}
    void Show(const QString&) override {}
    void Pump(bool) override {}
    bool Cancelled() const override { return false; }
    void Step() override {}
    void End() override {}
};

int Run(const QString& in, const QString& out, const QString& logoPath, int workers, int fit) {
    QTemporaryDir profileDir;
    CProfile::InitWithFile(profileDir.filePath(QStringLiteral("bench.ini")));
    struct : IMessageBoxes {
        int Show(const QString& text, unsigned, const QString&) override {
            std::fprintf(stderr, "%s\n", qPrintable(MessageBoxDisplayText(text)));
            return IDYES;
        }
    } answerYes;
    ScopedInstall<IMessageBoxes> boxes(InstallMessageBoxes, &answerYes);
    // No progress window is installed: the run reports to the silent default.

    CExportOptions o;
    o.Load();
    o.OnSpecifyFolder();
    o.m_strFolder = out;
    o.OnKeepName();
    o.m_nFormat = 1;
    o.m_nJpegQuality = 85;
    o.m_bResize = true;
    o.m_nUnit = 0;
    o.m_bAspectRatio = true;
    o.m_bRestrictWidth = false;  // the width governs: landscape photos fit 1024 x 1024
    o.m_bRestrictHeight = true;
    o.m_bAllowStretch = false;
    o.m_strWidth = QString::number(fit);
    o.m_strHeight = QString::number(fit);
    o.m_nQuality = 1;

    // The main mark; a caption with shadow and emboss; a plain credit line.
    const auto text = MakeText(QStringLiteral("Ombrevane sample"), {60, 60, 1460, 260}, 120, RGB(255, 255, 255), 230);
    text->m_bEmboss = text->m_bShadow = 1;
    const auto caption = MakeText(QStringLiteral("Photo: Ombrevane sample caption 2024"), {60, 300, 1060, 360}, 24,
                                  RGB(255, 255, 230), 240);
    caption->m_bEmboss = caption->m_bShadow = 1;
    const auto credit = MakeText(QStringLiteral("All rights reserved"), {900, 140, 60, 60}, 40, RGB(250, 250, 250),
                                 200);
    credit->m_nAnchor = AnchorBottomRight;
    credit->m_nAlign = 2;

    CDrawImage logo;
    logo.LoadImageFile(logoPath);
    logo.m_rcAnchored = {440, 240, 40, 40};
    logo.m_nAnchor = AnchorBottomRight;
    logo.m_nHUnit = logo.m_nVUnit = UnitPixels;
    logo.m_nTransparency = 50;

    std::vector<BatchRow> rows;
    const QStringList files = QDir(in).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString& f : files) rows.push_back(BatchRow{f, QDir(in).filePath(f)});

    CBatchExporter exporter(o);
    exporter.SetObjects({text.get(), caption.get(), credit.get(), &logo});
    exporter.SetWorkerCount(workers);
    QElapsedTimer timer;
    timer.start();
    QuietHost host;
    const CBatchExporter::Result res = exporter.Run(rows, host);
    std::printf("%d pictures in %.3f s with %d worker(s)\n", res.written, timer.nsecsElapsed() / 1e9,
                exporter.WorkerCount());
    CProfile::Shutdown();
    return res.written == int(rows.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if ((a.size() == 6 || (a.size() == 7 && a[6] == QLatin1String("exif"))) && a[1] == QLatin1String("generate"))
        return Generate(a[2], a[3].toInt(), a[4].toInt(), a[5].toInt(), a.size() == 7);
    if (a.size() == 3 && a[1] == QLatin1String("logo")) return MakeLogo(a[2]);
    if ((a.size() == 6 || a.size() == 7) && a[1] == QLatin1String("run"))
        return Run(a[2], a[3], a[4], a[5].toInt(), a.size() == 7 ? a[6].toInt() : 1024);
    std::fprintf(stderr, "usage: bench_batch_driver generate DIR COUNT W H [exif] | logo PATH | "
                         "run IN OUT LOGO WORKERS [FIT]\n");
    return 2;
}
