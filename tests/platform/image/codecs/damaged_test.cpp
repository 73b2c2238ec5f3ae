// Damaged PNG, GIF and JPEG files that viewers still show: cut-off data,
// bad checksums in chunks the picture does not need, stray blocks. What
// decodes is kept and the rest left grey (or transparent); only a file
// without a single decodable row is refused.

#include "platform/image/codecs/codectable.h"
#include "platform/image/codecs/png.h"
#include "platform/image/imageerror.h"
#include "platform/image/ops/depth.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/platform/image/codecs/hostilefiles.h"
#include "tests/support/bytes.h"
#include "tests/support/gifblocks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using namespace codectest;

namespace {

bool IsMidGrey(const RGBQUAD& c, int tolerance = 0) {
    return std::abs(c.rgbRed - 128) <= tolerance && std::abs(c.rgbGreen - 128) <= tolerance &&
           std::abs(c.rgbBlue - 128) <= tolerance;
}

// A picture of noise (so that compressed data is long) at 24 bits,
// optionally with a noisy alpha plane.
CxImage Noise(uint32_t w, uint32_t h, bool alpha = false) {
    CxImage img;
    img.Create(w, h, 24);
    std::mt19937 rng(7);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w * 3; ++x) img.GetBits(y)[x] = uint8_t(rng());
    if (alpha) {
        img.AlphaCreate();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) img.AlphaSet(long(x), long(y), uint8_t(rng() | 1));
    }
    return img;
}

// Number of rows from the top that equal the source exactly.
uint32_t SameRowsFromTop(const CxImage& a, const CxImage& b) {
    uint32_t y = 0;
    for (; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x) {
            const RGBQUAD p = PixelAt(a, long(x), long(y)), q = PixelAt(b, long(x), long(y));
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue) return y;
        }
    return y;
}

// ---------------------------------------------------------------- PNG

uint32_t Crc32(const QByteArray& bytes) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray PngChunk(const char* type, const QByteArray& data, bool goodCrc = true) {
    Bytes b;
    b.be32(uint32_t(data.size()));
    const QByteArray body = QByteArray(type) + data;
    b.raw(body).be32(goodCrc ? Crc32(body) : Crc32(body) ^ 0x5a5a5a5au);
    return b.b;
}

// The length of the chunk at `pos`.
int ChunkLength(const QByteArray& png, int pos) {
    return int((uint8_t(png[pos]) << 24) | (uint8_t(png[pos + 1]) << 16) | (uint8_t(png[pos + 2]) << 8) |
               uint8_t(png[pos + 3]));
}

// Offset of the first chunk of the given type, -1 when there is none.
int FindChunk(const QByteArray& png, const char* type) {
    for (int pos = 8; pos + 8 <= png.size();) {
        if (png.mid(pos + 4, 4) == type) return pos;
        pos += 12 + ChunkLength(png, pos);
    }
    return -1;
}

