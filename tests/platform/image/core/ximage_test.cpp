// Raster class, core codecs (BMP, GIF, JPEG, PNG), limits, the codec table's
// formats and resampling.

#include "platform/image/ximage.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imageerror.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "platform/sync/stop.h"
#include "tests/support/bytes.h"
#include "tests/support/pictures.h"
#include "tests/support/scratchdir.h"
#include "tests/support/writepng.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>

#include <jpeglib.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Encodes the picture into an in-memory file and returns that file's bytes. A failed encode is
// only a non-fatal expectation, reported with the picture's last error text, so the bytes can come
// back empty; callers then check `isEmpty()` or let the decode fail.
QByteArray Encode(CxImage& img, ImageFormat f) {
    CxMemFile mem;
    EXPECT_TRUE(ximage::EncodeFormat(img, &mem, f)) << img.GetLastError().toStdString();
    return mem.Bytes();
}

// Wraps the bytes in a memory file and decodes them. With the default `Unknown` format the decoder
// picks the codec from the content. The `true` argument is the fill-full-size flag that
// `DecodeFormat` is shown with elsewhere, so the full-size header takes the decoded picture's
// size. The default options ask for no reduced decode.
bool Decode(CxImage& img, const QByteArray& bytes, ImageFormat f = ImageFormat::Unknown,
            const CxDecodeOptions& options = {}) {
    CxMemFile mem(bytes);
    return ximage::DecodeFormat(img, &mem, f, true, options);
}

// Walks only `a`'s width and height, so both pictures must be the same size. It returns false at
// the first pixel whose alpha differs.
bool SameAlpha(const CxImage& a, const CxImage& b) {
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x)
            if (a.AlphaGet(x, y) != b.AlphaGet(x, y)) return false;
    return true;
}

// Saves the static size and memory limits when it is built, sets new ones, and puts the saved ones
// back in its destructor. A test that changes the limits, even later through `SetMaxDimensions`
// directly, still leaves them as they were for later tests, including when an ASSERT returns
// early.
class LimitsGuard {
public:
    LimitsGuard(uint32_t w, uint32_t h, uint64_t bytes)
        : m_w(CxImage::GetMaxWidth()), m_h(CxImage::GetMaxHeight()), m_b(CxImage::GetMaxBytes()) {
        CxImage::SetMaxDimensions(w, h, bytes);
    }
    ~LimitsGuard() { CxImage::SetMaxDimensions(m_w, m_h, m_b); }

private:
    // The limits in force before the guard, restored by the destructor.
    uint32_t m_w, m_h;
    uint64_t m_b;
};

// A BMP file with the given info header and payload.
QByteArray MakeBmp(uint32_t headerSize, int32_t w, int32_t h, uint16_t bpp, uint32_t compression,
                   const QByteArray& palette, const QByteArray& pixels, const QByteArray& extra = QByteArray(),
                   uint32_t clrUsed = 0) {
    Bytes info;
    // A 12-byte core header holds 16-bit width and height and no compression field. In that case
    // `compression`, `clrUsed` and `extra` are not written, and a negative height is cut to 16
    // bits.
    if (headerSize == 12) {
        info.le32(12).le16(uint16_t(w)).le16(uint16_t(h)).le16(1).le16(bpp);
    } else {
        // Longer headers hold signed 32-bit width and height (a negative height means rows stored
        // top-down), one plane, the depth and the compression.
        info.le32(headerSize).i32(w).i32(h).le16(1).le16(bpp).le32(compression);
        // The image-size field is the byte count of whatever payload the caller passes, run-length
        // data included.
        info.le32(uint32_t(pixels.size())).le32(3780).le32(3780);  // 96 dpi
        // Colours used, then important colours (0), then the caller's extra bytes, such as bit
        // masks, which land right after the first 40 bytes.
        info.le32(clrUsed).le32(0).raw(extra);
        // Pads the header with zeros up to `headerSize`, so a 108-byte header gets zero fields
        // after the masks; bytes beyond `headerSize` would be dropped. An odd size such as 77 is
        // written as asked.
        info.b.resize(headerSize, '\0');
    }
    Bytes file;
    // File header: the "BM" signature, then the total size, which is 14 header bytes plus info,
    // palette and pixels.
    file.text("BM").le32(uint32_t(14 + info.size() + palette.size() + pixels.size()));
    // Two reserved 16-bit words written as one zero 32-bit value, then the pixel offset. With a
    // 40-byte header and a 1024-byte palette that offset is 14 + 40 + 1024 = 1078. A decoder can
    // use it to find the pixels when the palette is shorter than the depth allows.
    file.le32(0).le32(uint32_t(14 + info.size() + palette.size()));
    return file.b + info.b + palette + pixels;
}

}  // namespace

// ------------------------------------------------------------------ storage

TEST(CxImageCore, CreateRoundsDepthAndFillsFullSizeHeader) {
    // Asked depth to stored depth: 0 and 1 give 1, 2 gives 4, 5 gives 8, and both 16 and 32 give
    // 24.
    struct Case {
        uint32_t asked, got;
    } cases[] = {{0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, 8}, {8, 8}, {16, 24}, {32, 24}};
    for (const Case& c : cases) {
        CxImage img;
        ASSERT_NE(img.Create(10, 10, c.asked), nullptr);
        EXPECT_EQ(img.GetBpp(), c.got) << c.asked;
        EXPECT_EQ(img.GetOrignBpp(), c.got);
        EXPECT_EQ(img.GetOrignWidth(), 10u);
        // The stored row stride must equal the shared `RowBytes` rule for the rounded depth.
        EXPECT_EQ(img.GetEffWidth(), ximage::RowBytes(10, c.got));
        // Total size is a 40-byte info header, plus the palette, plus ten rows of the stride.
        EXPECT_EQ(img.GetSize(), 40 + img.GetPaletteSize() + img.GetEffWidth() * 10);
    }
    // A picture never created has zero full-size fields.
    CxImage empty;
    EXPECT_EQ(empty.GetOrignWidth(), 0u);
    EXPECT_EQ(empty.GetOrignBpp(), 0u);
    // A zero width makes `Create` return null and leave error text.
    EXPECT_EQ(empty.Create(0, 5, 24), nullptr);
    EXPECT_FALSE(empty.GetLastError().isEmpty());
}

TEST(CxImageCore, PixelAccessUsesLibraryRowsAndIsChecked) {
    CxImage img = Pattern(4, 3, 24, false, false, true);
    img.SetPixelColor(1, 0, MakeRGBQuad(10, 20, 30));
    // Library row 0 is the bottom row, where `SetPixelColor(1, 0)` wrote. At 24 bits each pixel
    // takes three bytes stored blue, green, red, so pixel 1 starts at byte 3 (blue 30) and its red
    // is at byte 5 (10).
    const uint8_t* bottom = img.GetBits(0);
    EXPECT_EQ(bottom[3], 30);  // blue first
    EXPECT_EQ(bottom[5], 10);
    // Row 3 of a three-row picture is out of range and gives null rather than a pointer past the
    // buffer.
    EXPECT_EQ(img.GetBits(3), nullptr);
    // Negative and too-large coordinates are dropped by `SetPixelColor`, and an out-of-range read
    // gives a zero colour.
    img.SetPixelColor(-1, 0, MakeRGBQuad(1, 2, 3));  // ignored
    img.SetPixelColor(4, 0, MakeRGBQuad(1, 2, 3));
    EXPECT_EQ(img.GetPixelColor(99, 99).rgbRed, 0);

    // Five 4-bit pixels share bytes two to a byte, so setting index 9 at x = 3 checks the nibble
    // packing.
    CxImage p4 = Pattern(5, 2, 4, false, false, true);
    p4.SetPixelIndex(3, 1, 9);
    EXPECT_EQ(p4.GetPixelIndex(3, 1), 9);
    // The expression repeats the index pattern at (2, 1): (14 + 3 + 2) % 16 = 3.
    EXPECT_EQ(p4.GetPixelIndex(2, 1), (2 * 7 + 1 * 3 + (2 * 1) % 5) % 16);
    // At 1 bit, pixel 8 of a nine-pixel row lies in the row's second byte. Setting and then
    // clearing it checks both directions of the bit update.
    CxImage p1 = Pattern(9, 2, 1, false, false, true);
    p1.SetPixelIndex(8, 0, 1);
    EXPECT_EQ(p1.GetPixelIndex(8, 0), 1);
    p1.SetPixelIndex(8, 0, 0);
    EXPECT_EQ(p1.GetPixelIndex(8, 0), 0);
}

