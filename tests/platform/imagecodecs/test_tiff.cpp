// TIFF layouts that our own encoder never writes, made with libtiff: CMYK,
// 16 bits, separate planes, tiles, 2-bit palettes, min-is-white, associated
// alpha, several pages; and libtiff's messages routed to the error text.

#include "codectest.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <thread>
#include <vector>

using namespace codectest;

namespace {

// Describes one TIFF file for MakeTiff to write. The defaults give a single 8x6 page of 8-bit
// contiguous RGB, uncompressed, in strips of 2 rows. A non-zero tile switches to square tiles of
// that side, and rowsPerStrip is then ignored.
struct Layout {
    uint32_t w = 8, h = 6;
    uint16_t spp = 3, bps = 8, photometric = PHOTOMETRIC_RGB;
    uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    uint32_t tile = 0;                 // tile side, 0 = strips
    uint32_t rowsPerStrip = 2;
    // Written only when non-empty, with the count taken from the vector's size. spp must already
    // include these samples, as the alpha tests do with spp = 4 and one extra.
    std::vector<uint16_t> extra;       // extra-sample kinds
    // Called after the standard tags and before any pixel data, so it can add tags such as a
    // colour map, an ink set or a resolution.
    std::function<void(TIFF*)> more;   // further tags
    int pages = 1;
};

// Writes a file whose samples come from sample(x, y, channel) (values in
// the sample's own range) and returns its bytes.
QByteArray MakeTiff(const Layout& l, const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& sample) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.tif"));
    // On failure the result is an empty QByteArray, which MessagesGoToTheErrorText checks for
    // before using the bytes.
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif) return {};
    // Every page gets the same tags and the same samples, so all pages of a file are identical.
    for (int page = 0; page < l.pages; ++page) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, l.w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, l.h);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.spp);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bps);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.planar);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
        if (!l.extra.empty()) TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(l.extra.size()), l.extra.data());
        if (l.tile) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, l.tile);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, l.tile);
        } else {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip);
        }
        if (l.more) l.more(tif);
        // Separate planes hold one sample per pixel in each of spp planes; contiguous data has one
        // plane holding all spp samples of each pixel. For example, spp = 3 gives 3 planes of 1
        // sample, or 1 plane of 3 samples.
        const uint32_t planes = l.planar == PLANARCONFIG_SEPARATE ? l.spp : 1;
        const uint32_t perPixel = l.planar == PLANARCONFIG_SEPARATE ? 1 : l.spp;
        // Packs one plane's row (MSB first, 16 bits native order).
        auto packRow = [&](uint32_t y, uint32_t plane, uint32_t x0, uint32_t n, uint8_t* dst) {
            // Rounded up to whole bytes. For example, 37 pixels of 1 bit take (37 + 7) / 8 = 5
            // bytes.
            const size_t bytes = (size_t(n) * perPixel * l.bps + 7) / 8;
            // Clearing is required because sub-byte samples are ORed into place further down.
            std::fill(dst, dst + bytes, uint8_t(0));
            size_t bit = 0;
            for (uint32_t x = x0; x < x0 + n; ++x)
                for (uint32_t c = 0; c < perPixel; ++c, bit += l.bps) {
                    const uint32_t ch = planes > 1 ? plane : c;
                    // Positions outside the picture get 0. These are the tile padding past the
                    // right and bottom edges: with a width of 37 and 16-pixel tiles, the last tile
                    // column spans x 32..47, and x 37..47 are zero.
                    const uint32_t v = (x < l.w && y < l.h) ? sample(x, y, ch) : 0;
                    // A 16-bit sample is copied in host byte order, the order libtiff takes sample
                    // buffers in.
                    if (l.bps == 16) {
                        const uint16_t s = uint16_t(v);
                        std::memcpy(dst + bit / 8, &s, 2);
                    } else if (l.bps == 8) {
                        dst[bit / 8] = uint8_t(v);
                    } else {
                        // Sub-byte samples are packed most significant bit first. With bps = 2 at
                        // bit offset 2 the shift is 8 - 2 - 2 = 4, so v = 3 becomes 0x30.
                        dst[bit / 8] |= uint8_t(v << (8 - l.bps - bit % 8));
                    }
                }
        };
        if (l.tile) {
            // One tile's bytes; in the separate layout this covers one plane only.
            std::vector<uint8_t> buf(TIFFTileSize(tif));
            const size_t rowBytes = size_t(TIFFTileRowSize(tif));
            for (uint32_t p = 0; p < planes; ++p)
                for (uint32_t ty = 0; ty < l.h; ty += l.tile)
                    for (uint32_t tx = 0; tx < l.w; tx += l.tile) {
                        // A full tile's rows are always packed, even past the bottom edge, where
                        // the bounds check writes zeros.
                        for (uint32_t r = 0; r < l.tile; ++r) packRow(ty + r, p, tx, l.tile, buf.data() + r * rowBytes);
                        // The last argument picks the plane; it is always 0 for contiguous data.
                        TIFFWriteTile(tif, buf.data(), tx, ty, 0, uint16_t(p));
                    }
        } else {
            std::vector<uint8_t> row(TIFFScanlineSize(tif));
            // All rows of one plane are written in order before the next plane starts.
            for (uint32_t p = 0; p < planes; ++p)
                for (uint32_t y = 0; y < l.h; ++y) {
                    packRow(y, p, 0, l.w, row.data());
                    TIFFWriteScanline(tif, row.data(), y, uint16_t(p));
                }
        }
        // Finishes this page, so the next loop pass starts a new directory.
        TIFFWriteDirectory(tif);
    }
    // The file must be closed before it is read back. The temporary directory is removed when this
    // function returns.
    TIFFClose(tif);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Colour at picture position (x, y counted from the top).