TEST(DamagedPng, CutOffDataKeepsTheRowsThatDecoded) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        const CxImage src = Noise(64, 64, alpha);
        const QByteArray full = Encode(src, ImageFormat::Png);
        ASSERT_GT(FindChunk(full, "IDAT"), 0);
        CxImage img;
        ASSERT_TRUE(Decode(full.left(full.size() / 2), img, ImageFormat::Png)) << img.GetLastError().toStdString();
        ASSERT_EQ(img.GetWidth(), 64u);
        ASSERT_EQ(img.GetHeight(), 64u);
        const uint32_t good = SameRowsFromTop(src, img);
        EXPECT_GT(good, 16u);
        EXPECT_LT(good, 48u);
        // ... and it says it is cut off, which the whole file does not.
        EXPECT_EQ(img.GetDecodeWarning(), CxImage::CutOffWarning());
        CxImage whole;
        ASSERT_TRUE(Decode(full, whole, ImageFormat::Png));
        EXPECT_EQ(whole.GetDecodeWarning(), QString());
        // Below the rows that came, mid grey; with alpha, transparent.
        EXPECT_TRUE(IsMidGrey(PixelAt(img, 5, 63)));
        EXPECT_TRUE(IsMidGrey(PixelAt(img, 60, 50)));
        if (alpha) {
            ASSERT_TRUE(img.AlphaIsValid());
            EXPECT_EQ(img.AlphaGet(5, 0), 0);
            EXPECT_EQ(img.AlphaGet(5, 63), src.AlphaGet(5, 63));
        }
        // Reduced while it is read: the blocks below the rows that came are
        // blank as well.
        CxImage small;
        ASSERT_TRUE(Decode(full.left(full.size() / 2), small, ImageFormat::Png, {.maxWidth = 16, .maxHeight = 16}))
            << small.GetLastError().toStdString();
        ASSERT_EQ(small.GetWidth(), 16u);
        ASSERT_EQ(small.GetHeight(), 16u);
        EXPECT_TRUE(IsMidGrey(PixelAt(small, 5, 15)));
        EXPECT_FALSE(IsMidGrey(PixelAt(small, 5, 0)));
        EXPECT_EQ(small.GetDecodeWarning(), CxImage::CutOffWarning());
        if (alpha) {
            EXPECT_EQ(AlphaAt(small, 5, 15), 0);
        }
    }
    // Interlaced: the passes that came are kept (no row is complete).
    CxImage src = Noise(48, 48);
    src.SetPngInterlaced(true);
    const QByteArray il = Encode(src, ImageFormat::Png);
    CxImage img;
    ASSERT_TRUE(Decode(il.left(il.size() * 3 / 4), img, ImageFormat::Png)) << img.GetLastError().toStdString();
    const RGBQUAD first = PixelAt(img, 0, 0), want = PixelAt(src, 0, 0);
    EXPECT_EQ(first.rgbRed, want.rgbRed);
    EXPECT_EQ(img.GetDecodeWarning(), CxImage::CutOffWarning());
}

TEST(DamagedPng, FilesWithoutRowsAreRefused) {
    const QByteArray full = Encode(Noise(16, 16), ImageFormat::Png);
    const int idat = FindChunk(full, "IDAT");
    ASSERT_GT(idat, 0);
    for (int cut : {idat, idat + 10}) {
        CxImage img;
        EXPECT_FALSE(Decode(full.left(cut), img, ImageFormat::Png)) << cut;
        EXPECT_FALSE(img.GetLastError().isEmpty());
        EXPECT_FALSE(img.IsValid());
    }
}

TEST(DamagedPng, BadChecksumsInAncillaryChunksAreIgnored) {
    CxImage src = Noise(8, 8);
    const QByteArray full = Encode(src, ImageFormat::Png);
    const int idat = FindChunk(full, "IDAT");
    ASSERT_GT(idat, 0);
    // The encoder writes a 96 dpi pHYs; a damaged one before it (the first
    // wins) with 300 dpi is dropped, and so are a damaged text and gamma.
    Bytes phys;
    phys.be32(11811).be32(11811).u8(1);
    const QByteArray damaged = full.left(33) + PngChunk("pHYs", phys.b, false) +
                               PngChunk("tEXt", QByteArray("Title\0x", 7), false) +
                               PngChunk("gAMA", Bytes().be32(45455).b, false) + full.mid(33);
    CxImage img;
    ASSERT_TRUE(Decode(damaged, img, ImageFormat::Png)) << img.GetLastError().toStdString();
    EXPECT_EQ(MaxDiff(src, img), 0);
    EXPECT_EQ(img.GetXDPI(), 96);
}

// The picture's image data chunks as one chunk holding their data and then
// `tail`, followed by the end chunk.
QByteArray OneDataChunk(const QByteArray& png, const QByteArray& tail = {}, bool goodCrc = true) {
    const int first = FindChunk(png, "IDAT");
    QByteArray data;
    for (int pos = first; pos >= 0 && png.mid(pos + 4, 4) == "IDAT";) {
        const int len = ChunkLength(png, pos);
        data += png.mid(pos + 8, len);
        pos += 12 + len;
    }
    return png.left(first) + PngChunk("IDAT", data + tail, goodCrc) + PngChunk("IEND", {});
}