TEST(CxImageCore, CopyResetsFullSizeHeaderTransferKeepsIt) {
    CxImage src = Pattern(30, 20, 24, false, true, true);
    src.SetOrignWidth(3000);
    src.SetOrignHeight(2000);
    src.SetXDPI(300);
    // The copy constructor sets the full-size fields to the source's real 30 x 20 instead of its
    // 3000 x 2000, but keeps the DPI, the alpha plane and the pixels.
    CxImage copy(src);
    EXPECT_EQ(copy.GetOrignWidth(), 30u);
    EXPECT_EQ(copy.GetOrignHeight(), 20u);
    EXPECT_EQ(copy.GetXDPI(), 300);
    EXPECT_TRUE(copy.AlphaIsValid());
    EXPECT_EQ(MaxDiff(src, copy), 0);

    CxImage target;
    target.SetOrignWidth(77);
    // `Transfer` moves the pixels out of `copy`, leaving it invalid, while the target keeps its
    // own full-size width of 77.
    target.Transfer(copy);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(target.GetOrignWidth(), 77u);
    EXPECT_EQ(target.GetWidth(), 30u);
}

TEST(CxImageCore, QImageViews) {
    CxImage img = Pattern(5, 3, 24, false, false, true);
    const QImage up = ximage::ToQImage(img);
    // In a three-row picture library row 2 is the top, which is row 0 of the top-down QImage.
    const RGBQUAD top = img.GetPixelColor(2, 2);  // library row 2 = top row
    EXPECT_EQ(up.pixel(2, 0), qRgb(top.rgbRed, top.rgbGreen, top.rgbBlue));
    // The mirrored view shares the picture's buffer, so its row 0 is library row 0 (the bottom)
    // and its row 2 shows the same pixel as the QImage's top row.
    const QImage view = ximage::MirroredView(img);
    EXPECT_EQ(view.constBits(), img.GetBits(0));  // no copy
    EXPECT_EQ(view.pixel(2, 2), up.pixel(2, 0));

    CxImage back;
    // Converting to QImage and back gives the same pixels.
    ASSERT_TRUE(ximage::FromQImage(back, ximage::ToQImage(img)));
    EXPECT_EQ(MaxDiff(img, back), 0);
    // An 8-bit picture with alpha keeps a valid alpha plane with equal values.
    CxImage withAlpha = Pattern(13, 7, 8, false, true, true);
    ASSERT_TRUE(ximage::FromQImage(back, ximage::ToQImage(withAlpha)));
    EXPECT_TRUE(back.AlphaIsValid());
    EXPECT_TRUE(SameAlpha(withAlpha, back));
}

// ------------------------------------------------------------------ codecs

struct RoundTrip {
    ImageFormat format;
    uint32_t bpp;
    bool alpha;
    uint32_t expectBpp;  // depth after decoding
    bool expectAlpha;
    // Largest per-channel difference allowed after the round trip; only the lossy JPEG rows allow
    // more than 0.
    int tolerance;  // channel difference allowed
};

class CodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CodecRoundTrip, KeepsPixelsDepthAndAlpha) {
    const RoundTrip& c = GetParam();
    CxImage img = Pattern(13, 7, c.bpp, false, c.alpha, true);
    const QByteArray bytes = Encode(img, c.format);
    ASSERT_FALSE(bytes.isEmpty());
    CxImage back;
    // The format is not given, so the decoder must detect it from the bytes, and the detected
    // format is checked next.
    ASSERT_TRUE(Decode(back, bytes)) << back.GetLastError().toStdString();  // detected from the content
    EXPECT_EQ(back.GetFormat(), c.format);
    EXPECT_EQ(back.GetWidth(), img.GetWidth());
    EXPECT_EQ(back.GetHeight(), img.GetHeight());
    EXPECT_EQ(back.GetBpp(), c.expectBpp);
    EXPECT_EQ(back.AlphaIsValid(), c.expectAlpha);
    EXPECT_LE(MaxDiff(img, back), c.tolerance);
    if (c.expectAlpha) {
        EXPECT_TRUE(SameAlpha(img, back));
    }
    // `Decode` passes the fill flag, so the full-size width is the decoded width.
    EXPECT_EQ(back.GetOrignWidth(), img.GetWidth());
}

// Rows where the depth changes: BMP 8 bits with alpha and PNG 4 bits with alpha come back as 24
// bits with alpha, GIF 24 bits comes back as 8, and JPEG drops alpha and allows a difference of up
// to 40.
INSTANTIATE_TEST_SUITE_P(
    Table, CodecRoundTrip,
    ::testing::Values(
        RoundTrip{ImageFormat::Bmp, 1, false, 1, false, 0}, RoundTrip{ImageFormat::Bmp, 4, false, 4, false, 0},
        RoundTrip{ImageFormat::Bmp, 8, false, 8, false, 0}, RoundTrip{ImageFormat::Bmp, 24, false, 24, false, 0},
        RoundTrip{ImageFormat::Bmp, 24, true, 24, true, 0}, RoundTrip{ImageFormat::Bmp, 8, true, 24, true, 0},
        RoundTrip{ImageFormat::Png, 1, false, 1, false, 0}, RoundTrip{ImageFormat::Png, 4, false, 4, false, 0},
        RoundTrip{ImageFormat::Png, 8, false, 8, false, 0}, RoundTrip{ImageFormat::Png, 24, false, 24, false, 0},
        RoundTrip{ImageFormat::Png, 24, true, 24, true, 0}, RoundTrip{ImageFormat::Png, 4, true, 24, true, 0},
        RoundTrip{ImageFormat::Gif, 1, false, 1, false, 0}, RoundTrip{ImageFormat::Gif, 4, false, 4, false, 0},
        RoundTrip{ImageFormat::Gif, 8, false, 8, false, 0}, RoundTrip{ImageFormat::Gif, 24, false, 8, false, 0},
        RoundTrip{ImageFormat::Jpg, 24, false, 24, false, 40}, RoundTrip{ImageFormat::Jpg, 24, true, 24, false, 40}));

TEST(CxImageCodecs, GifKeepsTransparencyAsIndex) {
    CxImage img = Pattern(13, 7, 8, false, false, true);
    img.SetTransIndex(5);
    CxImage back;
    ASSERT_TRUE(Decode(back, Encode(img, ImageFormat::Gif)));
    // A GIF keeps a palette picture's transparent index as it is.
    EXPECT_EQ(back.GetTransIndex(), 5);

    // Alpha below half becomes the transparent index.
    CxImage rgba = Pattern(13, 7, 24, false, true, true);
    ASSERT_TRUE(Decode(back, Encode(rgba, ImageFormat::Gif)));
    ASSERT_GE(back.GetTransIndex(), 0);
    EXPECT_EQ(back.GetPixelIndex(0, 0), back.GetTransIndex());  // alpha 0 there
}

