// The system's additions to the picture class: picture record, Draw,
// Stretch1, DrawTrans, DrawStringEx.

#include "platform/archive/archive.h"
#include "platform/image/ximabmp.h"
#include "platform/image/ximage.h"
#include "tests/support/archivebytes.h"
#include "tests/support/recordbytes.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <functional>

namespace {

QByteArray Store(CxImageBMP& img) {
    return ArchiveBytes([&](CArchive& ar) { img.EncodeArchive(ar); });
}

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
    QByteArray r("BM");
    Put32(r, 0);
    Put32(r, 0);
    Put32(r, 54);
    Put32(r, hsize);
    Put32(r, uint32_t(w));
    Put32(r, uint32_t(h));
    Put16(r, 1);
    Put16(r, bpp);
    Put32(r, comp);
    Put32(r, sizeImage);
    Put32(r, 2835);
    Put32(r, 2835);
    Put32(r, clrUsed);
    Put32(r, 0);
    r.resize(14 + qsizetype(hsize), '\0');
    r += body;
    QByteArray orig(40, '\0');
    orig[0] = 40;
    orig[4] = 9;   // full-size width 9
    r += orig;
    return r;
}

void FillPattern(CxImage& img) {
    for (uint32_t y = 0; y < img.GetHeight(); ++y)
        for (uint32_t x = 0; x < img.GetWidth(); ++x) {
            if (img.IsIndexed()) img.SetPixelIndex(x, y, uint8_t((x + 2 * y) % img.GetNumColors()));
            else img.SetPixelColor(x, y, MakeRGBQuad(int(x * 40), int(y * 60), 7));
        }
}

}  // namespace

// ------------------------------------------------------------------ picture record

TEST(PictureRecord, LayoutOfTheRecord) {
    CxImageBMP img;
    ASSERT_TRUE(img.Create(3, 2, 24));
    const QByteArray r = Store(img);
    ASSERT_EQ(r.size(), 118);
    EXPECT_EQ(r.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(r, 2), 78u);
    EXPECT_EQ(Le32(r, 10), 54u);
    EXPECT_EQ(Le32(r, 14), 40u);
    EXPECT_EQ(Le32(r, 14 + 20), 24u);   // image size: 2 rows of 12 bytes

    CxImageBMP pal;
    ASSERT_TRUE(pal.Create(5, 5, 8));
    EXPECT_EQ(Le32(Store(pal), 10), 1078u);
}

TEST(PictureRecord, RoundTripKeepsPixelsPaletteDpiAndFullSizeHeader) {
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        CxImageBMP img;
        ASSERT_TRUE(img.Create(7, 5, bpp));
        if (img.IsIndexed())
            for (uint32_t i = 0; i < img.GetNumColors(); ++i) img.SetPaletteColor(uint8_t(i), uint8_t(i), 200, uint8_t(255 - i));
        FillPattern(img);
        img.SetXDPI(300);
        img.SetYDPI(72);
        img.SetOrignWidth(4000);
        img.SetOrignHeight(3000);
        const QByteArray r = Store(img);
        CxImageBMP back;
        size_t left = 99;
        ASSERT_EQ(Load(r + QByteArray("tail"), back, &left), QString()) << bpp;
        EXPECT_EQ(left, 4u);   // stream stays in step
        EXPECT_EQ(back.GetBpp(), bpp);
        EXPECT_EQ(back.GetXDPI(), 300);
        EXPECT_EQ(back.GetYDPI(), 72);
        EXPECT_EQ(back.GetOrignWidth(), 4000u);
        EXPECT_EQ(back.GetOrignHeight(), 3000u);
        EXPECT_EQ(back.GetOrignBpp(), bpp);
        for (uint32_t i = 0; i < img.GetNumColors(); ++i) EXPECT_EQ(back.GetPaletteColor(uint8_t(i)), img.GetPaletteColor(uint8_t(i)));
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
    rows += QByteArray("\x01\x02\x03\x04\x05\x06\0\0", 8);   // top
    rows += QByteArray("\x0a\x0b\x0c\x0d\x0e\x0f\0\0", 8);   // bottom
    CxImageBMP img;
    ASSERT_EQ(Load(Record(40, 2, -2, 24, 0, 16, 0, rows), img), QString());
    EXPECT_EQ(img.GetHeight(), 2u);
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbBlue, 1);    // top row = library row 1
    EXPECT_EQ(img.GetPixelColor(0, 0).rgbBlue, 0x0a);
    EXPECT_EQ(img.GetXDPI(), 72);
    EXPECT_EQ(img.GetOrignWidth(), 9u);

    // Core header (12 bytes) with a 3-byte colour table.
    QByteArray core("BM");
    core += QByteArray(12, '\0');
    Put32(core, 12);
    Put16(core, 2);
    Put16(core, 1);
    Put16(core, 1);
    Put16(core, 1);
    core += QByteArray("\x10\x20\x30\x40\x50\x60", 6);
    core += QByteArray("\x40\0\0\0", 4);   // pixels 0,1
    core += QByteArray(40, '\0');
    ASSERT_EQ(Load(core, img), QString());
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
    badSize[14] = 64;   // info header size 64
    const Case cases[] = {
        {"empty archive", QByteArray(), QStringLiteral("Not a BMP")},
        {"short file header", QByteArray("BM\0\0", 4), QStringLiteral("Not a BMP")},
        {"header size 64", badSize, QStringLiteral("Error reading BMP info")},
        {"header cut", QByteArray("BM", 2) + QByteArray(12, '\0') + QByteArray("\x28\0\0\0\x05", 5),
         QStringLiteral("Error reading BMP info")},
        {"huge picture", Record(40, 200000, 200000, 24, 0, 0, 0, QByteArray(8, 0)),
         QStringLiteral("Can't allocate memory")},
        {"negative width", Record(40, -5, 2, 24, 0, 0, 0, QByteArray(8, 0)), QStringLiteral("Can't allocate memory")},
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
    img.SetEscape(1);
    EXPECT_EQ(Load(Record(40, 2, 2, 24, 0, 16, 0, QByteArray(16, 0)), img), QStringLiteral("Cancelled"));
}