// A chunk the picture needs whose CRC does not match is used as it stands,
// as other viewers show such files: the picture is whole, and says its
// checksum failed. Reduced while it is read, the same.
TEST(DamagedPng, BadChecksumOfImageDataKeepsThePictureAndSaysSo) {
    const struct {
        const char* what;
        CxImage src;
        bool oneChunk;  // its data in one chunk (longer than the reader takes at once)
    } cases[] = {
        {"1 x 1", Pattern(1, 1, 24), false},
        {"64 x 64 in chunks", Noise(64, 64, true), false},
        {"320 x 300 in one chunk", Noise(320, 300), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray png = Encode(c.src, ImageFormat::Png);
        if (c.oneChunk) png = OneDataChunk(png);
        const int idat = FindChunk(png, "IDAT");
        ASSERT_GT(idat, 0);
        const int crcAt = idat + 8 + ChunkLength(png, idat);
        CxImage good;
        ASSERT_TRUE(Decode(png, good, ImageFormat::Png)) << good.GetLastError().toStdString();
        EXPECT_EQ(good.GetDecodeWarningKind(), CxDecodeWarning::None);
        png[crcAt] = char(png[crcAt] ^ 0x5a);
        CxImage img;
        ASSERT_TRUE(Decode(png, img, ImageFormat::Png)) << img.GetLastError().toStdString();
        EXPECT_EQ(MaxDiff(c.src, img), 0);
        if (c.src.AlphaIsValid()) {
            EXPECT_EQ(img.AlphaGet(3, 5), c.src.AlphaGet(3, 5));
        }
        EXPECT_EQ(img.GetDecodeWarningKind(), CxDecodeWarning::Checksum);
        CxImage small;
        ASSERT_TRUE(Decode(png, small, ImageFormat::Png, {.maxWidth = 16, .maxHeight = 16}));
        EXPECT_EQ(small.GetDecodeWarningKind(), CxDecodeWarning::Checksum);
    }
}

// Image data the rows do not need (bytes after the compressed stream, in a
// chunk longer than the picture library takes at once; a stream that goes
// on past the last row; a chunk claiming more than the file holds) is not
// read: the picture is the one the rows give, whole, as the header reader
// tells it.
TEST(DamagedPng, ImageDataBeyondTheRowsIsNotRead) {
    // Red and green over blue and white, as in the stored file.
    CxImage src;
    src.Create(2, 2, 24);
    src.SetPixelColor(0, 1, RGB(255, 0, 0));
    src.SetPixelColor(1, 1, RGB(0, 255, 0));
    src.SetPixelColor(0, 0, RGB(0, 0, 255));
    src.SetPixelColor(1, 0, RGB(255, 255, 255));
    const QByteArray png = Encode(src, ImageFormat::Png);
    // The rows' data as a stream that goes on with 1 MB of zeros.
    QByteArray rows(2 * 7 + (1 << 20), '\0');
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x) {
            const RGBQUAD p = PixelAt(src, long(x), long(y));
            const int at = int(y * 7 + 1 + x * 3);
            rows[at] = char(p.rgbRed);
            rows[at + 1] = char(p.rgbGreen);
            rows[at + 2] = char(p.rgbBlue);
        }
    QByteArray stream(int(compressBound(uLong(rows.size()))), '\0');
    uLongf streamLen = uLongf(stream.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &streamLen,
                        reinterpret_cast<const Bytef*>(rows.constData()), uLong(rows.size()), Z_BEST_SPEED),
              Z_OK);
    stream.resize(int(streamLen));
    const int idat = FindChunk(png, "IDAT");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"512 KB after the data", OneDataChunk(png, QByteArray(512 << 10, '\0'))},
        {"a stream longer than the rows", png.left(idat) + PngChunk("IDAT", stream) + PngChunk("IEND", {})},
        {"a chunk claiming 2 GiB", TestData("png-idat-claiming-2gib.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CxImage img;
        ASSERT_TRUE(Decode(c.bytes, img, ImageFormat::Png)) << img.GetLastError().toStdString();
        EXPECT_EQ(MaxDiff(src, img), 0);
        EXPECT_EQ(img.GetDecodeWarningKind(), CxDecodeWarning::None);
        CxMemFile f(reinterpret_cast<const uint8_t*>(c.bytes.constData()), size_t(c.bytes.size()));
        CxPictureInfo info;
        QString error;
        ASSERT_TRUE(InfoPNG(f, info, error)) << error.toStdString();
        EXPECT_EQ(info.width, 2u);
        EXPECT_EQ(info.height, 2u);
    }
}