// Red x*4 and green y*4 make each of the 64 x 64 pixels a different colour, 4096 in all, far more
// than a GIF palette holds. The encode must still succeed with an 8-bit result that stays within
// 40 per channel.
TEST(CxImageCodecs, GifTooManyColoursIsReducedNotRefused) {
    CxImage img;
    ASSERT_TRUE(img.Create(64, 64, 24));
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            img.SetPixelColor(x, y, MakeRGBQuad(int(x * 4), int(y * 4), int((x ^ y) * 4)));
    CxImage back;
    ASSERT_TRUE(Decode(back, Encode(img, ImageFormat::Gif)));
    EXPECT_EQ(back.GetBpp(), 8u);
    EXPECT_LE(MaxDiff(img, back), 40);
}

TEST(CxImageCodecs, JpegQualityProgressiveGreyAndDpi) {
    CxImage img = Pattern(64, 48, 24, false, false, true);
    img.SetXDPI(300);
    img.SetYDPI(150);
    img.SetJpegQuality(95);
    const QByteArray q95 = Encode(img, ImageFormat::Jpg);
    img.SetJpegQuality(20);
    const QByteArray q20 = Encode(img, ImageFormat::Jpg);
    // At quality 20 the file is smaller than at quality 95.
    EXPECT_LT(q20.size(), q95.size());
    img.SetJpegProgressive(true);
    // The progressive file keeps the X and Y resolutions apart: 300 and 150 come back.
    const QByteArray prog = Encode(img, ImageFormat::Jpg);
    CxImage back;
    ASSERT_TRUE(Decode(back, prog));
    EXPECT_EQ(back.GetXDPI(), 300);
    EXPECT_EQ(back.GetYDPI(), 150);

    CxImage grey;
    // Indices x*16 run from 0 to 240 in steps of 16, so the JPEG of this grey picture decodes to
    // 8-bit grey again.
    ASSERT_TRUE(grey.Create(16, 16, 8));  // grey ramp palette
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) grey.SetPixelIndex(x, y, uint8_t(x * 16));
    ASSERT_TRUE(Decode(back, Encode(grey, ImageFormat::Jpg)));
    EXPECT_EQ(back.GetBpp(), 8u);
    EXPECT_TRUE(back.IsGrayScale());
}

TEST(CxImageCodecs, JpegReducedDecodeKeepsFullSize) {
    CxImage img = Pattern(400, 300, 24, false, false, true);
    const QByteArray bytes = Encode(img, ImageFormat::Jpg);
    CxImage small;
    ASSERT_TRUE(Decode(small, bytes, ImageFormat::Unknown, {.maxWidth = 85, .maxHeight = 80}));
    // 1/2: the smallest step that still covers 85 x 80 (1/4 would give 100 x 75).
    EXPECT_EQ(small.GetWidth(), 200u);
    EXPECT_EQ(small.GetHeight(), 150u);
    // The full-size fields hold the file's 400 x 300 even though only half that was decoded.
    EXPECT_EQ(small.GetOrignWidth(), 400u);
    EXPECT_EQ(small.GetOrignHeight(), 300u);
}

TEST(CxImageCodecs, JpegCmykIsConverted) {
    // An Adobe-style (inverted) CMYK file of one colour.
    std::vector<uint8_t> row(8 * 4);
    // Every pixel has the same four inverted CMYK bytes, so one row buffer can be written eight
    // times.
    for (int x = 0; x < 8; ++x) {
        row[size_t(x) * 4 + 0] = 255;  // inverted C = 0
        row[size_t(x) * 4 + 1] = 0;    // inverted M = 255
        row[size_t(x) * 4 + 2] = 255;  // inverted Y = 0
        row[size_t(x) * 4 + 3] = 255;  // inverted K = 0
    }
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    // The usual libjpeg sequence: error manager, compressor, memory destination, picture fields,
    // defaults, quality, start, rows, finish, destroy. `in_color_space` must be set before
    // `jpeg_set_defaults`, which reads it.
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates `out` and sets `outSize`; the buffer is copied into the QByteArray and
    // then freed.
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = 8;
    c.image_height = 8;
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    // Quality 100 keeps the single colour close enough for the thresholds below.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < 8) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    CxImage img;
    ASSERT_TRUE(Decode(img, bytes)) << img.GetLastError().toStdString();
    const RGBQUAD p = img.GetPixelColor(3, 3);
    // A full magenta shows as high red and blue with low green.
    EXPECT_GT(p.rgbRed, 200);  // full magenta on white paper
    EXPECT_LT(p.rgbGreen, 60);
    EXPECT_GT(p.rgbBlue, 200);
}

namespace {

// The CRC of a PNG chunk's type and data.
uint32_t Crc32(const QByteArray& bytes) {
    // Bit-wise CRC: each byte is XORed into the low byte, then eight shift steps follow, and the
    // result is inverted at the end.
    uint32_t crc = 0xffffffffu;
    for (const char ch : bytes) {
        crc ^= uint8_t(ch);
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // constant is XORed in only on odd steps, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

TEST(CxImageCodecs, PngSixteenBitGreyAlphaPaletteAlphaAndInterlace) {
    // 16-bit RGB: strips to 8 bits (high bytes), 300 dpi.
    std::vector<uint8_t> rgb16(3 * 2 * 6);
    // 3 x 2 pixels of three 16-bit samples take 36 bytes. Only the even (high) bytes are set, to
    // i*9, and the low bytes stay 0.
    for (size_t i = 0; i < rgb16.size(); i += 2) rgb16[i] = uint8_t(i * 9);
    CxImage img;
    ASSERT_TRUE(Decode(img, WritePng(3, 2, 16, PNG_COLOR_TYPE_RGB, rgb16)));
    EXPECT_EQ(img.GetBpp(), 24u);
    EXPECT_EQ(img.GetXDPI(), 300);
    // Library row 1 of two rows is the top. Its first pixel's red is the high byte at i = 0 (0),
    // and its green the one at i = 2 (18).
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbRed, 0);  // top-left, first sample
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbGreen, 18);

    // 2-bit grey: a four-step ramp.
    ASSERT_TRUE(Decode(img, WritePng(4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1b})));
    // 0x1b packs the 2-bit samples 0, 1, 2, 3. Scaling by 85 gives 0, 85, 170 and 255.
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbRed, 85);
    EXPECT_EQ(img.GetPixelColor(3, 0).rgbGreen, 255);

    // Grey + alpha: 8-bit grey with an alpha plane.
    std::vector<uint8_t> ga = {10, 255, 20, 0, 30, 128, 40, 1};
    ASSERT_TRUE(Decode(img, WritePng(2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, ga)));
    EXPECT_EQ(img.GetBpp(), 8u);
    ASSERT_TRUE(img.AlphaIsValid());
    // Library (1, 1) is the top-right pixel, alpha 0, and library (0, 0) is the bottom-left one,
    // grey 30.
    EXPECT_EQ(img.AlphaGet(1, 1), 0);
    EXPECT_EQ(img.GetPixelColor(0, 0).rgbRed, 30);

    // Palette with one transparent entry -> transparent index; with partial
    // alpha -> colour + alpha plane. Interlaced.
    const png_color pal[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Rows top to bottom: 0 1 2, 1 2 0, 2 0 1.
    std::vector<uint8_t> idx = {0, 1, 2, 1, 2, 0, 2, 0, 1};
    const png_byte oneOff[2] = {255, 0};
    ASSERT_TRUE(Decode(img, WritePng(3, 3, 8, PNG_COLOR_TYPE_PALETTE, idx, pal, 3, oneOff, 2, true)));
    EXPECT_EQ(img.GetBpp(), 8u);
    // Only entry 1 is fully clear and entry 0 is opaque, so the picture stays at 8 bits with entry
    // 1 as its transparent index.
    EXPECT_EQ(img.GetTransIndex(), 1);
    EXPECT_EQ(img.GetPixelIndex(2, 1), 0);  // middle row, last column
    // Entry 1 half clear and entry 2 clear cannot be one index, so the decode expands to 24 bits
    // with an alpha plane.
    const png_byte partial[3] = {255, 128, 0};
    ASSERT_TRUE(Decode(img, WritePng(3, 3, 8, PNG_COLOR_TYPE_PALETTE, idx, pal, 3, partial, 3, true)));
    EXPECT_EQ(img.GetBpp(), 24u);
    ASSERT_TRUE(img.AlphaIsValid());
    // The top row is library row 2; its column 1 holds index 1 (alpha 128) and its column 2 index
    // 2 (blue).
    EXPECT_EQ(img.AlphaGet(1, 2), 128);  // top row, index 1
    EXPECT_EQ(img.GetPixelColor(2, 2).rgbBlue, 255);

    // Our interlaced output reads back the same.
    CxImage src = Pattern(17, 9, 24, false, true, true);
    src.SetPngInterlaced(true);
    ASSERT_TRUE(Decode(img, Encode(src, ImageFormat::Png)));
    EXPECT_EQ(MaxDiff(src, img), 0);
    EXPECT_TRUE(SameAlpha(src, img));
}

