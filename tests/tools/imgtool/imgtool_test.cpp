// Runs the imgtool binary: info, convert, thumb and its failures.

#include "platform/fileio/filenames.h"
#include "platform/fileio/safefile.h"
#include "platform/image/imageerror.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/flatjpeg.h"
#include "tests/support/gifblocks.h"
#include "tests/support/pictures.h"
#include "tests/support/scratchdir.h"
#include "tests/support/toolrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <utility>

namespace {

// What imgtool said, as trimmed text.
struct ImgtoolRun {
    int code = -1;
    QString out, err;
};

// `fileSizeLimit` (bytes, 0: none) stands for a disk that fills up. File
// names reach imgtool as the bytes they stand for (fileio::DecodeName), and
// what it says is read back the same way.
ImgtoolRun Imgtool(const QStringList& args, rlim_t fileSizeLimit = 0) {
    const ToolRun r = RunTool(QStringLiteral("imgtool"), args, 20000, [&](QProcess& p) {
        if (fileSizeLimit)
            LimitChildFileSize(p, fileSizeLimit);
        else
            fileio::PassExactArguments(p);
    });
    return {r.exitCode, fileio::DecodeName(r.out).trimmed(), fileio::DecodeName(r.err).trimmed()};
}

class ImgtoolTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Writes a w x h picture (gradient; alpha when asked).
    QString Make(const char* name, uint32_t w, uint32_t h, uint32_t bpp, bool alpha, ImageFormat f) {
        CxImage img;
        EXPECT_TRUE(img.Create(w, h, bpp));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) img.SetPixelColor(x, y, MakeRGBQuad(int(x % 256), int(y % 256), 90));
        if (alpha) img.AlphaSet(128);
        QString p = Path(name);
        EXPECT_TRUE(ximage::SaveFormat(img, p, f)) << img.GetLastError().toStdString();
        return p;
    }
    CScratchDir m_dir;
};

}  // namespace

TEST_F(ImgtoolTest, InfoPrintsSizeAndDepth) {
    struct Case {
        const char* name;
        uint32_t bpp;
        bool alpha;
        ImageFormat f;
        const char* expect;
    } cases[] = {
        {"a.bmp", 8, false, ImageFormat::Bmp, "21 13 8"}, {"b.png", 24, true, ImageFormat::Png, "21 13 32"},
        {"c.gif", 4, false, ImageFormat::Gif, "21 13 4"}, {"d.jpg", 24, false, ImageFormat::Jpg, "21 13 24"},
        {"e.png", 1, false, ImageFormat::Png, "21 13 1"},
    };
    for (const Case& c : cases) {
        const QString p = Make(c.name, 21, 13, c.bpp, c.alpha, c.f);
        const ImgtoolRun r = Imgtool({QStringLiteral("info"), p});
        EXPECT_EQ(r.code, 0) << c.name << " " << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromLatin1(c.expect)) << c.name;
    }
    // Content wins over a misleading extension.
    const QString png = Make("f.png", 5, 4, 24, false, ImageFormat::Png);
    ASSERT_TRUE(QFile::rename(png, Path("f.bmp")));
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("f.bmp")}).out, QStringLiteral("5 4 24"));
}

