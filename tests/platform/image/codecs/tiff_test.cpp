// TIFF layouts that our own encoder never writes, made with libtiff: CMYK,
// 16 bits, separate planes, tiles, 2-bit palettes, min-is-white, associated
// alpha, several pages; and libtiff's messages routed to the error text.

#include "platform/image/codecs/codectable.h"
#include "platform/image/picturesource.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/platform/image/codecs/hostilefiles.h"
#include "tests/support/maketiff.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

using namespace codectest;

namespace {

// Gives the sample of channel c at pixel (x, y), always in 0..255, and is used both to fill the
// files and as the expected 8-bit colour; for example Rgb(2, 1, 1) = (60 + 7 + 50) % 256 = 117.
uint32_t Rgb(uint32_t x, uint32_t y, uint32_t c) { return (x * 30 + y * 7 + c * 50) % 256; }

// Compares red, green and blue of every pixel with Rgb within the tolerance; an ASSERT here
// returns from this helper only, so the first mismatch is reported and the rest of the picture
// goes unchecked.
void ExpectRgb(const CxImage& img, uint32_t tolerance = 0) {
    ASSERT_TRUE(img.IsValid());
    for (uint32_t y = 0; y < img.GetHeight(); ++y)
        for (uint32_t x = 0; x < img.GetWidth(); ++x) {
            const RGBQUAD c = PixelAt(img, x, y);
            ASSERT_NEAR(c.rgbRed, Rgb(x, y, 0), tolerance) << x << "," << y;
            ASSERT_NEAR(c.rgbGreen, Rgb(x, y, 1), tolerance) << x << "," << y;
            ASSERT_NEAR(c.rgbBlue, Rgb(x, y, 2), tolerance) << x << "," << y;
        }
}

// Every layout is 37 x 21, which is no multiple of 16, so the tiled variants end in partial tiles:
// 37 = 2 * 16 + 5 columns and 21 = 16 + 5 rows.
TEST(TiffDecode, RgbStripsTilesAndPlanes) {
    struct Variant {
        const char* name;
        uint16_t planar, compression;
        uint32_t tile;
    };
    // The strip variants carry tile 0 and the tiled ones 16; the separate-plane variants also
    // cover deflate and LZW, so each compression meets more than one layout.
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

// Each 8-bit value times 257 fills the 16-bit range exactly (255 * 257 = 65535), so narrowing it
// back must give Rgb with no tolerance.
TEST(TiffDecode, SixteenBitsAreNarrowed) {
    Layout l;
    l.bps = 16;
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t y, uint32_t c) { return Rgb(x, y, c) * 257; }), img));
    ExpectRgb(img);

    // The same Layout is reused, so it keeps 16 bits per sample and only turns into one grey
    // sample per pixel.
    l.spp = 1;
    l.photometric = PHOTOMETRIC_MINISBLACK;
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t, uint32_t) { return x * 8000; }), img));
    EXPECT_EQ(img.GetBpp(), 8u);
    // Pixel 7 holds 7 * 8000 = 56000; rounded to 8 bits that is (56000 * 255 + 32767) / 65535 =
    // 218.
    EXPECT_EQ(PixelAt(img, 7, 0).rgbRed, uint8_t((56000 * 255 + 32767) / 65535));
}

// Hands over a float's IEEE bit pattern as an integer, so that a sample function returning
// uint32_t can carry float samples.
uint32_t FloatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// frexp gives f = m * 2^e with m in [0.5, 1), so f = (2m) * 2^(e - 1): the half's exponent field
// is e - 1 plus the bias 15, and its ten mantissa bits are (2m - 1) * 1024. For 0.5, m = 0.5 and e
// = 0, which gives 14 << 10 = 0x3800. Zero and negatives give 0.
uint16_t HalfBits(float f) {  // exact for the multiples of 1/256 used here
    if (f <= 0) return 0;
    int e = 0;
    const float m = std::frexp(f, &e);  // f = m * 2^e, m in [0.5, 1)
    return uint16_t(((e - 1 + 15) << 10) | (uint32_t((m * 2 - 1) * 1024) & 0x3ff));
}