RGBQUAD At(const CxImage& img, uint32_t x, uint32_t y) {
    // Rows are flipped here: y = 0 reads row GetHeight() - 1.
    return img.GetPixelColor(long(x), long(img.GetHeight() - 1 - y), false);
}

uint8_t AlphaAt(const CxImage& img, uint32_t x, uint32_t y) { return img.AlphaGet(long(x), long(img.GetHeight() - 1 - y)); }

// A channel pattern that always stays in 0..255. For example, (1, 2, 1) gives 30 + 14 + 50 = 94.
uint32_t Rgb(uint32_t x, uint32_t y, uint32_t c) { return (x * 30 + y * 7 + c * 50) % 256; }

// Checks every pixel against Rgb within the tolerance. The ASSERT stops at the first mismatch.
void ExpectRgb(const CxImage& img, uint32_t tolerance = 0) {
    ASSERT_TRUE(img.IsValid());
    for (uint32_t y = 0; y < img.GetHeight(); ++y)
        for (uint32_t x = 0; x < img.GetWidth(); ++x) {
            const RGBQUAD c = At(img, x, y);
            ASSERT_NEAR(c.rgbRed, Rgb(x, y, 0), tolerance) << x << "," << y;
            ASSERT_NEAR(c.rgbGreen, Rgb(x, y, 1), tolerance) << x << "," << y;
            ASSERT_NEAR(c.rgbBlue, Rgb(x, y, 2), tolerance) << x << "," << y;
        }
}

// 37x21 is not a multiple of 16, so the tiles on the right and bottom edges are partial.
TEST(TiffDecode, RgbStripsTilesAndPlanes) {
    struct Variant {
        const char* name;
        uint16_t planar, compression;
        uint32_t tile;
    };
    const Variant variants[] = {
        {"contig strips", PLANARCONFIG_CONTIG, COMPRESSION_NONE, 0},
        {"contig lzw", PLANARCONFIG_CONTIG, COMPRESSION_LZW, 0},
        {"contig packbits", PLANARCONFIG_CONTIG, COMPRESSION_PACKBITS, 0},
        {"separate strips", PLANARCONFIG_SEPARATE, COMPRESSION_ADOBE_DEFLATE, 0},
        {"contig tiles", PLANARCONFIG_CONTIG, COMPRESSION_NONE, 16},
        {"separate tiles", PLANARCONFIG_SEPARATE, COMPRESSION_LZW, 16},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        Layout l;
        l.w = 37;
        l.h = 21;
        l.planar = v.planar;
        l.compression = v.compression;
        l.tile = v.tile;
        CxImage img;
        ASSERT_TRUE(Decode(MakeTiff(l, Rgb), img, ImageFormat::Tif)) << img.GetLastError().toStdString();
        EXPECT_EQ(img.GetBpp(), 24u);
        EXPECT_EQ(img.GetWidth(), 37u);
        ExpectRgb(img);
    }
}