TEST_F(ImgtoolTest, PicturesAroundTheMemoryLimit) {
    // info answers for the whole picture, also beyond the memory limit (178
    // million pixels fit, 201 do not); a full decode refuses the larger in
    // a sentence; thumb makes a thumbnail of both.
    ASSERT_TRUE(WriteFlatJpeg(Path("178.jpg"), 16400, 10850));
    ASSERT_TRUE(WriteFlatJpeg(Path("201.jpg"), 16400, 12300));
    ASSERT_TRUE(WriteFlatJpeg(Path("grey.jpg"), 16400, 12300, true));
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("178.jpg")}).out, QStringLiteral("16400 10850 24"));
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("grey.jpg")}).out, QStringLiteral("16400 12300 8"));
    const ImgtoolRun over = Imgtool({QStringLiteral("info"), Path("201.jpg")});
    EXPECT_EQ(over.code, 0) << over.err.toStdString();
    EXPECT_EQ(over.out, QStringLiteral("16400 12300 24"));
    const ImgtoolRun whole = Imgtool({QStringLiteral("convert"), Path("201.jpg"), Path("201.bmp")});
    EXPECT_EQ(whole.code, 1);
    EXPECT_EQ(whole.err,
              QStringLiteral("imgtool: The picture is too large: it would take more than 512 MB of memory."));
    EXPECT_FALSE(QFile::exists(Path("201.bmp")));
    // The same for a TIFF: its first directory alone, no strip behind it.
    Bytes tif;
    tif.text("II").le16(42).le32(8).le16(9);
    const uint32_t entries[][3] = {{256, 4, 16400}, {257, 4, 11000}, {258, 3, 8},     {259, 3, 1},        {262, 3, 2},
                                   {273, 4, 200},   {277, 3, 3},     {278, 4, 11000}, {279, 4, 541200000}};
    for (const auto& e : entries) tif.le16(e[0]).le16(e[1]).le32(1).le32(e[2]);
    tif.le32(0);
    ASSERT_TRUE(WriteAll(Path("201.tif"), tif.b));
    const ImgtoolRun overTiff = Imgtool({QStringLiteral("info"), Path("201.tif")});
    EXPECT_EQ(overTiff.code, 0) << overTiff.err.toStdString();
    EXPECT_EQ(overTiff.out, QStringLiteral("16400 11000 24"));
    for (const char* name : {"178.jpg", "201.jpg"}) {
        SCOPED_TRACE(name);
        const ImgtoolRun t = Imgtool(
            {QStringLiteral("thumb"), Path(name), Path("t.png"), QStringLiteral("85"), QStringLiteral("80")});
        EXPECT_EQ(t.code, 0) << t.err.toStdString();
        EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("t.png")}).out.section(u' ', 0, 0), QStringLiteral("85"));
    }
}

// A file cut off is converted from what it holds, with a warning and the
// warning status; the whole file says nothing.
TEST_F(ImgtoolTest, CutOffPicturesAreWrittenWithAWarning) {
    for (const auto& [name, format] :
         {std::pair{"cut.png", ImageFormat::Png}, std::pair{"cut.jpg", ImageFormat::Jpg}}) {
        SCOPED_TRACE(name);
        const QString whole = Make(name, 64, 48, 24, false, format);
        QFile f(whole);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString cut = Path("short") + QString::fromLatin1(name);
        ASSERT_TRUE(WriteAll(cut, bytes.left(bytes.size() - 40)));
        const ImgtoolRun good = Imgtool({QStringLiteral("convert"), whole, Path("good.bmp")});
        EXPECT_EQ(good.code, 0);
        EXPECT_EQ(good.err, QString());
        for (const QStringList& args :
             {QStringList{QStringLiteral("convert"), cut, Path("out.bmp")},
              QStringList{QStringLiteral("thumb"), cut, Path("out.bmp"), QStringLiteral("20"), QStringLiteral("20")}}) {
            QFile::remove(Path("out.bmp"));
            const ImgtoolRun r = Imgtool(args);
            EXPECT_EQ(r.code, 2) << args.first().toStdString();
            EXPECT_EQ(r.err, QStringLiteral("imgtool: warning: %1: %2").arg(cut, CxImage::CutOffWarning()));
            EXPECT_TRUE(QFile::exists(Path("out.bmp")));
        }
    }
}

// A 40 x 30 RGB TIFF whose directory comes first and whose strip offsets
// and byte counts (one strip of 10 rows each) come last, after the rows.
QByteArray TiffWithArraysAtTheEnd() {
    constexpr uint32_t w = 40, h = 30, rows = 10, strips = h / rows, entries = 10;
    constexpr uint32_t bpsAt = 8 + 2 + entries * 12 + 4, dataAt = bpsAt + 6, stripBytes = rows * w * 3;
    constexpr uint32_t arraysAt = dataAt + h * w * 3;
    Bytes b;
    b.text("II").le16(42).le32(8).le16(entries);
    const auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
        b.le16(tag).le16(type).le32(count).le32(value);
    };
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    entry(258, 3, 3, bpsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, strips, arraysAt);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, rows);
    entry(279, 4, strips, arraysAt + 4 * strips);
    entry(284, 3, 1, 1);
    b.le32(0).le16(8).le16(8).le16(8);
    for (uint32_t i = 0; i < h * w * 3; ++i) b.u8(i % 251);
    for (uint32_t i = 0; i < strips; ++i) b.le32(dataAt + i * stripBytes);
    for (uint32_t i = 0; i < strips; ++i) b.le32(stripBytes);
    return b.b;
}

