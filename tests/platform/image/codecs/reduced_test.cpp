// PNG, TIFF and BMP files decoded at a reduced size: the rows are reduced while
// they are read, into what the whole decode reduced afterwards would give,
// and only the reduced picture has to fit the memory limit.

#include "platform/image/boxreducer.h"
#include "platform/image/imageerror.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/flatjpeg.h"
#include "tests/support/maketiff.h"
#include "tests/support/writepng.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace codectest;

namespace {

constexpr uint32_t kW = 301, kH = 203;  // blocks of 4 leave a partial column and row

// Smooth channels, so that any fair reduction gives nearly the same colours.
uint32_t Smooth(uint32_t x, uint32_t y, uint32_t c) {
    switch (c) {
    case 0: return x * 255 / (kW - 1);
    case 1: return y * 255 / (kH - 1);
    case 2: return (x + y) * 255 / (kW + kH - 2);
    default: return 64 + (x + 2 * y) * 191 / (kW + 2 * kH - 3);  // alpha, never fully clear
    }
}

// The picture laid on white, as thumbnails and pages show it: an alpha
// plane blends, a transparent index is white.
CxImage OnWhite(const CxImage& img) {
    CxImage out;
    out.Create(img.GetWidth(), img.GetHeight(), 24);
    for (long y = 0; y < long(img.GetHeight()); ++y)
        for (long x = 0; x < long(img.GetWidth()); ++x) {
            const RGBQUAD c = img.GetPixelColor(x, y, false);
            int a = img.AlphaGet(x, y);
            if (img.IsIndexed() && img.GetTransIndex() >= 0 && img.GetPixelIndex(x, y) == img.GetTransIndex()) a = 0;
            auto blend = [&](int v) { return uint8_t((v * a + 255 * (255 - a) + 127) / 255); };
            out.SetPixelColor(x, y, MakeRGBQuad(blend(c.rgbRed), blend(c.rgbGreen), blend(c.rgbBlue)));
        }
    return out;
}

// Root mean square of the channel differences of two pictures of one size.
double Rmse(const CxImage& a, const CxImage& b) {
    double sum = 0;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            for (const int d : {p.rgbRed - q.rgbRed, p.rgbGreen - q.rgbGreen, p.rgbBlue - q.rgbBlue}) sum += d * d;
        }
    return std::sqrt(sum / (3.0 * a.GetWidth() * a.GetHeight()));
}

std::vector<uint8_t> PngRows(uint32_t channels, uint32_t depth,
                             const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& f) {
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            for (uint32_t c = 0; c < channels; ++c) {
                const uint32_t v = f(x, y, channels <= 2 && c == 0 ? 1 : channels == 2 ? 3 : c);
                if (depth == 16) rows.push_back(uint8_t(v));  // high byte; the low one is cut
                rows.push_back(uint8_t(v));
            }
    return rows;
}

