// Bad input for every decoder: truncated files, sizes far beyond the data
// or the pixel limit, runs that overshoot. Every case must end in a clear
// error (or a picture), never a crash, a hang or a huge allocation.

#include "platform/image/imagesave.h"
#include "platform/sync/stop.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/platform/image/codecs/hostilefiles.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace codectest;

namespace {

struct Sample {
    const char* name;
    ImageFormat format;
    uint32_t bpp;
    bool alpha;
    bool truncationFails;  // a file cut in half must fail (no partial pictures)
};

const Sample kSamples[] = {
    {"tif", ImageFormat::Tif, 24, true, true},   {"tga", ImageFormat::Tga, 24, true, true},
    {"pcx", ImageFormat::Pcx, 24, false, true},  {"pcx8", ImageFormat::Pcx, 8, false, true},
    {"wbmp", ImageFormat::Wbmp, 1, false, true}, {"ico", ImageFormat::Ico, 24, true, true},
    {"pnm", ImageFormat::Pnm, 24, false, true},  {"ras", ImageFormat::Ras, 8, false, true},
    {"pgx", ImageFormat::Pgx, 8, false, true},   {"jbg", ImageFormat::Jbg, 1, false, true},
    {"jp2", ImageFormat::Jp2, 24, true, true},   {"j2k", ImageFormat::Jpc, 24, false, true},
};

class Truncated : public ::testing::TestWithParam<Sample> {};

TEST_P(Truncated, EveryPrefixFailsCleanly) {
    const Sample& s = GetParam();
    CxImage src = Pattern(33, 19, s.bpp, s.bpp == 1, s.alpha);
    src.SetJpegQuality(100);
    const QByteArray full = Encode(src, s.format);
    ASSERT_FALSE(full.isEmpty());
    const int n = int(full.size());
    std::vector<int> cuts = {0, 1, 2, 3, 4, 8, 12, 17, 18, 20, 31, 32, 64, n / 2, n - 2, n - 1};
    for (int i = 1; i < 24; ++i) cuts.push_back(n * i / 24);
    for (int cut : cuts) {
        if (cut < 0 || cut >= n) continue;
        const QByteArray part = full.left(cut);
        for (ImageFormat f : {s.format, ImageFormat::Unknown}) {
            CxImage img;
            const bool ok = Decode(part, img, f);
            if (!ok) {
                EXPECT_FALSE(img.GetLastError().isEmpty()) << cut;
            }
            if (cut == n / 2 && s.truncationFails && f == s.format) {
                EXPECT_FALSE(ok) << "half file decoded";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, Truncated, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& i) { return std::string(i.param.name); });

// Headers that promise huge pictures with next to no data: refused before
// any pixel memory is taken.
TEST(Hostile, HugeSizesAreRefused) {
    std::vector<std::pair<const char*, QByteArray>> files;
    {
        Bytes b;  // TGA 65535 x 65535 x 32
        b.u8s({0, 0, 2}).fill(9, 0).le16(0xffff).le16(0xffff).u8(32).u8(8).fill(16, 0);
        files.emplace_back("tga", b.b);
    }
    {
        Bytes b;  // TGA RLE of the same size
        b.u8s({0, 0, 10}).fill(9, 0).le16(0xffff).le16(0xffff).u8(24).u8(0).u8s({0xff, 1, 2, 3});
        files.emplace_back("tga rle", b.b);
    }
    {
        Bytes b;  // PCX 65535 x 65535 24-bit
        b.u8s({0x0a, 5, 1, 8}).le16(0).le16(0).le16(0xfffe).le16(0xfffe).fill(52, 0).u8(0).u8(3).le16(0xffff);
        b.fill(60, 0).u8s({0xff, 0});
        files.emplace_back("pcx", b.b);
    }
    files.emplace_back("wbmp", Bytes().u8s({0, 0, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f, 0}).b);
    files.emplace_back("wbmp long int", Bytes().u8s({0, 0, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 1, 0}).b);
    files.emplace_back("pnm binary", QByteArray("P6\n20000 20000\n255\n0123456789"));
    files.emplace_back("pnm ascii", QByteArray("P3\n20000 20000\n255\n1 2 3 4 5 6"));
    files.emplace_back("pnm overflow", QByteArray("P5\n99999999999999999999 1\n255\n0"));
    files.emplace_back("pgx", QByteArray("PG ML +8 20000 20000\n0123"));
    {
        Bytes b;  // Sun raster 2^31 x 2^31
        b.be32(0x59a66a95)
            .be32(0x7fffffff)
            .be32(0x7fffffff)
            .be32(24)
            .be32(0)
            .be32(2)
            .be32(0)
            .be32(0)
            .u8s({0x80, 0xff, 1});
        files.emplace_back("ras", b.b);
    }
    {
        Bytes b;  // Sun raster with a colour map longer than the file
        b.be32(0x59a66a95).be32(4).be32(4).be32(8).be32(0).be32(1).be32(1).be32(0xfffffff0).fill(16, 0);
        files.emplace_back("ras map", b.b);
    }
    {
        Bytes b;  // JBIG 2^31 x 2^31
        b.u8s({0, 0, 1, 0}).be32(0x7fffffff).be32(0x7fffffff).be32(128).u8s({8, 0, 3, 0x1c}).fill(8, 0);
        files.emplace_back("jbg", b.b);
    }
    {
        Bytes b;  // icon whose bitmap claims 2^30 x 2^30
        b.le16(0).le16(1).le16(1).u8s({0, 0, 0, 0}).le16(1).le16(32).le32(40).le32(22);
        b.le32(40).le32(0x40000000).le32(0x7ffffffe).le16(1).le16(32).fill(24, 0);
        files.emplace_back("ico", b.b);
    }
    {
        // JPEG 2000 code stream with its size fields raised to 2^31.
        QByteArray j2k = Encode(Pattern(8, 8, 24), ImageFormat::Jpc);
        ASSERT_GT(j2k.size(), 16);
        for (int i = 8; i < 16; ++i) j2k[i] = char(i % 4 == 0 ? 0x7f : 0xff);
        files.emplace_back("j2k", j2k);
    }
    {
        // TIFF with width and height raised: find the tags in the directory.
        CxImage src = Pattern(8, 8, 24);
        src.SetEncodeOption(1);
        QByteArray tif = Encode(src, ImageFormat::Tif);
        const uint32_t ifd = uint8_t(tif[4]) | (uint8_t(tif[5]) << 8);
        const int count = uint8_t(tif[int(ifd)]) | (uint8_t(tif[int(ifd) + 1]) << 8);
        for (int i = 0; i < count; ++i) {
            const int e = int(ifd) + 2 + i * 12;
            const int tag = uint8_t(tif[e]) | (uint8_t(tif[e + 1]) << 8);
            if (tag == 256 || tag == 257) {
                tif[e + 2] = 4;  // LONG
                tif[e + 3] = 0;
                for (int k = 0; k < 4; ++k) tif[e + 8 + k] = char(k == 3 ? 0x3f : 0xff);
            }
        }
        files.emplace_back("tif", tif);
    }
    for (const auto& [name, bytes] : files) {
        CxImage img;
        EXPECT_FALSE(Decode(bytes, img)) << name;
        EXPECT_FALSE(img.GetLastError().isEmpty()) << name;
    }
}

// Headers, chunks and counts that claim far more than the file holds end in
// a clear text (or a small picture), by content and by the named format.
// platform_image_codecs_memory checks that none of them takes much memory on the way.
TEST(Hostile, ClaimsBeyondTheFileEndClearly) {
    for (const HostileFile& f : HostileFiles()) {
        SCOPED_TRACE(f.name);
        ASSERT_FALSE(f.bytes.isEmpty());
        CxImage img;
        const bool ok = Decode(f.bytes, img);
        EXPECT_EQ(ok, f.decodes) << img.GetLastError().toStdString();
        if (!ok) {
            EXPECT_TRUE(img.GetLastError().contains(QLatin1String(f.message))) << img.GetLastError().toStdString();
            EXPECT_FALSE(img.IsValid());
        }
    }
}

// A thumbnail of a TIFF whose strips or tiles claim far more than the file
// holds is refused, in the words for a file cut off or damaged, as soon as
// the tags show that no row can be filled (the heap it takes is counted in
// platform_image_codecs_memory).
TEST(Hostile, TiffThumbnailsOfClaimsBeyondTheFileAreRefused) {
    const std::pair<const char*, CxImageError> cases[] = {
        {"tif-lzw-strip-2gib-samples-twice.tif", CxImageError::CutOff},
        {"tif-deflate-strip-planes-2gib.tif", CxImageError::Damaged},
        {"tif-lzw-100000-square.tif", CxImageError::CutOff},
        {"tif-lzw-tile-rgb-2gib.tif", CxImageError::CutOff},
        {"tif-packbits-tile-2gib.tif", CxImageError::CutOff},
        {"tif-raw-tile-2gib.tif", CxImageError::CutOff},
        {"tif-lzw-tile-planes-2gib.tif", CxImageError::CutOff},
        {"tif-deflate-tile-planes-2gib.tif", CxImageError::CutOff},
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        CxImage img;
        EXPECT_FALSE(Decode(TestData(name), img, ImageFormat::Tif, {.maxWidth = 160, .maxHeight = 160}));
        EXPECT_EQ(img.GetLastErrorKind(), kind) << img.GetLastError().toStdString();
    }
}

// JPEG 2000 code streams built from their parts: what the header claims
// decides whether the decoder may see the stream at all.
struct J2kPlan {
    uint32_t w = 256, h = 256, tileW = 256, tileH = 256, comps = 3;
    int levels = 2, cbExp = 4;  // code-blocks of 2^(cbExp + 2) pixels a side
    int precinctExp = -1;       // precincts of 2^precinctExp a side, -1: none declared
    int cocExp = -1;            // a coding style for component 1 with these code-blocks
    int tilePartCbExp = -1;     // a coding style in the first tile-part header
};

QByteArray J2k(const J2kPlan& p) {
    auto codingStyle = [&](Bytes& b, int cbExp) {
        b.u8(uint32_t(p.levels)).u8(uint32_t(cbExp)).u8(uint32_t(cbExp)).u8(0).u8(1);
        if (p.precinctExp >= 0)
            for (int r = 0; r <= p.levels; ++r) b.u8(uint32_t(p.precinctExp * 17));
    };
    const uint32_t extra = p.precinctExp >= 0 ? uint32_t(p.levels + 1) : 0;
    Bytes b;
    b.be16(0xff4f).be16(0xff51).be16(38 + 3 * p.comps).be16(0);
    b.be32(p.w).be32(p.h).be32(0).be32(0).be32(p.tileW).be32(p.tileH).be32(0).be32(0).be16(p.comps);
    for (uint32_t c = 0; c < p.comps; ++c) b.u8s({7, 1, 1});
    b.be16(0xff52).be16(12 + extra).u8(p.precinctExp >= 0 ? 1 : 0).u8(0).be16(1).u8(0);
    codingStyle(b, p.cbExp);
    if (p.cocExp >= 0) {
        b.be16(0xff53).be16(9 + extra).u8(1).u8(p.precinctExp >= 0 ? 1 : 0);
        codingStyle(b, p.cocExp);
    }
    b.be16(0xff5c).be16(uint32_t(4 + 3 * p.levels)).u8(0x40);
    for (int i = 0; i < 1 + 3 * p.levels; ++i) b.u8(0x48);
    const uint64_t tiles = uint64_t((p.w + p.tileW - 1) / p.tileW) * ((p.h + p.tileH - 1) / p.tileH);
    for (uint64_t t = 0; t < tiles; ++t) {
        Bytes cod;
        if (t == 0 && p.tilePartCbExp >= 0) {
            cod.be16(0xff52).be16(12 + extra).u8(p.precinctExp >= 0 ? 1 : 0).u8(0).be16(1).u8(0);
            codingStyle(cod, p.tilePartCbExp);
        }
        b.be16(0xff90).be16(10).be16(uint32_t(t)).be32(uint32_t(14 + cod.size())).u8(0).u8(1);
        b.raw(cod.b).be16(0xff93);
    }
    b.be16(0xffd9);
    return b.b;
}

TEST(Hostile, Jpeg2000CountsAreCheckedBeforeDecoding) {
    struct Case {
        const char* name;
        J2kPlan plan;
        const char* refusal;  // null: the header passes (the empty tiles may still fail)
    };
    J2kPlan big;
    big.w = big.h = big.tileW = big.tileH = 4096;
    auto with = [](J2kPlan p, auto change) {
        change(p);
        return p;
    };
    const Case cases[] = {
        {"64 x 64 code-blocks", big, nullptr},
        {"4 x 4 code-blocks", with(big, [](J2kPlan& p) { p.cbExp = 0; }), "code-blocks too small"},
        {"4 x 4 code-blocks, small picture", with(J2kPlan{}, [](J2kPlan& p) { p.cbExp = 0; }), nullptr},
        {"2 x 2 precincts", with(big, [](J2kPlan& p) { p.precinctExp = 1; }), "code-blocks too small"},
        {"256 x 256 precincts", with(big, [](J2kPlan& p) { p.precinctExp = 8; }), nullptr},
        {"component style", with(big, [](J2kPlan& p) { p.cocExp = 0; }), "code-blocks too small"},
        {"tile-part style", with(big, [](J2kPlan& p) { p.tilePartCbExp = 0; }), "code-blocks too small"},
        {"4096 tiles of 64 x 64", with(big, [](J2kPlan& p) { p.tileW = p.tileH = 64; }), nullptr},
        {"16384 tiles of 32 x 32", with(big, [](J2kPlan& p) { p.tileW = p.tileH = 32; }), "16384 tiles"},
        {"64 tiles of a small picture", with(J2kPlan{}, [](J2kPlan& p) { p.tileW = p.tileH = 32; }), nullptr},
        {"256 tiles of a small picture", with(J2kPlan{}, [](J2kPlan& p) { p.tileW = p.tileH = 16; }), "256 tiles"},
        {"16 components", with(J2kPlan{}, [](J2kPlan& p) { p.comps = 16; }), nullptr},
        {"17 components", with(J2kPlan{}, [](J2kPlan& p) { p.comps = 17; }), "17 components"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stream = J2k(c.plan);
        CxImage img;
        Decode(stream, img, ImageFormat::Jpc);
        const QString error = img.GetLastError();
        if (c.refusal) {
            EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << error.toStdString();
        } else {
            EXPECT_FALSE(error.contains(QLatin1String("not supported")) || error.contains(QLatin1String("too small")))
                << error.toStdString();
        }
    }
    // Every tile needs a tile-part: 64 tiles declared in a file with room for
    // none of them.
    J2kPlan p;
    p.tileW = p.tileH = 32;
    const QByteArray stream = J2k(p);
    CxImage img;
    EXPECT_FALSE(Decode(stream.left(stream.indexOf(QByteArray("\xff\x90", 2))), img, ImageFormat::Jpc));
    EXPECT_TRUE(img.GetLastError().contains(QLatin1String("64 tiles"))) << img.GetLastError().toStdString();
}

// A progressive JPEG is decoded whole into coefficients before its first
// row: one too short for a bit per block is refused once they pass a few
// megabytes, a photo cut short after its first scans still shows, and a
// sequential file of any length keeps its rows.
TEST(Hostile, ProgressiveJpegShorterThanItsFirstScanIsRefused) {
    const CxImage src = Pattern(3000, 2000, 24);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        CxImage p(src);
        p.SetJpegProgressive(progressive);
        const QByteArray full = Encode(p, ImageFormat::Jpg);
        ASSERT_FALSE(full.isEmpty());
        CxImage img;
        EXPECT_TRUE(Decode(full.left(full.size() * 2 / 5), img)) << img.GetLastError().toStdString();
        EXPECT_EQ(Decode(full.left(2000), img), !progressive) << img.GetLastError().toStdString();
        if (progressive) {
            EXPECT_TRUE(img.GetLastError().contains(QLatin1String("Truncated progressive JPEG")))
                << img.GetLastError().toStdString();
        }
    }
    // Small pictures keep their partial decode however short the file.
    CxImage small = Pattern(300, 200, 24);
    small.SetJpegProgressive(true);
    CxImage img;
    EXPECT_TRUE(Decode(Encode(small, ImageFormat::Jpg).left(700), img)) << img.GetLastError().toStdString();
}

// The process-wide pixel limit holds for every decoder.
TEST(Hostile, PixelLimitAppliesToEveryCodec) {
    struct Restore {
        ~Restore() { CxImage::SetMaxDimensions(30000, 30000); }
    } restore;
    const ImageFormat formats[] = {ImageFormat::Tif, ImageFormat::Tga, ImageFormat::Pcx, ImageFormat::Wbmp,
                                   ImageFormat::Ico, ImageFormat::Pnm, ImageFormat::Ras, ImageFormat::Pgx,
                                   ImageFormat::Jbg, ImageFormat::Jp2, ImageFormat::Jpc};
    std::vector<QByteArray> files;
    for (ImageFormat f : formats)
        files.push_back(Encode(Pattern(100, 10, f == ImageFormat::Wbmp || f == ImageFormat::Jbg ? 1 : 24, true), f));
    CxImage::SetMaxDimensions(64, 64);
    for (size_t i = 0; i < files.size(); ++i) {
        CxImage img;
        EXPECT_FALSE(Decode(files[i], img, formats[i])) << i;
        EXPECT_TRUE(img.GetLastError().contains(QStringLiteral("limit"))) << i << img.GetLastError().toStdString();
    }
}

// Runs that reach past the picture or the data.
TEST(Hostile, OvershootingRuns) {
    CxImage img;
    // TGA: a 128-pixel run for a 1-pixel picture is cut at the picture.
    Bytes tga;
    tga.u8s({0, 0, 10}).fill(9, 0).le16(1).le16(1).u8(24).u8(0).u8s({0xff, 1, 2, 3});
    ASSERT_TRUE(Decode(tga.b, img, ImageFormat::Tga)) << img.GetLastError().toStdString();
    EXPECT_EQ(img.GetPixelColor(0, 0).rgbBlue, 1);
    // TGA: a raw packet longer than the data left.
    Bytes tga2;
    tga2.u8s({0, 0, 10}).fill(9, 0).le16(4).le16(4).u8(24).u8(0).u8s({0x7f, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_FALSE(Decode(tga2.b, img, ImageFormat::Tga));
    // Sun raster: a run at the very end without its value byte.
    Bytes ras;
    ras.be32(0x59a66a95).be32(2).be32(2).be32(8).be32(0).be32(2).be32(0).be32(0).u8s({0x80, 0x01, 5, 0x80, 0x05});
    EXPECT_FALSE(Decode(ras.b, img, ImageFormat::Ras));
    // PCX: a run whose value byte is missing.
    Bytes pcx;
    pcx.u8s({0x0a, 5, 1, 8}).le16(0).le16(0).le16(3).le16(3).fill(52, 0).u8(0).u8(1).le16(4).fill(60, 0);
    pcx.u8s({0xc5, 1, 0xc3});
    EXPECT_FALSE(Decode(pcx.b, img, ImageFormat::Pcx));
    EXPECT_FALSE(img.GetLastError().isEmpty());
}

}  // namespace

// A stop raised before decoding stops the row decoders at their first
// checkpoint: no picture, "Cancelled".
TEST(Hostile, ARaisedStopStopsRowDecoders) {
    for (const Sample& s :
         {Sample{"pcx", ImageFormat::Pcx, 24, false, true}, Sample{"ras", ImageFormat::Ras, 8, false, true},
          Sample{"pnm", ImageFormat::Pnm, 24, false, true}, Sample{"jp2", ImageFormat::Jp2, 24, false, true}}) {
        SCOPED_TRACE(s.name);
        const QByteArray file = Encode(Pattern(16, 8, s.bpp), s.format);
        ASSERT_FALSE(file.isEmpty());
        CxImage img;
        CStop raised;
        raised.Raise();
        img.SetStop(&raised);
        EXPECT_FALSE(Decode(file, img, s.format));
        EXPECT_FALSE(img.IsValid());
        EXPECT_EQ(img.GetLastError(), QStringLiteral("Cancelled"));
        img.SetStop(nullptr);
        EXPECT_TRUE(Decode(file, img, s.format)) << img.GetLastError().toStdString();
    }
}

// The stop reaches the row loops of the writers a large export spends its
// time in, and of their readers when the decode options carry it: a
// raised one ends them with "Cancelled", and the picture stays as it was.
TEST(Hostile, ARaisedStopStopsRowEncodersAndTheDecodeItIsGivenTo) {
    for (const ImageFormat f : {ImageFormat::Png, ImageFormat::Jpg, ImageFormat::Tif, ImageFormat::Gif}) {
        SCOPED_TRACE(int(f));
        // Tall enough for the decoders that look every 64 rows.
        CxImage img = Pattern(16, 130, f == ImageFormat::Gif ? 8 : 24);
        const QByteArray file = Encode(img, f);
        ASSERT_FALSE(file.isEmpty());
        CStop raised;
        raised.Raise();
        img.SetStop(&raised);
        CxMemFile mem;
        EXPECT_FALSE(ximage::EncodeFormat(img, &mem, f));
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::Cancelled) << img.GetLastError().toStdString();
        EXPECT_TRUE(img.IsValid());

        CxImage decoded;
        CxDecodeOptions options;
        options.stop = &raised;
        EXPECT_FALSE(Decode(file, decoded, f, options));
        EXPECT_EQ(decoded.GetLastErrorKind(), CxImageError::Cancelled) << decoded.GetLastError().toStdString();
    }
}