// A picture cut off after its header: info answers from the header; a
// decode that cannot make the picture says it is cut off, and one that can
// (GIF, whose rows keep the fill) makes it with the warning.
TEST_F(ImgtoolTest, CutOffPicturesAnswerFromTheirHeader) {
    QByteArray cursor = ReadAll(Make("whole.ico", 32, 32, 24, true, ImageFormat::Ico));
    ASSERT_GT(cursor.size(), 6);
    cursor[2] = 2;  // the same directory as a cursor's
    const struct {
        const char* name;
        QByteArray whole;
        const char* info;
        bool decodes;
    } cases[] = {
        {"cut.tga", ReadAll(Make("whole.tga", 40, 30, 24, false, ImageFormat::Tga)), "40 30 24", false},
        {"cut.wbmp", ReadAll(Make("whole.wbmp", 40, 30, 1, false, ImageFormat::Wbmp)), "40 30 1", false},
        {"cut.cur", cursor, "32 32 32", false},
        {"cut.tif", TiffWithArraysAtTheEnd(), "40 30 24", false},
        {"cut.gif", ReadAll(Make("whole.gif", 40, 30, 8, false, ImageFormat::Gif)), "40 30 8", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.whole.size(), 40);
        const QString whole = Path("whole-") + QString::fromLatin1(c.name);
        ASSERT_TRUE(WriteAll(whole, c.whole));
        EXPECT_EQ(Imgtool({QStringLiteral("info"), whole}).out, QString::fromLatin1(c.info));
        // GIF: cut in its first block of image data, before a row is whole.
        const int keep = c.decodes ? FirstGifImageDescriptor(c.whole) + 14 : int(c.whole.size() / 2);
        const QString cut = Path(c.name);
        ASSERT_TRUE(WriteAll(cut, c.whole.left(keep)));
        const ImgtoolRun info = Imgtool({QStringLiteral("info"), cut});
        EXPECT_EQ(info.code, 0) << info.err.toStdString();
        EXPECT_EQ(info.out, QString::fromLatin1(c.info));
        const ImgtoolRun r = Imgtool({QStringLiteral("convert"), cut, Path("out.bmp")});
        if (c.decodes) {
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, QStringLiteral("imgtool: warning: %1: %2").arg(cut, CxImage::CutOffWarning()));
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, QStringLiteral("imgtool: ") + CxImage::CutOffWarning());
        }
    }
}

TEST_F(ImgtoolTest, ConvertByExtensionKeepsAlphaAndQuality) {
    const QString src = Make("src.png", 64, 48, 24, true, ImageFormat::Png);
    ASSERT_EQ(Imgtool({QStringLiteral("convert"), src, Path("out.bmp")}).code, 0);
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("out.bmp")}).out, QStringLiteral("64 48 32"));
    ASSERT_EQ(
        Imgtool({QStringLiteral("convert"), src, Path("lo.jpg"), QStringLiteral("--quality"), QStringLiteral("10")})
            .code,
        0);
    ASSERT_EQ(
        Imgtool({QStringLiteral("convert"), src, Path("hi.jpg"), QStringLiteral("--quality"), QStringLiteral("98")})
            .code,
        0);
    EXPECT_LT(QFile(Path("lo.jpg")).size(), QFile(Path("hi.jpg")).size());
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("hi.jpg")}).out, QStringLiteral("64 48 24"));
    ASSERT_EQ(Imgtool({QStringLiteral("convert"), Path("hi.jpg"), Path("g.gif")}).code, 0);
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("g.gif")}).out, QStringLiteral("64 48 8"));

    const ImgtoolRun bad = Imgtool({QStringLiteral("convert"), src, Path("x.xyz")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_FALSE(bad.err.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("x.xyz")));
}

// A photo converted to GIF keeps its shapes: a colour table made for it,
// not a fixed cube of a few dozen colours.
TEST_F(ImgtoolTest, AGifOfAPhotoKeepsItsColours) {
    CxImage photo = PhotoLike(160, 120);
    ASSERT_TRUE(ximage::SaveFormat(photo, Path("photo.png"), ImageFormat::Png));
    ASSERT_EQ(Imgtool({QStringLiteral("convert"), Path("photo.png"), Path("photo.gif")}).code, 0);
    CxImage gif;
    ASSERT_TRUE(ximage::Load(gif, Path("photo.gif")));
    EXPECT_TRUE(KeepsThePhotosColours(photo, gif));
}

