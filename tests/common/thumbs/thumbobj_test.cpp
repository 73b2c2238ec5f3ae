// Thumbnails as they are made, fitted, drawn and stored; their badge colours.

#include "common/thumbs/thumbobj.h"
#include "common/thumbs/extensioncolor.h"
#include "common/thumbs/thumblistitem.h"

#include "platform/image/codecs/codectable.h"
#include "platform/image/imagesave.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximagebmp.h"
#include "platform/sync/stop.h"
#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/support/archivebytes.h"
#include "tests/support/files.h"
#include "tests/support/flatjpeg.h"
#include "tests/support/orientationcases.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace {

class ThumbObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetThumbnailSize(70, 65);
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

TEST_F(ThumbObjTest, MakesThumbnailsFittingTheBox) {
    const struct {
        const char* name;
        int w, h;
        ImageFormat format;
        int thumbW, thumbH;
    } cases[] = {
        {"big.jpg", 4000, 3000, ImageFormat::Jpg, 85, 63},  // reduced decode, then fitted
        {"tall.png", 600, 2400, ImageFormat::Png, 20, 80},
        {"small.gif", 60, 40, ImageFormat::Gif, 60, 40},  // never enlarged
        {"icon.ico", 32, 32, ImageFormat::Ico, 32, 32},
        {"wide.tif", 3000, 2000, ImageFormat::Tif, 85, 56},
        {"upper.JPEG", 170, 160, ImageFormat::Jpg, 85, 80},
        {"thin.bmp", 5000, 10, ImageFormat::Bmp, 85, 1},  // at least one pixel high
        // Every extension the list's filter accepts gets a thumbnail.
        {"scan.jp2", 200, 150, ImageFormat::Jp2, 85, 63},  // a lower resolution level, then fitted
        {"code.j2k", 120, 40, ImageFormat::Jpc, 85, 28},
        {"fax.jbg", 170, 20, ImageFormat::Jbg, 85, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WritePicture(Path(c.name), c.w, c.h, c.format, 300));
        CThumbObj obj(Path(c.name));
        EXPECT_EQ(obj.GetFileName(), QString::fromUtf8(c.name));
        EXPECT_EQ(obj.m_mtime, QFileInfo(Path(c.name)).lastModified().toSecsSinceEpoch());
        EXPECT_TRUE(obj.MakeThumbnail());
        EXPECT_TRUE(obj.m_bHasThumbnail);
        ASSERT_TRUE(obj.HasImage());
        EXPECT_EQ(int(obj.GetImage()->GetWidth()), c.thumbW);
        EXPECT_EQ(int(obj.GetImage()->GetHeight()), c.thumbH);
        EXPECT_EQ(int(obj.GetImage()->GetOrignWidth()), c.w);
        EXPECT_EQ(int(obj.GetImage()->GetOrignHeight()), c.h);
    }
    // Pictures decoded whole take the file's resolution; the fast path
    // leaves it at 72.
    CThumbObj tif(Path("wide.tif")), jpg(Path("big.jpg"));
    tif.MakeThumbnail();
    jpg.MakeThumbnail();
    EXPECT_EQ(tif.m_nResolution, 300);
    EXPECT_EQ(jpg.m_nResolution, 72);
    // A file that stores no resolution (a TGA has no field for it) gives 0,
    // which the list shows as 72 DPI, not the image library's default.
    ASSERT_TRUE(WritePicture(Path("plain.tga"), 20, 10, ImageFormat::Tga, 300));
    CThumbObj tga(Path("plain.tga"));
    ASSERT_TRUE(tga.MakeThumbnail());
    EXPECT_EQ(tga.m_nResolution, 0);
}