// A palette gradient, index (x + y) scaled, and a square of entry 0 (fully
// transparent in the PNG) at the top left.
uint32_t PaletteIndex(uint32_t x, uint32_t y, uint32_t) {
    return x < 40 && y < 40 ? 0 : 1 + (x + y) * 254 / (kW + kH - 2);
}
std::vector<png_color> PngPalette() {
    std::vector<png_color> pal(256);
    for (uint32_t i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    return pal;
}

// A kW x kH BMP of `bpp` bits: 8 through the palette of PngPalette, 24,
// or 32 with alpha in the fourth byte (a 40-byte header, no masks);
// stored bottom up, or top down.
QByteArray MakeBmp(uint32_t bpp, bool topDown) {
    const uint32_t stride = (kW * bpp + 31) / 32 * 4, colours = bpp == 8 ? 256 : 0;
    const uint32_t off = 14 + 40 + colours * 4;
    Bytes b;
    b.u8s({'B', 'M'}).le32(off + stride * kH).le32(0).le32(off);
    b.le32(40).i32(int32_t(kW)).i32(topDown ? -int32_t(kH) : int32_t(kH)).le16(1).le16(bpp).le32(0);
    b.le32(stride * kH).le32(3780).le32(3780).le32(colours).le32(0);
    const std::vector<png_color> pal = PngPalette();
    for (uint32_t i = 0; i < colours; ++i) b.u8(pal[i].blue).u8(pal[i].green).u8(pal[i].red).u8(0);
    for (uint32_t i = 0; i < kH; ++i) {
        const uint32_t y = topDown ? i : kH - 1 - i;  // from the top
        const size_t start = b.b.size();
        for (uint32_t x = 0; x < kW; ++x) {
            if (bpp == 8) {
                b.u8(PaletteIndex(x, y, 0));
                continue;
            }
            b.u8(Smooth(x, y, 2)).u8(Smooth(x, y, 1)).u8(Smooth(x, y, 0));
            if (bpp == 32) b.u8(Smooth(x, y, 3));
        }
        b.fill(int(stride - (b.b.size() - start)), 0);
    }
    return b.b;
}

struct ReducedCase {
    const char* name;
    std::function<QByteArray()> file;
    bool reduces;  // false: decoded whole (interlaced)
    bool alpha;    // the reduced picture has an alpha plane
    uint32_t bpp;  // of the reduced picture
};

std::vector<ReducedCase> Cases() {
    const std::vector<png_color> pal = PngPalette();
    std::vector<ReducedCase> cases = {
        {"PNG RGB", [] { return WritePng(kW, kH, 8, PNG_COLOR_TYPE_RGB, PngRows(3, 8, Smooth)); }, true, false, 24},
        {"PNG RGBA 16-bit", [] { return WritePng(kW, kH, 16, PNG_COLOR_TYPE_RGB_ALPHA, PngRows(4, 16, Smooth)); }, true,
         true, 24},
        {"PNG grey", [] { return WritePng(kW, kH, 8, PNG_COLOR_TYPE_GRAY, PngRows(1, 8, Smooth)); }, true, false, 8},
        {"PNG grey+alpha", [] { return WritePng(kW, kH, 8, PNG_COLOR_TYPE_GRAY_ALPHA, PngRows(2, 8, Smooth)); }, true,
         true, 8},
        {"PNG palette, transparent entry",
         [pal] {
             const png_byte trans[1] = {0};
             return WritePng(kW, kH, 8, PNG_COLOR_TYPE_PALETTE, PngRows(1, 8, PaletteIndex), pal.data(), 256, trans, 1);
         },
         true, true, 24},
        {"PNG interlaced",
         [] { return WritePng(kW, kH, 8, PNG_COLOR_TYPE_RGB, PngRows(3, 8, Smooth), nullptr, 0, nullptr, 0, true); },
         false, false, 24},
        {"TIFF RGB strips", [] { return MakeTiff({.w = kW, .h = kH, .rowsPerStrip = 16}, Smooth); }, true, false, 24},
        {"TIFF RGB 16-bit tiles",
         [] {
             return MakeTiff({.w = kW, .h = kH, .bps = 16, .tile = 64},
                             [](uint32_t x, uint32_t y, uint32_t c) { return Smooth(x, y, c) * 257; });
         },
         true, false, 24},
        {"TIFF RGBA", [] { return MakeTiff({.w = kW, .h = kH, .spp = 4, .extra = {EXTRASAMPLE_UNASSALPHA}}, Smooth); },
         true, true, 24},
        {"TIFF grey 16-bit, stored bottom up",
         [] {
             return MakeTiff({.w = kW,
                              .h = kH,
                              .spp = 1,
                              .bps = 16,
                              .photometric = PHOTOMETRIC_MINISBLACK,
                              .more = [](TIFF* t) { TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT); }},
                             [](uint32_t x, uint32_t y, uint32_t) { return Smooth(x, y, 1) * 257; });
         },
         true, false, 8},
        {"TIFF palette",
         [pal] {
             return MakeTiff({.w = kW,
                              .h = kH,
                              .spp = 1,
                              .photometric = PHOTOMETRIC_PALETTE,
                              .more =
                                  [pal](TIFF* t) {
                                      std::vector<uint16_t> r(256), g(256), b(256);
                                      for (size_t i = 0; i < 256; ++i) {
                                          r[i] = uint16_t(pal[i].red * 257);
                                          g[i] = uint16_t(pal[i].green * 257);
                                          b[i] = uint16_t(pal[i].blue * 257);
                                      }
                                      TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
                                  }},
                             PaletteIndex);
         },
         true, false, 24},
        {"BMP 24-bit, bottom up", [] { return MakeBmp(24, false); }, true, false, 24},
        {"BMP 32-bit with alpha, top down", [] { return MakeBmp(32, true); }, true, true, 24},
        {"BMP palette", [] { return MakeBmp(8, false); }, true, false, 24},
        {"TIFF YCbCr (converting reader)",
         [] {
             return MakeTiff({.w = kW,
                              .h = kH,
                              .photometric = PHOTOMETRIC_YCBCR,
                              .more = [](TIFF* t) { TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 1, 1); }},
                             [](uint32_t x, uint32_t y, uint32_t c) { return c == 0 ? Smooth(x, y, 1) : 128; });
         },
         true, false, 24},
    };
    return cases;
}