// Deep and floating-point samples come out as 8 bits: integers scaled from
// their range, floats from 0..1 with everything outside clamped.
TEST(TiffDecode, EveryDepthAndSampleFormatIsScaledToEightBits) {
    // One sample layout per case: samples per pixel, bits per sample, photometric, sample format,
    // planar configuration, extra-sample kinds and the function that writes the samples.
    struct Case {
        const char* name;
        uint16_t spp, bps, photometric, format, planar;
        std::vector<uint16_t> extra;
        std::function<uint32_t(uint32_t, uint32_t, uint32_t)> sample;
    };
    // Sample values chosen so that their 8-bit form is Rgb(x, y, c).
    auto scaled = [](uint32_t bits) {
        // Rounds Rgb onto the full range of `bits` bits so that scaling back to 8 bits gives Rgb
        // again. The product is taken in 64 bits because 255 * (2^32 - 1) overflows 32 bits. For
        // 12 bits, 100 becomes (100 * 4095 + 127) / 255 = 1606.
        return [bits](uint32_t x, uint32_t y, uint32_t c) {
            const uint64_t max = (uint64_t(1) << bits) - 1;
            return uint32_t((uint64_t(Rgb(x, y, c)) * max + 127) / 255);
        };
    };
    // Floats are Rgb / 255, in 0..1. Halves are Rgb / 256 so that HalfBits stays exact, and signed
    // 16-bit samples are truncated onto 0..32767. These last two can be one step off, which is why
    // 16-bit and signed cases get tolerance 1.
    auto asFloat = [](uint32_t x, uint32_t y, uint32_t c) { return FloatBits(float(Rgb(x, y, c)) / 255.f); };
    auto asHalf = [](uint32_t x, uint32_t y, uint32_t c) { return uint32_t(HalfBits(float(Rgb(x, y, c)) / 256.f)); };
    auto signed16 = [](uint32_t x, uint32_t y, uint32_t c) { return uint32_t(Rgb(x, y, c) * 32767 / 255); };
    const Case cases[] = {
        {"rgb 12", 3, 12, PHOTOMETRIC_RGB, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG, {}, scaled(12)},
        {"rgb 24", 3, 24, PHOTOMETRIC_RGB, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG, {}, scaled(24)},
        {"rgb 32", 3, 32, PHOTOMETRIC_RGB, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG, {}, scaled(32)},
        {"rgb 32 planes", 3, 32, PHOTOMETRIC_RGB, SAMPLEFORMAT_UINT, PLANARCONFIG_SEPARATE, {}, scaled(32)},
        {"rgb float", 3, 32, PHOTOMETRIC_RGB, SAMPLEFORMAT_IEEEFP, PLANARCONFIG_CONTIG, {}, asFloat},
        {"rgb half", 3, 16, PHOTOMETRIC_RGB, SAMPLEFORMAT_IEEEFP, PLANARCONFIG_CONTIG, {}, asHalf},
        {"rgb signed 16", 3, 16, PHOTOMETRIC_RGB, SAMPLEFORMAT_INT, PLANARCONFIG_CONTIG, {}, signed16},
        {"rgba float",
         4,
         32,
         PHOTOMETRIC_RGB,
         SAMPLEFORMAT_IEEEFP,
         PLANARCONFIG_CONTIG,
         {EXTRASAMPLE_UNASSALPHA},
         asFloat},
        {"rgba 12 planes",
         4,
         12,
         PHOTOMETRIC_RGB,
         SAMPLEFORMAT_UINT,
         PLANARCONFIG_SEPARATE,
         {EXTRASAMPLE_UNASSALPHA},
         scaled(12)},
        {"grey 12", 1, 12, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG, {}, scaled(12)},
        {"grey 32", 1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG, {}, scaled(32)},
        {"grey float", 1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP, PLANARCONFIG_CONTIG, {}, asFloat},
        {"grey alpha float",
         2,
         32,
         PHOTOMETRIC_MINISBLACK,
         SAMPLEFORMAT_IEEEFP,
         PLANARCONFIG_CONTIG,
         {EXTRASAMPLE_UNASSALPHA},
         asFloat},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Layout l;
        // Only the width is set; the height stays at the Layout default, which is what the loop
        // below walks.
        l.w = 19;
        l.spp = k.spp;
        l.bps = k.bps;
        l.photometric = k.photometric;
        l.format = k.format;
        l.planar = k.planar;
        l.extra = k.extra;
        l.compression = COMPRESSION_LZW;
        CxImage img;
        ASSERT_TRUE(Decode(MakeTiff(l, k.sample), img, ImageFormat::Tif)) << img.GetLastError().toStdString();
        const bool grey = k.photometric == PHOTOMETRIC_MINISBLACK;
        EXPECT_EQ(img.GetBpp(), grey ? 8u : 24u);
        EXPECT_EQ(img.AlphaIsValid(), !k.extra.empty());
        // Only the half and the signed 16-bit cases can be off by one; every other case must come
        // out exact.
        const uint32_t tolerance = k.format == SAMPLEFORMAT_INT || k.bps == 16 ? 1 : 0;
        for (uint32_t y = 0; y < l.h; ++y)
            for (uint32_t x = 0; x < l.w; ++x) {
                const RGBQUAD c = PixelAt(img, x, y);
                ASSERT_NEAR(c.rgbRed, Rgb(x, y, 0), tolerance) << x << "," << y;
                // Grey pictures are checked on red only, and in colour pictures green is left
                // unchecked.
                if (!grey) {
                    ASSERT_NEAR(c.rgbBlue, Rgb(x, y, 2), tolerance) << x << "," << y;
                }
                if (img.AlphaIsValid()) {
                    // The alpha sample is channel 1 after a grey sample and channel 3 after RGB,
                    // so the expected alpha is Rgb of that channel.
                    ASSERT_NEAR(AlphaAt(img, x, y), Rgb(x, y, grey ? 1 : 3), tolerance) << x << "," << y;
                }
            }
    }
    // Floats outside 0..1 (and not-a-number) are clamped.
    Layout l;
    l.w = 4;
    l.h = 1;
    l.spp = 1;
    l.bps = 32;
    l.photometric = PHOTOMETRIC_MINISBLACK;
    l.format = SAMPLEFORMAT_IEEEFP;
    // A single grey row of four floats: below 0, above 1, not a number, and the midpoint.
    const float values[] = {-3.f, 7.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, [&](uint32_t x, uint32_t, uint32_t) { return FloatBits(values[x]); }), img));
    EXPECT_EQ(PixelAt(img, 0, 0).rgbRed, 0);
    EXPECT_EQ(PixelAt(img, 1, 0).rgbRed, 255);
    EXPECT_EQ(PixelAt(img, 2, 0).rgbRed, 0);
    // 0.5 * 255 = 127.5 must round up to 128, while -3 and NaN go to 0 and 7.5 goes to 255.
    EXPECT_EQ(PixelAt(img, 3, 0).rgbRed, 128);
}