TEST(CxImageCodecs, PngGreyKeepsItsTransparentGreyAtEveryDepth) {
    // One row of four samples at each depth: black, the transparent grey,
    // white, and another grey, which at 16 bits differs from the
    // transparent one in its low byte only and stays opaque. Some writers
    // store the transparent grey of a shallow picture scaled, with bits
    // above the depth set: only the depth's own bits count.
    struct Case {
        int depth;
        // The full 16-bit value the file holds, possibly with bits above the depth set.
        uint32_t key;  // as the tRNS chunk stores it
        uint32_t samples[4];
        bool clear[4];
        // Opaque samples are scaled to 8 bits: at 4 bits key 5 shows 5*17 = 85 and 6 shows 102; at
        // 16 bits only the high byte 0x4d = 77 shows.
        uint8_t shown[4];  // the 8-bit grey each opaque sample shows
    };
    const Case cases[] = {
        {1, 1, {0, 1, 0, 1}, {false, true, false, true}, {0, 255, 0, 255}},
        {1, 0xff01, {0, 1, 0, 1}, {false, true, false, true}, {0, 255, 0, 255}},
        {2, 1, {0, 1, 3, 2}, {false, true, false, false}, {0, 85, 255, 170}},
        {2, 0x0101, {0, 1, 3, 2}, {false, true, false, false}, {0, 85, 255, 170}},
        {4, 5, {0, 5, 15, 6}, {false, true, false, false}, {0, 85, 255, 102}},
        {4, 0x0105, {0, 5, 15, 6}, {false, true, false, false}, {0, 85, 255, 102}},
        {8, 77, {0, 77, 255, 78}, {false, true, false, false}, {0, 77, 255, 78}},
        {16, 0x4d10, {0, 0x4d10, 0xffff, 0x4d11}, {false, true, false, false}, {0, 77, 255, 77}},
    };
    for (const bool interlaced : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.depth << " bits, key " << c.key << (interlaced ? ", interlaced" : ""));
            // The samples packed into one row, most significant bits first.
            std::vector<uint8_t> row((size_t(4 * c.depth) + 7) / 8);
            for (int i = 0; i < 4; ++i) {
                if (c.depth == 16) {
                    row[2 * size_t(i)] = uint8_t(c.samples[i] >> 8);
                    row[2 * size_t(i) + 1] = uint8_t(c.samples[i]);
                } else {
                    const int bit = i * c.depth;
                    // Places a sample most significant bits first. At 2 bits, sample 2 starts at
                    // bit 4 and is shifted left by 8 - 2 - 4 = 2.
                    row[size_t(bit / 8)] |= uint8_t(c.samples[i] << (8 - c.depth - bit % 8));
                }
            }
            png_color_16 key{};
            // The key handed to libpng is masked to the depth. The unmasked value is written into
            // the file below.
            key.gray = png_uint_16(c.key & ((1u << c.depth) - 1));
            QByteArray file = WritePng(4, 1, c.depth, PNG_COLOR_TYPE_GRAY, row, nullptr, 0, nullptr, 0, interlaced,
                                       &key);
            // libpng writes no key beyond the depth: it is set afterwards.
            const qsizetype trns = file.indexOf("tRNS");
            ASSERT_GT(trns, 0);
            file[trns + 4] = char(c.key >> 8);
            file[trns + 5] = char(c.key & 0xff);
            // The chunk's CRC covers the type and the data, six bytes here, and is stored
            // big-endian right after the data. It must be recomputed, or the changed key would
            // make the chunk fail its check.
            const uint32_t crc = Crc32(file.mid(trns, 6));
            for (int i = 0; i < 4; ++i) file[trns + 6 + i] = char(crc >> (24 - 8 * i));
            CxImage img;
            ASSERT_TRUE(Decode(img, file)) << img.GetLastError().toStdString();
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE(x);
                // A sample counts as clear either through a zero alpha or, without an alpha plane,
                // through being the transparent index.
                const bool clear = img.AlphaIsValid()
                                       ? img.AlphaGet(x, 0) == 0
                                       : img.IsTransparent() && img.GetPixelIndex(x, 0) == img.GetTransIndex();
                EXPECT_EQ(clear, c.clear[x]);
                if (img.AlphaIsValid() && !clear) {
                    EXPECT_EQ(img.AlphaGet(x, 0), 255);
                }
                if (!clear) {
                    EXPECT_EQ(img.GetPixelColor(x, 0, false).rgbGreen, c.shown[x]);
                }
            }
        }
    }
}

namespace {

// The header reader of `format` tells, from `bytes`, the picture the
// decode made of them.
void ExpectHeaderTells(ImageFormat format, const QByteArray& bytes, const CxImage& decoded) {
    // Looks the codec up in the table and runs its header-only reader on the same bytes the decode
    // used.
    const CxCodec* codec = CxFindCodec(format);
    ASSERT_TRUE(codec && codec->info);
    CxMemFile mem(bytes);
    CxPictureInfo info;
    QString error;
    ASSERT_TRUE(codec->info(mem, info, error)) << error.toStdString();
    EXPECT_EQ(info.width, decoded.GetWidth());
    EXPECT_EQ(info.height, decoded.GetHeight());
    EXPECT_EQ(info.bpp, decoded.GetBpp());
    EXPECT_EQ(info.alpha, decoded.AlphaIsValid());
}

}  // namespace