TEST(PictureRecord, OversizedCountsAreClampedAndConsumed) {
    // 8 bits with 300 colours stated: 256 kept, all 300 consumed.
    QByteArray body;
    for (int i = 0; i < 300; ++i) Put32(body, uint32_t(i & 0xff) * 0x010101u);
    body += QByteArray(8, '\x05');   // 2x2 pixels, rows of 4 bytes
    CxImageBMP img;
    size_t left = 0;
    ASSERT_EQ(Load(Record(40, 2, 2, 8, 0, 8, 300, body) + QByteArray("xy"), img, &left), QString());
    EXPECT_EQ(left, 2u);
    EXPECT_EQ(img.GetPixelIndex(1, 1), 5);
    EXPECT_EQ(img.GetPaletteColor(255).rgbRed, 255);

    // Stated image size larger than the picture: extra bytes are skipped.
    QByteArray pal2;
    Put32(pal2, 0);
    Put32(pal2, 0xffffff);
    ASSERT_EQ(Load(Record(40, 2, 2, 1, 0, 100, 2, pal2 + QByteArray(100, '\xff')) + "z", img, &left), QString());
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(img.GetPixelIndex(1, 1), 1);

    // RLE8 with moves beyond the picture and a run past the end: every write
    // bounded, the stated size consumed exactly.
    QByteArray pal256;
    for (int i = 0; i < 256; ++i) Put32(pal256, 0);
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

// ------------------------------------------------------------------ drawing

namespace {

QImage Canvas(int w, int h, QRgb fill) {
    QImage c(w, h, QImage::Format_RGB32);
    c.fill(fill);
    return c;
}

// 4x4 picture whose top row (from the top) is pixel row index * 60.
CxImage Gradient() {
    CxImage img;
    img.Create(4, 4, 24);
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x) img.SetPixelColor(x, 3 - y, MakeRGBQuad(int(x * 60), int(y * 60), 0));
    return img;
}

}  // namespace

TEST(PictureDraw, OwnSizeHalfSizePlainAndSmooth) {
    CxImage img = Gradient();
    QImage c = Canvas(10, 10, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        EXPECT_EQ(img.Draw(&p, 1, 1, -1, -1), 1);
    }
    EXPECT_EQ(c.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(4, 4), qRgb(180, 180, 0));
    EXPECT_EQ(c.pixel(5, 5), qRgb(9, 9, 9));

    // Half size, plain: every second pixel (columns and rows 0 and 2).
    c = Canvas(10, 10, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        img.Draw(&p, 0, 0, 2, 2, nullptr, false);
    }
    EXPECT_EQ(c.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(1, 0), qRgb(120, 0, 0));
    EXPECT_EQ(c.pixel(0, 1), qRgb(0, 120, 0));
    EXPECT_EQ(c.pixel(2, 2), qRgb(9, 9, 9));

    // Smooth: interpolated between neighbours (position 2 - 0.5 = 1.5).
    c = Canvas(10, 10, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        img.Draw(&p, 0, 0, 2, 2, nullptr, true);
    }
    EXPECT_EQ(qRed(c.pixel(1, 0)), 90);
    EXPECT_EQ(qGreen(c.pixel(0, 1)), 90);

    // Nothing to draw.
    QPainter p(&c);
    EXPECT_EQ(img.Draw(&p, 0, 0, 0, 5), 0);
    EXPECT_EQ(img.Draw(nullptr, 0, 0, 5, 5), 0);
    img.Enable(false);
    EXPECT_EQ(img.Draw(&p, 0, 0, 5, 5), 0);
}

