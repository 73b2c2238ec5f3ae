#pragma once
// What the layout drivers (page view rendering, printing) share: the
// layout of four pictures a page they time (40 pages unless told), built
// from a folder of photos, and the process's peak memory and CPU time.

#include "quillane/document/drawimage.h"
#include "quillane/document/quillanedoc.h"

#include <QDir>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

inline long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// User and system time of every thread of the process so far.
inline long CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000L + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000L;
}

constexpr int kBenchPages = 40, kBenchPerPage = 4;

struct BenchLayout {
    std::vector<quillane::CDrawImage*> pictures;  // empty: there were no photos
    qsizetype photoFiles = 0;
};

// Fills `doc` with `pages` pages of kBenchPerPage pictures each in a 2 x 2
// grid, the photos of `folder` (*.jpg) placed in turn. No pictures, after
// saying so, when the folder has no photos.
inline BenchLayout FillBenchLayout(quillane::CQuillaneDoc& doc, const char* folder, int pages = kBenchPages) {
    using namespace quillane;
    const QDir dir(QString::fromLocal8Bit(folder));
    const QStringList photos = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    BenchLayout layout;
    layout.photoFiles = photos.size();
    if (photos.isEmpty()) {
        std::fprintf(stderr, "no *.jpg in %s\n", folder);
        return layout;
    }
    doc.m_nPageCount = pages;
    const float W = doc.m_fPageWidth, H = doc.m_fPageHeight;
    const float cellW = (W - 2 * 40 - 20) / 2, cellH = (H - 2 * 40 - 20) / 2;
    for (int i = 0; i < pages * kBenchPerPage; ++i) {
        const int page = i / kBenchPerPage + 1, cell = i % kBenchPerPage;
        const float l = 40 + (cell % 2) * (cellW + 20), t = 40 + (cell / 2) * (cellH + 20);
        const CRect rc(int(l), int(t), int(l + cellW), int(t + cellH));
        auto obj = std::make_unique<CDrawImage>(rc);
        obj->m_nPage = page;
        obj->m_rcPage = rc;
        obj->m_rcfPage = CFloatRect{l, t, l + cellW, t + cellH};
        obj->m_strPath = dir.filePath(photos[i % photos.size()]);
        layout.pictures.push_back(static_cast<CDrawImage*>(doc.AddObject(std::move(obj))));
    }
    return layout;
}