// A BMP's headers tell its size and depth; whether 16- and 32-bit pixels
// with an alpha mask get an alpha plane, their values tell (a plane of
// zeros is padding): imgtool info reads them without making the picture.
TEST(CxImageCodecs, BmpHeaderTellsWhatTheDecodeMakes) {
    // Two 32-bit pixels of the same colour. Only the second one's top byte carries `lastAlpha`, so
    // the alpha plane hangs on that one byte.
    const auto px32 = [](uint32_t lastAlpha) { return Bytes().le32(0x102030).le32(0x102030 | lastAlpha << 24).b; };
    // Masks for 5-5-5 colour with the top bit as alpha.
    const QByteArray alpha16 = Bytes().le32(0x7c00).le32(0x03e0).le32(0x001f).le32(0x8000).b;
    struct Case {
        QByteArray file;
        uint32_t bpp;
        bool alpha;
    };
    // Top bytes of zero make no alpha plane, and 0x80 makes one. Cut to six bytes, the last top
    // byte is gone and there is no alpha, so the header reader must agree with what the bytes
    // hold. For 16 bits, one set top bit makes alpha; none makes none. A 256-entry palette with
    // padded 8-bit rows stays at 8 bits.
    const Case cases[] = {
        {MakeBmp(40, 2, 1, 32, 0, QByteArray(), px32(0)), 24, false},
        {MakeBmp(40, 2, 1, 32, 0, QByteArray(), px32(0x80)), 24, true},
        {MakeBmp(40, 2, -1, 32, 0, QByteArray(), px32(0x80).left(6)), 24, false},  // cut inside the last pixel
        {MakeBmp(108, 2, 1, 16, 3, QByteArray(), Bytes().le16(1).le16(0x8001).b, alpha16), 24, true},
        {MakeBmp(108, 2, 1, 16, 3, QByteArray(), Bytes().le16(1).le16(1).b, alpha16), 24, false},
        {MakeBmp(40, 2, 1, 8, 0, QByteArray(1024, 0), QByteArray(4, 0)), 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CxImage img;
        ASSERT_TRUE(Decode(img, c.file)) << img.GetLastError().toStdString();
        EXPECT_EQ(img.GetBpp(), c.bpp);
        EXPECT_EQ(img.AlphaIsValid(), c.alpha);
        ExpectHeaderTells(ImageFormat::Bmp, c.file, img);
    }
}

// What the header tells (imgtool info reads no row) is the decode's
// picture: its depth and whether the transparency makes an alpha plane.
TEST(CxImageCodecs, PngHeaderTellsWhatTheDecodeMakes) {
    // Sixteen zero entries, of which min(16, 2^depth) are written. The tRNS tables give one clear
    // entry, two clear entries, a half-clear entry, or all opaque.
    const png_color pal[16] = {};
    const png_byte oneClear[] = {255, 0, 255}, twoClear[] = {0, 0}, partial[] = {255, 128}, opaque[] = {255, 255};
    png_color_16 key{};
    // Sets grey and red to 1 and leaves the rest zero, so the same key serves grey and RGB
    // pictures.
    key.gray = key.red = 1;
    struct Case {
        int depth, ctype;
        const png_byte* trans;
        int ntrans;
        bool keyed;
        uint32_t bpp;
        bool alpha;
    };
    // Notable rows: 2-bit grey becomes 8 bits; keyed 4-bit grey stays 4 bits with a transparent
    // index; keyed 16-bit grey becomes 8 bits with alpha; a palette with one clear entry stays
    // indexed while two clear entries become 24 bits with alpha.
    const Case cases[] = {
        {1, PNG_COLOR_TYPE_GRAY, nullptr, 0, false, 1, false},
        {2, PNG_COLOR_TYPE_GRAY, nullptr, 0, false, 8, false},
        {4, PNG_COLOR_TYPE_GRAY, nullptr, 0, true, 4, false},
        {16, PNG_COLOR_TYPE_GRAY, nullptr, 0, true, 8, true},
        {16, PNG_COLOR_TYPE_GRAY_ALPHA, nullptr, 0, false, 8, true},
        {2, PNG_COLOR_TYPE_PALETTE, nullptr, 0, false, 8, false},
        {4, PNG_COLOR_TYPE_PALETTE, oneClear, 3, false, 4, false},
        {4, PNG_COLOR_TYPE_PALETTE, twoClear, 2, false, 24, true},
        {8, PNG_COLOR_TYPE_PALETTE, partial, 2, false, 24, true},
        {1, PNG_COLOR_TYPE_PALETTE, opaque, 2, false, 1, false},
        {16, PNG_COLOR_TYPE_RGB, nullptr, 0, false, 24, false},
        {8, PNG_COLOR_TYPE_RGB, nullptr, 0, true, 24, true},
        {8, PNG_COLOR_TYPE_RGB_ALPHA, nullptr, 0, false, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour type " << c.ctype << ", " << c.depth << " bits, " << c.ntrans
                                        << " tRNS entries" << (c.keyed ? ", keyed" : ""));
        const int channels = c.ctype == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                             : c.ctype == PNG_COLOR_TYPE_RGB        ? 3
                             : c.ctype == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                    : 1;
        // All samples are zero: whole bytes per row times three rows. No sample equals the key of
        // 1, yet keyed rows still expect alpha or an index, so the header alone decides.
        const std::vector<uint8_t> rows(size_t((5 * channels * c.depth + 7) / 8 * 3));
        const bool indexed = c.ctype == PNG_COLOR_TYPE_PALETTE;
        const QByteArray bytes = WritePng(5, 3, c.depth, c.ctype, rows, indexed ? pal : nullptr,
                                          indexed ? std::min(16, 1 << c.depth) : 0, c.trans, c.ntrans, false,
                                          c.keyed ? &key : nullptr);
        CxImage img;
        ASSERT_TRUE(Decode(img, bytes)) << img.GetLastError().toStdString();
        EXPECT_EQ(img.GetBpp(), c.bpp);
        EXPECT_EQ(img.AlphaIsValid(), c.alpha);
        ExpectHeaderTells(ImageFormat::Png, bytes, img);
    }
}

TEST(CxImageCodecs, BmpHeaderFormsBitfieldsAndTopDown) {
    CxImage img;
    // Core header, 8 bits, 3-byte palette.
    QByteArray pal3;
    // Entries stored blue, green, red: entry i is blue i, green 0 and red 255 - i, so entry 3 has
    // blue 3 and red 252.
    for (int i = 0; i < 256; ++i) pal3.append(char(i)).append(char(0)).append(char(255 - i));
    // Two 8-bit pixels per row, padded to four bytes. The first stored row (1, 2) is the bottom
    // and the second (3, 4) the top, so library (1, 1) is 4.
    ASSERT_TRUE(Decode(img, MakeBmp(12, 2, 2, 8, 0, pal3, QByteArray("\x01\x02\0\0\x03\x04\0\0", 8))));
    EXPECT_EQ(img.GetPixelIndex(1, 1), 4);
    EXPECT_EQ(img.GetPaletteColor(3).rgbBlue, 3);
    EXPECT_EQ(img.GetPaletteColor(3).rgbRed, 252);
    // ... with a table of 252 entries, shorter than 8 bits allow: the file
    // header's offset says where the pixels start, and the picture is whole.
    ASSERT_TRUE(Decode(img, MakeBmp(12, 2, 2, 8, 0, pal3.left(756), QByteArray("\x01\x02\0\0\x03\x00\0\0", 8))));
    EXPECT_EQ(img.GetPixelIndex(0, 0), 1);
    EXPECT_EQ(img.GetPixelIndex(1, 1), 0);
    EXPECT_EQ(img.GetPaletteColor(3).rgbRed, 252);
    EXPECT_EQ(img.GetDecodeWarningKind(), CxDecodeWarning::None);

    // 16-bit 5-6-5 bit fields in a v4 header, top-down.
    const QByteArray masks = Bytes().le32(0xf800).le32(0x07e0).le32(0x001f).b;
    // Top-left red, top-right blue, bottom-left green, white.
    const QByteArray px16 = Bytes().le16(0xf800).le16(0x001f).le16(0x07e0).le16(0xffff).b;
    // A negative height stores the rows top-down, so the first stored row (red, blue) is library
    // row 1 and the second (green, white) row 0.
    ASSERT_TRUE(Decode(img, MakeBmp(108, 2, -2, 16, 3, QByteArray(), px16, masks)));
    EXPECT_EQ(img.GetBpp(), 24u);
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbRed, 255);
    EXPECT_EQ(img.GetPixelColor(1, 1).rgbBlue, 255);
    EXPECT_EQ(img.GetPixelColor(0, 0).rgbGreen, 255);

    // 32 bits in a 40-byte header with masks after it; unused fourth byte
    // (all zero) is not alpha.
    const QByteArray px32 = Bytes().le32(0x00112233).le32(0x00445566).b;
    ASSERT_TRUE(Decode(img, MakeBmp(40, 2, 1, 32, 0, QByteArray(), px32)));
    EXPECT_FALSE(img.AlphaIsValid());
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbRed, 0x44);
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbBlue, 0x66);
}