// The reader is stopped once it has the last row, wherever that row waits:
// in the picture, in a row of colours and alpha, among the rows of an
// interlaced picture with alpha, or in a reduced decode.
TEST(DamagedPng, DataAfterTheLastRowIsNotReadInEveryForm) {
    const QByteArray tail(64 << 10, '\0');
    for (const bool alpha : {false, true})
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", interlaced " << interlaced);
            CxImage src = Pattern(9, 7, 24, false, alpha);
            src.SetPngInterlaced(interlaced);
            const QByteArray clean = Encode(src, ImageFormat::Png), png = OneDataChunk(clean, tail);
            CxImage img;
            ASSERT_TRUE(Decode(png, img, ImageFormat::Png)) << img.GetLastError().toStdString();
            EXPECT_EQ(MaxDiff(src, img), 0);
            EXPECT_EQ(img.GetDecodeWarningKind(), CxDecodeWarning::None);
            if (alpha) {
                ASSERT_TRUE(img.AlphaIsValid());
                EXPECT_EQ(AlphaAt(img, 8, 6), AlphaAt(src, 8, 6));
                EXPECT_EQ(AlphaAt(img, 3, 0), AlphaAt(src, 3, 0));
            }
            CxImage small, cleanSmall;
            ASSERT_TRUE(Decode(png, small, ImageFormat::Png, {.maxWidth = 3, .maxHeight = 3}));
            ASSERT_TRUE(Decode(clean, cleanSmall, ImageFormat::Png, {.maxWidth = 3, .maxHeight = 3}));
            EXPECT_EQ(small.GetDecodeWarningKind(), CxDecodeWarning::None);
            ASSERT_EQ(small.GetWidth(), cleanSmall.GetWidth());
            EXPECT_EQ(MaxDiff(cleanSmall, small), 0);
            if (alpha) {
                EXPECT_EQ(AlphaAt(small, 2, 2), AlphaAt(cleanSmall, 2, 2));
            }
        }
}

// ---------------------------------------------------------------- GIF

// Offset of the first image descriptor of an encoded GIF (after the header,
// the global colour table and any extensions).
TEST(DamagedGif, StrayBlocksBeforeTheImageArePassedOver) {
    const CxImage src = Pattern(20, 10, 8);
    const QByteArray gif = Encode(src, ImageFormat::Gif);
    const int at = FirstGifImageDescriptor(gif);
    ASSERT_GT(at, 0);
    const QByteArray strays[] = {
        QByteArray("\x00", 1),                                  // an extra block terminator
        QByteArray("\x03\x21\x2c\x3b\x00", 5),                  // a data block holding introducer bytes
        QByteArray("\x02\x01\x02\x04\x01\x02\x03\x04\x00", 9),  // a chain of two
    };
    for (const QByteArray& stray : strays) {
        CxImage img;
        ASSERT_TRUE(Decode(gif.left(at) + stray + gif.mid(at), img)) << img.GetLastError().toStdString();
        EXPECT_EQ(MaxDiff(src, img), 0);
    }
    // Bytes that are no block at all end the stream: nothing to show.
    CxImage img;
    EXPECT_FALSE(Decode(gif.left(at) + QByteArray("\x7f\x01", 2), img));
    EXPECT_FALSE(img.GetLastError().isEmpty());
}

TEST(DamagedGif, CutOffDataKeepsTheRowsThatDecoded) {
    CxImage src = Noise(64, 64);
    ximage::DecreaseBpp(src, 8, false);
    ASSERT_EQ(src.GetBpp(), 8u);
    const QByteArray gif = Encode(src, ImageFormat::Gif);
    const int at = FirstGifImageDescriptor(gif);
    ASSERT_GT(at, 0);
    CxImage img;
    ASSERT_TRUE(Decode(gif.left(at + (gif.size() - at) / 2), img)) << img.GetLastError().toStdString();
    const uint32_t good = SameRowsFromTop(src, img);
    EXPECT_GT(good, 10u);
    EXPECT_LT(good, 60u);
    EXPECT_EQ(img.GetDecodeWarning(), CxImage::CutOffWarning());
    // The descriptor and the start of the data, but no complete row: the
    // picture is there, all of it the fill, and cut off.
    ASSERT_TRUE(Decode(gif.left(at + 14), img)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetWidth(), 64u);
    EXPECT_EQ(img.GetHeight(), 64u);
    EXPECT_EQ(img.GetDecodeWarning(), CxImage::CutOffWarning());
    // Cut inside the frame's descriptor, or in the screen's: refused, in
    // the words for a file cut off.
    for (const int cut : {at + 5, 9}) {
        EXPECT_FALSE(Decode(gif.left(cut), img));
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::CutOff) << cut;
    }
}

