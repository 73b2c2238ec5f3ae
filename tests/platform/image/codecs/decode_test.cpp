// Decoding of layouts the encoders do not write, from hand-made files:
// run-length forms, origins, planar and packed depths, ASCII numbers,
// multi-entry icons, reduced JPEG 2000 decoding, metafiles.

#include "platform/image/codecs/codectable.h"
#include "platform/image/codecs/wmf.h"
#include "platform/sync/stop.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/support/bytes.h"
#include "tests/support/exifjpeg.h"

#include <gtest/gtest.h>

using namespace codectest;

namespace {

uint32_t Rgb(const RGBQUAD& c) { return (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue; }

Bytes TgaHeader(int type, int w, int h, int bits, int descriptor, int mapType = 0, int mapFirst = 0, int mapLen = 0,
                int mapBits = 0) {
    Bytes b;
    b.u8(0)
        .u8(uint32_t(mapType))
        .u8(uint32_t(type))
        .le16(uint32_t(mapFirst))
        .le16(uint32_t(mapLen))
        .u8(uint32_t(mapBits));
    b.le16(0).le16(0).le16(uint32_t(w)).le16(uint32_t(h)).u8(uint32_t(bits)).u8(uint32_t(descriptor));
    return b;
}

TEST(TgaDecode, RunLengthAcrossRowsAndOrigins) {
    // 3 x 2, 24 bits, top-left origin; one run of 4 red pixels crosses the
    // row end, then two raw pixels.
    Bytes b = TgaHeader(10, 3, 2, 24, 0x20);
    b.u8(0x83).u8s({0, 0, 255});
    b.u8(0x01).u8s({255, 0, 0}).u8s({0, 255, 0});
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img, ImageFormat::Tga)) << img.GetLastError().toStdString();
    EXPECT_EQ(Rgb(PixelAt(img, 0, 0)), 0xff0000u);
    EXPECT_EQ(Rgb(PixelAt(img, 0, 1)), 0xff0000u);
    EXPECT_EQ(Rgb(PixelAt(img, 1, 1)), 0x0000ffu);
    EXPECT_EQ(Rgb(PixelAt(img, 2, 1)), 0x00ff00u);

    // Same pixels uncompressed, bottom-right origin (rows and columns reversed).
    Bytes r = TgaHeader(2, 2, 1, 24, 0x10);
    r.u8s({255, 0, 0}).u8s({0, 0, 255});
    ASSERT_TRUE(Decode(r.b, img, ImageFormat::Tga));
    EXPECT_EQ(Rgb(PixelAt(img, 0, 0)), 0xff0000u);
    EXPECT_EQ(Rgb(PixelAt(img, 1, 0)), 0x0000ffu);
}

// A raised stop ends a decode as cancelled, also where it is seen at the
// picture's last pixel, inside a run-length packet of one or more.
TEST(TgaDecode, AStopAtTheLastPixelCancels) {
    CStop raised;
    raised.Raise();
    Bytes run = TgaHeader(10, 1, 1, 24, 0x20);
    run.u8(0x80).u8s({1, 2, 3});
    Bytes raw = TgaHeader(10, 1, 1, 24, 0x20);
    raw.u8(0x00).u8s({1, 2, 3});
    for (const Bytes& b : {run, raw}) {
        CxImage img;
        EXPECT_FALSE(Decode(b.b, img, ImageFormat::Tga, {.stop = &raised}));
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::Cancelled) << img.GetLastError().toStdString();
    }
}