// CIE L*a*b* pages come out in sRGB: white, black, grey and a saturated red
// relative to the file's white point (D50 when it names none).
TEST(TiffDecode, LabIsConvertedToRgb) {
    // A Lab colour and the sRGB value expected for it.
    struct Colour {
        double L, a, b;
        uint8_t r, g, bl;
    };
    // Colours relative to D50: white, black, L 50 grey (119 in sRGB) and the Lab of pure red.
    const Colour d50[] = {
        {100, 0, 0, 255, 255, 255}, {0, 0, 0, 0, 0, 0}, {50, 0, 0, 119, 119, 119}, {54.29, 80.80, 69.89, 255, 0, 0}};
    // Pure red and pure blue in Lab relative to D65; they are only right when the file's white
    // point is used.
    const Colour d65[] = {{53.24, 80.09, 67.20, 255, 0, 0}, {32.30, 79.19, -107.86, 0, 0, 255}};
    struct Case {
        const char* name;
        uint16_t photometric, bps;
        bool d65;
    };
    const Case cases[] = {{"cielab 8", PHOTOMETRIC_CIELAB, 8, false},
                          {"cielab 16", PHOTOMETRIC_CIELAB, 16, false},
                          {"icclab 8", PHOTOMETRIC_ICCLAB, 8, false},
                          {"icclab 16", PHOTOMETRIC_ICCLAB, 16, false},
                          {"cielab 8 d65", PHOTOMETRIC_CIELAB, 8, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Colour* colours = k.d65 ? d65 : d50;
        // One pixel per colour in a single row: 2 colours for D65, 4 for D50.
        const uint32_t n = k.d65 ? 2 : 4;
        // 2^bps, the number of levels of a sample: 256 or 65536.
        const double full = k.bps == 8 ? 256 : 65536;
        Layout l;
        l.w = n;
        l.h = 1;
        l.bps = k.bps;
        l.photometric = k.photometric;
        // The D65 chromaticity goes into TIFFTAG_WHITEPOINT; the D50 cases write no white point.
        if (k.d65)
            l.more = [](TIFF* t) {
                float white[2] = {0.3127f, 0.3290f};
                TIFFSetField(t, TIFFTAG_WHITEPOINT, white);
            };
        // L maps 0..100 onto 0..full - 1, so L 50 in 8 bits is lround(127.5) = 128. a and b are
        // scaled by full / 256, which leaves them as they are in 8 bits. CIELAB stores them in
        // two's complement (b = -107.86 becomes -108 & 255 = 148), while ICC Lab adds half the
        // range (-107.86 + 128 gives 20).
        auto sample = [&](uint32_t x, uint32_t, uint32_t c) -> uint32_t {
            const Colour& col = colours[x];
            if (c == 0) return uint32_t(std::lround(col.L * (full - 1) / 100));
            const double v = (c == 1 ? col.a : col.b) * full / 256;
            const long stored = k.photometric == PHOTOMETRIC_CIELAB ? std::lround(v) : std::lround(v + full / 2);
            return uint32_t(stored) & uint32_t(full - 1);
        };
        CxImage img;
        ASSERT_TRUE(Decode(MakeTiff(l, sample), img, ImageFormat::Tif)) << img.GetLastError().toStdString();
        ASSERT_EQ(img.GetBpp(), 24u);
        for (uint32_t x = 0; x < n; ++x) {
            const RGBQUAD c = PixelAt(img, x, 0);
            // A tolerance of 3 covers rounding in the Lab to sRGB conversion.
            EXPECT_NEAR(c.rgbRed, colours[x].r, 3) << x;
            EXPECT_NEAR(c.rgbGreen, colours[x].g, 3) << x;
            EXPECT_NEAR(c.rgbBlue, colours[x].bl, 3) << x;
        }
    }
}

TEST(TiffDecode, CmykIsConverted) {
    Layout l;
    l.spp = 4;
    l.photometric = PHOTOMETRIC_SEPARATED;
    l.more = [](TIFF* t) { TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK); };
    CxImage img;
    // Left half cyan, right half 50 % black.
    ASSERT_TRUE(Decode(MakeTiff(l,
                                [](uint32_t x, uint32_t, uint32_t c) -> uint32_t {
                                    // The left four columns are full cyan ink. The others carry
                                    // only 128 of black, which leaves 255 * (1 - 128 / 255) = 127
                                    // in each channel.
                                    if (x < 4) return c == 0 ? 255 : 0;
                                    return c == 3 ? 128 : 0;
                                }),
                       img))
        << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetBpp(), 24u);
    // Pixel (7, 5) lies in the right, black-ink half.
    const RGBQUAD cyan = PixelAt(img, 0, 0), grey = PixelAt(img, 7, 5);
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
    // The colour map has 2^2 = 4 entries of 16 bits each, where 65535 is full: index 1 is red, 2
    // is green and 3 is blue.
    std::vector<uint16_t> r = {0, 65535, 0, 0}, g = {0, 0, 65535, 0}, b = {0, 0, 0, 65535};
    l.more = [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data()); };
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t, uint32_t) { return x % 4; }), img));
    EXPECT_EQ(img.GetBpp(), 4u);
    EXPECT_EQ(PixelAt(img, 1, 0).rgbRed, 255);
    EXPECT_EQ(PixelAt(img, 2, 0).rgbGreen, 255);
    EXPECT_EQ(PixelAt(img, 3, 0).rgbBlue, 255);
    // x = 5 gives index 5 % 4 = 1 on any row, so the pixel is red.
    EXPECT_EQ(PixelAt(img, 5, 3).rgbRed, 255);

    // 1-bit min-is-white: 1 is black.
    l.bps = 1;
    l.photometric = PHOTOMETRIC_MINISWHITE;
    // The colour map must go with the palette layout, so the callback is dropped before the grey
    // layouts.
    l.more = nullptr;
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t, uint32_t) { return x & 1; }), img));
    EXPECT_EQ(img.GetBpp(), 1u);
    EXPECT_EQ(PixelAt(img, 0, 0).rgbRed, 255);
    EXPECT_EQ(PixelAt(img, 1, 0).rgbRed, 0);

    // 4-bit grey.
    l.bps = 4;
    l.photometric = PHOTOMETRIC_MINISBLACK;
    ASSERT_TRUE(Decode(MakeTiff(l, [](uint32_t x, uint32_t y, uint32_t) { return (x + y) % 16; }), img));
    EXPECT_EQ(img.GetBpp(), 4u);
    // A 4-bit level of 5 widens to 5 * 17 = 85, because 17 = 255 / 15 maps level 15 to 255.
    EXPECT_EQ(PixelAt(img, 5, 0).rgbRed, 5 * 17);
}