TEST_F(ImgtoolTest, ThumbFitsTheBox) {
    const QString jpg = Make("big.jpg", 400, 300, 24, false, ImageFormat::Jpg);
    ASSERT_EQ(Imgtool({QStringLiteral("thumb"), jpg, Path("t.png"), QStringLiteral("85"), QStringLiteral("80")}).code,
              0);
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("t.png")}).out, QStringLiteral("85 63 24"));
    const QString tall = Make("tall.png", 60, 240, 24, true, ImageFormat::Png);
    ASSERT_EQ(Imgtool({QStringLiteral("thumb"), tall, Path("t2.png"), QStringLiteral("85"), QStringLiteral("80")}).code,
              0);
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("t2.png")}).out, QStringLiteral("20 80 32"));
    const QString small = Make("small.gif", 60, 40, 8, false, ImageFormat::Gif);
    ASSERT_EQ(
        Imgtool({QStringLiteral("thumb"), small, Path("t3.bmp"), QStringLiteral("85"), QStringLiteral("80")}).code, 0);
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("t3.bmp")}).out, QStringLiteral("60 40 8"));
}

TEST_F(ImgtoolTest, FailuresAndUsage) {
    const ImgtoolRun missing = Imgtool({QStringLiteral("info"), Path("nope.png")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.isEmpty());

    QFile junk(Path("junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray("\xff\xd8\xff\xe0 this is not really a jpeg", 31));
    junk.close();
    EXPECT_EQ(Imgtool({QStringLiteral("info"), Path("junk.jpg")}).code, 1);
    EXPECT_EQ(
        Imgtool({QStringLiteral("thumb"), Path("junk.jpg"), Path("o.png"), QStringLiteral("8"), QStringLiteral("8")})
            .code,
        1);

    // Headers claiming 60000 x 60000 and 2147483647 x 2147483647 pixels:
    // info tells the size from the header; a decode refuses the picture
    // before allocating.
    QByteArray bmp("BM");
    bmp += QByteArray(12, '\0');
    const char info[] = "\x28\0\0\0\x60\xea\0\0\x60\xea\0\0\x01\0\x18\0";
    bmp += QByteArray(info, 16) + QByteArray(24, '\0');
    ASSERT_TRUE(WriteAll(Path("huge.bmp"), bmp));
    QByteArray png = ReadAll(Make("small.png", 4, 4, 24, false, ImageFormat::Png));
    ASSERT_GT(png.size(), 33);
    png.replace(16, 8, QByteArray("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8));
    uint32_t crc = 0xffffffffu;  // of the header chunk's type and data
    for (int i = 12; i < 29; ++i) {
        crc ^= uint8_t(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    png.replace(29, 4, Bytes().be32(~crc).b);
    ASSERT_TRUE(WriteAll(Path("huge.png"), png));
    for (const auto& [name, size] :
         {std::pair{"huge.bmp", "60000 60000 24"}, std::pair{"huge.png", "2147483647 2147483647 24"}}) {
        SCOPED_TRACE(name);
        const ImgtoolRun h = Imgtool({QStringLiteral("info"), Path(name)});
        EXPECT_EQ(h.code, 0) << h.err.toStdString();
        EXPECT_EQ(h.out, QString::fromLatin1(size));
        const ImgtoolRun whole = Imgtool({QStringLiteral("convert"), Path(name), Path("huge.tga")});
        EXPECT_EQ(whole.code, 1);
        EXPECT_EQ(whole.err, QStringLiteral("imgtool: The picture is too large: this program reads pictures of at "
                                            "most 30000 x 30000 pixels."));
    }

    const QString src = Make("s.png", 4, 4, 24, false, ImageFormat::Png);
    const QStringList usage[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("info")},
        {QStringLiteral("convert"), src},
        {QStringLiteral("convert"), src, Path("o.jpg"), QStringLiteral("--quality"), QStringLiteral("0")},
        {QStringLiteral("convert"), src, Path("o.jpg"), QStringLiteral("--quality")},
        {QStringLiteral("thumb"), src, Path("o.png"), QStringLiteral("0"), QStringLiteral("5")},
        {QStringLiteral("thumb"), src, Path("o.png"), QStringLiteral("x"), QStringLiteral("5")},
    };
    for (const QStringList& args : usage) {
        const ImgtoolRun r = Imgtool(args);
        EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage"))) << args.join(u' ').toStdString();
    }
}

// Damaged, cut off, empty, missing and foreign files: imgtool says what the
// programs say (their one mapper, on the same file), never a decoder
// library's own text; a failure about the file itself names it first.
TEST_F(ImgtoolTest, FailuresInTheProgramsWords) {
    const QString cutOff = QStringLiteral("The file is cut off: the rest of the picture is missing.");
    const QByteArray png = ReadAll(Make("whole.png", 16, 16, 24, false, ImageFormat::Png));
    const QByteArray jbig = ReadAll(Make("whole.jbg", 64, 64, 1, false, ImageFormat::Jbg));
    const QByteArray j2k = ReadAll(Make("whole.j2k", 32, 32, 24, false, ImageFormat::Jpc));
    // Image data whose compressed stream is no stream, under a good CRC.
    const QByteArray body = QByteArray("IDAT") + QByteArray(20, '\x5a');
    uint32_t crc = 0xffffffffu;
    for (const char c : body) {
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    const QByteArray iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    const struct {
        const char* name;
        QByteArray bytes;  // none: no file
        QString says;
    } cases[] = {
        {"empty.png", QByteArray(""), QStringLiteral("The file is empty.")},
        {"cut.jbg", jbig.left(jbig.size() / 2), cutOff},
        {"cut.j2k", j2k.left(j2k.size() / 2), cutOff},
        {"damaged.png", png.left(33) + Bytes().be32(20).b + body + Bytes().be32(~crc).b + iend,
         QStringLiteral("The file is damaged: its picture cannot be read.")},
        {"notes.png", QByteArray("plain text, no picture"),
         QStringLiteral("The file is not a picture in a format this program reads.")},
        {"Holiday (copy)", QByteArray(), QStringLiteral("%1: The file cannot be read: there is no such file.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(WriteAll(path, c.bytes));
        }
        CxImage img;
        EXPECT_FALSE(ximage::Load(img, path));
        const QString words = c.says.contains(QLatin1String("%1")) ? c.says.arg(path) : c.says;
        EXPECT_TRUE(words.endsWith(ImageErrorForUser(img))) << ImageErrorForUser(img).toStdString();
        const ImgtoolRun r = Imgtool({QStringLiteral("convert"), path, Path("out.bmp")});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, QStringLiteral("imgtool: ") + words);
    }
}

// A picture that a save rewrites in place and holds past the wait (about
// 2 s; its lock held here) is not converted: imgtool says so after its
// name, writes nothing and exits with 1, as for a file it cannot read.
TEST_F(ImgtoolTest, APictureBeingSavedIsNotConverted) {
    const QString path = Make("saved.bmp", 16, 16, 24, false, ImageFormat::Bmp);
    const int held = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const ImgtoolRun r = Imgtool({QStringLiteral("convert"), path, Path("out.png")});
    ::close(held);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("imgtool: %1: The file cannot be read: it is being saved; try again when the "
                                    "save has finished.")
                         .arg(path));
    EXPECT_FALSE(QFileInfo::exists(Path("out.png")));
}

// Names are bytes: pictures whose names are not valid UTF-8 are read and
// written by those names, and a missing one is named as it was given.
TEST_F(ImgtoolTest, NamesOfAnyBytes) {
    const QByteArray folder = fileio::EncodeName(m_dir.path()) + '/';
    const auto named = [&](const char* raw) { return fileio::DecodeName(folder + raw); };
    const QString src = named("caf\xe9.png");
    const QString plain = Make("plain.png", 21, 13, 24, false, ImageFormat::Png);
    ASSERT_EQ(std::rename(fileio::EncodeName(plain).constData(), fileio::EncodeName(src).constData()), 0);
    const ImgtoolRun info = Imgtool({QStringLiteral("info"), src});
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_EQ(info.out, QStringLiteral("21 13 24"));
    const QString out = named("\xff\xfe.bmp");
    EXPECT_EQ(Imgtool({QStringLiteral("convert"), src, out}).code, 0);
    EXPECT_EQ(
        Imgtool({QStringLiteral("thumb"), out, named("t\xe9.png"), QStringLiteral("7"), QStringLiteral("7")}).code, 0);
    EXPECT_EQ(Imgtool({QStringLiteral("info"), named("t\xe9.png")}).out, QStringLiteral("7 4 24"));
    const ImgtoolRun missing = Imgtool({QStringLiteral("info"), named("gon\xe9.png")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(named("gon\xe9.png"))) << missing.err.toStdString();
}

// A disk that fills up while a picture is written: exit code 1, the
// system's reason on stderr, and the file that was there stays whole.
TEST_F(ImgtoolTest, AFullDiskFailsAndKeepsTheEarlierFile) {
    const QString src = Make("big.png", 300, 200, 24, false, ImageFormat::Png);
    const QString out = Path("out.bmp");
    const QByteArray old(5000, 'o');
    const QStringList runs[] = {
        {QStringLiteral("convert"), src, out},
        {QStringLiteral("thumb"), src, out, QStringLiteral("150"), QStringLiteral("100")},
        {QStringLiteral("edit"), src, out, QStringLiteral("3,1,0,0,0")},
    };
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.first().toStdString());
        ASSERT_TRUE(WriteAll(out, old));
        const ImgtoolRun r = Imgtool(args, 8000);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, QStringLiteral("imgtool: Can't write file: ") + FileTooLargeText());
        EXPECT_EQ(ReadAll(out), old);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"big.png", "out.bmp"}));
        // With room the same command writes it.
        EXPECT_EQ(Imgtool(args).code, 0);
        EXPECT_NE(ReadAll(out), old);
    }
}

// imgtool runs once per file for thumbnails, so what the loader maps at
// start-up is its start-up time: the drawing library and the metafile
// renderer (X11, freetype, ...) must only come in when a command needs them.
TEST(ImgtoolStartup, LoadsNeitherGuiNorMetafileLibraries) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));  // list, do not run
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QL_BINARY_DIR "/tools/imgtool"), {});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString libs = QString::fromLocal8Bit(p.readAllStandardOutput());
    ASSERT_TRUE(libs.contains(QLatin1String("libjpeg"))) << libs.toStdString();
    for (const char* lib : {"libQt6Gui", "libwmf", "libX11", "libfreetype", "libfontconfig"})
        EXPECT_FALSE(libs.contains(QLatin1String(lib))) << lib << " is loaded at start-up";
}