TEST(TgaDecode, GreyWithAlpha) {
    // 16-bit grey: a grey byte and an alpha byte per pixel, 8 alpha bits
    // declared; plain and run-length.
    for (int type : {3, 11}) {
        SCOPED_TRACE(type);
        Bytes b = TgaHeader(type, 3, 1, 16, 0x28);
        if (type == 3)
            b.u8s({200, 128, 10, 255, 10, 255});
        else
            b.u8s({0x00, 200, 128, 0x81, 10, 255});
        CxImage img;
        ASSERT_TRUE(Decode(b.b, img, ImageFormat::Tga)) << img.GetLastError().toStdString();
        EXPECT_EQ(img.GetBpp(), 8u);
        EXPECT_TRUE(img.IsGrayScale());
        EXPECT_EQ(Rgb(PixelAt(img, 0, 0)), 0xc8c8c8u);
        EXPECT_EQ(Rgb(PixelAt(img, 2, 0)), 0x0a0a0au);
        ASSERT_TRUE(img.AlphaIsValid());
        EXPECT_EQ(img.AlphaGet(0, 0), 128);
        EXPECT_EQ(img.AlphaGet(1, 0), 255);
    }
    // No alpha bits declared and a second byte that is zero everywhere:
    // padding, not a transparent picture.
    Bytes pad = TgaHeader(3, 2, 1, 16, 0x20);
    pad.u8s({50, 0, 60, 0});
    CxImage img;
    ASSERT_TRUE(Decode(pad.b, img, ImageFormat::Tga));
    EXPECT_FALSE(img.AlphaIsValid());
    EXPECT_EQ(Rgb(PixelAt(img, 1, 0)), 0x3c3c3cu);
    // The header reader tells it from the pixels too, plain and run-length,
    // and from those there are when the file is cut off.
    Bytes seen = TgaHeader(3, 2, 1, 16, 0x20);
    seen.u8s({50, 0, 60, 7});
    Bytes runs = TgaHeader(11, 3, 1, 16, 0x20);
    runs.u8s({0x81, 50, 0, 0x00, 60, 9});
    const CxCodec* tga = CxFindCodec(ImageFormat::Tga);
    ASSERT_TRUE(tga && tga->info);
    for (const auto& [bytes, alpha] : {std::pair{pad.b, false}, std::pair{seen.b, true}, std::pair{runs.b, true},
                                       std::pair{seen.b.left(seen.b.size() - 2), false}}) {
        CxMemFile mem(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        CxPictureInfo info;
        QString error;
        ASSERT_TRUE(tga->info(mem, info, error)) << error.toStdString();
        EXPECT_EQ(info.alpha, alpha) << bytes.size();
        EXPECT_EQ(info.bpp, 8u);
    }
}

TEST(TgaDecode, DepthsAndColourMaps) {
    // 16 bits 1-5-5-5 with the attribute bit as alpha.
    Bytes b = TgaHeader(2, 2, 1, 16, 0x01);
    b.le16(0x8000 | (31 << 10)).le16(31);
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img, ImageFormat::Tga));
    EXPECT_EQ(Rgb(PixelAt(img, 0, 0)), 0xff0000u);
    EXPECT_EQ(Rgb(PixelAt(img, 1, 0)), 0x0000ffu);
    ASSERT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(img.AlphaGet(0, 0), 255);
    EXPECT_EQ(img.AlphaGet(1, 0), 0);

    // Colour map starting at index 10, RLE indices.
    Bytes m = TgaHeader(9, 4, 1, 8, 0, 1, 10, 2, 24);
    m.u8s({0, 0, 255}).u8s({0, 255, 0});
    m.u8(0x81).u8(10).u8(0x81).u8(11);
    ASSERT_TRUE(Decode(m.b, img, ImageFormat::Tga));
    EXPECT_EQ(img.GetBpp(), 8u);
    EXPECT_EQ(Rgb(PixelAt(img, 1, 0)), 0xff0000u);
    EXPECT_EQ(Rgb(PixelAt(img, 2, 0)), 0x00ff00u);

    // Grey, and 32 bits whose fourth byte is all zero (no alpha).
    Bytes g = TgaHeader(3, 2, 1, 8, 0);
    g.u8(0).u8(200);
    ASSERT_TRUE(Decode(g.b, img, ImageFormat::Tga));
    EXPECT_EQ(Rgb(PixelAt(img, 1, 0)), 0xc8c8c8u);
    Bytes z = TgaHeader(2, 1, 1, 32, 0);
    z.u8s({1, 2, 3, 0});
    ASSERT_TRUE(Decode(z.b, img, ImageFormat::Tga));
    EXPECT_FALSE(img.AlphaIsValid());
}