TEST(TiffDecode, AlphaKinds) {
    Layout l;
    l.spp = 4;
    auto rgba = [](uint32_t x, uint32_t, uint32_t c) -> uint32_t {
        // Alpha rises by 30 per column: 90 at x = 3 and 210 at x = 7.
        if (c == 3) return x * 30;  // alpha
        return c == 0 ? 200 : (c == 1 ? 100 : 50);
    };
    // Unassociated: colours as stored.
    l.extra = {EXTRASAMPLE_UNASSALPHA};
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, rgba), img));
    ASSERT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(AlphaAt(img, 3, 0), 90);
    EXPECT_EQ(PixelAt(img, 3, 0).rgbRed, 200);
    // Associated: colours are premultiplied in the file.
    l.extra = {EXTRASAMPLE_ASSOCALPHA};
    // The stored red of 64 is premultiplied by alpha 128, so undoing it gives about 64 * 255 / 128
    // = 127.5, hence the tolerance of 1.
    ASSERT_TRUE(Decode(
        MakeTiff(l, [](uint32_t, uint32_t, uint32_t c) -> uint32_t { return c == 3 ? 128 : (c == 0 ? 64 : 0); }), img));
    EXPECT_EQ(AlphaAt(img, 3, 0), 128);
    EXPECT_NEAR(PixelAt(img, 3, 0).rgbRed, 128, 1);
    // Separate planes with alpha go through the converting reader.
    l.planar = PLANARCONFIG_SEPARATE;
    l.extra = {EXTRASAMPLE_UNASSALPHA};
    ASSERT_TRUE(Decode(MakeTiff(l, rgba), img));
    ASSERT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(AlphaAt(img, 7, 2), 210);
    EXPECT_NEAR(PixelAt(img, 7, 2).rgbGreen, 100, 1);
    // RGBA written without the extra-samples tag (libtiff calls its fourth
    // sample unspecified): alpha, with the colours as stored, whole and
    // reduced.
    const QByteArray untold = TestData("tif-rgba-without-extra-samples.tif");
    ASSERT_TRUE(Decode(untold, img)) << img.GetLastError().toStdString();
    ASSERT_TRUE(img.AlphaIsValid());
    const uint8_t alphas[2][4] = {{0, 255, 128, 64}, {128, 64, 0, 255}};
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(AlphaAt(img, x, y), alphas[y][x]) << x << "," << y;
    EXPECT_EQ(PixelAt(img, 2, 0).rgbRed, 100);
    EXPECT_EQ(PixelAt(img, 2, 0).rgbBlue, 140);
    // The same file decoded into a 2 x 1 box must keep its alpha.
    ASSERT_TRUE(Decode(untold, img, ImageFormat::Tif, {.maxWidth = 2, .maxHeight = 1}));
    ASSERT_EQ(img.GetWidth(), 2u);
    EXPECT_TRUE(img.AlphaIsValid());
}