// Whether a header promises more decoding work than a thumbnail is worth:
// every pixel counts for a picture read whole, an eighth of each side for a
// JPEG (decoded at that reduction); the content decides the format. Such a
// decode is put off, and nothing is made.
TEST_F(ThumbObjTest, HeavyDecodesAreToldByTheHeader) {
    const struct {
        const char* name;
        QByteArray bytes;
        bool heavy;
    } cases[] = {
        {"scan.png", PngHead(12000, 10000), true},
        {"strip.png", PngHead(100000, 900), false},
        {"pano.jpg", FlatJpeg(30000, 20000, false, 0), false},
        {"named.png", FlatJpeg(12000, 10000, false, 0), false},
        {"notes.png", "not a picture", false},
        {"notes.txt", PngHead(12000, 10000), false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteAll(Path(c.name), c.bytes));
        CThumbObj obj(Path(c.name));
        obj.MakeThumbnail(nullptr, true);
        EXPECT_EQ(obj.PutOff(), c.heavy) << c.name;
        if (c.heavy) {
            EXPECT_TRUE(!obj.HasImage() && obj.GetFailure().isEmpty()) << c.name;
        }
    }
}

// A decode whose stop another thread raises ends at its next row and leaves
// no thumbnail; one stopped before it starts ends at once.
TEST_F(ThumbObjTest, ACancelledDecodeGivesNoThumbnail) {
    for (const auto& [name, format] : {std::pair{"c.png", ImageFormat::Png}, std::pair{"c.jpg", ImageFormat::Jpg}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WritePicture(Path(name), 400, 300, format));
        CStop cancel;
        cancel.Raise();
        CThumbObj obj(Path(name));
        EXPECT_TRUE(obj.MakeThumbnail(&cancel));
        EXPECT_FALSE(obj.HasImage());
        CStop open;
        EXPECT_TRUE(obj.MakeThumbnail(&open));
        EXPECT_TRUE(obj.HasImage());
    }
}

// A colour-mapped TGA with an x-origin: its header also reads as a JBIG
// header (280 x 16777216). Its name decides; it shows at its own size.
TEST_F(ThumbObjTest, ColourMappedTgaWithAnOriginIsATga) {
    QByteArray tga;
    const auto le16 = [&](int v) { tga += char(v & 0xff), tga += char(v >> 8); };
    tga += char(0), tga += char(1), tga += char(1);  // no id, a colour map, colour-mapped pixels
    le16(0), le16(256), tga += char(24);             // map: from 0, 256 entries of 24 bits
    le16(1), le16(0), le16(200), le16(32);           // x-origin 1, y-origin 0, 200 x 32
    tga += char(8), tga += char(0);                  // 8 bits per pixel, bottom-up
    for (int i = 0; i < 256; ++i) tga += char(i), tga += char(i), tga += char(i / 2);  // black first
    for (int i = 0; i < 200 * 32; ++i) tga += char(i % 200);
    ASSERT_TRUE(WriteAll(Path("origin.tga"), tga));
    CThumbObj obj(Path("origin.tga"));
    ASSERT_TRUE(obj.MakeThumbnail());
    ASSERT_TRUE(obj.HasImage());
    EXPECT_EQ(int(obj.GetImage()->GetOrignWidth()), 200);
    EXPECT_EQ(int(obj.GetImage()->GetOrignHeight()), 32);
    // Without a name to go by, the first header check that passes decides,
    // as before: the JBIG reading of it.
    EXPECT_EQ(CxSniffFormat(reinterpret_cast<const uint8_t*>(tga.constData()), 64), ImageFormat::Jbg);
}