Bytes PcxHeader(int bits, int planes, int w, int h, int bpl) {
    Bytes b;
    b.u8(0x0a).u8(5).u8(1).u8(uint32_t(bits)).le16(0).le16(0).le16(uint32_t(w - 1)).le16(uint32_t(h - 1));
    b.le16(72).le16(72);
    for (int i = 0; i < 16; ++i) b.u8(uint32_t(i * 16)).u8(uint32_t(255 - i * 16)).u8(uint32_t(i * 8));
    b.u8(0).u8(uint32_t(planes)).le16(uint32_t(bpl)).le16(1).le16(0).le16(0).fill(54, 0);
    return b;
}

TEST(PcxDecode, PlanarAndPackedDepths) {
    // 1 bit x 4 planes: pixel x has index x (plane i holds bit i).
    Bytes b = PcxHeader(1, 4, 8, 1, 2);
    const uint8_t planes[4] = {0x55, 0x33, 0x0f, 0x00};
    for (uint8_t p : planes) b.u8(0xc1).u8(p).u8(0xc1).u8(0);  // each byte as a run of one
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Pcx);
    EXPECT_EQ(img.GetBpp(), 4u);
    for (long x = 0; x < 8; ++x) EXPECT_EQ(img.GetPixelIndex(x, 0), x);
    EXPECT_EQ(Rgb(PixelAt(img, 3, 0)), (48u << 16) | (207u << 8) | 24u);

    // 2 bits packed.
    Bytes c = PcxHeader(2, 1, 4, 1, 2);
    c.u8(0x1b).u8(0);  // 00 01 10 11
    ASSERT_TRUE(Decode(c.b, img, ImageFormat::Pcx)) << img.GetLastError().toStdString();
    for (long x = 0; x < 4; ++x) EXPECT_EQ(img.GetPixelIndex(x, 0), x);

    // A run that spans two lines (some writers do this).
    Bytes d = PcxHeader(8, 1, 2, 2, 2);
    d.u8(0xc4).u8(7);
    d.u8(0x0c);
    for (int i = 0; i < 256; ++i) d.u8(uint32_t(i)).u8(0).u8(0);
    ASSERT_TRUE(Decode(d.b, img, ImageFormat::Pcx));
    EXPECT_EQ(Rgb(PixelAt(img, 1, 1)), 0x070000u);
}

TEST(RasDecode, RunLengthMonoAndPaddedPixels) {
    // 8-bit grey 4 x 2, run-length: a run of 5 x 9, an escaped 0x80, then 2 x 1.
    Bytes b;
    b.be32(0x59a66a95).be32(4).be32(2).be32(8).be32(0).be32(2).be32(0).be32(0);
    b.u8s({0x80, 4, 9}).u8s({0x80, 0}).u8s({1, 1});
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Ras);
    EXPECT_EQ(PixelAt(img, 0, 1).rgbRed, 0x09);
    EXPECT_EQ(PixelAt(img, 1, 1).rgbRed, 0x80);
    EXPECT_EQ(PixelAt(img, 3, 1).rgbRed, 0x01);

    // 1 bit without map: set bits are black; rows padded to 16 bits.
    Bytes m;
    m.be32(0x59a66a95).be32(3).be32(2).be32(1).be32(4).be32(1).be32(0).be32(0);
    m.u8s({0xa0, 0, 0x40, 0});
    ASSERT_TRUE(Decode(m.b, img));
    EXPECT_EQ(PixelAt(img, 0, 0).rgbRed, 0);
    EXPECT_EQ(PixelAt(img, 1, 0).rgbRed, 255);
    EXPECT_EQ(PixelAt(img, 1, 1).rgbRed, 0);

    // 32 bits, pad byte first, RGB order type.
    Bytes t;
    t.be32(0x59a66a95).be32(1).be32(1).be32(32).be32(4).be32(3).be32(0).be32(0);
    t.u8s({0, 10, 20, 30});
    ASSERT_TRUE(Decode(t.b, img));
    EXPECT_EQ(Rgb(PixelAt(img, 0, 0)), 0x0a141eu);
}