// A picture whose save in place (it has a second name) was cut off: imgtool
// tells of it once, through either name, whether it reads the picture or
// writes it, on the error stream only.
int KillAtSecondWrite(safefile_testing::Step step, int count) {
    if (step == safefile_testing::Step::TargetWrite && count == 2) ::raise(SIGKILL);
    return 0;
}

TEST_F(ImgtoolTest, ACutOffSaveIsNotedOnceThroughEitherName) {
    const QString picture = Make("cut.bmp", 40, 30, 24, false, ImageFormat::Bmp);
    const QString other = Path("other.bmp");
    ASSERT_EQ(::link(QFile::encodeName(picture).constData(), QFile::encodeName(other).constData()), 0);
    const QByteArray old = ReadAll(picture);
    const pid_t pid = ::fork();
    if (pid == 0) {
        safefile_testing::SetHooks({KillAtSecondWrite, 100, 2000});
        ::_exit(CSafeFile::WriteFile(picture, QByteArray(old.size(), 'x')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (!QFile::exists(picture + QLatin1Char('~'))) GTEST_SKIP() << "no extended attributes here";

    const ImgtoolRun info = Imgtool({QStringLiteral("info"), other});
    EXPECT_EQ(info.err.count(QStringLiteral("imgtool: note: ")), 1) << info.err.toStdString();
    EXPECT_TRUE(info.err.contains(QStringLiteral("cut.bmp~"))) << info.err.toStdString();
    const QString source = Make("source.png", 8, 8, 24, false, ImageFormat::Png);
    const ImgtoolRun convert = Imgtool({QStringLiteral("convert"), source, picture});
    EXPECT_EQ(convert.code, 0) << convert.err.toStdString();
    EXPECT_EQ(convert.out, QString());
    EXPECT_EQ(convert.err.count(QStringLiteral("imgtool: note: ")), 1) << convert.err.toStdString();
    EXPECT_EQ(Imgtool({QStringLiteral("info"), other}).out, QStringLiteral("8 8 24"));
}