// A logo with a clear background shows on the list's white, not on black,
// whatever format marked its background clear (an alpha channel, or the
// clear colour of a GIF's table), both when it keeps its size and when it
// is reduced. The logos are written by our own codecs, as the image
// editor's exports are.
TEST_F(ThumbObjTest, ClearPartsOfAPictureShowWhiteInEveryFormat) {
    EnsureGuiApplication();
    const auto writeLogo = [](const QString& path, int side, ImageFormat format) {
        CxImage logo;
        if (!logo.Create(uint32_t(side), uint32_t(side), 24) || !logo.AlphaCreate()) return false;
        for (int y = 0; y < side; ++y) {
            uint8_t* row = logo.GetBits(uint32_t(y));
            uint8_t* alpha = logo.AlphaGetPointer(0, y);
            for (int x = 0; x < side; ++x) {
                const bool inside = x >= side / 4 && x < side * 3 / 4 && y >= side / 4 && y < side * 3 / 4;
                row[3 * x + 2] = inside ? 200 : 0;  // red square, black under the clear parts
                alpha[x] = inside ? 255 : 0;
            }
        }
        return ximage::SaveFormat(logo, path, format);
    };
    // The cell as the list draws it: the thumbnail over a grey that is
    // neither black nor white, at its corner and at its centre.
    const auto drawn = [](CThumbObj& obj) {
        QImage cell(100, 100, QImage::Format_RGB32);
        cell.fill(QColor(90, 120, 150));
        QPainter painter(&cell);
        obj.Draw(&painter, 0, 0, 100, 100);
        painter.end();
        const CRect r = obj.GetDrawRect();
        return std::pair{QColor(cell.pixel(r.left + 1, r.top + 1)),
                         QColor(cell.pixel(r.CenterPoint().x, r.CenterPoint().y))};
    };
    const struct {
        const char* ext;
        ImageFormat format;
    } formats[] = {
        {"png", ImageFormat::Png}, {"bmp", ImageFormat::Bmp}, {"tif", ImageFormat::Tif},
        {"tga", ImageFormat::Tga}, {"ico", ImageFormat::Ico}, {"gif", ImageFormat::Gif},
    };
    for (const int side : {40, 240}) {
        std::optional<std::pair<QColor, QColor>> png;
        for (const auto& f : formats) {
            const QString name = QStringLiteral("logo%1.%2").arg(side).arg(QLatin1String(f.ext));
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(writeLogo(Path(name.toUtf8().constData()), side, f.format));
            CThumbObj obj(Path(name.toUtf8().constData()));
            ASSERT_TRUE(obj.MakeThumbnail());
            ASSERT_TRUE(obj.HasImage());
            const auto pixels = drawn(obj);
            if (!png) {
                png = pixels;
                EXPECT_EQ(pixels.first, QColor(255, 255, 255));
                EXPECT_EQ(pixels.second, QColor(200, 0, 0));
                continue;
            }
            EXPECT_EQ(pixels.first, png->first);
            EXPECT_EQ(pixels.second, png->second);
        }
    }
}

TEST_F(ThumbObjTest, UnknownOrBrokenFilesMakeNoPicture) {
    ASSERT_TRUE(WriteAll(Path("x.psd"), "8BPS"));
    CThumbObj psd(Path("x.psd"));
    EXPECT_FALSE(psd.MakeThumbnail());
    EXPECT_FALSE(psd.m_bHasThumbnail);

    CThumbObj none(Path("noext"));
    EXPECT_FALSE(none.MakeThumbnail());

    // Broken data in any picture type: a thumbnail attempt without picture.
    for (const char* name :
         {"bad.jpg", "bad.tif", "bad.ico", "bad.png", "missing.gif", "bad.jp2", "bad.j2k", "bad.jbg"}) {
        SCOPED_TRACE(name);
        if (QString::fromUtf8(name) != QLatin1String("missing.gif")) {
            ASSERT_TRUE(WriteAll(Path(name), QByteArray(300, '\x5a')));
        }
        CThumbObj obj(Path(name));
        EXPECT_TRUE(obj.MakeThumbnail());
        EXPECT_TRUE(obj.m_bHasThumbnail);
        EXPECT_EQ(obj.GetImage(), nullptr);
        // The list shows the file with this reason in place of a thumbnail.
        EXPECT_FALSE(obj.GetFailure().isEmpty());
    }
    // A picture under the wrong extension still decodes.
    ASSERT_TRUE(WritePicture(Path("png.jpg"), 40, 30, ImageFormat::Png));
    CThumbObj wrong(Path("png.jpg"));
    EXPECT_TRUE(wrong.MakeThumbnail());
    EXPECT_TRUE(wrong.HasImage());
}