TEST(ReducedDecode, GivesTheWholeDecodeReduced) {
    const CxDecodeOptions options{.maxWidth = 70, .maxHeight = 50};
    // The largest whole factor that keeps 70 x 50: 4, so 76 x 51.
    const uint32_t rw = (kW + 3) / 4, rh = (kH + 3) / 4;
    for (const ReducedCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.file();
        ASSERT_FALSE(bytes.isEmpty());
        CxImage whole, reduced;
        ASSERT_TRUE(Decode(bytes, whole)) << whole.GetLastError().toStdString();
        ASSERT_TRUE(Decode(bytes, reduced, ImageFormat::Unknown, options)) << reduced.GetLastError().toStdString();
        EXPECT_EQ(reduced.GetOrignWidth(), kW);
        EXPECT_EQ(reduced.GetOrignHeight(), kH);
        if (!c.reduces) {
            EXPECT_TRUE(SamePixels(reduced, whole));
            continue;
        }
        ASSERT_EQ(reduced.GetWidth(), rw);
        ASSERT_EQ(reduced.GetHeight(), rh);
        EXPECT_EQ(reduced.GetBpp(), c.bpp);
        EXPECT_EQ(reduced.AlphaIsValid(), c.alpha);
        EXPECT_EQ(reduced.GetXDPI(), whole.GetXDPI());
        CxImage expected = OnWhite(whole);
        ASSERT_TRUE(ximage::Resample(expected, long(rw), long(rh), RS_BILINEAR));
        const CxImage got = OnWhite(reduced);
        EXPECT_LT(Rmse(got, expected), 3.0);
    }
}

// Beyond the memory limit at full size, within it reduced: the whole
// decode is refused for its size, the thumbnail is made, from the file
// on disk as from memory.
TEST(ReducedDecode, OnlyTheReducedSizeHasToFitTheMemoryLimit) {
    struct Restore {
        ~Restore() { CxImage::SetMaxDimensions(30000, 30000); }
    } restore;
    // Half of the picture: the thumbnail and the buffers its decode reads
    // strips and tiles through fit.
    CxImage::SetMaxDimensions(30000, 30000, uint64_t(kW) * kH * 3 / 2);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"large.png", WritePng(kW, kH, 8, PNG_COLOR_TYPE_RGB, PngRows(3, 8, Smooth))},
        {"large.tif", MakeTiff({.w = kW, .h = kH, .tile = 32}, Smooth)},
        {"large.bmp", MakeBmp(24, false)},
    };
    const CxDecodeOptions options{.maxWidth = 100, .maxHeight = 100};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QLatin1String(f.name));
        ASSERT_TRUE(WriteAll(path, f.bytes));
        CxImage whole;
        EXPECT_FALSE(ximage::Load(whole, path));
        EXPECT_TRUE(ImageErrorIsSize(whole.GetLastErrorKind())) << whole.GetLastError().toStdString();
        for (const bool fromDisk : {true, false}) {
            CxImage thumb;
            ASSERT_TRUE(fromDisk ? ximage::Load(thumb, path, options)
                                 : Decode(f.bytes, thumb, ImageFormat::Unknown, options))
                << thumb.GetLastError().toStdString();
            EXPECT_EQ(thumb.GetWidth(), (kW + 1) / 2);
            EXPECT_EQ(thumb.GetHeight(), (kH + 1) / 2);
            EXPECT_EQ(thumb.GetOrignWidth(), kW);
            const RGBQUAD mid = PixelAt(thumb, long(thumb.GetWidth() / 2), long(thumb.GetHeight() / 2));
            EXPECT_NEAR(mid.rgbRed, 128, 3);
            EXPECT_NEAR(mid.rgbGreen, 128, 3);
        }
    }
}

