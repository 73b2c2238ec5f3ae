// Every codec that writes: a table of pictures (depths, alpha, encode
// options) through encode, format detection and decode.

#include "tests/platform/image/codecs/codectest.h"

#include "platform/image/codecs/codectable.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

using namespace codectest;

namespace {

struct Case {
    const char* name;
    ImageFormat format;
    uint32_t bpp;
    bool grey;
    bool alpha;
    uint32_t option;     // encode option (TIFF compression)
    uint8_t quality;     // JPEG / JPEG 2000 quality
    uint32_t expectBpp;  // depth after decoding
    bool expectAlpha;
    double tolerance;  // 0: colours must be exact; else mean difference
};

// Pictures are 37 x 23 (odd sizes catch row padding mistakes).
const Case kCases[] = {
    {"tif_bw_auto", ImageFormat::Tif, 1, true, false, 0, 90, 1, false, 0},
    {"tif_bw_fax3", ImageFormat::Tif, 1, true, false, 3, 90, 1, false, 0},
    {"tif_bw_ccittrle", ImageFormat::Tif, 1, true, false, 2, 90, 1, false, 0},
    {"tif_bw_none", ImageFormat::Tif, 1, true, false, 1, 90, 1, false, 0},
    {"tif_pal4_lzw", ImageFormat::Tif, 4, false, false, 5, 90, 4, false, 0},
    {"tif_pal4_fax_falls_back", ImageFormat::Tif, 4, false, false, 4, 90, 4, false, 0},
    {"tif_grey8_deflate", ImageFormat::Tif, 8, true, false, 8, 90, 8, false, 0},
    {"tif_pal8_packbits", ImageFormat::Tif, 8, false, false, 32773, 90, 8, false, 0},
    {"tif_rgb_auto", ImageFormat::Tif, 24, false, false, 0, 90, 24, false, 0},
    {"tif_rgb_none", ImageFormat::Tif, 24, false, false, 1, 90, 24, false, 0},
    {"tif_rgba_lzw", ImageFormat::Tif, 24, false, true, 5, 90, 24, true, 0},
    {"tif_rgb_jpeg", ImageFormat::Tif, 24, false, false, 7, 95, 24, false, 8},
    {"tif_rgba_jpeg", ImageFormat::Tif, 24, false, true, 7, 95, 24, true, 8},
    {"tif_grey_jpeg", ImageFormat::Tif, 8, true, false, 7, 95, 8, false, 4},
    {"tif_grey4_jpeg", ImageFormat::Tif, 4, true, false, 7, 95, 8, false, 4},
    {"tga_rgb", ImageFormat::Tga, 24, false, false, 0, 90, 24, false, 0},
    {"tga_rgba", ImageFormat::Tga, 24, false, true, 0, 90, 24, true, 0},
    {"tga_pal8", ImageFormat::Tga, 8, false, false, 0, 90, 24, false, 0},
    {"pcx_bw", ImageFormat::Pcx, 1, true, false, 0, 90, 8, false, 0},
    {"pcx_pal4", ImageFormat::Pcx, 4, false, false, 0, 90, 8, false, 0},
    {"pcx_pal8", ImageFormat::Pcx, 8, false, false, 0, 90, 8, false, 0},
    {"pcx_rgb", ImageFormat::Pcx, 24, false, false, 0, 90, 24, false, 0},
    {"wbmp_bw", ImageFormat::Wbmp, 1, true, false, 0, 90, 1, false, 0},
    {"ico_pal4", ImageFormat::Ico, 4, false, false, 0, 90, 4, false, 0},
    {"ico_pal8", ImageFormat::Ico, 8, false, false, 0, 90, 8, false, 0},
    {"ico_rgb", ImageFormat::Ico, 24, false, false, 0, 90, 24, false, 0},
    {"ico_rgba", ImageFormat::Ico, 24, false, true, 0, 90, 24, true, 0},
    {"pnm_bw", ImageFormat::Pnm, 1, true, false, 0, 90, 1, false, 0},
    {"pnm_grey", ImageFormat::Pnm, 8, true, false, 0, 90, 8, false, 0},
    {"pnm_rgb", ImageFormat::Pnm, 24, false, false, 0, 90, 24, false, 0},
    {"pnm_pal4", ImageFormat::Pnm, 4, false, false, 0, 90, 24, false, 0},
    {"ras_pal8", ImageFormat::Ras, 8, false, false, 0, 90, 8, false, 0},
    {"ras_pal1", ImageFormat::Ras, 1, true, false, 0, 90, 8, false, 0},
    {"ras_rgb", ImageFormat::Ras, 24, false, false, 0, 90, 24, false, 0},
    {"pgx_grey", ImageFormat::Pgx, 8, true, false, 0, 90, 8, false, 0},
    {"jbg_bw", ImageFormat::Jbg, 1, true, false, 0, 90, 1, false, 0},
    {"jp2_rgb_lossless", ImageFormat::Jp2, 24, false, false, 0, 100, 24, false, 0},
    {"jp2_rgba_lossless", ImageFormat::Jp2, 24, false, true, 0, 100, 24, true, 0},
    {"jp2_grey_lossless", ImageFormat::Jp2, 8, true, false, 0, 100, 8, false, 0},
    {"jp2_pal4_lossless", ImageFormat::Jp2, 4, false, false, 0, 100, 24, false, 0},
    {"jp2_rgb_lossy", ImageFormat::Jp2, 24, false, false, 0, 80, 24, false, 25},
    {"j2k_rgb_lossless", ImageFormat::Jpc, 24, false, false, 0, 100, 24, false, 0},
    {"j2k_grey_lossy", ImageFormat::Jpc, 8, true, false, 0, 60, 8, false, 25},
};

class RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(RoundTrip, EncodeDetectDecode) {
    const Case& c = GetParam();
    // Lossy codecs get a picture without fine colour detail, which chroma
    // subsampling would blur.
    CxImage src = Pattern(37, 23, c.bpp, c.grey, c.alpha, c.tolerance != 0);
    ASSERT_TRUE(src.IsValid());
    src.SetEncodeOption(c.option);
    src.SetJpegQuality(c.quality);
    src.SetXDPI(150);
    src.SetYDPI(150);
    QString error;
    const QByteArray bytes = Encode(src, c.format, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();

    // Found from the content alone.
    CxImage back;
    ASSERT_TRUE(Decode(bytes, back)) << back.GetLastError().toStdString();
    EXPECT_EQ(back.GetFormat(), c.format);
    EXPECT_EQ(back.GetWidth(), 37u);
    EXPECT_EQ(back.GetHeight(), 23u);
    EXPECT_EQ(back.GetBpp(), c.expectBpp);
    EXPECT_EQ(back.AlphaIsValid(), c.expectAlpha);
    if (c.tolerance == 0) {
        EXPECT_EQ(MaxDiff(src, back, c.expectAlpha), 0);
    } else {
        EXPECT_LE(MeanDiff(src, back), c.tolerance);
    }
    // Formats that store a resolution keep it.
    if (c.format == ImageFormat::Tif || c.format == ImageFormat::Pcx) {
        EXPECT_EQ(back.GetXDPI(), 150);
        EXPECT_EQ(back.GetYDPI(), 150);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Two-colour formats reduce other pictures at mid grey.
TEST(RoundTripBilevel, ColourPictureIsThresholded) {
    for (ImageFormat f : {ImageFormat::Wbmp, ImageFormat::Jbg}) {
        CxImage src;
        src.Create(16, 2, 24);
        for (long x = 0; x < 16; ++x) {
            src.SetPixelColor(x, 0, MakeRGBQuad(x < 8 ? 20 : 240, x < 8 ? 20 : 240, x < 8 ? 20 : 240));
            src.SetPixelColor(x, 1, MakeRGBQuad(255, 0, 0));  // dark red: luminance 76
        }
        CxImage back;
        ASSERT_TRUE(Decode(Encode(src, f), back)) << back.GetLastError().toStdString();
        ASSERT_EQ(back.GetBpp(), 1u);
        EXPECT_EQ(back.GetPixelIndex(0, 0), 0);
        EXPECT_EQ(back.GetPixelIndex(15, 0), 1);
        EXPECT_EQ(back.GetPixelIndex(3, 1), 0);
    }
}

// Icons hold at most 256 pixels a side: larger pictures are scaled to fit.
TEST(RoundTripIcon, LargePictureIsScaledToFit) {
    CxImage src = Pattern(300, 40, 24, false, true);
    CxImage back;
    ASSERT_TRUE(Decode(Encode(src, ImageFormat::Ico), back)) << back.GetLastError().toStdString();
    EXPECT_EQ(back.GetWidth(), 256u);
    EXPECT_EQ(back.GetHeight(), 34u);
    EXPECT_TRUE(back.AlphaIsValid());
}

// A transparent colour-table entry becomes transparent pixels in the icon.
TEST(RoundTripIcon, TransparentIndexBecomesAlpha) {
    CxImage src = Pattern(16, 16, 8);
    src.SetTransIndex(src.GetPixelIndex(0, 0));
    CxImage back;
    ASSERT_TRUE(Decode(Encode(src, ImageFormat::Ico), back));
    ASSERT_TRUE(back.AlphaIsValid());
    EXPECT_EQ(back.AlphaGet(0, 0), 0);
    EXPECT_EQ(back.AlphaGet(1, 0), 255);
}

}  // namespace

namespace {

// A page of dark grey text on white, as a scan of a print or a screen
// holds it: glyphs of a made-up alphabet (5 x 9 dots with soft edges) in
// words and lines. Grey only, so the writer's blue-green-red order cannot
// change a byte.
CxImage TextPage(uint32_t w, uint32_t h) {
    CxImage img;
    EXPECT_TRUE(img.Create(w, h, 24));
    for (uint32_t y = 0; y < h; ++y) std::memset(img.GetBits(y), 255, size_t(w) * 3);
    const auto dot = [](uint32_t glyph, int r, int c) {
        if (r < 0 || r >= 9 || c < 0 || c >= 5) return false;
        return (((glyph + 1) * 2654435761u ^ uint32_t(r * 5 + c) * 40503u) >> 13 & 3) == 0;
    };
    const auto put = [&](uint32_t x, uint32_t y, uint8_t v) {
        uint8_t* p = img.GetBits(h - 1 - y) + size_t(x) * 3;
        p[0] = p[1] = p[2] = std::min(p[0], v);
    };
    uint32_t seed = 1;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (uint32_t y = 6; y + 11 < h; y += 15) {
        for (uint32_t x = 6;;) {
            const uint32_t letters = 2 + next() % 8;
            if (x + letters * 7 + 6 > w) break;
            for (uint32_t i = 0; i < letters; ++i, x += 7) {
                const uint32_t g = next() % 26;
                for (int r = -1; r <= 9; ++r)
                    for (int c = -1; c <= 5; ++c) {
                        if (dot(g, r, c))
                            put(x + uint32_t(c + 1), y + uint32_t(r + 1), 40);
                        else if (dot(g, r - 1, c) || dot(g, r, c - 1))
                            put(x + uint32_t(c + 1), y + uint32_t(r + 1), 170);
                    }
            }
            x += 6;
        }
    }
    return img;
}

void CountBytes(png_structp png, png_bytep, png_size_t n) { *static_cast<size_t*>(png_get_io_ptr(png)) += n; }
void NoFlush(png_structp) {}

// The bytes a PNG writer's default setting (zlib level 6, libpng's choice
// of filter for each row) makes of a 24-bit picture, with the same chunks
// our writer adds.
size_t DefaultSettingSize(const CxImage& img) {
    size_t bytes = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &bytes, CountBytes, NoFlush);
    png_set_IHDR(png, info, img.GetWidth(), img.GetHeight(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_set_bgr(png);
    for (uint32_t y = 0; y < img.GetHeight(); ++y) png_write_row(png, img.GetBits(img.GetHeight() - 1 - y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace

// The fast setting that suits photos packs text a fifth larger than PNG
// writers' default: a page of text is written no larger than the default
// makes it. (A picture of no more rows than the sample, so that the trial
// is the whole picture.)
TEST(RoundTripPng, TextIsWrittenNoLargerThanTheDefaultSettingMakesIt) {
    const CxImage page = TextPage(640, 240);
    const size_t byDefault = DefaultSettingSize(page);
    ASSERT_GT(byDefault, 0u);
    const QByteArray ours = Encode(page, ImageFormat::Png);
    ASSERT_FALSE(ours.isEmpty());
    EXPECT_LE(size_t(ours.size()), byDefault);
    CxImage back;
    ASSERT_TRUE(Decode(ours, back, ImageFormat::Png));
    EXPECT_TRUE(SamePixels(page, back));
}

// A picture of more colours is written as GIF with the octree reduction,
// whoever writes it: the same bytes as the picture reduced first.
TEST(RoundTripGif, APhotoIsWrittenAsTheOctreeReductionOfIt) {
    const CxImage photo = PhotoLike(96, 64);
    CxImage reduced(photo);
    ASSERT_TRUE(QuantizeWithOctree(reduced, 256));
    const QByteArray direct = Encode(photo, ImageFormat::Gif), first = Encode(reduced, ImageFormat::Gif);
    ASSERT_FALSE(direct.isEmpty());
    EXPECT_EQ(direct, first);
    CxImage back;
    ASSERT_TRUE(Decode(direct, back, ImageFormat::Gif));
    EXPECT_TRUE(KeepsThePhotosColours(photo, back));
}
