/*
 * Builds a TIFF in memory for tests: MakeTiff writes a temporary file with libtiff and returns its
 * bytes. Layout supplies every tag, and each page repeats the same layout. For each page the tags
 * are set first, then rows of samples from the callback are packed and written as tiles or
 * scanlines. Finally the directory is closed and the next page begins.
 */
#pragma once
// TIFF files of any layout (depths, sample formats, separate planes,
// tiles, extra samples, several pages), made with libtiff.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

struct Layout {
    uint32_t w = 8, h = 6;
    uint16_t spp = 3, bps = 8, photometric = PHOTOMETRIC_RGB, format = SAMPLEFORMAT_UINT;
    uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    uint32_t tile = 0;  // tile side, 0 = strips
    uint32_t rowsPerStrip = 2;
    std::vector<uint16_t> extra{};      // extra-sample kinds
    std::function<void(TIFF*)> more{};  // further tags
    int pages = 1;
};

// Writes a file whose samples come from sample(x, y, channel) (values in
// the sample's own range; 32-bit floats as their bits) and returns its
// bytes.
inline QByteArray MakeTiff(const Layout& l, const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& sample) {
    // The folder and its file are removed when the function returns, so the bytes are read back
    // before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.tif"));
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif) return {};
    for (int page = 0; page < l.pages; ++page) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, l.w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, l.h);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.spp);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bps);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.planar);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
        if (l.format != SAMPLEFORMAT_UINT) TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, l.format);
        if (!l.extra.empty()) TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(l.extra.size()), l.extra.data());
        if (l.tile) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, l.tile);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, l.tile);
        } else {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip);
        }
        if (l.more) l.more(tif);
        // With separate planes, each of the spp planes holds one sample per pixel; contiguous data
        // is one plane of spp samples. For example, spp 3 gives planes 3 and perPixel 1, or planes
        // 1 and perPixel 3.
        const uint32_t planes = l.planar == PLANARCONFIG_SEPARATE ? l.spp : 1;
        const uint32_t perPixel = l.planar == PLANARCONFIG_SEPARATE ? 1 : l.spp;
        // Packs one plane's row (MSB first, 16 and 32 bits native order).
        auto packRow = [&](uint32_t y, uint32_t plane, uint32_t x0, uint32_t n, uint8_t* dst) {
            // Rounds up to whole bytes: 5 pixels of one 4-bit sample are 20 bits, so (20+7)/8 = 3
            // bytes.
            const size_t bytes = (size_t(n) * perPixel * l.bps + 7) / 8;
            // Cleared first because depths other than 8, 16 and 32 only OR bits in.
            std::fill(dst, dst + bytes, uint8_t(0));
            size_t bit = 0;
            for (uint32_t x = x0; x < x0 + n; ++x)
                for (uint32_t c = 0; c < perPixel; ++c, bit += l.bps) {
                    const uint32_t ch = planes > 1 ? plane : c;
                    // Tiles reach past the picture's edge: with w 8 and tile 16, x 8 to 15 are
                    // padded with 0.
                    const uint32_t v = (x < l.w && y < l.h) ? sample(x, y, ch) : 0;
                    if (l.bps == 16) {
                        const uint16_t s = uint16_t(v);
                        std::memcpy(dst + bit / 8, &s, 2);
                    } else if (l.bps == 32) {
                        // 32-bit floats arrive as their bits, so the word is copied unchanged.
                        std::memcpy(dst + bit / 8, &v, 4);
                    } else if (l.bps == 8) {
                        dst[bit / 8] = uint8_t(v);
                    } else {
                        // Bit i of the sample is taken from its most significant end and placed at
                        // the matching position in the byte stream.
                        for (uint32_t i = 0; i < l.bps; ++i)
                            if ((v >> (l.bps - 1 - i)) & 1) dst[(bit + i) / 8] |= uint8_t(0x80 >> ((bit + i) % 8));
                    }
                }
        };
        if (l.tile) {
            std::vector<uint8_t> buf(TIFFTileSize(tif));
            // Each of the tile's rows starts rowBytes after the one before it.
            const size_t rowBytes = size_t(TIFFTileRowSize(tif));
            for (uint32_t p = 0; p < planes; ++p)
                for (uint32_t ty = 0; ty < l.h; ty += l.tile)
                    for (uint32_t tx = 0; tx < l.w; tx += l.tile) {
                        for (uint32_t r = 0; r < l.tile; ++r) packRow(ty + r, p, tx, l.tile, buf.data() + r * rowBytes);
                        TIFFWriteTile(tif, buf.data(), tx, ty, 0, uint16_t(p));
                    }
        } else {
            std::vector<uint8_t> row(TIFFScanlineSize(tif));
            for (uint32_t p = 0; p < planes; ++p)
                for (uint32_t y = 0; y < l.h; ++y) {
                    packRow(y, p, 0, l.w, row.data());
                    TIFFWriteScanline(tif, row.data(), y, uint16_t(p));
                }
        }
        // Ends this page's directory so the next page's tags start a new one.
        TIFFWriteDirectory(tif);
    }
    // Closing flushes the file before it is read back.
    TIFFClose(tif);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
