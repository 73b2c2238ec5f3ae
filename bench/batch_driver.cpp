// Command-line driver of the batch export loop for timing runs:
//
//   bench_batch_driver generate DIR COUNT WIDTH HEIGHT   JPEG q90 test photos
//   bench_batch_driver logo PATH                          a 400 x 200 PNG logo with alpha
//   bench_batch_driver run IN_DIR OUT_DIR LOGO WORKERS     stamp, fit into 1024 x 1024, JPEG q85
//
// "run" stamps one text watermark (emboss outline and shadow) and the logo
// at 50 % transparency, as the batch program would with the same settings.

#include "ombrevane/core/batchexporter.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/exportoptions.h"
#include "platform/image/ximage.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace ombrevane;

namespace {

int Generate(const QString& dir, int count, int w, int h) {
    QDir().mkpath(dir);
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
        if (!img.SaveFormat(QStringLiteral("%1/photo%2.jpg").arg(dir).arg(n, 3, 10, QLatin1Char('0')),
                            ImageFormat::Jpg))
            return 1;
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

int Run(const QString& in, const QString& out, const QString& logoPath, int workers) {
    QTemporaryDir profileDir;
    CProfile::InitWithFile(profileDir.filePath(QStringLiteral("bench.ini")));
    static struct : IMessageBoxes {
        int Show(const QString& text, unsigned, const QString&) override {
            std::fprintf(stderr, "%s\n", qPrintable(MessageBoxDisplayText(text)));
            return IDYES;
        }
    } answerYes;
    InstallMessageBoxes(&answerYes);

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
    o.m_bRestrictWidth = false;   // the width governs: landscape photos fit 1024 x 1024
    o.m_bRestrictHeight = true;
    o.m_bAllowStretch = false;
    o.m_strWidth = QStringLiteral("1024");
    o.m_strHeight = QStringLiteral("1024");
    o.m_nQuality = 1;

    CDrawText text;
    text.m_strText = QStringLiteral("Ombrevane sample");
    text.m_rcAnchored = {60, 60, 1460, 260};
    text.m_nHUnit = text.m_nVUnit = UnitPixels;
    LOGFONTA lf = text.m_font.GetLogFont();
    lf.lfHeight = -120;
    text.m_font.SetLogFont(lf);
    text.m_nAlign = 0;
    text.m_crText = RGB(255, 255, 255);
    text.m_nOpacity = 230;
    text.m_bEmboss = 1;
    text.m_bShadow = 1;

    CDrawImage logo;
    logo.LoadImageFile(logoPath);
    logo.m_rcAnchored = {440, 240, 40, 40};
    logo.m_nAnchor = AnchorBottomRight;
    logo.m_nHUnit = logo.m_nVUnit = UnitPixels;
    logo.m_nTransparency = 50;

    std::vector<BatchRow> rows;
    const QStringList files = QDir(in).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString& f : files) rows.push_back(BatchRow{f, QDir(in).filePath(f), QStringLiteral("0")});

    CBatchExporter exporter(o);
    exporter.SetObjects({&text, &logo});
    exporter.SetWorkerCount(workers);
    QElapsedTimer timer;
    timer.start();
    const CBatchExporter::Result res = exporter.Run(rows);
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
    if (a.size() == 6 && a[1] == QLatin1String("generate"))
        return Generate(a[2], a[3].toInt(), a[4].toInt(), a[5].toInt());
    if (a.size() == 3 && a[1] == QLatin1String("logo")) return MakeLogo(a[2]);
    if (a.size() == 6 && a[1] == QLatin1String("run")) return Run(a[2], a[3], a[4], a[5].toInt());
    std::fprintf(stderr,
                 "usage: bench_batch_driver generate DIR COUNT W H | logo PATH | run IN OUT LOGO WORKERS\n");
    return 2;
}