TEST(TiffDecode, SixteenBitsAreNarrowed) {
    Layout l;
    l.bps = 16;
    CxImage img;
    // Multiplying by 257 maps 0..255 onto 0..65535, so narrowing back must give Rgb exactly; for
    // example, 94 becomes 24158.
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t y, uint32_t c) { return Rgb(x, y, c) * 257; }), img));
    ExpectRgb(img);

    l.spp = 1;
    l.photometric = PHOTOMETRIC_MINISBLACK;
    // The same Layout and the same image are reused. With x = 7 the sample is 56000, and (56000 *
    // 255 + 32767) / 65535 rounds to 218.
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t, uint32_t) { return x * 8000; }), img));
    EXPECT_EQ(img.GetBpp(), 8u);
    EXPECT_EQ(At(img, 7, 0).rgbRed, uint8_t((56000 * 255 + 32767) / 65535));
}

TEST(TiffDecode, CmykIsConverted) {
    Layout l;
    l.spp = 4;
    l.photometric = PHOTOMETRIC_SEPARATED;
    // Marks the four samples as cyan, magenta, yellow and black inks.
    l.more = [](TIFF* t) { TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK); };
    CxImage img;
    // Left half cyan, right half 50 % black.
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t, uint32_t c) -> uint32_t {
                           // Columns 0..3 have only full cyan. Columns 4..7 have black at 128,
                           // which should give about 255 - 128 = 127 in each colour.
                           if (x < 4) return c == 0 ? 255 : 0;
                           return c == 3 ? 128 : 0;
                       }), img))
        << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetBpp(), 24u);
    // (7, 5) is the bottom-right pixel of the default 8x6 picture.
    const RGBQUAD cyan = At(img, 0, 0), grey = At(img, 7, 5);
    EXPECT_EQ(cyan.rgbRed, 0);
    EXPECT_EQ(cyan.rgbGreen, 255);
    EXPECT_EQ(cyan.rgbBlue, 255);
    EXPECT_NEAR(grey.rgbRed, 127, 1);
}

TEST(TiffDecode, GreyAndPaletteDepths) {
    // 2-bit palette -> 4-bit picture with the file's colours.
    Layout l;
    l.spp = 1;
    l.bps = 2;
    l.photometric = PHOTOMETRIC_PALETTE;
    // A 2-bit palette has 4 entries of 16 bits each: index 1 is red, 2 is green and 3 is blue.
    std::vector<uint16_t> r = {0, 65535, 0, 0}, g = {0, 0, 65535, 0}, b = {0, 0, 0, 65535};
    l.more = [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data()); };
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t, uint32_t) { return x % 4; }), img));
    EXPECT_EQ(img.GetBpp(), 4u);
    EXPECT_EQ(At(img, 1, 0).rgbRed, 255);
    EXPECT_EQ(At(img, 2, 0).rgbGreen, 255);
    EXPECT_EQ(At(img, 3, 0).rgbBlue, 255);
    // 5 % 4 = 1, so this pixel uses the red entry.
    EXPECT_EQ(At(img, 5, 3).rgbRed, 255);

    // 1-bit min-is-white: 1 is black.
    l.bps = 1;
    l.photometric = PHOTOMETRIC_MINISWHITE;
    // Cleared so that the grey files carry no colour map.
    l.more = nullptr;
    // With min-is-white, sample 0 must come out white (255) and sample 1 black.
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t, uint32_t) { return x & 1; }), img));
    EXPECT_EQ(img.GetBpp(), 1u);
    EXPECT_EQ(At(img, 0, 0).rgbRed, 255);
    EXPECT_EQ(At(img, 1, 0).rgbRed, 0);

    // 4-bit grey.
    l.bps = 4;
    l.photometric = PHOTOMETRIC_MINISBLACK;
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t y, uint32_t) { return (x + y) % 16; }), img));
    EXPECT_EQ(img.GetBpp(), 4u);
    // (5 + 0) % 16 = 5, and 4-bit grey is scaled by 17 (15 maps to 255), giving 85.
    EXPECT_EQ(At(img, 5, 0).rgbRed, 5 * 17);
}