TEST(PnmDecode, AsciiCommentsAndWideSamples) {
    CxImage img;
    // ASCII bitmap with comments and digits run together.
    ASSERT_TRUE(Decode(QByteArray("P1\n# comment\n3 2\n101\n0 1 0\n"), img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Pnm);
    EXPECT_EQ(img.GetBpp(), 1u);
    EXPECT_EQ(PixelAt(img, 0, 0).rgbRed, 0);
    EXPECT_EQ(PixelAt(img, 1, 0).rgbRed, 255);
    EXPECT_EQ(PixelAt(img, 1, 1).rgbRed, 0);
    // ASCII grey with maxval 15.
    ASSERT_TRUE(Decode(QByteArray("P2 2 1 15 0 15"), img));
    EXPECT_EQ(PixelAt(img, 1, 0).rgbRed, 255);
    // ASCII colour.
    ASSERT_TRUE(Decode(QByteArray("P3\n1 1\n255\n10 20 30\n"), img));
    EXPECT_EQ(Rgb(PixelAt(img, 0, 0)), 0x0a141eu);
    // Binary 16-bit colour (big-endian), scaled.
    Bytes b;
    b.text("P6\n1 1\n65535\n").be16(65535).be16(32896).be16(0);
    ASSERT_TRUE(Decode(b.b, img));
    EXPECT_EQ(Rgb(PixelAt(img, 0, 0)), 0xff8000u);
}

TEST(WbmpDecode, MultiByteWidth) {
    // Width 130 = 0x81 0x02.
    Bytes b;
    b.u8s({0, 0, 0x81, 0x02, 1});
    b.fill(16, 0xff).u8(0x80);
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Wbmp);
    EXPECT_EQ(img.GetWidth(), 130u);
    EXPECT_EQ(PixelAt(img, 128, 0).rgbRed, 255);
    EXPECT_EQ(PixelAt(img, 129, 0).rgbRed, 0);
}

TEST(PgxDecode, SignedAndLittleEndian) {
    Bytes b;
    b.text("PG LM -12 2 1\n").le16(0x0800).le16(0x07ff);  // -2048 and 2047
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Pgx);
    EXPECT_EQ(PixelAt(img, 0, 0).rgbRed, 0);
    EXPECT_EQ(PixelAt(img, 1, 0).rgbRed, 255);
}

// An icon entry as a bitmap: 32 x 32 at bpp with an AND mask whose left
// half is set (transparent).
QByteArray DibEntry(int size, int bpp) {
    Bytes b;
    b.le32(40).le32(uint32_t(size)).le32(uint32_t(size * 2)).le16(1).le16(uint32_t(bpp)).le32(0).le32(0);
    b.le32(0).le32(0).le32(0).le32(0);
    if (bpp <= 8)
        for (int i = 0; i < (1 << bpp); ++i) b.u8s({0, 0, 255, 0});  // all red
    const int xorStride = ((size * bpp + 31) / 32) * 4;
    b.fill(xorStride * size, 0);
    const int andStride = ((size + 31) / 32) * 4;
    for (int y = 0; y < size; ++y) {
        Bytes row;
        for (int i = 0; i < andStride; ++i) row.u8(i * 8 < size / 2 ? 0xff : 0);
        b.raw(row.b);
    }
    return b.b;
}

TEST(IcoDecode, PicksLargestEntryAndAppliesMask) {
    const QByteArray small = DibEntry(16, 4), large = DibEntry(32, 8);
    Bytes b;
    b.le16(0).le16(1).le16(2);
    b.u8s({16, 16, 16, 0}).le16(1).le16(4).le32(uint32_t(small.size())).le32(6 + 32);
    b.u8s({32, 32, 0, 0}).le16(1).le16(8).le32(uint32_t(large.size())).le32(uint32_t(6 + 32 + small.size()));
    b.raw(small).raw(large);
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Ico);
    EXPECT_EQ(img.GetNumFrames(), 2);
    EXPECT_EQ(img.GetWidth(), 32u);
    EXPECT_EQ(img.GetBpp(), 8u);
    ASSERT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(img.AlphaGet(0, 0), 0);
    EXPECT_EQ(img.AlphaGet(31, 0), 255);
    EXPECT_EQ(Rgb(img.GetPixelColor(31, 0, false)), 0xff0000u);

    // A broken largest entry gives way to the next one.
    QByteArray broken = b.b;
    broken[6 + 16 + 12] = char(0x70);  // offset of the large entry past the end
    broken[6 + 16 + 13] = char(0x70);
    ASSERT_TRUE(Decode(broken, img, ImageFormat::Ico)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetWidth(), 16u);
}

