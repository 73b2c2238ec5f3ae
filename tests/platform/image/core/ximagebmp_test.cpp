// The picture record of CxImageBMP: layout, round trips, the stored header
// forms and damaged records.

#include "platform/image/ximagebmp.h"
#include "platform/archive/archive.h"
#include "platform/image/ximage.h"
#include "platform/sync/stop.h"
#include "tests/support/archivebytes.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Reads a record; returns the error text ("" on success).
QString Load(const QByteArray& bytes, CxImageBMP& img, size_t* left = nullptr) {
    CArchive ar(bytes);
    try {
        img.DecodeArchive(ar);
    } catch (const CArchiveException& e) {
        return e.ErrorText().isEmpty() ? QStringLiteral("archive error") : e.ErrorText();
    }
    if (left) *left = ar.BytesLeft();
    return QString();
}

uint32_t Le32(const QByteArray& b, int at) {
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) | (uint32_t(uint8_t(b[at + 2])) << 16) |
           (uint32_t(uint8_t(b[at + 3])) << 24);
}

// A hand-made record: file header, info header of `hsize`, then `body`
// (colour table and pixels), then a full-size header.
QByteArray Record(uint32_t hsize, int32_t w, int32_t h, uint16_t bpp, uint32_t comp, uint32_t sizeImage,
                  uint32_t clrUsed, const QByteArray& body) {
    Bytes r;
    r.text("BM").le32(0).le32(0).le32(54);
    r.le32(hsize).i32(w).i32(h).le16(1).le16(bpp).le32(comp).le32(sizeImage).le32(2835).le32(2835).le32(clrUsed).le32(
        0);
    r.b.resize(14 + qsizetype(hsize), '\0');
    r.raw(body);
    r.le32(40).le32(9).fill(32, 0);  // full-size header: width 9
    return r.b;
}

void FillPattern(CxImage& img) {
    for (uint32_t y = 0; y < img.GetHeight(); ++y)
        for (uint32_t x = 0; x < img.GetWidth(); ++x) {
            if (img.IsIndexed())
                img.SetPixelIndex(x, y, uint8_t((x + 2 * y) % img.GetNumColors()));
            else
                img.SetPixelColor(x, y, MakeRGBQuad(int(x * 40), int(y * 60), 7));
        }
}

}  // namespace

TEST(PictureRecord, LayoutOfTheRecord) {
    CxImageBMP img;
    ASSERT_TRUE(img.Create(3, 2, 24));
    const QByteArray r = Store(img);
    ASSERT_EQ(r.size(), 118);
    EXPECT_EQ(r.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(r, 2), 78u);
    EXPECT_EQ(Le32(r, 10), 54u);
    EXPECT_EQ(Le32(r, 14), 40u);
    EXPECT_EQ(Le32(r, 14 + 20), 24u);  // image size: 2 rows of 12 bytes

    CxImageBMP pal;
    ASSERT_TRUE(pal.Create(5, 5, 8));
    EXPECT_EQ(Le32(Store(pal), 10), 1078u);
}