TEST(TiffDecode, AlphaKinds) {
    Layout l;
    l.spp = 4;
    // Alpha is x * 30, so x = 3 gives 90 and x = 7 gives 210.
    auto rgba = [](uint32_t x, uint32_t, uint32_t c) -> uint32_t {
        if (c == 3) return x * 30;   // alpha
        return c == 0 ? 200 : (c == 1 ? 100 : 50);
    };
    // Unassociated: colours as stored.
    l.extra = {EXTRASAMPLE_UNASSALPHA};
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, rgba), img));
    ASSERT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(AlphaAt(img, 3, 0), 90);
    EXPECT_EQ(At(img, 3, 0).rgbRed, 200);
    // Associated: colours are premultiplied in the file.
    l.extra = {EXTRASAMPLE_ASSOCALPHA};
    // Red 64 is stored premultiplied by alpha 128. Undoing that gives 64 * 255 / 128, about 127.5,
    // hence the expected 128 with a tolerance of 1.
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t, uint32_t, uint32_t c) -> uint32_t {
                           return c == 3 ? 128 : (c == 0 ? 64 : 0);
                       }), img));
    EXPECT_EQ(AlphaAt(img, 3, 0), 128);
    EXPECT_NEAR(At(img, 3, 0).rgbRed, 128, 1);
    // Separate planes with alpha go through the converting reader.
    l.planar = PLANARCONFIG_SEPARATE;
    l.extra = {EXTRASAMPLE_UNASSALPHA};
    ASSERT_TRUE(Decode(MakeTiff(l, rgba), img));
    ASSERT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(AlphaAt(img, 7, 2), 210);
    EXPECT_NEAR(At(img, 7, 2).rgbGreen, 100, 1);
}

TEST(TiffDecode, FirstPageOfSeveralAndResolution) {
    Layout l;
    l.pages = 3;
    // 118.11 pixels per cm times 2.54 is about 300 dpi, and 59.055 times 2.54 is about 150 dpi.
    l.more = [](TIFF* t) {
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 118.11f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 59.055f);
    };
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, Rgb), img));
    // Counts the three identical pages written above.
    EXPECT_EQ(img.GetNumFrames(), 3);
    EXPECT_EQ(img.GetXDPI(), 300);
    EXPECT_EQ(img.GetYDPI(), 150);
    ExpectRgb(img);
}

// libtiff's complaints end up in the error text, not on stderr, and each
// decode keeps its own even when several run at once.
TEST(TiffDecode, MessagesGoToTheErrorText) {
    Layout l;
    QByteArray bytes = MakeTiff(l, Rgb);
    ASSERT_FALSE(bytes.isEmpty());
    // Break the directory's entry count into something absurd.
    const uint32_t ifd = uint32_t(uint8_t(bytes[4])) | (uint32_t(uint8_t(bytes[5])) << 8) |
                         (uint32_t(uint8_t(bytes[6])) << 16) | (uint32_t(uint8_t(bytes[7])) << 24);
    QByteArray broken = bytes;
    // The first two bytes of a directory are its entry count, set here to 0x7fff.
    broken[int(ifd)] = char(0xff);
    broken[int(ifd) + 1] = char(0x7f);

    // Captures stderr to show that libtiff's messages do not land there.
    testing::internal::CaptureStderr();
    CxImage img;
    EXPECT_FALSE(Decode(broken, img, ImageFormat::Tif));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_FALSE(img.GetLastError().isEmpty());

    // Concurrent decodes of a good and a broken file.
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes only its own slot and no vector ever
    // grows.
    std::vector<QString> texts(8);
    std::vector<int> ok(8, 0);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            CxImage t;
            ok[size_t(i)] = Decode(i % 2 ? broken : bytes, t, ImageFormat::Tif);
            texts[size_t(i)] = t.GetLastError();
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < 8; ++i) {
        // Even threads decode the good file and must succeed with empty error text. Odd threads
        // decode the broken file and must fail with their own non-empty text.
        EXPECT_EQ(ok[size_t(i)] != 0, i % 2 == 0) << i;
        EXPECT_EQ(texts[size_t(i)].isEmpty(), i % 2 == 0) << i << texts[size_t(i)].toStdString();
    }
}

}  // namespace