// What the first directory tells (imgtool info reads no strip) is the
// decode's picture, through every road the decode takes: read directly,
// widened or narrowed to 8 bits, or through libtiff's converting reader,
// with an alpha plane exactly where the decode makes one. A layout the
// decode refuses on its tags is refused in the same words.
TEST(TiffDecode, HeaderTellsWhatTheDecodeMakes) {
    // The colour map has 16 entries, one for each index of the 4-bit palette case; their colours
    // do not matter here.
    std::vector<uint16_t> map(16, 0);
    const auto colourMap = [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data(), map.data()); };
    const auto cmyk = [](TIFF* t) { TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK); };
    // A layout, the depth and alpha the decode should make, and the words of its refusal (null
    // when the layout is accepted).
    struct Case {
        Layout l;
        uint32_t bpp;
        bool alpha;
        const char* refusal;
    };
    // The cases cover 2-bit grey widened to 4 bits, 12-, 16- and 32-bit float grey narrowed to 8,
    // and a fourth sample of unspecified kind that still counts as alpha. The last case, 24-bit
    // floats, is refused.
    const Case cases[] = {
        {{.spp = 1, .bps = 1, .photometric = PHOTOMETRIC_MINISWHITE}, 1, false, nullptr},
        {{.spp = 1, .bps = 2, .photometric = PHOTOMETRIC_MINISBLACK}, 4, false, nullptr},
        {{.spp = 1, .bps = 4, .photometric = PHOTOMETRIC_PALETTE, .more = colourMap}, 4, false, nullptr},
        {{.spp = 1, .bps = 16, .photometric = PHOTOMETRIC_MINISBLACK}, 8, false, nullptr},
        {{.spp = 2, .bps = 16, .photometric = PHOTOMETRIC_MINISBLACK, .extra = {EXTRASAMPLE_UNASSALPHA}},
         8,
         true,
         nullptr},
        {{.spp = 1, .bps = 12, .photometric = PHOTOMETRIC_MINISBLACK}, 8, false, nullptr},
        {{.spp = 1, .bps = 32, .photometric = PHOTOMETRIC_MINISBLACK, .format = SAMPLEFORMAT_IEEEFP},
         8,
         false,
         nullptr},
        {{.bps = 16, .tile = 16}, 24, false, nullptr},
        {{.spp = 4, .extra = {EXTRASAMPLE_UNSPECIFIED}}, 24, true, nullptr},
        {{.spp = 4, .extra = {EXTRASAMPLE_ASSOCALPHA}}, 24, true, nullptr},
        {{.spp = 4, .planar = PLANARCONFIG_SEPARATE, .extra = {EXTRASAMPLE_UNASSALPHA}}, 24, true, nullptr},
        {{.spp = 4, .photometric = PHOTOMETRIC_SEPARATED, .more = cmyk}, 24, false, nullptr},
        {{.spp = 1, .bps = 24, .photometric = PHOTOMETRIC_MINISBLACK, .format = SAMPLEFORMAT_IEEEFP},
         0,
         false,
         "Unsupported TIFF layout: 24-bit samples"},
    };
    const CxCodec* codec = CxFindCodec(ImageFormat::Tif);
    ASSERT_TRUE(codec && codec->info);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l.spp << " x " << c.l.bps << " bits, photometric " << c.l.photometric);
        // Only the shape of the picture is compared here, so every sample is just the low bit of
        // x.
        const QByteArray bytes = MakeTiff(c.l, [](uint32_t x, uint32_t, uint32_t) { return x & 1; });
        ASSERT_FALSE(bytes.isEmpty());
        CxImage img;
        const bool decoded = Decode(bytes, img);
        // The header reader gets the same bytes from memory that the decode read.
        CxMemFile mem(bytes);
        CxPictureInfo info;
        QString error;
        const bool told = codec->info(mem, info, error);
        // On a refused layout, both the decode and the header reader must fail with the same
        // words.
        if (c.refusal) {
            EXPECT_FALSE(decoded);
            EXPECT_FALSE(told);
            EXPECT_EQ(img.GetLastError(), QLatin1String(c.refusal));
            EXPECT_EQ(error, img.GetLastError());
            continue;
        }
        ASSERT_TRUE(decoded) << img.GetLastError().toStdString();
        EXPECT_EQ(img.GetBpp(), c.bpp);
        EXPECT_EQ(img.AlphaIsValid(), c.alpha);
        ASSERT_TRUE(told) << error.toStdString();
        EXPECT_EQ(info.width, c.l.w);
        EXPECT_EQ(info.height, c.l.h);
        EXPECT_EQ(info.bpp, img.GetBpp());
        EXPECT_EQ(info.alpha, img.AlphaIsValid());
    }
}