TEST(PictureRecord, RoundTripKeepsPixelsPaletteDpiAndFullSizeHeader) {
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        CxImageBMP img;
        ASSERT_TRUE(img.Create(7, 5, bpp));
        if (img.IsIndexed())
            for (uint32_t i = 0; i < img.GetNumColors(); ++i)
                img.SetPaletteColor(uint8_t(i), uint8_t(i), 200, uint8_t(255 - i));
        FillPattern(img);
        img.SetXDPI(300);
        img.SetYDPI(72);
        img.SetOrignWidth(4000);
        img.SetOrignHeight(3000);
        const QByteArray r = Store(img);
        CxImageBMP back;
        size_t left = 99;
        ASSERT_EQ(Load(r + QByteArray("tail"), back, &left), QString()) << bpp;
        EXPECT_EQ(left, 4u);  // stream stays in step
        EXPECT_EQ(back.GetBpp(), bpp);
        EXPECT_EQ(back.GetXDPI(), 300);
        EXPECT_EQ(back.GetYDPI(), 72);
        EXPECT_EQ(back.GetOrignWidth(), 4000u);
        EXPECT_EQ(back.GetOrignHeight(), 3000u);
        EXPECT_EQ(back.GetOrignBpp(), bpp);
        for (uint32_t i = 0; i < img.GetNumColors(); ++i)
            EXPECT_EQ(back.GetPaletteColor(uint8_t(i)), img.GetPaletteColor(uint8_t(i)));
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t x = 0; x < 7; ++x) EXPECT_EQ(back.GetPixelColor(x, y), img.GetPixelColor(x, y));
        // Written again, byte for byte the same record.
        EXPECT_EQ(Store(back), r);
    }
    // An empty picture is stored and read back as empty.
    CxImageBMP empty, back;
    EXPECT_EQ(Load(Store(empty), back), QString());
    EXPECT_FALSE(back.IsValid());
}

TEST(PictureRecord, TopDownAndCoreHeaderForms) {
    // 2x2 24-bit, rows given top row first.
    QByteArray rows;
    rows += QByteArray("\x01\x02\x03\x04\x05\x06\0\0", 8);  // top
    rows += QByteArray("\x0a\x0b\x0c\x0d\x0e\x0f\0\0", 8);  // bottom
    CxImageBMP img;
    ASSERT_EQ(Load(Record(40, 2, -2, 24, 0, 16, 0, rows), img), QString());
    EXPECT_EQ(img.GetHeight(), 2u);
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbBlue, 1);  // top row = library row 1
    EXPECT_EQ(img.GetPixelColor(0, 0).rgbBlue, 0x0a);
    EXPECT_EQ(img.GetXDPI(), 72);
    EXPECT_EQ(img.GetOrignWidth(), 9u);

    // Core header (12 bytes) with a 3-byte colour table.
    Bytes core;
    core.text("BM").fill(12, 0).le32(12).le16(2).le16(1).le16(1).le16(1);
    core.u8s({0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
    core.u8s({0x40, 0, 0, 0});  // pixels 0,1
    core.fill(40, 0);
    ASSERT_EQ(Load(core.b, img), QString());
    EXPECT_EQ(img.GetBpp(), 1u);
    EXPECT_EQ(img.GetPaletteColor(1), MakeRGBQuad(0x60, 0x50, 0x40, 0));
    EXPECT_EQ(img.GetPixelIndex(1, 0), 1);
}

TEST(PictureRecord, HostileRecordsFailWithTheirTexts) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    QByteArray badSize = Record(40, 2, 2, 24, 0, 16, 0, QByteArray(16, 0));
    badSize[14] = 64;  // info header size 64
    const Case cases[] = {
        {"empty archive", QByteArray(), QStringLiteral("Not a BMP")},
        {"short file header", QByteArray("BM\0\0", 4), QStringLiteral("Not a BMP")},
        {"header size 64", badSize, QStringLiteral("Error reading BMP info")},
        {"header cut", QByteArray("BM", 2) + QByteArray(12, '\0') + QByteArray("\x28\0\0\0\x05", 5),
         QStringLiteral("Error reading BMP info")},
        // Damaged records say so: a huge picture without its bytes, a
        // negative width.
        {"huge picture", Record(40, 200000, 200000, 24, 0, 0, 0, QByteArray(8, 0)),
         QStringLiteral("An unexpected end of file was encountered.")},
        {"negative width", Record(40, -5, 2, 24, 0, 0, 0, QByteArray(8, 0)),
         QStringLiteral("The file has an incorrect format.")},
        {"jpeg in 8 bits", Record(40, 2, 2, 8, 4, 8, 1, QByteArray(12, 0)),
         QStringLiteral("compression type not supported")},
        {"rle in 24 bits", Record(40, 2, 2, 24, 1, 16, 0, QByteArray(16, 0)), QStringLiteral("unknown compression")},
        {"32 bits code 5", Record(40, 2, 2, 32, 5, 16, 0, QByteArray(16, 0)), QStringLiteral("unknown compression")},
    };
    for (const Case& c : cases) {
        CxImageBMP img;
        EXPECT_EQ(Load(c.bytes, img), c.text) << c.name;
    }
    // Missing bytes are the archive's own end-of-file error.
    CxImageBMP img;
    const QString cut = Load(Record(40, 4, 4, 24, 0, 64, 0, QByteArray(20, 0)).left(80), img);
    EXPECT_FALSE(cut.isEmpty());
    EXPECT_NE(cut, QStringLiteral("Not a BMP"));
    // A cancelled read.
    CStop raised;
    raised.Raise();
    img.SetStop(&raised);
    EXPECT_EQ(Load(Record(40, 2, 2, 24, 0, 16, 0, QByteArray(16, 0)), img), QStringLiteral("Cancelled"));
}