TEST_F(ThumbObjTest, FitRectCentered) {
    CRect out;
    // Wider source: full width, centred vertically.
    EXPECT_FLOAT_EQ(FitRectCentered(CRect(0, 0, 100, 100), CRect(0, 0, 200, 100), out), 0.5f);
    EXPECT_EQ(out, CRect(0, 25, 100, 75));
    // Taller source: full height, centred horizontally.
    EXPECT_FLOAT_EQ(FitRectCentered(CRect(10, 10, 110, 60), CRect(0, 0, 100, 100), out), 0.5f);
    EXPECT_EQ(out, CRect(35, 10, 85, 60));
    // A source without area fits nowhere.
    FitRectCentered(CRect(0, 0, 10, 10), CRect(0, 0, 0, 5), out);
    EXPECT_TRUE(out.IsRectEmpty());
}

TEST_F(ThumbObjTest, DrawCentresSmallAndShrinksLargeThumbnails) {
    EnsureGuiApplication();
    QImage canvas(200, 200, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);

    ASSERT_TRUE(WritePicture(Path("s.png"), 60, 40, ImageFormat::Png));
    CThumbObj small(Path("s.png"));
    small.MakeThumbnail();
    EXPECT_EQ(small.Draw(&painter, 0, 0, 66, 61), 1);
    EXPECT_EQ(small.GetDrawRect(), CRect(3, 10, 63, 50));

    // Larger than the cell: the fit of the picture into the cell.
    EXPECT_EQ(small.Draw(&painter, 100, 100, 130, 130), 1);
    EXPECT_EQ(small.GetDrawRect(), CRect(100, 105, 130, 125));
    painter.end();
    EXPECT_NE(canvas.pixel(110, 115), QColor(Qt::white).rgb());

    CThumbObj empty;
    QPainter p2(&canvas);
    EXPECT_EQ(empty.Draw(&p2, 0, 0, 10, 10), 0);
}

// A w x h picture of black and white squares `square` pixels wide.
bool WriteCheckerboard(const QString& path, int w, int h, int square, ImageFormat format) {
    CxImage img;
    if (!img.Create(uint32_t(w), uint32_t(h), 24)) return false;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.GetBits(uint32_t(y));
        for (int x = 0; x < w; ++x) std::fill_n(row + 3 * x, 3, uint8_t(((x / square + y / square) & 1) * 255));
    }
    return ximage::SaveFormat(img, path, format);
}

// The share of side-by-side pixel pairs in `area` that are as far apart as
// black and white nearly are: 1 for squares of one pixel, at most a half
// for squares of two.
double Detail(const QImage& image, const QRect& area) {
    int steep = 0, pairs = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x, ++pairs)
            steep += std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y))) > 128;
    return pairs ? double(steep) / pairs : 0.0;
}