TEST(CxImageCodecs, BmpRunLengthWithMovesIsBounded) {
    Bytes pal;
    for (int i = 0; i < 256; ++i) pal.le32(uint32_t(i * 0x010101));
    // RLE8 4x3: run of 3 x 7, end of line, delta (1, 1), literal of 3
    // pixels (padded), a delta far outside, then a run past the last row.
    const QByteArray rle("\x03\x07\x00\x00\x00\x02\x01\x01\x00\x03\x09\x0a\x0b\x00\x00\x02\xff\xff\x40\x05\x00\x01",
                         22);
    CxImage img;
    ASSERT_TRUE(Decode(img, MakeBmp(40, 4, 3, 8, 1, pal.b, rle)));
    EXPECT_EQ(img.GetPixelIndex(0, 0), 7);
    EXPECT_EQ(img.GetPixelIndex(2, 0), 7);
    // The end of line after the three-pixel run leaves column 3 of the bottom row unwritten.
    EXPECT_EQ(img.GetPixelIndex(3, 0), 0);
    EXPECT_EQ(img.GetPixelIndex(1, 2), 9);  // moved to (1, line 2)
    EXPECT_EQ(img.GetPixelIndex(2, 2), 10);
    EXPECT_EQ(img.GetPixelIndex(3, 2), 11);
    // A literal that runs past the row end is cut at the edge.
    const QByteArray wide("\x00\x06\x01\x02\x03\x04\x05\x06\x00\x01", 10);
    ASSERT_TRUE(Decode(img, MakeBmp(40, 4, 1, 8, 1, pal.b, wide)));
    EXPECT_EQ(img.GetPixelIndex(3, 0), 4);

    // RLE4: runs alternate the two nibbles.
    const QByteArray pal16 = pal.b.left(64);
    // The run of five alternates the two nibbles, giving 1 2 1 2 1 in columns 0 to 4 and leaving
    // column 5 at 0.
    const QByteArray rle4("\x05\x12\x00\x00\x00\x01", 6);
    ASSERT_TRUE(Decode(img, MakeBmp(40, 6, 2, 4, 2, pal16, rle4)));
    EXPECT_EQ(img.GetPixelIndex(0, 0), 1);
    EXPECT_EQ(img.GetPixelIndex(1, 0), 2);
    EXPECT_EQ(img.GetPixelIndex(4, 0), 1);
    EXPECT_EQ(img.GetPixelIndex(5, 0), 0);
}

TEST(CxImageCodecs, DamagedFilesFailWithText) {
    CxImage img = Pattern(13, 7, 24, false, false, true);
    const QByteArray good[] = {Encode(img, ImageFormat::Bmp), Encode(img, ImageFormat::Png),
                               Encode(img, ImageFormat::Gif), Encode(img, ImageFormat::Jpg)};
    for (const QByteArray& g : good) {
        // A cut file may still decode part of its picture; only a failure must come with error
        // text.
        for (int cut : {2, 10, 30}) {
            CxImage back;
            const bool ok = Decode(back, g.left(cut));
            if (!ok) {
                EXPECT_FALSE(back.GetLastError().isEmpty());
            }
        }
        // Garbage after a valid signature never crashes.
        QByteArray junk = g.left(8) + QByteArray(200, '\xff');
        CxImage back;
        Decode(back, junk);
    }
    CxImage back;
    EXPECT_FALSE(Decode(back, QByteArray("hello world, not a picture")));
    EXPECT_EQ(back.GetLastError(), QStringLiteral("Decode: Unknown or wrong format"));
    EXPECT_FALSE(back.IsValid());
    // Bad header values.
    EXPECT_FALSE(Decode(back, MakeBmp(40, 0, 5, 24, 0, QByteArray(), QByteArray(16, 0))));
    EXPECT_FALSE(Decode(back, MakeBmp(40, 5, 5, 7, 0, QByteArray(), QByteArray(16, 0))));
    EXPECT_FALSE(Decode(back, MakeBmp(40, 5, 5, 24, 4, QByteArray(), QByteArray(16, 0))));
    EXPECT_FALSE(Decode(back, MakeBmp(77, 5, 5, 24, 0, QByteArray(), QByteArray(16, 0))));
}

TEST(CxImageCodecs, LimitsAreCheckedBeforeAllocation) {
    // Headers claim huge pictures with only a few bytes behind them.
    const QByteArray bmp = MakeBmp(40, 100000, 100000, 24, 0, QByteArray(), QByteArray(8, 0));
    CxImage img;
    EXPECT_FALSE(Decode(img, bmp));
    EXPECT_TRUE(img.GetLastError().contains(QStringLiteral("exceeds"))) << img.GetLastError().toStdString();

    // The 64 x 64 limit lets the 60 x 60 picture be created and encoded. The guard restores the
    // earlier limits when the test ends.
    LimitsGuard guard(64, 64, 1 << 20);
    CxImage big = Pattern(60, 60, 24, false, false, true);
    const QByteArray encoded[] = {Encode(big, ImageFormat::Bmp), Encode(big, ImageFormat::Png),
                                  Encode(big, ImageFormat::Gif), Encode(big, ImageFormat::Jpg)};
    // Tightening to 32 x 32 after encoding makes every codec's decode of the 60 x 60 files exceed
    // the limit.
    CxImage::SetMaxDimensions(32, 32, 1 << 20);
    for (const QByteArray& e : encoded) {
        CxImage back;
        EXPECT_FALSE(Decode(back, e));
        EXPECT_TRUE(back.GetLastError().contains(QStringLiteral("exceeds"))) << back.GetLastError().toStdString();
    }
    EXPECT_EQ(img.Create(33, 10, 24), nullptr);
    CxImage::SetMaxDimensions(1000, 1000, 2 << 20);
    // 1000 x 1000 at 24 bits is 3,000,000 bytes of pixels, more than 2 MiB (2,097,152), so
    // creation fails on memory and not on size.
    EXPECT_EQ(img.Create(1000, 1000, 24), nullptr);
    EXPECT_EQ(img.GetLastError(), QStringLiteral("The picture is too large: it would take more than 2 MB of memory."));
}

// ------------------------------------------------------------------ formats

TEST(CxImageTypes, DecodeByFormat) {
    CxImage src = Pattern(30, 20, 24, false, false, true);
    const QByteArray png = Encode(src, ImageFormat::Png);
    // A memory file made from a pointer and a length over the PNG bytes.
    CxMemFile pngFile(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size()));
    CxImage img;
    ASSERT_TRUE(ximage::DecodeFormat(img, &pngFile, ImageFormat::Png));
    EXPECT_EQ(img.GetOrignWidth(), 30u);
    EXPECT_EQ(img.GetFormat(), ImageFormat::Png);
    // A PNG does not decode as a BMP, and the picture stays.
    pngFile.Seek(0, SEEK_SET);
    // Forcing BMP on PNG bytes fails, and the picture decoded before stays valid.
    EXPECT_FALSE(ximage::DecodeFormat(img, &pngFile, ImageFormat::Bmp));
    EXPECT_TRUE(img.IsValid());

    CxImage photo = Pattern(300, 200, 24, false, false, true);
    const QByteArray jpg = Encode(photo, ImageFormat::Jpg);
    CxMemFile jpgFile(reinterpret_cast<const uint8_t*>(jpg.constData()), size_t(jpg.size()));
    CxImage detected;
    ASSERT_TRUE(ximage::DecodeFormat(detected, &jpgFile, ImageFormat::Unknown, false));
    // Fill flag false: the full-size fields stay 0 even though the decode succeeded.
    EXPECT_EQ(detected.GetOrignWidth(), 0u);  // fillOrig false leaves it alone
    EXPECT_EQ(detected.GetFormat(), ImageFormat::Jpg);
    CxImage typed;
    jpgFile.Seek(0, SEEK_SET);
    ASSERT_TRUE(ximage::DecodeFormat(typed, &jpgFile, ImageFormat::Jpg));
    // Resampling changes the pixels but not the full-size fields the decode filled: 300 x 200 at
    // 24 bits.
    ASSERT_TRUE(ximage::Resample(typed, 150, 100, RS_BILINEAR));
    EXPECT_EQ(typed.GetOrignWidth(), 300u);
    EXPECT_EQ(typed.GetOrignHeight(), 200u);
    EXPECT_EQ(typed.GetOrignBpp(), 24u);
    CxMemFile text(reinterpret_cast<const uint8_t*>("plain text"), 10);
    EXPECT_FALSE(ximage::DecodeFormat(typed, &text, ImageFormat::Unknown));
    EXPECT_EQ(typed.GetLastError(), QStringLiteral("Decode: Unknown or wrong format"));
}