// An interlaced picture is made whole at any size asked for: within the
// limit its thumbnail is made, beyond it the refusal says why, in the
// user's words too.
TEST(ReducedDecode, InterlacedPicturesAreReadWholeAndSaySo) {
    struct Restore {
        ~Restore() { CxImage::SetMaxDimensions(30000, 30000); }
    } restore;
    const QByteArray il = WritePng(kW, kH, 8, PNG_COLOR_TYPE_RGB, PngRows(3, 8, Smooth), nullptr, 0, nullptr, 0, true);
    const CxDecodeOptions options{.maxWidth = 70, .maxHeight = 50};
    CxImage fits;
    ASSERT_TRUE(Decode(il, fits, ImageFormat::Png, options)) << fits.GetLastError().toStdString();
    EXPECT_EQ(fits.GetWidth(), kW);
    CxImage::SetMaxDimensions(30000, 30000, uint64_t(kW) * kH);
    CxImage over;
    EXPECT_FALSE(Decode(il, over, ImageFormat::Png, options));
    EXPECT_EQ(over.GetLastError(), CxImage::InterlacedLimitError());
    EXPECT_TRUE(ImageErrorIsSize(over.GetLastErrorKind()));
    EXPECT_TRUE(ImageErrorForUser(over).contains(QLatin1String("interlaced")));
    // Not interlaced, the same picture gives its thumbnail.
    CxImage plain;
    EXPECT_TRUE(
        Decode(WritePng(kW, kH, 8, PNG_COLOR_TYPE_RGB, PngRows(3, 8, Smooth)), plain, ImageFormat::Png, options));
}

// A BMP of run-length coded 8-bit rows, each one grey from a ramp.
QByteArray Rle8Bmp(uint32_t w, uint32_t h) {
    Bytes rows;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; x += 255) rows.u8(std::min<uint32_t>(255, w - x)).u8(y & 0xff);
        rows.u8s({0, 0});
    }
    rows.u8s({0, 1});
    const uint32_t offset = 14 + 40 + 256 * 4, size = uint32_t(rows.b.size());
    Bytes b;
    b.u8s({'B', 'M'}).le32(offset + size).le32(0).le32(offset);
    b.le32(40).le32(w).le32(h).le16(1).le16(8).le32(1).le32(size).le32(2835).le32(2835).le32(256).le32(0);
    for (int i = 0; i < 256; ++i) b.u8(i).u8(i).u8(i).u8(0);
    return b.b + rows.b;
}