// An icon cut off inside its image: the header reader tells the entry's
// own header where the decode would read it, and refuses what the decode
// refuses (a depth no icon has).
TEST(IcoDecode, CutOffTellsTheHeaderTheDecodeWouldRead) {
    const QByteArray entry = DibEntry(32, 8);
    Bytes b;
    b.le16(0).le16(1).le16(1);
    b.u8s({32, 32, 0, 0}).le16(1).le16(8).le32(uint32_t(entry.size())).le32(22);
    b.raw(entry);
    const QByteArray cut = b.b.left(22 + 40 + 16);
    QByteArray twoBits = cut;
    twoBits[22 + 14] = 2;
    const CxCodec* ico = CxFindCodec(ImageFormat::Ico);
    ASSERT_TRUE(ico && ico->info);
    for (const auto& [bytes, told] : {std::pair{cut, true}, std::pair{twoBits, false}}) {
        CxMemFile mem(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        CxPictureInfo info;
        QString error;
        EXPECT_EQ(ico->info(mem, info, error), told) << error.toStdString();
        if (told) {
            EXPECT_EQ(info.width, 32u);
            EXPECT_EQ(info.height, 32u);
            EXPECT_EQ(info.bpp, 8u);
            EXPECT_FALSE(info.alpha);
        }
        CxImage img;
        EXPECT_FALSE(Decode(bytes, img, ImageFormat::Ico));
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::CutOff);
    }
}

TEST(IcoDecode, PngEntry) {
    const CxCodec* png = CxFindCodec(ImageFormat::Png);
    CxImage src = Pattern(20, 10, 24, false, true);
    QString error;
    const QByteArray pngBytes = Encode(src, ImageFormat::Png, &error);
    if (!png || pngBytes.isEmpty()) GTEST_SKIP() << "PNG codec not available: " << error.toStdString();
    Bytes b;
    b.le16(0).le16(1).le16(1);
    b.u8s({20, 10, 0, 0}).le16(1).le16(32).le32(uint32_t(pngBytes.size())).le32(22);
    b.raw(pngBytes);
    CxImage img;
    ASSERT_TRUE(Decode(b.b, img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Ico);
    EXPECT_EQ(MaxDiff(src, img, true), 0);
}

TEST(Jpeg2000Decode, ReducedForThumbnails) {
    CxImage src = Pattern(64, 48, 24);
    src.SetJpegQuality(100);
    const QByteArray bytes = Encode(src, ImageFormat::Jp2);
    ASSERT_FALSE(bytes.isEmpty());
    CxImage img;
    ASSERT_TRUE(Decode(bytes, img, ImageFormat::Jp2, {.maxWidth = 16, .maxHeight = 10}))
        << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetWidth(), 16u);  // 64 / 4: a further halving would go below the hint
    EXPECT_EQ(img.GetHeight(), 12u);
    EXPECT_EQ(img.GetOrignWidth(), 64u);
    EXPECT_EQ(img.GetOrignHeight(), 48u);
}

// A placeable metafile, 100 x 50 units at 72 units per inch, filled with a
// red rectangle.
QByteArray RedRectangleWmf() {
    Bytes b;
    Bytes head;
    head.le32(0x9ac6cdd7).le16(0).le16(0).le16(0).le16(100).le16(50).le16(72).le32(0);
    uint16_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(head.b[i]) | (uint8_t(head.b[i + 1]) << 8));
    head.le16(sum);
    Bytes recs;
    recs.le32(5).le16(0x020b).le16(0).le16(0);                     // window origin
    recs.le32(5).le16(0x020c).le16(50).le16(100);                  // window extent
    recs.le32(7).le16(0x02fc).le16(0).le32(0x0000ff).le16(0);      // solid red brush
    recs.le32(4).le16(0x012d).le16(0);                             // select it
    recs.le32(7).le16(0x041b).le16(50).le16(100).le16(0).le16(0);  // rectangle
    recs.le32(3).le16(0);                                          // end
    Bytes meta;
    meta.le16(1).le16(9).le16(0x0300).le32(uint32_t((18 + recs.size()) / 2)).le16(1).le32(7).le16(0);
    b.raw(head.b).raw(meta.b).raw(recs.b);
    return b.b;
}