TEST(PictureDraw, ClipTransparencyAndAlphaBlending) {
    CxImage img = Gradient();
    QImage c = Canvas(10, 10, qRgb(9, 9, 9));
    const CRect clip(0, 0, 2, 10);
    {
        QPainter p(&c);
        img.Draw(&p, 0, 0, 4, 4, &clip);
        EXPECT_FALSE(p.hasClipping());   // restored
    }
    EXPECT_EQ(c.pixel(1, 0), qRgb(60, 0, 0));
    EXPECT_EQ(c.pixel(2, 0), qRgb(9, 9, 9));

    // Transparent colour skipped; alpha mixed as (dst*(255-a) + src*a) / 256
    // with the maximum alpha applied.
    img.SetTransIndex(0);
    img.SetTransColor(MakeRGBQuad(60, 0, 0));
    img.AlphaCreate();
    img.AlphaSet(100);
    img.AlphaSetMax(255);
    c = Canvas(10, 10, qRgb(200, 200, 200));
    {
        QPainter p(&c);
        img.Draw(&p, 0, 0, -1, -1);
    }
    EXPECT_EQ(c.pixel(1, 0), qRgb(200, 200, 200));   // the transparent colour
    EXPECT_EQ(qRed(c.pixel(2, 0)), (200 * 155 + 120 * 100) / 256);
    EXPECT_EQ(qGreen(c.pixel(2, 0)), (200 * 155) / 256);
    img.AlphaSetMax(127);   // alpha 100 * 128 / 256 = 50
    c = Canvas(10, 10, qRgb(200, 200, 200));
    {
        QPainter p(&c);
        img.Draw(&p, 0, 0, -1, -1);
    }
    EXPECT_EQ(qRed(c.pixel(2, 0)), (200 * 205 + 120 * 50) / 256);
}

TEST(PictureDraw, Stretch1AndDrawTrans) {
    CxImage img = Gradient();
    QImage c = Canvas(20, 20, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        EXPECT_EQ(img.Stretch1(&p, 0, 0, 8, 8), 1);
    }
    EXPECT_EQ(c.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(7, 7), qRgb(180, 180, 0));
    EXPECT_EQ(c.pixel(3, 0), qRgb(60, 0, 0));
    EXPECT_EQ(c.pixel(8, 8), qRgb(9, 9, 9));

    // DrawTrans ignores cx and cy: own size, key colour left out.
    c = Canvas(60, 60, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        EXPECT_EQ(img.DrawTrans(&p, 10, 10, 40, 30, RGB(60, 0, 0)), 1);
    }
    EXPECT_EQ(c.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(11, 10), qRgb(9, 9, 9));   // key colour
    EXPECT_EQ(c.pixel(13, 13), qRgb(180, 180, 0));
    EXPECT_EQ(c.pixel(14, 14), qRgb(9, 9, 9));   // nothing beyond its own size
    CxImage none;
    QPainter p(&c);
    EXPECT_EQ(none.Stretch1(&p, 0, 0, 4, 4), 0);
    EXPECT_EQ(none.DrawTrans(&p, 0, 0, 4, 4, 0), 0);
}

// Without a GUI application there are no fonts, so DrawStringEx refuses with
// an error. Other tests of this program create the application and it lives
// until exit, so the check runs in a fresh process of its own.
TEST(PictureDrawDeathTest, DrawStringExNeedsAnApplication) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CxImage img;
            CXTEXTINFO info;
            info.text = QStringLiteral("Hi");
            const bool refused = !QCoreApplication::instance() && img.Create(20, 10, 24) &&
                                 img.DrawStringEx(nullptr, CRect(0, 0, 10, 10), &info) == 0 &&
                                 !img.GetLastError().isEmpty();
            std::_Exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PictureDraw, DrawStringExNormalisesAndDraws) {
    CxImage empty;
    CXTEXTINFO info;
    info.text = QStringLiteral("Hi");
    EXPECT_EQ(empty.DrawStringEx(nullptr, CRect(0, 0, 10, 10), &info), -1);

    CxImage img;
    EnsureGuiApplication();

    ASSERT_TRUE(img.Create(200, 60, 24));
    info.align = 7;
    info.b_round = 80;
    info.b_opacity = 3.0f;
    info.opaque = 1;
    info.bcolor = RGB(0, 0, 255);
    info.fcolor = RGB(255, 255, 255);
    info.lfont.height = -20;
    EXPECT_EQ(img.DrawStringEx(nullptr, CRect(100, 5, 160, 35), &info), 1);
    EXPECT_EQ(info.align, 1);
    EXPECT_EQ(info.b_round, 10);
    EXPECT_EQ(info.b_opacity, 0.0f);
    // Box 60 + 30 / 3 = 70 wide, centred on x = 100 (65..134), rows 5..34
    // from the top; some text pixels.
    int white = 0, blue = 0;
    for (long y = 0; y < 60; ++y)
        for (long x = 0; x < 200; ++x) {
            const RGBQUAD c = img.GetPixelColor(x, y);
            if (c.rgbRed == 255 && c.rgbBlue == 255) ++white;
            if (c.rgbBlue == 255 && c.rgbRed == 0) ++blue;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(img.GetPixelColor(66, 60 - 1 - 20).rgbBlue, 255);   // inside the box
    EXPECT_EQ(img.GetPixelColor(63, 60 - 1 - 20).rgbBlue, 0);     // left of it
    EXPECT_EQ(img.GetPixelColor(136, 60 - 1 - 20).rgbBlue, 0);    // right of it
    EXPECT_EQ(img.GetPixelColor(100, 60 - 1 - 36).rgbBlue, 0);    // below it
}
