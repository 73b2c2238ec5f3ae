// A layout of many pictures saved and opened again, as a user who placed a
// folder of photos does: the cost of a save per picture at any size, and
// what a reopened layout holds.
//
//   bench_layout_save save PHOTO_DIR COUNT OUT.qlx [PLACED_DIR]
//       COUNT pictures, twelve a page (a contact sheet of 3 x 4), each
//       holding its thumbnail (as Add Images places them), saved to OUT.qlx;
//       the save's wall and CPU time in all and per picture. With
//       PLACED_DIR the pictures name the photos' files there instead (a
//       folder that is not there yet stores the thumbnails: a layout whose
//       next save renders every picture afresh once the folder is there).
//   bench_layout_save open IN.qlx [RESAVE.qlx]
//       opens the layout: time, memory held after the open and peak memory;
//       with RESAVE, saves it again there (time per picture).
//
// Prints a line "RESULT key=value ..." for the script (bench/layout_save.sh).

#include "bench/benchlayout.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"

#include "platform/image/ximage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace quillane;

namespace {

// Resident memory now, in KB.
long RssKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// The most memory resident since the last ResetPeak(), in KB (the peak of
// the whole run where the system cannot reset it).
void ResetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
long PeakSinceResetKb() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
        std::fclose(f);
    }
    return kb > 0 ? kb : PeakRssKb();
}

struct Timed {
    qint64 ms = 0;
    long cpuMs = 0;
    long extraKb = 0;  // the save's peak above what was resident when it began
    bool ok = false;
};

Timed Save(CQuillaneDoc& doc, const QString& path) {
    Timed t;
    const long before = RssKb();
    ResetPeak();
    const long cpu0 = CpuMs();
    QElapsedTimer clock;
    clock.start();
    t.ok = doc.OnSaveDocument(path);
    t.ms = clock.elapsed();
    t.cpuMs = CpuMs() - cpu0;
    t.extraKb = std::max(0L, PeakSinceResetKb() - before);
    return t;
}

int SaveNew(const QString& photoDir, int count, const QString& out, const QString& placedDir) {
    const QDir dir(photoDir);
    const QStringList photos = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    if (photos.isEmpty()) {
        std::fprintf(stderr, "no *.jpg in %s\n", qPrintable(photoDir));
        return 2;
    }
    CQuillaneDoc doc;
    doc.CreateDefaultLayouts();
    constexpr int kCols = 3, kRows = 4, kPerPage = kCols * kRows;
    const int pages = (count + kPerPage - 1) / kPerPage;
    doc.m_nPageCount = pages;
    for (int p = 2; p <= pages; ++p) {
        auto rec = CPageLayout::CreateDefault();
        rec->m_nPage = p;
        doc.PageLayouts().push_back(std::move(rec));
    }
    const float W = doc.m_fPageWidth, H = doc.m_fPageHeight;
    const float cellW = (W - 2 * 40 - 20 * (kCols - 1)) / kCols, cellH = (H - 2 * 40 - 20 * (kRows - 1)) / kRows;
    // The thumbnail a placed picture holds until a page shows it: 160 x 120
    // of a 4000 x 3000 photo.
    CxImage thumb;
    thumb.Create(160, 120, 24);
    for (uint32_t y = 0; y < 120; ++y) {
        uint8_t* row = thumb.GetBits(y);
        for (uint32_t x = 0; x < 160 * 3; ++x) row[x] = uint8_t(x + y);
    }
    thumb.SetOrignWidth(4000);
    thumb.SetOrignHeight(3000);
    for (int i = 0; i < count; ++i) {
        const int page = i / kPerPage + 1, cell = i % kPerPage;
        const float l = 40 + float(cell % kCols) * (cellW + 20), t = 40 + float(cell / kCols) * (cellH + 20);
        const CRect rc(int(l), int(t), int(l + cellW), int(t + cellH));
        auto obj = std::make_unique<CDrawImage>(rc);
        obj->m_nPage = page;
        obj->m_rcPage = rc;
        obj->m_rcfPage = CFloatRect{l, t, l + cellW, t + cellH};
        obj->m_strPath = placedDir.isEmpty() ? dir.filePath(photos[i % photos.size()])
                                             : placedDir + u'/' + photos[i % photos.size()];
        obj->m_pImage = std::make_unique<CxImage>(thumb);
        doc.AddObject(std::move(obj));
    }
    const Timed t = Save(doc, out);
    std::printf(
        "save of %d pictures (%d pages, %lld photo files): %lld ms, %.2f ms and %.2f CPU-ms a picture, %ld MB at "
        "most above the layout%s\n",
        count, pages, (long long)photos.size(), (long long)t.ms, double(t.ms) / count, double(t.cpuMs) / count,
        t.extraKb / 1024, t.ok ? "" : " (FAILED)");
    std::printf("RESULT pictures=%d save_ms=%lld save_cpu_ms=%ld per_picture_ms=%.2f save_extra_mb=%ld\n", count,
                (long long)t.ms, t.cpuMs, double(t.ms) / count, t.extraKb / 1024);
    return t.ok ? 0 : 1;
}

int Open(const QString& in, const QString& resave) {
    const long before = RssKb();
    UndoManager undo;
    g_pUndoManager = &undo;
    CQuillaneDoc doc;
    undo.Register(&doc, 100, &CQuillaneDoc::OnUndoNotify);
    QElapsedTimer clock;
    clock.start();
    if (!doc.OnOpenDocument(in)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(in));
        return 1;
    }
    const qint64 openMs = clock.elapsed();
    long pictures = 0;
    for (const auto& obj : doc.GetObjects())
        if (dynamic_cast<const CDrawImage*>(obj.get())) ++pictures;
    const long held = RssKb() - before, peak = PeakRssKb();
    std::printf("open of %ld pictures: %lld ms, holds %ld MB (%.0f KB a picture), peak %ld MB\n", pictures,
                (long long)openMs, held / 1024, pictures ? double(held) / double(pictures) : 0.0, peak / 1024);
    Timed t;
    if (!resave.isEmpty()) {
        t = Save(doc, resave);
        std::printf("save again: %lld ms, %.2f ms and %.2f CPU-ms a picture, %ld MB at most above the layout%s\n",
                    (long long)t.ms, pictures ? double(t.ms) / double(pictures) : 0.0,
                    pictures ? double(t.cpuMs) / double(pictures) : 0.0, t.extraKb / 1024, t.ok ? "" : " (FAILED)");
    }
    std::printf("RESULT pictures=%ld open_ms=%lld held_mb=%ld peak_mb=%ld resave_ms=%lld resave_extra_mb=%ld\n",
                pictures, (long long)openMs, held / 1024, peak / 1024, (long long)t.ms, t.extraKb / 1024);
    return resave.isEmpty() || t.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if ((a.size() == 5 || a.size() == 6) && a[1] == QLatin1String("save"))
        return SaveNew(a[2], std::max(1, a[3].toInt()), a[4], a.size() == 6 ? a[5] : QString());
    if ((a.size() == 3 || a.size() == 4) && a[1] == QLatin1String("open"))
        return Open(a[2], a.size() == 4 ? a[3] : QString());
    std::fprintf(stderr,
                 "usage: bench_layout_save save PHOTO_DIR COUNT OUT.qlx [PLACED_DIR] | open IN.qlx [RESAVE.qlx]\n");
    return 2;
}
