// Ombrevane's folder tree while the folder it shows changes ten times a
// second (a camera or another program writing into it): the share of a core
// the tree takes in the user-interface thread, with the writer's own time
// left out (bench/foldertree.sh).
//
//   bench_foldertree [SECONDS] [FILES]     defaults 5 and 500

#include "platform/widgets/foldertreemodel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int files = argc > 2 ? std::max(1, atoi(argv[2])) : 500;

    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("Pictures/Trip/Day 1"));
    QDir(root.path()).mkpath(QStringLiteral("Pictures/Trip/Day 2"));
    for (int i = 0; i < 30; ++i) QDir(root.path()).mkpath(QStringLiteral("Pictures/Folder %1").arg(i));
    const QString shown = root.filePath(QStringLiteral("Pictures/Trip"));
    for (int i = 0; i < files; ++i) {
        QFile f(shown + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly)) f.write("photo");
    }

    CFolderTreeModel model(nullptr, {root.path()});
    QTreeView tree;
    model.ShowIn(&tree);
    tree.setHeaderHidden(true);
    tree.setUniformRowHeights(true);
    tree.resize(260, 600);
    tree.show();
    // Open the tree down to the shown folder and make it current, as a
    // user's click does.
    QDeadlineTimer deadline(20000);
    QModelIndex idx;
    while (!deadline.hasExpired() && !(idx = model.IndexOf(shown)).isValid()) {
        for (QString p = shown; p.startsWith(root.path()); p = QFileInfo(p).path()) {
            const QModelIndex up = model.IndexOf(p);
            if (up.isValid()) tree.expand(up);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!idx.isValid()) {
        std::fprintf(stderr, "the shown folder never appeared in the tree\n");
        return 1;
    }
    tree.expand(idx);
    tree.setCurrentIndex(idx);
    // Wait in the event loop (a loop of processEvents would spin).
    auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    runFor(1500);

    std::atomic<bool> stop{false};
    std::atomic<double> writerCpu{0};
    std::thread writer([&] {
        const double start = CpuSeconds(RUSAGE_THREAD);
        int n = 0;
        while (!stop) {
            // A new picture arrives and the oldest of the arrivals goes.
            QFile f(shown + QStringLiteral("/NEW_%1.jpg").arg(n));
            if (f.open(QIODevice::WriteOnly)) f.write("new photo");
            f.close();
            if (n >= 5) QFile::remove(shown + QStringLiteral("/NEW_%1.jpg").arg(n - 5));
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        writerCpu = CpuSeconds(RUSAGE_THREAD) - start;
    });

    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    stop = true;
    writer.join();
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpu0 - writerCpu;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    std::printf("folder tree, shown folder of %d files changing 10 times a second for %.1f s: %.1f %% of a core "
                "(%.3f s CPU)\n",
                files, elapsed, 100.0 * cpu / elapsed, cpu);
    return 0;
}