TEST(PictureRecord, OversizedCountsAreClampedAndConsumed) {
    // 8 bits with 300 colours stated: 256 kept, all 300 consumed.
    Bytes body;
    for (int i = 0; i < 300; ++i) body.le32(uint32_t(i & 0xff) * 0x010101u);
    body.fill(8, 5);  // 2x2 pixels, rows of 4 bytes
    CxImageBMP img;
    size_t left = 0;
    ASSERT_EQ(Load(Record(40, 2, 2, 8, 0, 8, 300, body.b) + QByteArray("xy"), img, &left), QString());
    EXPECT_EQ(left, 2u);
    EXPECT_EQ(img.GetPixelIndex(1, 1), 5);
    EXPECT_EQ(img.GetPaletteColor(255).rgbRed, 255);

    // Stated image size larger than the picture: extra bytes are skipped.
    const QByteArray pal2 = Bytes().le32(0).le32(0xffffff).b;
    ASSERT_EQ(Load(Record(40, 2, 2, 1, 0, 100, 2, pal2 + QByteArray(100, '\xff')) + "z", img, &left), QString());
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(img.GetPixelIndex(1, 1), 1);

    // RLE8 with moves beyond the picture and a run past the end: every write
    // bounded, the stated size consumed exactly.
    const QByteArray pal256(256 * 4, '\0');
    const QByteArray rle("\x04\x09\x00\x02\xff\xff\x7f\x01\x00\x03\x01\x02\x03\x00\x00\x01", 16);
    ASSERT_EQ(Load(Record(40, 3, 2, 8, 1, 16, 0, pal256 + rle) + "q", img, &left), QString());
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(img.GetPixelIndex(2, 0), 9);
    // RLE without a stated size reads up to the end-of-bitmap code.
    ASSERT_EQ(Load(Record(40, 3, 2, 8, 1, 0, 0, pal256 + rle) + "q", img, &left), QString());
    EXPECT_EQ(left, 1u);
}

TEST(PictureRecord, SerializeThroughRuntimeClass) {
    const CRuntimeClass* cls = CRuntimeClass::Find("CxImageBMP");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->m_wSchema & 0xffffu, 1u);
    std::unique_ptr<CObject> obj(cls->CreateObject());
    auto* img = dynamic_cast<CxImageBMP*>(obj.get());
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->IsValid());
    EXPECT_NE(CRuntimeClass::Find("CxImage"), nullptr);

    CxImageBMP src;
    ASSERT_TRUE(src.Create(4, 3, 24));
    FillPattern(src);
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        src.Serialize(ar);
        ar.Flush();
    }
    CArchive in(bytes);
    img->Serialize(in);
    EXPECT_EQ(img->GetPixelColor(3, 2), src.GetPixelColor(3, 2));
}
