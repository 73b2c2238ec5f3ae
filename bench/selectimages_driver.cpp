// Times Ombrevane's Select Images page on a folder of photos, in process,
// with the real widgets (offscreen):
//
//   bench_selectimages DIR
//
// First visit (the folder's cache file removed first): time until every
// thumbnail is shown; second visit (a new page, the cache file in place);
// then Add All: time until every photo is a row of the selected list with
// its size, type, time and properties filled. bench/selectimages.sh makes
// the photos.

#include "ombrevane/ui/selectimagespage.h"
#include "ombrevane/ui/thumblist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <memory>

using ombrevane::CSelectImagesPage;

namespace {

// Milliseconds until the page's thumbnail list holds a thumbnail for each
// of the folder's photos.
qint64 ShowFolder(CSelectImagesPage& page, const QString& dir, int expected) {
    QElapsedTimer clock;
    clock.start();
    page.SetFolder(dir);
    auto* list = page.ThumbList();
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!list->IsLoading() && list->GetItemCount() == expected) {
            bool all = true;
            for (int i = 0; i < expected && all; ++i)
                all = list->GetItem(i)->IsLoaded() || list->GetItem(i)->HasThumbnail();
            if (all) break;
        }
        if (clock.elapsed() > 30 * 60 * 1000) return -1;
    }
    return clock.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_selectimages DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int count = int(QDir(dir).entryList({"*.jpg"}, QDir::Files).size());
    QFile::remove(QDir(dir).filePath("quillane.brw"));

    qint64 first = 0, second = 0, add = 0;
    {
        CSelectImagesPage page;
        page.resize(1000, 700);
        page.show();
        first = ShowFolder(page, dir, count);
    }
    {
        CSelectImagesPage page;
        page.resize(1000, 700);
        page.show();
        second = ShowFolder(page, dir, count);
        QElapsedTimer clock;
        clock.start();
        page.ThumbList()->AddAllToSelected();
        add = clock.elapsed();
        QApplication::processEvents();
        const int rows = page.RowCount();
        const bool filled = rows > 0 && page.Rows().back().dimensions.has_value();
        std::printf("photos: %d, rows after Add All: %d, properties filled: %s\n", count, rows, filled ? "yes" : "no");
    }
    std::printf("every thumbnail shown, first visit: %lld ms\n", first);
    std::printf("every thumbnail shown, second visit (cache file): %lld ms\n", second);
    std::printf("Add All with properties: %lld ms (target < 200 ms)\n", add);
    std::printf("RESULT first_ms=%lld second_ms=%lld add_ms=%lld\n", first, second, add);
    return 0;
}