TEST(TiffDecode, FirstPageOfSeveralAndResolution) {
    Layout l;
    l.pages = 3;
    l.more = [](TIFF* t) {
        // The resolution is given per centimetre: 118.11 * 2.54 = 300 dpi and 59.055 * 2.54 = 150
        // dpi.
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 118.11f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 59.055f);
    };
    CxImage img;
    ASSERT_TRUE(Decode(MakeTiff(l, Rgb), img));
    // All three pages are counted, while the pixels compared are those of the first.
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
    // A directory starts with its 16-bit entry count; 0xff then 0x7f make it 32767 entries, far
    // more than the file holds.
    broken[int(ifd)] = char(0xff);
    broken[int(ifd) + 1] = char(0x7f);

    // Everything written to stderr during the decode is captured, so any libtiff message that
    // leaks shows up in err.
    testing::internal::CaptureStderr();
    CxImage img;
    EXPECT_FALSE(Decode(broken, img, ImageFormat::Tif));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_FALSE(img.GetLastError().isEmpty());

    // Concurrent decodes of a good and a broken file.
    std::vector<std::thread> threads;
    std::vector<QString> texts(8);
    // The flags are ints rather than a vector<bool>, whose packed bits would make threads writing
    // different elements race. Each thread writes only its own slot.
    std::vector<int> ok(8, 0);
    threads.reserve(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            CxImage t;
            // Even threads decode the sound file and odd ones the broken file, all at the same
            // time.
            ok[size_t(i)] = Decode(i % 2 ? broken : bytes, t, ImageFormat::Tif);
            texts[size_t(i)] = t.GetLastError();
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < 8; ++i) {
        // Only the even, sound decodes succeed, and only they have an empty error text.
        EXPECT_EQ(ok[size_t(i)] != 0, i % 2 == 0) << i;
        EXPECT_EQ(texts[size_t(i)].isEmpty(), i % 2 == 0) << i << texts[size_t(i)].toStdString();
    }
}

// Element `k` of the offsets (or byte counts) of the strips or tiles of the
// first directory of a little-endian file made by MakeTiff set to `value`.
void SetChunkField(QByteArray& tiff, uint16_t tag, uint32_t k, uint32_t value) {
    // Both readers are little-endian, the byte order the function expects from MakeTiff.
    const auto u16 = [&](uint32_t at) { return uint32_t(uint8_t(tiff[at])) | uint32_t(uint8_t(tiff[at + 1])) << 8; };
    const auto u32 = [&](uint32_t at) { return u16(at) | u16(at + 2) << 16; };
    const uint32_t ifd = u32(4);
    // The entry count is at the directory's start, followed by 12-byte entries: tag, type, count,
    // and a value or an offset.
    for (uint32_t i = 0; i < u16(ifd); ++i) {
        const uint32_t e = ifd + 2 + 12 * i;
        if (u16(e) != tag) continue;
        // A SHORT element takes 2 bytes; any other type is written as 4.
        const uint32_t size = u16(e + 2) == TIFF_SHORT ? 2 : 4;
        // Values that fit in 4 bytes lie in the entry itself. For example, four LONG offsets need
        // 16 bytes and sit where the entry's last field points.
        const uint32_t at = (u32(e + 4) * size <= 4 ? e + 8 : u32(e + 8)) + size * k;
        // The value is written low byte first; for a SHORT only its low 16 bits are kept.
        for (uint32_t b = 0; b < size; ++b) tiff[int(at + b)] = char(value >> (8 * b));
        return;
    }
    // A layout without the tag fails the test instead of changing nothing.
    ADD_FAILURE() << "no tag " << tag;
}

