#pragma once
// Pictures, folders and a recording list window for the thumbnail tests.

#include "common/thumbs/thumblisthost.h"

#include "platform/image/ximage.h"
#include "tests/support/guiapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

// A w x h 24-bit picture with a gradient, saved in `format`.
inline bool WritePicture(const QString& path, int w, int h, ImageFormat format, long dpi = 96) {
    CxImage img;
    if (!img.Create(uint32_t(w), uint32_t(h), 24)) return false;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.GetBits(uint32_t(y));
        for (int x = 0; x < w; ++x) {
            row[3 * x] = uint8_t(x * 255 / std::max(1, w - 1));
            row[3 * x + 1] = uint8_t(y * 255 / std::max(1, h - 1));
            row[3 * x + 2] = uint8_t((x + y) & 0xff);
        }
    }
    if (format == ImageFormat::Gif || format == ImageFormat::Pcx || format == ImageFormat::Ico)
        img.DecreaseBpp(8, false);
    img.SetXDPI(dpi);
    img.SetYDPI(dpi);
    return img.SaveFormat(path, format);
}

class CRecordingHost : public IThumbListHost {
public:
    int firstVisible = 0;
    int lastVisible = 1 << 30;
    int selected = 0;
    std::vector<int> ready;  // indices as thumbnails arrived
    std::vector<int> removed;
    QStringList statusTexts;
    int itemsChanged = 0;

    int FirstVisibleItem() override { return firstVisible; }
    int LastVisibleItem() override { return lastVisible; }
    int SelectedCount() override { return selected; }
    void ItemsChanged() override { ++itemsChanged; }
    void ItemRemoved(int index) override { removed.push_back(index); }
    void ThumbnailReady(int index) override { ready.push_back(index); }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    int Scans() const { return int(statusTexts.filter(QStringLiteral("Total ")).size()); }
};