// ---------------------------------------------------------------- JPEG

TEST(DamagedJpeg, CutOffScanLeavesTheRestGrey) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        CxImage src = Noise(64, 64);
        src.SetJpegQuality(95);
        src.SetJpegProgressive(progressive);
        const QByteArray full = Encode(src, ImageFormat::Jpg);
        CxImage whole, img;
        ASSERT_TRUE(Decode(full, whole));
        ASSERT_TRUE(Decode(full.left(full.size() * 2 / 5), img)) << img.GetLastError().toStdString();
        ASSERT_EQ(img.GetHeight(), 64u);
        EXPECT_EQ(img.GetDecodeWarning(), CxImage::CutOffWarning());
        EXPECT_EQ(whole.GetDecodeWarning(), QString());
        // Reduced while it is read, as thumbnails are.
        CxImage small;
        ASSERT_TRUE(
            Decode(full.left(full.size() * 2 / 5), small, ImageFormat::Unknown, {.maxWidth = 8, .maxHeight = 8}));
        EXPECT_EQ(small.GetDecodeWarning(), CxImage::CutOffWarning());
        if (!progressive) {
            // Rows before the cut as in the whole file, the bottom grey.
            EXPECT_GE(SameRowsFromTop(whole, img), 8u);
            EXPECT_TRUE(IsMidGrey(PixelAt(img, 40, 63), 2));
        }
    }
}

// ---------------------------------------------------------------- words

// A file cut off says so in the same plain words whatever its format
// (TIFF's strips: tiff_test): beside the rows that came before the cut, or
// as the failure when none did. No decoder library's text reaches the
// user; an empty file says it is empty.
TEST(DamagedFiles, CutOffFilesSayItInTheSameWords) {
    const QString cutOff = DecodeWarningForUser(CxDecodeWarning::CutOff);
    const CxImage noise = Noise(64, 64);
    const QByteArray png = Encode(noise, ImageFormat::Png), jpeg = Encode(noise, ImageFormat::Jpg);
    const QByteArray jp2 = Encode(noise, ImageFormat::Jp2), j2k = Encode(noise, ImageFormat::Jpc);
    const QByteArray jbig = Encode(Pattern(64, 64, 1), ImageFormat::Jbg);
    // A picture whose data is one sub-block, cut inside it.
    const QByteArray gif = Encode(Pattern(16, 8, 8), ImageFormat::Gif);
    ASSERT_FALSE(png.isEmpty() || jpeg.isEmpty() || jp2.isEmpty() || j2k.isEmpty() || jbig.isEmpty());
    // Text chunks before the image data, the file cut inside them.
    const QByteArray text = png.left(33) + PngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(400, 'x'));
    const struct {
        const char* what;
        QByteArray bytes;
        ImageFormat format;
        bool picture;  // the rows before the cut make a picture
        QString words;
    } cases[] = {
        {"PNG cut in its image data", png.left(png.size() / 2), ImageFormat::Png, true, cutOff},
        {"PNG cut in its text chunks", text.left(text.size() - 100), ImageFormat::Png, false, cutOff},
        {"JPEG cut in its rows", jpeg.left(jpeg.size() / 2), ImageFormat::Jpg, true, cutOff},
        {"JPEG cut in its header", jpeg.left(100), ImageFormat::Jpg, false, cutOff},
        {"JPEG 2000 cut at half", jp2.left(jp2.size() / 2), ImageFormat::Jp2, false, cutOff},
        {"JPEG 2000 code stream cut at half", j2k.left(j2k.size() / 2), ImageFormat::Jpc, false, cutOff},
        {"JBIG cut at half", jbig.left(jbig.size() / 2), ImageFormat::Jbg, false, cutOff},
        {"GIF cut in its one data block", gif.left(gif.size() - 12), ImageFormat::Gif, true, cutOff},
        {"empty", {}, ImageFormat::Png, false, QStringLiteral("The file is empty.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CxImage img;
        ASSERT_EQ(Decode(c.bytes, img, c.format), c.picture) << img.GetLastError().toStdString();
        EXPECT_EQ(c.picture ? DecodeWarningForUser(img.GetDecodeWarningKind()) : ImageErrorForUser(img), c.words)
            << img.GetLastError().toStdString();
        if (!c.picture) {
            EXPECT_EQ(ImageErrorForUser(img), c.words);
        }
    }
}

}  // namespace