// A strip or tile without data, or one past the file's end, leaves its
// rows blank and the picture says it is not whole: a part missing where
// rows after it were read, the rest where none were; the other rows are
// read, from memory and from the file alike.
TEST(TiffDecode, MissingOrCutOffStripsAndTilesLeaveTheirRowsBlank) {
    const struct {
        const char* name;
        Layout layout;
        uint16_t tag;
        uint32_t chunk;
        uint32_t value;
        CxDecodeWarning warning;
        // With 2 rows per strip, strip 1 covers rows 2..3 and strip 3 rows 6..7. The last strip
        // has no read rows after it, so it counts as cut off rather than a missing part. The
        // 32-wide tiled picture has two tiles, and tile 1 covers x 16..31.
        QPoint blank, kept;  // a pixel of the chunk, and one of another
    } cases[] = {
        {"strip without bytes",
         {.w = 16, .h = 8, .rowsPerStrip = 2},
         TIFFTAG_STRIPBYTECOUNTS,
         1,
         0,
         CxDecodeWarning::PartMissing,
         {3, 2},
         {3, 5}},
        {"strip past the end",
         {.w = 16, .h = 8, .rowsPerStrip = 2},
         TIFFTAG_STRIPOFFSETS,
         1,
         0x7fff0000u,
         CxDecodeWarning::PartMissing,
         {3, 2},
         {3, 5}},
        {"last strip past the end",
         {.w = 16, .h = 8, .rowsPerStrip = 2},
         TIFFTAG_STRIPOFFSETS,
         3,
         0x7fff0000u,
         CxDecodeWarning::CutOff,
         {3, 7},
         {3, 5}},
        {"tile without offset",
         {.w = 32, .h = 16, .tile = 16},
         TIFFTAG_TILEOFFSETS,
         1,
         0,
         CxDecodeWarning::PartMissing,
         {20, 3},
         {3, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = MakeTiff(c.layout, Rgb);
        ASSERT_FALSE(bytes.isEmpty());
        SetChunkField(bytes, c.tag, c.chunk, c.value);
        // The same broken bytes are decoded from memory and from a file. Each pass uses a fresh
        // directory and writes the file even when it decodes from memory.
        for (const bool fromFile : {false, true}) {
            CxImage img;
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("t.tif"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
            f.close();
            ASSERT_TRUE(fromFile ? ximage::Load(img, path) : Decode(bytes, img, ImageFormat::Tif))
                << img.GetLastError().toStdString();
            EXPECT_EQ(img.GetDecodeWarningKind(), c.warning);
            const RGBQUAD blank = PixelAt(img, c.blank.x(), c.blank.y()), kept = PixelAt(img, c.kept.x(), c.kept.y());
            // A blank pixel is black: the sum of its red, green and blue is 0.
            EXPECT_EQ(blank.rgbRed + blank.rgbGreen + blank.rgbBlue, 0);
            EXPECT_EQ(kept.rgbRed, Rgb(uint32_t(c.kept.x()), uint32_t(c.kept.y()), 0));
        }
    }
    // A whole file says nothing.
    CxImage whole;
    ASSERT_TRUE(Decode(MakeTiff({}, Rgb), whole, ImageFormat::Tif));
    // Beyond its kind, the undamaged file must give an empty warning text.
    EXPECT_EQ(whole.GetDecodeWarning(), QString());
}

// Rows left blank for want of data reduce to the same pixels as rows of
// zero samples read from a file: strips, separate planes and tiles, with a
// colour table, grey levels and alpha, the blank rows crossing the
// reduction's bands and ending in a partial one.
TEST(TiffDecode, BlankRowsReduceAsRowsOfZeroSamples) {
    // The 256 entries give every index its own red, green and blue, so a wrong index shows in the
    // pixels.
    const auto palette = [](TIFF* t) {
        std::vector<uint16_t> r(256), g(256), b(256);
        for (uint32_t i = 0; i < 256; ++i) {
            r[i] = uint16_t((i * 7 + 40) % 256 * 257);
            g[i] = uint16_t((i * 3 + 90) % 256 * 257);
            b[i] = uint16_t((255 - i) * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    };
    const struct {
        const char* name;
        Layout layout;
        uint16_t tag;
        std::vector<uint32_t> missing;  // chunks past the file's end
        // 59 rows in strips of 20 make strips 0..2, so missing 1 and 2 blanks rows 20 on. Strips
        // of 3 rows make 20 strips, so missing 4..19 blanks rows 12 on. With two 30-row strips per
        // plane, 1, 3 and 5 are each plane's lower strip. 61 x 59 in 16-pixel tiles is 4 x 4 tiles
        // in row order, so 4..15 are every tile row after the first.
        uint32_t firstBlank;            // the first row they leave blank
    } cases[] = {
        {"palette strips",
         {.w = 61, .h = 59, .spp = 1, .photometric = PHOTOMETRIC_PALETTE, .rowsPerStrip = 20, .more = palette},
         TIFFTAG_STRIPOFFSETS,
         {1, 2},
         20},
        {"4-bit white-is-zero strips",
         {.w = 61, .h = 59, .spp = 1, .bps = 4, .photometric = PHOTOMETRIC_MINISWHITE, .rowsPerStrip = 3},
         TIFFTAG_STRIPOFFSETS,
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         12},
        {"separate planes",
         {.w = 61, .h = 59, .planar = PLANARCONFIG_SEPARATE, .rowsPerStrip = 30},
         TIFFTAG_STRIPOFFSETS,
         {1, 3, 5},
         30},
        {"tiles with alpha",
         {.w = 61, .h = 59, .spp = 4, .tile = 16, .extra = {EXTRASAMPLE_UNASSALPHA}},
         TIFFTAG_TILEOFFSETS,
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         16},
    };
    const CxDecodeOptions small{.maxWidth = 8, .maxHeight = 8};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The largest sample of the layout's depth, 15 for 4 bits; the samples are taken modulo
        // most + 1 to stay in range.
        const uint32_t most = (1u << c.layout.bps) - 1;
        QByteArray cut = MakeTiff(
            c.layout, [&](uint32_t x, uint32_t y, uint32_t ch) { return (x * 5 + y * 3 + ch * 70) % (most + 1); });
        // The same samples, but zero from the first blank row down: what the blank rows should
        // decode as.
        const QByteArray zeros = MakeTiff(c.layout, [&](uint32_t x, uint32_t y, uint32_t ch) {
            return y >= c.firstBlank ? 0 : (x * 5 + y * 3 + ch * 70) % (most + 1);
        });
        for (const uint32_t k : c.missing) SetChunkField(cut, c.tag, k, 0x7fff0000u);
        // The reduction to an 8 x 8 box crosses the blank rows, and its last band over 59 rows is
        // partial.
        for (const CxDecodeOptions& options : {CxDecodeOptions{}, small}) {
            CxImage got, want;
            ASSERT_TRUE(Decode(cut, got, ImageFormat::Tif, options)) << got.GetLastError().toStdString();
            ASSERT_TRUE(Decode(zeros, want, ImageFormat::Tif, options)) << want.GetLastError().toStdString();
            // Every missing chunk comes after the last one read, so the warning is cut off, not a
            // part missing.
            EXPECT_EQ(got.GetDecodeWarningKind(), CxDecodeWarning::CutOff);
            EXPECT_EQ(got.GetWidth(), options.Reduced() ? 8u : 61u);
            EXPECT_TRUE(SamePixels(got, want));
            EXPECT_EQ(MaxDiff(got, want, true), 0);
        }
    }
}

// A picture stored in one large LZW strip read from the disk is decoded a
// block of the file at a time (libtiff would hold the whole strip): the same
// pixels as libtiff gives for it held in memory and for the same picture in
// small strips, with or without the predictor. Noise fills the code table
// again and again; flat bands make strings that repeat themselves and, in
// narrow rows, span many rows. A strip shorter than its rows gives the rows
// its data holds and a warning.
TEST(TiffDecode, OneLargeLzwStripGivesWhatLibtiffGives) {
    struct Restore {
        // The limits are put back when the test leaves, even through an ASSERT that returns early.
        ~Restore() { CxImage::SetMaxDimensions(30000, 30000); }
    } restore;
    CxImage::SetMaxDimensions(30000, 30000, 1u << 20);  // strips beyond 16 KB are the codec's
    const auto noise = [](uint32_t x, uint32_t y, uint32_t c) {
        // An integer hash whose top 8 bits serve as a 0..255 sample that hardly repeats.
        uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ (c * 977u);
        v ^= v >> 13;
        return (v * 2246822519u) >> 24;
    };
    // Rows 0..399 hold only c and rows 400..799 hold 90 + c. At 8 pixels wide, one repeated string
    // spans many rows; below row 800 comes noise.
    const auto bands = [&](uint32_t x, uint32_t y, uint32_t c) { return y < 800 ? y / 400 * 90 + c : noise(x, y, c); };
    const struct {
        const char* name;
        uint32_t w, h;
        std::function<uint32_t(uint32_t, uint32_t, uint32_t)> sample;
    } pictures[] = {{"noise", 240, 160, noise}, {"narrow bands", 8, 1600, bands}};
    const auto fromFile = [](const QByteArray& bytes, CxImage& img) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.tif"));
        QFile f(path);
        // The file is closed before the load so that all its bytes are on disk; the comma
        // expression makes the close a step of the chain.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && (f.close(), true) &&
               ximage::Load(img, path);
    };
    for (const auto& picture : pictures)
        for (const uint16_t predictor : {uint16_t(PREDICTOR_NONE), uint16_t(PREDICTOR_HORIZONTAL)}) {
            SCOPED_TRACE(testing::Message() << picture.name << " predictor " << predictor);
            const auto layout = [&](uint32_t rows) {
                return Layout{.w = picture.w,
                              .h = picture.h,
                              .compression = COMPRESSION_LZW,
                              .rowsPerStrip = rows,
                              .more = [predictor](TIFF* t) { TIFFSetField(t, TIFFTAG_PREDICTOR, predictor); }};
            };
            // `one` keeps all rows in a single strip, `small` has 4 rows per strip, and both hold
            // the same picture.
            const QByteArray one = MakeTiff(layout(picture.h), picture.sample);
            const QByteArray small = MakeTiff(layout(4), picture.sample);
            // The single strip must exceed MemoryLimit() / 64, which is 16 KB under the 1 MiB
            // limit set above, so that the codec reads it block by block.
            ASSERT_GT(uint64_t(one.size()), CxImage::MemoryLimit() / 64);
            CxImage a, b, held;
            // a is the single strip read from disk, b the small strips from memory, and held the
            // single strip from memory; all three must match.
            ASSERT_TRUE(fromFile(one, a)) << a.GetLastError().toStdString();
            ASSERT_TRUE(Decode(small, b, ImageFormat::Tif)) << b.GetLastError().toStdString();
            ASSERT_TRUE(Decode(one, held, ImageFormat::Tif)) << held.GetLastError().toStdString();
            EXPECT_TRUE(SamePixels(a, b));
            EXPECT_TRUE(SamePixels(a, held));
            EXPECT_EQ(a.GetDecodeWarning(), QString());
            // A strip shorter than its rows: those its data holds, the rest
            // blank.
            QByteArray cut = one;
            // The strip's byte count is cut to two thirds of the file's size, so its compressed
            // data ends partway through the picture.
            SetChunkField(cut, TIFFTAG_STRIPBYTECOUNTS, 0, uint32_t(one.size() / 3 * 2));
            CxImage c;
            ASSERT_TRUE(fromFile(cut, c)) << c.GetLastError().toStdString();
            EXPECT_EQ(c.GetDecodeWarningKind(), CxDecodeWarning::Damaged);
            // Row 20 lies near the strip's start, within the bytes kept, and must match the
            // small-strip decode; the last row has no data left and stays 0.
            EXPECT_EQ(PixelAt(c, picture.w - 1, 20).rgbRed, PixelAt(b, picture.w - 1, 20).rgbRed);
            EXPECT_EQ(PixelAt(c, 5, picture.h - 1).rgbRed, 0);
        }
}

}  // namespace