// The memory budget is charged, before the decode, at least what the
// decode then makes (and the file, for a codec that reads it whole), at
// full size and reduced, in every way each format reduces (JPEG's scales,
// rows reduced as they come, rows read whole: interlaced, run-length,
// JPEG 2000's resolution levels); a charge below it lets the pools' sum
// run over.
TEST(ReducedDecode, TheBudgetIsChargedWhatTheDecodeHolds) {
    std::vector<ReducedCase> cases = Cases();
    cases.push_back({"JPEG", [] { return FlatJpeg(kW, kH); }, true, false, 24});
    cases.push_back({"JPEG grey", [] { return FlatJpeg(kW, kH, true); }, true, false, 8});
    cases.push_back({"BMP",
                     [] {
                         CxImage img;
                         img.Create(kW, kH, 24);
                         return Encode(img, ImageFormat::Bmp);
                     },
                     true, false, 24});
    cases.push_back({"BMP run-length", [] { return Rle8Bmp(kW, kH); }, false, false, 8});
    cases.push_back({"PNG interlaced with alpha",
                     [] {
                         return WritePng(kW, kH, 8, PNG_COLOR_TYPE_RGB_ALPHA, PngRows(4, 8, Smooth), nullptr, 0,
                                         nullptr, 0, true);
                     },
                     false, true, 24});
    cases.push_back({"JPEG 2000",
                     [] {
                         CxImage img;
                         img.Create(kW, kH, 24);
                         return Encode(img, ImageFormat::Jp2);
                     },
                     true, false, 24});
    auto decodeCost = [](const QString& file, const CxDecodeOptions& options) {
        CxPictureSource source;
        source.Open(file);
        return source.DecodeCost(options);
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture"));
    for (const ReducedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.file();
        ASSERT_TRUE(WriteAll(path, bytes));
        uint64_t wholeCost = 0;
        // Reduced by 4 (by a JPEG's 1/4) and by 2 (JPEG's 1/2).
        for (const CxDecodeOptions& options : {CxDecodeOptions{}, CxDecodeOptions{.maxWidth = 70, .maxHeight = 50},
                                               CxDecodeOptions{.maxWidth = 120, .maxHeight = 90}}) {
            SCOPED_TRACE(testing::Message() << "box " << options.maxWidth << " x " << options.maxHeight);
            CxImage img;
            ASSERT_TRUE(ximage::Load(img, path, options)) << img.GetLastError().toStdString();
            const uint64_t made = CxImage::PixelBytes(img.GetWidth(), img.GetHeight(), img.GetBpp(),
                                                      img.AlphaIsValid());
            const uint64_t cost = decodeCost(path, options);
            EXPECT_GE(cost, made);
            if (!options.Reduced()) {
                wholeCost = cost;
            } else if (c.reduces && options.maxWidth == 70) {
                // Not the whole picture: the pools would wait for memory they
                // never use.
                EXPECT_LT(cost, wholeCost / 2);
            }
        }
    }
    // A file whose codec has no header reader is charged its size; one
    // that is not there, nothing.
    ASSERT_TRUE(WriteAll(path, QByteArray("GIF89a").leftJustified(5000, 'x')));
    EXPECT_EQ(decodeCost(path, {}), 5000u);
    EXPECT_EQ(decodeCost(dir.filePath(QStringLiteral("missing.png")), {}), 0u);
}

// A row added many times at once (the blank rows of a damaged file) gives
// what adding it row by row gives: grey and colour, with alpha, runs
// crossing bands, ending in a partial band and reaching past the last row.
TEST(ReducedDecode, ARepeatedRowAddsAsRowByRow) {
    constexpr uint32_t kRw = 13, kRh = 11, kFactor = 4;
    for (const bool grey : {true, false})
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(testing::Message() << "grey " << grey << " alpha " << alpha);
            const uint32_t ch = grey ? 1 : 3;
            std::vector<std::vector<uint8_t>> pixels(3, std::vector<uint8_t>(kRw * ch)),
                alphas(3, std::vector<uint8_t>(kRw));
            for (uint32_t r = 0; r < 3; ++r) {
                for (uint32_t i = 0; i < kRw * ch; ++i) pixels[r][i] = uint8_t((i * 37 + r * 91 + 11) % 256);
                for (uint32_t x = 0; x < kRw; ++x) alphas[r][x] = uint8_t((x * 53 + r * 17 + 5) % 256);
            }
            const std::pair<uint32_t, uint32_t> runs[] = {{0, 1}, {1, 6}, {2, 1}, {0, 9}};  // row, times
            CxImage once, each;
            CxBoxReducer a, b;
            QString error;
            ASSERT_TRUE(a.Begin(once, kRw, kRh, kFactor, grey, alpha, false, error));
            ASSERT_TRUE(b.Begin(each, kRw, kRh, kFactor, grey, alpha, false, error));
            for (const auto& [r, times] : runs) {
                a.AddRows(pixels[r].data(), alpha ? alphas[r].data() : nullptr, times);
                for (uint32_t i = 0; i < times; ++i) b.AddRow(pixels[r].data(), alpha ? alphas[r].data() : nullptr);
            }
            EXPECT_EQ(a.RowsAdded(), kRh);
            a.Finish();
            b.Finish();
            EXPECT_TRUE(SamePixels(once, each));
            EXPECT_EQ(MaxDiff(once, each, alpha), 0);
        }
}

}  // namespace