// The codec table alone names a format and tells the format of a file name
// and whether a file is a picture by its name.
TEST(CxImageTypes, TheTableNamesFormats) {
    // Each codec's name in the table is what `CxFormatName` gives for its format.
    for (const CxCodec& c : CxCodecs()) EXPECT_EQ(CxFormatName(c.format), QLatin1String(c.name));
    EXPECT_EQ(CxFormatName(ImageFormat::Unknown), QStringLiteral("unknown"));
    // Extensions match regardless of case and only in the last path part, so "/a.jpg/file" is
    // unknown while ".png" alone counts.
    const std::pair<const char*, ImageFormat> names[] = {
        {"/a/b.JFIF", ImageFormat::Jpg},       {"b.dib", ImageFormat::Bmp},    {"x.cur", ImageFormat::Ico},
        {"p.jp2", ImageFormat::Jp2},           {"e.emf", ImageFormat::Wmf},    {".png", ImageFormat::Png},
        {"/a.jpg/file", ImageFormat::Unknown}, {"file", ImageFormat::Unknown}, {"a.txt", ImageFormat::Unknown},
    };
    for (const auto& [name, format] : names) EXPECT_EQ(CxFormatOfName(QLatin1String(name)), format) << name;
    // A file of a card or a folder is a picture by its whole extension, the
    // same rule in both programs: no extension, a part of one or one with
    // more to it is no picture.
    const std::pair<const char*, bool> pictures[] = {
        {"a.BMP", true},   {"a.dib", true},   {"a.gif", true},      {"a.jpeg", true},       {"a.JPE", true},
        {"a.jfif", true},  {"a.png", true},   {"a.cur", true},      {"a.TIFF", true},       {"a.tga", true},
        {"a.pcx", true},   {"a.wbmp", true},  {"a.jp2", true},      {"a.emf", true},        {".jpg", true},
        {"a.b.jpg", true}, {"README", false}, {"AUTPRINT", false},  {"a.jp", false},        {"a.if", false},
        {"a.g", false},    {"a.", false},     {"", false},          {"jpg", false},         {"a.txt", false},
        {"a.jpgx", false}, {"a.jpg2", false}, {"a.jpg.txt", false}, {"/d.jpg/MISC", false},
    };
    // Only a whole known extension makes a picture name: "a.jpg.txt", "a.jpgx", "a." and "jpg" do
    // not.
    for (const auto& [name, picture] : pictures) EXPECT_EQ(CxIsPictureName(QLatin1String(name)), picture) << name;
    // The JPEG patterns come in this order.
    EXPECT_EQ(CxFormatPatterns(ImageFormat::Jpg), QStringList({"*.jpg", "*.jpeg", "*.jpe", "*.jfif"}));
    EXPECT_TRUE(CxReadablePatterns().contains(QStringLiteral("*.emf")));
}

TEST(CxImageTypes, LoadAndSaveFiles) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    CxImage src = Pattern(13, 7, 8, false, false, true);
    const QString path = dir.filePath(QStringLiteral("a.png"));
    // Saving into the scratch directory and loading back give a valid picture.
    ASSERT_TRUE(ximage::SaveFormat(src, path, ImageFormat::Png));
    CxImage img;
    EXPECT_TRUE(ximage::Load(img, path));
    EXPECT_TRUE(img.IsValid());
    EXPECT_FALSE(ximage::Load(img, dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(img.GetLastError().isEmpty());
    // Saving into directories that do not exist fails and leaves error text on the source picture.
    EXPECT_FALSE(ximage::SaveFormat(src, dir.filePath(QStringLiteral("no/such/dir/a.png")), ImageFormat::Png));
    EXPECT_FALSE(src.GetLastError().isEmpty());
}

// ------------------------------------------------------------------ resampling

TEST(CxImageResample, ModesAndFullSizeHeader) {
    // A 2x2 checker of black and white reduced to one pixel averages them.
    CxImage img;
    ASSERT_TRUE(img.Create(40, 40, 24));
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            // Neighbouring pixels alternate black and white, so any reduction averages to about
            // 128.
            const int v = ((x ^ y) & 1) ? 255 : 0;
            img.SetPixelColor(x, y, MakeRGBQuad(v, v, v));
        }
    img.SetOrignWidth(3000);
    for (int mode : {RS_BILINEAR, RS_BICUBIC, RS_BOX}) {
        // The copy constructor resets the full-size width, so it is set again before each resample
        // to check that resampling keeps it.
        CxImage r(img);
        r.SetOrignWidth(3000);
        ASSERT_TRUE(ximage::Resample(r, 4, 4, mode));
        EXPECT_EQ(r.GetWidth(), 4u);
        EXPECT_NEAR(r.GetPixelColor(2, 2).rgbRed, 128, 2) << mode;
        EXPECT_EQ(r.GetOrignWidth(), 3000u);
    }
    // Nearest keeps the depth and the colour table.
    CxImage p = Pattern(13, 7, 4, false, true, true);
    ASSERT_TRUE(ximage::Resample(p, 26, 14, RS_NEAREST));
    EXPECT_EQ(p.GetBpp(), 4u);
    // Doubling maps target (2, 2) to source (1, 1), whose index is (7 + 3 + 1) % 16 = 11.
    EXPECT_EQ(p.GetPixelIndex(2, 2), (1 * 7 + 1 * 3 + (1 * 1) % 5) % 16);
    EXPECT_TRUE(p.AlphaIsValid());
    // Interpolating modes on colour tables give true colour, on grey ramps grey.
    CxImage q = Pattern(13, 7, 8, false, false, true);
    // The default mode interpolates, so the colour-table picture becomes 24 bits.
    ASSERT_TRUE(ximage::Resample(q, 7, 3));
    EXPECT_EQ(q.GetBpp(), 24u);
    CxImage g;
    ASSERT_TRUE(g.Create(8, 8, 8));
    // A grey-ramp picture filled with index 100 stays 8-bit grey, and interpolation keeps 100.
    g.Clear(100);
    ASSERT_TRUE(ximage::Resample(g, 20, 20, RS_BICUBIC));
    EXPECT_EQ(g.GetBpp(), 8u);
    EXPECT_EQ(g.GetPixelIndex(10, 10), 100);
    // A separate destination leaves the source alone.
    CxImage dst;
    // With a destination given, only `dst` changes size.
    ASSERT_TRUE(ximage::Resample(img, 10, 10, RS_BILINEAR, &dst));
    EXPECT_EQ(img.GetWidth(), 40u);
    EXPECT_EQ(dst.GetWidth(), 10u);
    // A zero width is refused.
    EXPECT_FALSE(ximage::Resample(img, 0, 10));
}

TEST(CxImageResample, ARaisedStopStopsAndKeepsPicture) {
    CxImage img = Pattern(200, 200, 24, false, false, true);
    CStop raised;
    // The stop is raised before the work starts, so resampling fails and the picture keeps its 200
    // x 200 pixels.
    raised.Raise();
    img.SetStop(&raised);
    EXPECT_FALSE(ximage::Resample(img, 100, 100));
    EXPECT_EQ(img.GetWidth(), 200u);
    img.SetStop(nullptr);
    // Once the stop is cleared, a finished resample reports the top of the progress range, 60.
    img.SetProgressRange(40, 60);
    ASSERT_TRUE(ximage::Resample(img, 100, 100));
    EXPECT_EQ(img.GetProgress(), 60);
}

