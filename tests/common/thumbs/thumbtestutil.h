#pragma once
// Pictures, folders and a recording list window for the thumbnail tests.

#include "common/thumbs/thumblisthost.h"

#include "platform/image/imagesave.h"
#include "platform/image/ops/depth.h"
#include "platform/image/ximage.h"
#include "tests/support/guiapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <zlib.h>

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
        ximage::DecreaseBpp(img, 8, false);
    img.SetXDPI(dpi);
    img.SetYDPI(dpi);
    return ximage::SaveFormat(img, path, format);
}

// The start of a one-bit grey PNG of w x h pixels: its header and a few
// rows of data, cut off there. Its header promises a picture that a whole
// decode would read every pixel of; the decode fails at once.
inline QByteArray PngHead(uint32_t w, uint32_t h) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&out](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type, 4) + data;
        for (int shift = 24; shift >= 0; shift -= 8) out += char((data.size() >> shift) & 0xff);
        out += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8) out += char((crc >> shift) & 0xff);
    };
    QByteArray ihdr;
    for (const uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr += char((v >> shift) & 0xff);
    ihdr += QByteArray("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, not interlaced
    chunk("IHDR", ihdr);
    chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4));  // a zlib stream, without Qt's length prefix
    return out;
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