TEST(WmfDecode, RendersAtBoundedSize) {
    CxImage img;
    ASSERT_TRUE(Decode(RedRectangleWmf(), img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetFormat(), ImageFormat::Wmf);
    EXPECT_EQ(img.GetWidth(), 100u);
    EXPECT_EQ(img.GetHeight(), 50u);
    const RGBQUAD c = PixelAt(img, 50, 25);
    EXPECT_GT(c.rgbRed, 200);
    EXPECT_LT(c.rgbGreen, 50);

    // The decode hint makes it smaller, keeping proportions.
    CxImage thumb;
    ASSERT_TRUE(Decode(RedRectangleWmf(), thumb, ImageFormat::Wmf, {.maxWidth = 20, .maxHeight = 20}))
        << thumb.GetLastError().toStdString();
    EXPECT_EQ(thumb.GetWidth(), 40u);
    EXPECT_EQ(thumb.GetHeight(), 20u);
}

TEST(WmfDecode, EnhancedMetafileIsRefusedClearly) {
    Bytes b;
    b.le32(1).le32(88).fill(32, 0).text(" EMF").fill(44, 0);
    CxImage img;
    EXPECT_FALSE(Decode(b.b, img));
    EXPECT_EQ(img.GetLastError(), QStringLiteral("EMF pictures are not supported"));
    EXPECT_FALSE(Decode(b.b, img, ImageFormat::Wmf));
    EXPECT_EQ(img.GetLastError(), QStringLiteral("EMF pictures are not supported"));
}

// A JPEG photo of fullW x fullH (green) with a JPEG thumbnail of tw x th
// (red) in its Exif block.
QByteArray PhotoWithExifThumbnail(int fullW, int fullH, int tw, int th, const char* order = "II", int shift = 0,
                                  bool offsetTwice = false) {
    const QByteArray photo = Encode(Make24(fullW, fullH, [](int, int) { return RGB(40, 200, 60); }), ImageFormat::Jpg);
    const QByteArray thumb = Encode(Make24(tw, th, [](int, int) { return RGB(220, 30, 30); }), ImageFormat::Jpg);
    return WithExifThumbnail(photo, thumb, order, shift, offsetTwice);
}

TEST(JpegDecode, ThumbnailsComeFromTheExifBlockWhenItFits) {
    struct Case {
        const char* what;
        int tw, th;
        const char* order;
        int shift;
        bool embedded;
        bool offsetTwice = false;
    } cases[] = {
        {"fits, little-endian", 160, 120, "II", 0, true},
        {"fits, big-endian", 160, 120, "MM", 0, true},
        {"smaller than asked for", 64, 48, "II", 0, false},
        {"other proportions (bars)", 160, 160, "II", 0, false},
        {"offset past the block", 160, 120, "II", 100000, false},
        {"offset into the directory", 160, 120, "II", -20, false},
        // A tag given twice counts once, as libtiff reads a directory:
        // the first holds.
        {"offset given twice", 160, 120, "MM", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = PhotoWithExifThumbnail(1600, 1200, c.tw, c.th, c.order, c.shift, c.offsetTwice);
        CxImage img;
        ASSERT_TRUE(Decode(bytes, img, ImageFormat::Jpg, {.maxWidth = 95, .maxHeight = 90, .embeddedThumbnail = true}))
            << img.GetLastError().toStdString();
        EXPECT_EQ(img.GetOrignWidth(), 1600u);
        EXPECT_EQ(img.GetOrignHeight(), 1200u);
        const COLORREF centre = ColorAt(img, long(img.GetWidth() / 2), long(img.GetHeight() / 2));
        EXPECT_EQ(GetRValue(centre) > 150, c.embedded);  // red: the thumbnail; green: the photo
        if (c.embedded) {
            EXPECT_EQ(img.GetWidth(), 160u);
        } else {
            EXPECT_EQ(img.GetWidth(), 200u);  // the photo at 1/8
        }
    }
    // Without the hint the photo itself is decoded.
    CxImage whole;
    ASSERT_TRUE(Decode(PhotoWithExifThumbnail(1600, 1200, 160, 120), whole, ImageFormat::Jpg,
                       {.maxWidth = 95, .maxHeight = 90}));
    EXPECT_LT(GetRValue(ColorAt(whole, 10, 10)), 150);
}

}  // namespace