// An encode stopped half-way gives back what it held (the sanitizer build
// sees a leak) and says it was stopped; the picture encodes once the stop
// is down.
TEST(CxImageEncode, ARaisedStopStopsAJpegEncode) {
    // Both a 24-bit and an 8-bit picture are tried. The stopped encode reports `Cancelled`, and
    // the same picture encodes once the stop is cleared.
    for (uint32_t bpp : {24u, 8u}) {
        CxImage img = Pattern(64, 64, bpp, false, false, false);
        CStop raised;
        raised.Raise();
        img.SetStop(&raised);
        CxMemFile stopped;
        EXPECT_FALSE(ximage::EncodeFormat(img, &stopped, ImageFormat::Jpg)) << bpp;
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::Cancelled) << bpp;
        img.SetStop(nullptr);
        CxMemFile encoded;
        EXPECT_TRUE(ximage::EncodeFormat(img, &encoded, ImageFormat::Jpg)) << bpp;
    }
}

// The kit's own failure texts name its limits and functions; a user reads
// them as sentences, chosen by the failure's kind, never by its wording.
TEST(CxImageCore, FailuresInWordsForTheUser) {
    const uint64_t limit = CxImage::GetMaxBytes();
    // The byte limit is saved first because `SetMaxDimensions` sets all three limits together and
    // it is restored at 822.
    CxImage::SetMaxDimensions(1000, 1000, 2u << 20);
    CxImage img;
    EXPECT_EQ(img.Create(1000, 1000, 24), nullptr);
    EXPECT_EQ(img.GetLastErrorKind(), CxImageError::OverMemory);
    // The user text names the memory limit in force now, so it is read before the limits are
    // restored.
    const QString tooLarge = ImageErrorForUser(img);
    // 2000 pixels is wider than the 1000 allowed, which is a size failure rather than a memory
    // one.
    EXPECT_EQ(img.Create(2000, 10, 8), nullptr);
    EXPECT_EQ(img.GetLastErrorKind(), CxImageError::TooLarge);
    // The table below expects the 30000 x 30000 size and the saved byte limit in its texts, so
    // both must be in force before it runs.
    CxImage::SetMaxDimensions(30000, 30000, limit);
    EXPECT_EQ(tooLarge, QStringLiteral("The picture is too large: it would take more than 2 MB of memory."));
    const QString notAPicture = QStringLiteral("The file is not a picture in a format this program reads.");
    CScratchDir dir;
    // Under no picture's name, and under one.
    for (const char* name : {"notes.txt", "notes.png"}) {
        const QString text = dir.filePath(QLatin1String(name));
        {
            QFile f(text);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("plain text, no picture");
        }
        EXPECT_FALSE(ximage::Load(img, text));
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::NotAPicture) << img.GetLastError().toStdString();
        EXPECT_EQ(ImageErrorForUser(img), notAPicture);
    }
    // A missing file is told by the system's reason, whatever its name
    // holds: nothing is taken out of the kit's text, which names the file.
    for (const char* name : {"missing.png", "Holiday (copy)", "Holiday (copy).jpg"}) {
        SCOPED_TRACE(name);
        // Names with spaces and brackets must come through whole in the details text, while the
        // user text gives only the system's reason.
        EXPECT_FALSE(ximage::Load(img, dir.filePath(QString::fromUtf8(name))));
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::Unreadable);
        EXPECT_EQ(ImageErrorForUser(img), QStringLiteral("The file cannot be read: there is no such file."));
        EXPECT_TRUE(ImageErrorDetails(img).contains(QString::fromUtf8(name))) << ImageErrorDetails(img).toStdString();
    }
    // A folder under a picture's name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    EXPECT_FALSE(ximage::Load(img, dir.filePath(QStringLiteral("folder.png"))));
    EXPECT_EQ(ImageErrorForUser(img),
              QStringLiteral("The file cannot be read: it is a folder, a device or a pipe, not a file."));
    // A text set without a kind has none of an earlier failure.
    img.SetLastError(QStringLiteral("Corrupt JPEG data"));
    EXPECT_EQ(img.GetLastErrorKind(), CxImageError::Failed);
    EXPECT_EQ(img.GetLastErrorDetail(), CxErrorDetail{});
    // The kind and its detail make the words; a library's text never
    // shows (it is the details line), only an own reason of Failed does.
    const QString library = QStringLiteral("IDAT: incorrect header check");
    // Each kind with its detail, an errno value and a flag, maps to fixed words. The details text
    // is always the library's text, unchanged.
    const struct {
        CxImageError kind;
        CxErrorDetail detail;
        const char* words;
    } cases[] = {
        {CxImageError::None, {}, "The file is not a picture in a format this program reads."},
        {CxImageError::NotAPicture, {}, "The file is not a picture in a format this program reads."},
        {CxImageError::Damaged, {}, "The file is damaged: its picture cannot be read."},
        {CxImageError::CutOff, {}, "The file is cut off: the rest of the picture is missing."},
        {CxImageError::Empty, {}, "The file is empty."},
        {CxImageError::Unreadable, {}, "The file cannot be read."},
        {CxImageError::Unreadable, {ENOENT, false}, "The file cannot be read: there is no such file."},
        {CxImageError::Unreadable, {EACCES, false}, "The file cannot be read: you may not read it."},
        {CxImageError::Unreadable, {EIO, false}, "The file cannot be read: the disk could not read it."},
        {CxImageError::Unreadable,
         {0, true},
         "The file cannot be read: it is a folder, a device or a pipe, not a file."},
        {CxImageError::FileTooLarge, {}, "The file is too large to be read."},
        {CxImageError::TooLarge,
         {},
         "The picture is too large: this program reads pictures of at most 30000 x 30000 "
         "pixels."},
        {CxImageError::OverMemory, {}, "The picture is too large: it would take more than 512 MB of memory."},
        {CxImageError::OverMemoryInterlaced,
         {},
         "The picture is too large: it would take more than 512 MB of memory. It is interlaced, and an interlaced "
         "picture must be read whole."},
        {CxImageError::NoMemory, {}, "There is not enough memory for the picture."},
        {CxImageError::Cancelled, {}, "The work was stopped."},
        {CxImageError::Unsupported, {}, "This program cannot do that with pictures of this format."},
        {CxImageError::EncodeFailed, {}, "The picture cannot be written in this format."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(ImageErrorForUser(c.kind, c.detail, library), QString::fromUtf8(c.words));
        EXPECT_EQ(ImageErrorDetails(c.kind, library), library);
    }
    // An operation's own reason is the words; without one, no picture.
    EXPECT_EQ(ImageErrorForUser(CxImageError::Failed, {}, QStringLiteral("can't resize the picture")),
              QStringLiteral("can't resize the picture"));
    EXPECT_EQ(ImageErrorDetails(CxImageError::Failed, QStringLiteral("can't resize the picture")), QString());
    EXPECT_EQ(ImageErrorForUser(CxImageError::Failed), QString::fromUtf8(cases[0].words));
    // These four kinds count as size failures, and `FileTooLarge` does not.
    for (const CxImageError kind :
         {CxImageError::TooLarge, CxImageError::OverMemory, CxImageError::OverMemoryInterlaced, CxImageError::NoMemory})
        EXPECT_TRUE(ImageErrorIsSize(kind));
    EXPECT_FALSE(ImageErrorIsSize(CxImageError::FileTooLarge));
    // What a decode could not read, beside the picture it made.
    EXPECT_EQ(DecodeWarningForUser(CxDecodeWarning::None), QString());
    EXPECT_EQ(DecodeWarningForUser(CxDecodeWarning::CutOff),
              QStringLiteral("The file is cut off: the rest of the picture is missing."));
    EXPECT_EQ(DecodeWarningForUser(CxDecodeWarning::PartMissing),
              QStringLiteral("The file is damaged: part of the picture is missing."));
}