// The thumbnail drawn into a 100 x 100 cell on a device of the ratio, and
// the logical place it took.
std::pair<QImage, CRect> DrawnAt(CThumbObj& obj, int ratio) {
    QImage canvas(100 * ratio, 100 * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(QColor(90, 120, 150));
    QPainter painter(&canvas);
    obj.Draw(&painter, 0, 0, 100, 100);
    painter.end();
    return {canvas, obj.GetDrawRect()};
}

// The sharp copy is made by the thumbnail's own decode at twice the box, so
// it stands a camera photo upright and puts clear parts on white as the
// thumbnail does. Drawn at ratio 2 it fills the thumbnail's own place, never
// a larger one, with the detail of a twice larger thumbnail. A picture that
// fits the box whole wants none, and any change of the thumbnail drops it.
TEST_F(ThumbObjTest, SharpCopyIsTheThumbnailAtTwiceTheBoxInTheSamePlace) {
    EnsureGuiApplication();
    ASSERT_TRUE(WriteCheckerboard(Path("c.png"), 170, 160, 1, ImageFormat::Png));
    // JPEG decodes at a quarter here: squares of one pixel again.
    ASSERT_TRUE(WriteCheckerboard(Path("c.jpg"), 680, 640, 4, ImageFormat::Jpg));
    ASSERT_TRUE(orientation::WritePhoto(Path("photo.jpg"), 6, 400, 200));
    CxImage logo;
    ASSERT_TRUE(logo.Create(240, 240, 24) && logo.AlphaCreate());
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool inside = x >= 60 && x < 180 && y >= 60 && y < 180;
            logo.GetBits(uint32_t(y))[3 * x + 2] = inside ? 200 : 0;  // black under the clear parts
            logo.AlphaGetPointer(0, y)[x] = inside ? 255 : 0;
        }
    ASSERT_TRUE(ximage::SaveFormat(logo, Path("logo.png"), ImageFormat::Png));
    const struct {
        const char* name;
        unsigned sharpW, sharpH;
    } cases[] = {{"c.png", 170, 160}, {"c.jpg", 170, 160}, {"photo.jpg", 80, 160}, {"logo.png", 160, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CThumbObj obj(Path(c.name));
        ASSERT_TRUE(obj.MakeThumbnail());
        EXPECT_FALSE(obj.WantsSharpImage(1.0));
        ASSERT_TRUE(obj.WantsSharpImage(2.0));
        EXPECT_EQ(obj.SharpBox(2.0), CSize(170, 160));
        const auto [plainCanvas, plainPlace] = DrawnAt(obj, 2);
        const CRect place = DrawnAt(obj, 1).second;
        EXPECT_EQ(plainPlace, place);

        obj.SetSharpImage(CThumbObj::MakeSharpImage(Path(c.name), obj.SharpBox(2.0)), 2.0);
        ASSERT_NE(obj.GetSharpImage(), nullptr);
        EXPECT_EQ(obj.GetSharpImage()->GetWidth(), c.sharpW);
        EXPECT_EQ(obj.GetSharpImage()->GetHeight(), c.sharpH);
        EXPECT_FALSE(obj.WantsSharpImage(2.0));
        const auto [canvas, sharpPlace] = DrawnAt(obj, 2);
        EXPECT_EQ(sharpPlace, place);
        // Inside the picture, clear of its edge, in device pixels.
        const QRect inside(place.left * 2 + 2, place.top * 2 + 2, place.Width() * 2 - 4, place.Height() * 2 - 4);
        if (QByteArray(c.name).startsWith("c.")) {
            EXPECT_GT(Detail(canvas, inside), 0.9);
            EXPECT_LT(Detail(plainCanvas, inside), 0.6);
        } else if (QByteArray(c.name) == "photo.jpg") {
            orientation::ExpectUpright(*obj.GetSharpImage(), orientation::Cases()[5]);
        } else {
            EXPECT_EQ(QColor(canvas.pixel(inside.topLeft())), QColor(255, 255, 255));
            EXPECT_EQ(QColor(canvas.pixel(inside.center())), QColor(200, 0, 0));
        }
        // At ratio 1 the thumbnail itself is drawn.
        EXPECT_EQ(DrawnAt(obj, 1).first, [&] {
            CThumbObj plain(Path(c.name));
            plain.MakeThumbnail();
            return DrawnAt(plain, 1).first;
        }());
        obj.FitThumbnail();
        EXPECT_EQ(obj.GetSharpImage(), nullptr);
        EXPECT_TRUE(obj.WantsSharpImage(2.0));
    }
    // A picture the box holds whole has nothing more to show.
    ASSERT_TRUE(WritePicture(Path("s.png"), 60, 40, ImageFormat::Png));
    CThumbObj small(Path("s.png"));
    ASSERT_TRUE(small.MakeThumbnail());
    EXPECT_FALSE(small.WantsSharpImage(2.0));
}

TEST_F(ThumbObjTest, ArchiveRoundTripKeepsFieldsAndClearsFlags) {
    ASSERT_TRUE(WritePicture(Path("a.png"), 300, 200, ImageFormat::Png));
    CThumbObj obj(Path("a.png"));
    obj.MakeThumbnail();
    obj.m_nResolution = 240;
    obj.m_bLoaded = true;
    const QByteArray bytes = ArchiveBytes([&](CArchive& ar) { obj.Serialize(ar); });

    CThumbObj back;
    CArchive ar(bytes);
    back.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    EXPECT_EQ(back.GetFileName(), QStringLiteral("a.png"));
    EXPECT_EQ(back.GetPath(), Path("a.png"));
    EXPECT_EQ(back.m_nResolution, 240);
    EXPECT_EQ(back.m_mtime, obj.m_mtime);
    EXPECT_FALSE(back.m_bLoaded);
    EXPECT_FALSE(back.m_bHasThumbnail);
    EXPECT_TRUE(back.m_editOps.empty());
    ASSERT_TRUE(back.HasImage());
    EXPECT_EQ(back.GetImage()->GetWidth(), obj.GetImage()->GetWidth());
    EXPECT_EQ(back.GetImage()->GetHeight(), obj.GetImage()->GetHeight());
    EXPECT_EQ(back.GetImage()->GetOrignWidth(), 300u);
    EXPECT_EQ(ximage::ToQImage(*back.GetImage()), ximage::ToQImage(*obj.GetImage()));
}

TEST_F(ThumbObjTest, ListItemOwnsItsThumbnail) {
    CThumbListItem item(QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(item.GetFileName(), QStringLiteral("a.jpg"));
    EXPECT_FALSE(item.IsLoaded());
    EXPECT_FALSE(item.HasThumbnail());
    auto obj = std::make_unique<CThumbObj>(QStringLiteral("/p/a.jpg"));
    CThumbObj* raw = obj.get();
    EXPECT_TRUE(item.SetThumbObj(std::move(obj)));
    EXPECT_EQ(item.GetThumbObj(), raw);
    raw->m_bLoaded = true;
    EXPECT_TRUE(item.IsLoaded());
    EXPECT_FALSE(item.HasThumbnail());
    raw->SetHasThumbnail(true);
    EXPECT_TRUE(item.HasThumbnail());
    // Handing the same object again keeps it (no double owner).
    EXPECT_TRUE(item.SetThumbObj(std::unique_ptr<CThumbObj>(raw)));
    EXPECT_EQ(item.GetThumbObj(), raw);
}

TEST(ExtensionColors, BadgeByExtension) {
    EXPECT_EQ(LookupExtensionColor(QStringLiteral(".png")), RGB(231, 223, 214));
    EXPECT_EQ(LookupExtensionColor(QStringLiteral(".PSD")), RGB(255, 255, 222));
    EXPECT_EQ(LookupExtensionColor(QStringLiteral(".Tiff")), RGB(189, 203, 231));
    EXPECT_EQ(LookupExtensionColor(QStringLiteral(".xyz")), RGB(255, 255, 255));
    EXPECT_EQ(LookupExtensionColor(QStringLiteral("png")), RGB(255, 255, 255));  // the dot belongs to it
}

}  // namespace

namespace {

// Photos a camera stored on their side: the thumbnail stands upright and
// fits the box upright, its recorded size is the upright one, and a first
// edit starts from the turns that stand the file upright.
TEST_F(ThumbObjTest, CameraPhotosStandUpright) {
    for (const orientation::Case& c : orientation::Cases()) {
        SCOPED_TRACE(c.orientation);
        const QString path = Path("photo.jpg");
        ASSERT_TRUE(orientation::WritePhoto(path, c.orientation, 400, 200));
        CThumbObj obj(path);
        ASSERT_TRUE(obj.MakeThumbnail());
        ASSERT_TRUE(obj.HasImage());
        orientation::ExpectUpright(*obj.GetImage(), c);
        EXPECT_EQ(obj.GetImage()->GetWidth(), c.swapsSides ? 40u : 85u);
        EXPECT_EQ(obj.GetImage()->GetHeight(), c.swapsSides ? 80u : 42u);
        EXPECT_EQ(obj.GetImage()->GetOrignWidth(), c.swapsSides ? 200u : 400u);
        EXPECT_EQ(obj.GetImage()->GetOrignHeight(), c.swapsSides ? 400u : 200u);

        const ImageEditOpList first = obj.EditRecordsToExtend();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front()->op, ImageEditOp::OpNone);
        EXPECT_EQ(first.size(), 1 + OrientationEdits(c.orientation).size());
        obj.m_editOps = first;
        EXPECT_EQ(obj.EditRecordsToExtend(), first);  // edits made since are kept as they are
    }
}

}  // namespace
