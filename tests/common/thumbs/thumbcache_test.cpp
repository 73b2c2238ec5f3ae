// The cache file byte for byte, its round trip, and the files it refuses.

#include "common/thumbs/thumbcache.h"

#include "platform/image/ximagebmp.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/nameoccupants.h"
#include "tests/support/scratchdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <random>

namespace {

// Little-endian bytes, written out field by field.
class CacheBytes {
public:
    // Every other writer funnels into this single-byte append.
    CacheBytes& u8(uint8_t v) {
        m_b.append(char(v));
        return *this;
    }
    // u16 and u32 write the low byte first.
    CacheBytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    CacheBytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    CacheBytes& raw(const char* s) {
        m_b.append(s);
        return *this;
    }
    // One length byte then the bytes, so this only covers strings of up to 255 bytes.
    CacheBytes& str(const char* s) { return u8(uint8_t(strlen(s))).raw(s); }  // short 8-bit archive string
    // Writes a 40-byte BITMAPINFOHEADER: size 40, width, height, one plane, bit count,
    // compression, image size, the same pixels-per-metre value twice, colours used and 0 colours
    // important (4+4+4+2+2+6x4 = 40).
    CacheBytes& info(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, uint32_t sizeImage, int32_t ppm,
                     uint32_t clrUsed = 0) {
        return u32(40)
            .u32(uint32_t(w))
            .u32(uint32_t(h))
            .u16(1)
            .u16(bpp)
            .u32(compression)
            .u32(sizeImage)
            .u32(uint32_t(ppm))
            .u32(uint32_t(ppm))
            .u32(clrUsed)
            .u32(0);
    }
    const QByteArray& get() const { return m_b; }

private:
    QByteArray m_b;
};

// Header of the full-size picture the thumbnail stands for: size, one plane and 24 bits, every
// other field zero.
BITMAPINFOHEADER FullSize(int32_t w, int32_t h) {
    BITMAPINFOHEADER f{};
    f.biSize = 40;
    f.biWidth = w;
    f.biHeight = h;
    f.biPlanes = 1;
    f.biBitCount = 24;
    f.biCompression = 0;
    f.biSizeImage = 0;
    f.biXPelsPerMeter = 0;
    f.biYPelsPerMeter = 0;
    f.biClrUsed = 0;
    f.biClrImportant = 0;
    return f;
}

// A thumbnail of w x 1 pixels with the given blue-green-red bytes.
std::unique_ptr<CThumbObj> Thumb(const char* name, int resolution, uint32_t time, std::vector<uint8_t> bgr,
                                 int32_t fullW, int32_t fullH) {
    // The path is the name under "/p/", the folder that kFolder names.
    auto obj = std::make_unique<CThumbObj>();
    obj->m_strFileName = QString::fromUtf8(name);
    obj->m_strPath = QStringLiteral("/p/") + obj->m_strFileName;
    obj->m_nResolution = resolution;
    obj->m_mtime = time;
    auto image = std::make_unique<CxImageBMP>();
    // 72 dpi is stored as 2835 pixels per metre (72 / 0.0254 = 2834.6, rounded).
    image->SetXDPI(72);
    image->SetYDPI(72);
    // One row of bgr.size()/3 pixels; the bytes are copied from the row's start, and any padding
    // follows them.
    image->Create(uint32_t(bgr.size() / 3), 1, 24);
    std::copy(bgr.begin(), bgr.end(), image->GetBits(0));
    // The cache writes this full-size header after each thumbnail's pixels.
    image->SetOrignHeader(FullSize(fullW, fullH));
    obj->SetImage(std::move(image));
    return obj;
}

// The file of the two thumbnails above, laid out by hand.
QByteArray GoldenFile() {
    CacheBytes b;
    // The header string takes 1 + 20 = 21 bytes and "/p/" 1 + 3 = 4, so the object count 2 sits at
    // offset 25.
    b.str("Image Thumbnail File").str("/p/").u16(2);
    // First object: new-class tag, schema 0, the class name.
    b.u16(0xFFFF).u16(0).u16(9).raw("CThumbObj");
    // Name, path, resolution and modification time, then a complete BMP file.
    b.str("a.bmp").str("/p/a.bmp").u32(72).u32(0x5F5E1000);
    // File header: "BM", file size 14 + 40 + 8 = 62, two reserved words, and pixels starting at 54
    // = 14 + 40.
    b.raw("BM").u32(14 + 40 + 8).u16(0).u16(0).u32(54);
    // 2 x 1 pixels at 24 bits: 6 bytes padded to 8, the next multiple of 4, which is the stated
    // image size.
    b.info(2, 1, 24, 0, 8, 2835);
    // Both pixels' blue, green and red bytes, then two padding bytes.
    b.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(0).u8(0);
    // The full-size header, 4000 x 2000, with image size and resolution zero.
    b.info(4000, 2000, 24, 0, 0, 0);
    // Second object: the class by its index.
    b.u16(0x8001);
    b.str("b.bmp").str("/p/b.bmp").u32(300).u32(1);
    // One pixel is 3 bytes padded to 4, so the file is 14 + 40 + 4 = 58 bytes.
    b.raw("BM").u32(14 + 40 + 4).u16(0).u16(0).u32(54);
    b.info(1, 1, 24, 0, 4, 2835);
    b.u8(7).u8(8).u8(9).u8(0);
    b.info(640, 480, 24, 0, 0, 0);
    return b.get();
}

std::vector<std::unique_ptr<CThumbObj>> GoldenObjects() {
    std::vector<std::unique_ptr<CThumbObj>> v;
    v.push_back(Thumb("a.bmp", 72, 0x5F5E1000, {1, 2, 3, 4, 5, 6}, 4000, 2000));
    v.push_back(Thumb("b.bmp", 300, 1, {7, 8, 9}, 640, 480));
    return v;
}

// Non-owning pointers, as the cache writers take them; the owning vector must outlive the result.
std::vector<const CThumbObj*> Borrow(const std::vector<std::unique_ptr<CThumbObj>>& v) {
    std::vector<const CThumbObj*> out;
    out.reserve(v.size());
    for (const auto& o : v) out.push_back(o.get());
    return out;
}

const QString kFolder = QStringLiteral("/p/");

TEST(ThumbCacheFile, WritesTheDocumentedBytes) {
    const auto objs = GoldenObjects();
    // Compared as hex so a mismatch shows the differing bytes readably.
    EXPECT_EQ(ThumbCacheBytes(kFolder, Borrow(objs)).toHex(), GoldenFile().toHex());
}

TEST(ThumbCacheFile, ReadsItBack) {
    ThumbCacheRead r = ParseThumbCache(GoldenFile(), &kFolder);
    ASSERT_EQ(r.status, ThumbCacheRead::Read) << r.error.toStdString();
    EXPECT_EQ(r.header, QStringLiteral("Image Thumbnail File"));
    ASSERT_EQ(r.objects.size(), 2u);
    const CThumbObj& a = *r.objects[0];
    EXPECT_EQ(a.GetFileName(), QStringLiteral("a.bmp"));
    EXPECT_EQ(a.GetPath(), QStringLiteral("/p/a.bmp"));
    EXPECT_EQ(a.m_nResolution, 72);
    EXPECT_EQ(a.m_mtime, 0x5F5E1000);
    // These flags are not stored, so a freshly read object has them false.
    EXPECT_FALSE(a.m_bLoaded);
    EXPECT_FALSE(a.m_bHasThumbnail);
    ASSERT_TRUE(a.HasImage());
    EXPECT_EQ(a.GetImage()->GetWidth(), 2u);
    // The original width comes from the full-size header stored after the pixels.
    EXPECT_EQ(a.GetImage()->GetOrignWidth(), 4000u);
    // Pixel 1 holds bytes 4, 5, 6 in blue-green-red order, so its red is 6.
    EXPECT_EQ(a.GetImage()->GetPixelColor(1, 0, false).rgbRed, 6);
    EXPECT_EQ(r.objects[1]->m_nResolution, 300);
    // Written again, the same bytes.
    EXPECT_EQ(ThumbCacheBytes(kFolder, Borrow(r.objects)), GoldenFile());
}

TEST(ThumbCacheFile, EightBitTextIsGbkAndOtherTextWide) {
    // Written on Windows: 8-bit strings in the GBK code page.
    const QString folder = QStringLiteral("C:\\\u7167\u7247\\");  // C:\照片\ (GBK d5d5 c6ac)
    // Each 8-bit path becomes a GBK one with its length byte fixed: the folder grows from 3 to 8
    // bytes, each file path from 8 to 13 (0x0d).
    QByteArray gbk = GoldenFile();
    gbk.replace(QByteArray("\x03/p/", 4), QByteArray("\x08"
                                                     "C:\\\xd5\xd5\xc6\xac\\",
                                                     9));
    gbk.replace(QByteArray("\x08/p/a.bmp", 9), QByteArray("\x0d"
                                                          "C:\\\xd5\xd5\xc6\xac\\a.bmp",
                                                          14));
    gbk.replace(QByteArray("\x08/p/b.bmp", 9), QByteArray("\x0d"
                                                          "C:\\\xd5\xd5\xc6\xac\\b.bmp",
                                                          14));
    ThumbCacheRead r = ParseThumbCache(gbk, &folder);
    ASSERT_EQ(r.status, ThumbCacheRead::Read) << r.error.toStdString();
    // Only when the stored paths are read as GBK do they match the folder given, so the objects
    // are accepted.
    EXPECT_EQ(r.objects[1]->GetPath(), folder + QStringLiteral("b.bmp"));

    // Written here: a name beyond ASCII goes in the wide form and reads back.
    const QString here = QStringLiteral("/home/u/\u7167\u7247/");
    auto objs = GoldenObjects();
    for (auto& o : objs) o->m_strPath = here + o->m_strFileName;
    // Written and read back with a folder and names beyond ASCII, the path must come back
    // unchanged.
    r = ParseThumbCache(ThumbCacheBytes(here, Borrow(objs)), &here);
    ASSERT_EQ(r.status, ThumbCacheRead::Read) << r.error.toStdString();
    EXPECT_EQ(r.objects[0]->GetPath(), here + QStringLiteral("a.bmp"));
}

TEST(ThumbCacheFile, FilesThatAreNoCacheOfThisFolder) {
    const QString other = QStringLiteral("/P/");
    // The stored folder must match exactly, so "/P/" gives NoCache, meaning a cache of some other
    // folder, not an error.
    EXPECT_EQ(ParseThumbCache(GoldenFile(), &other).status, ThumbCacheRead::NoCache);  // case counts
    QByteArray header = GoldenFile();
    // Offset 1 skips the length byte; 5 bytes cover "Image".
    header.replace(1, 5, "IMAGE");  // the header's case does not
    EXPECT_EQ(ParseThumbCache(header, &kFolder).status, ThumbCacheRead::Read);
    header.replace(1, 5, "Imago");
    EXPECT_EQ(ParseThumbCache(header, &kFolder).status, ThumbCacheRead::NoCache);
    // 20 bytes end inside the 21-byte header string: taken as no cache rather than as damage.
    EXPECT_EQ(ParseThumbCache(GoldenFile().left(20), &kFolder).status, ThumbCacheRead::NoCache);
    // Without a folder to match, the stored one is taken.
    ThumbCacheRead any = ParseThumbCache(GoldenFile(), nullptr);
    EXPECT_EQ(any.status, ThumbCacheRead::Read);
    // With a null folder nothing is compared, and the stored folder is returned.
    EXPECT_EQ(any.folder, kFolder);
}

// A file of one object with that name, path and picture record.
QByteArray OneObject(const char* name, const char* path, const std::function<void(CacheBytes&)>& record) {
    CacheBytes b;
    // A count of one, the class declaration, then name, path, resolution 72 and time 1; the
    // caller's record follows.
    b.str("Image Thumbnail File").str("/p/").u16(1);
    b.u16(0xFFFF).u16(0).u16(9).raw("CThumbObj").str(name).str(path).u32(72).u32(1);
    record(b);
    // Room for more, so a count check never hides what is wrong.
    return b.get() + QByteArray(64, '\0');
}

// A file whose one object is of the named class.
QByteArray WithClass(const char* cls, uint16_t schema) {
    CacheBytes b;
    b.str("Image Thumbnail File").str("/p/").u16(1);
    // Declares the named class and schema, then 160 zero bytes of content.
    b.u16(0xFFFF).u16(schema).u16(uint16_t(strlen(cls))).raw(cls);
    for (int i = 0; i < 40; ++i) b.u32(0);
    return b.get();
}

void GoodRecord(CacheBytes& b) {
    // A one-pixel record of 58 bytes: 0x00030201 written low byte first gives the pixel bytes 01
    // 02 03 and one padding byte, followed by the full-size header.
    b.raw("BM").u32(58).u16(0).u16(0).u32(54).info(1, 1, 24, 0, 4, 2835).u32(0x00030201).info(1, 1, 24, 0, 0, 0);
}

TEST(ThumbCacheFile, RefusesDamagedAndHostileFiles) {
    ASSERT_EQ(ParseThumbCache(OneObject("a.bmp", "/p/a.bmp", GoodRecord), &kFolder).status, ThumbCacheRead::Read);
    const QByteArray golden = GoldenFile();
    auto patched = [&](qsizetype at, const QByteArray& with) {
        QByteArray b = golden;
        b.replace(at, with.size(), with);
        return b;
    };
    // 21 bytes of header string plus 4 of folder put the object count at 25.
    const qsizetype countAt = 21 + 4;
    const qsizetype schemaAt = countAt + 2 + 2;
    // The schema follows the count (2) and new-class tag (2) at 29; the class name follows the
    // schema (2) and its length (2) at 33.
    const qsizetype nameAt = schemaAt + 2 + 2;
    // "cut in the pixels" stops at nameAt + 9 (class name) + 6 and 9 (name and path with their
    // length bytes) + 8 (resolution and time) + 54 (the two BMP headers) + 3, three bytes into the
    // eight pixel bytes. The count cases claim 0xFFFE objects, or the 0xFFFF escape then a 32-bit
    // count of 0x7FFFFFFF; the reference case turns the second object's class tag into a reference
    // back to the first object; the null case puts a zero tag after a count of one.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut after the folder", golden.left(countAt)},
        {"cut in the first object", golden.left(nameAt + 20)},
        {"cut in the pixels", golden.left(nameAt + 9 + 6 + 9 + 8 + 54 + 3)},
        {"cut in the last header", golden.left(golden.size() - 1)},
        {"unknown class", patched(nameAt, "CThumbObX")},
        {"another class", WithClass("CxImageBMP", 1)},
        {"schema 1", patched(schemaAt, QByteArray("\x01\x00", 2))},
        {"count beyond the bytes", patched(countAt, QByteArray("\xfe\xff", 2))},
        {"32-bit count", patched(countAt, QByteArray("\xff\xff\xff\xff\xff\x7f", 6))},
        {"second reference to one object",
         patched(golden.indexOf(QByteArray("\x01\x80", 2)), QByteArray("\x02\x00", 2))},
        {"null object", OneObject("a.bmp", "/p/a.bmp", GoodRecord).left(21 + 4 + 2) + QByteArray(120, '\0')},
        {"path elsewhere", OneObject("passwd", "/etc/passwd", GoodRecord)},
        {"name climbing out", OneObject("../a.bmp", "/p/../a.bmp", GoodRecord)},
        {"name with a folder", OneObject("x/a.bmp", "/p/x/a.bmp", GoodRecord)},
        {"header size 41", OneObject("a.bmp", "/p/a.bmp",
                                     [](CacheBytes& b) {
                                         // biSize 41 instead of 40, followed by 40 filler bytes.
                                         b.raw("BM").u32(58).u16(0).u16(0).u32(54).u32(41).raw(
                                             "0123456789012345678901234567890123456789");
                                     })},
        {"no pixels",
         OneObject("a.bmp", "/p/a.bmp",
                   [](CacheBytes& b) {
                       // Width and height 0 leave no pixels at all.
                       b.raw("BM").u32(54).u16(0).u16(0).u32(54).info(0, 0, 24, 0, 0, 0).info(1, 1, 24, 0, 0, 0);
                   })},
        {"huge picture", OneObject("a.bmp", "/p/a.bmp",
                                   [](CacheBytes& b) {
                                       // 30000 x 30000 at 24 bits would need 2.7 billion bytes of
                                       // pixels, but the record holds 4.
                                       b.raw("BM")
                                           .u32(58)
                                           .u16(0)
                                           .u16(0)
                                           .u32(54)
                                           .info(30000, 30000, 24, 0, 0, 0)
                                           .u32(0)
                                           .info(1, 1, 24, 0, 0, 0);
                                   })},
        {"rows beyond the bytes",
         OneObject(
             "a.bmp", "/p/a.bmp",
             [](CacheBytes& b) {
                 // 64 rows of 192 bytes (64 x 3, already a multiple of 4) need 12,288 bytes, far
                 // more than are present.
                 b.raw("BM").u32(58).u16(0).u16(0).u32(54).info(64, 64, 24, 0, 0, 0).u32(0).info(1, 1, 24, 0, 0, 0);
             })},
        {"stated size beyond the bytes", OneObject("a.bmp", "/p/a.bmp",
                                                   [](CacheBytes& b) {
                                                       // An image size of 0x7fffffff claims more bytes than
                                                       // the file holds.
                                                       b.raw("BM")
                                                           .u32(58)
                                                           .u16(0)
                                                           .u16(0)
                                                           .u32(54)
                                                           .info(1, 1, 24, 0, 0x7fffffff, 0)
                                                           .u32(0)
                                                           .info(1, 1, 24, 0, 0, 0);
                                                   })},
        {"colour table too long", OneObject("a.bmp", "/p/a.bmp",
                                            [](CacheBytes& b) {
                                                // 300 colour-table entries at 8 bits, more than the
                                                // 256 a pixel can index.
                                                b.raw("BM").u32(58).u16(0).u16(0).u32(54).info(1, 1, 8, 0, 0, 0, 300);
                                                for (int i = 0; i < 300; ++i) b.u32(0);
                                                b.u32(0).info(1, 1, 8, 0, 0, 0);
                                            })},
        {"bit count 7",
         OneObject("a.bmp", "/p/a.bmp",
                   [](CacheBytes& b) {
                       // 7 bits per pixel is no BMP depth.
                       b.raw("BM").u32(58).u16(0).u16(0).u32(54).info(1, 1, 7, 0, 0, 0).u32(0).info(1, 1, 24, 0, 0, 0);
                   })},
        {"run-length rows", OneObject("a.bmp", "/p/a.bmp",
                                      [](CacheBytes& b) {
                                          // Compression 1 is BMP's 8-bit run-length encoding,
                                          // which the reader refuses.
                                          b.raw("BM")
                                              .u32(58)
                                              .u16(0)
                                              .u16(0)
                                              .u32(54)
                                              .info(1, 1, 8, 1, 4, 0, 1)
                                              .u32(0)
                                              .u32(0)
                                              .info(1, 1, 8, 0, 0, 0);
                                      })},
    };
    // Every case must fail with a message and no objects, so nothing from a damaged file is used
    // in part.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThumbCacheRead r = ParseThumbCache(c.bytes, &kFolder);
        EXPECT_EQ(r.status, ThumbCacheRead::Error);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.objects.empty());
    }
}

TEST(ThumbCacheFile, SurvivesRandomDamage) {
    // A quick fixed-seed run over damaged copies: refused, or read with every
    // path inside the folder.
    std::mt19937 rng(1234);
    // A fixed seed makes any failure repeatable.
    const QByteArray golden = GoldenFile();
    for (int i = 0; i < 3000; ++i) {
        QByteArray b = golden;
        // One to four random bytes are overwritten, and one copy in four is then cut at a random
        // length.
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) b[qsizetype(rng() % uint32_t(b.size()))] = char(rng());
        if (rng() % 4 == 0) b.truncate(qsizetype(rng() % uint32_t(b.size())));
        const ThumbCacheRead r = ParseThumbCache(b, &kFolder);
        // A file not read must carry no objects, and any object read must lie directly in the
        // folder.
        if (r.status != ThumbCacheRead::Read) {
            EXPECT_TRUE(r.objects.empty());
        }
        for (const auto& obj : r.objects) EXPECT_EQ(obj->GetPath(), kFolder + obj->GetFileName());
    }
}

// A disk that fills up while the cache is written: the write fails with
// the system's reason and the cache written before stays whole.
TEST(ThumbCacheFile, AFullDiskKeepsTheEarlierCache) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    auto objs = GoldenObjects();
    for (auto& o : objs) o->m_strPath = folder + o->m_strFileName;
    const std::vector<const CThumbObj*> one = {objs.front().get()};
    ASSERT_EQ(WriteThumbCache(folder, one), ThumbCacheWrite::Written);
    const QByteArray before = ReadAll(folder + kThumbCacheFileName);
    QString error;
    {
        // The limit equals the one-object file's size, so the two-object file cannot be written
        // whole.
        ScopedFileSizeLimit limit(rlim_t(before.size()));
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(WriteThumbCache(folder, Borrow(objs), &error), ThumbCacheWrite::Failed);
    }
    // The reported error is the system's text for a file grown past the limit.
    EXPECT_EQ(error, FileTooLargeText());
    EXPECT_EQ(ReadAll(folder + kThumbCacheFileName), before);
    // Hidden entries are listed too, so a leftover temporary file would show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{kThumbCacheFileName});
}

// The cache is the program's own file in whatever folder it shows, and the
// folder may come from an archive: whatever sits under the cache's name
// that is not a regular file of this user is neither read (a FIFO is never
// waited on) nor written, and nothing a link leads to is read, changed or
// created.
TEST(ThumbCacheFile, OnlyARegularFileOfTheUserUnderItsNameIsReadOrWritten) {
    // Each kind of occupant is built in its own scratch folder; kinds this system cannot make are
    // skipped.
    for (const NameOccupant kind : kNameOccupants) {
        SCOPED_TRACE(NameOccupantName(kind));
        CScratchDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + QStringLiteral("/photos/");
        ASSERT_TRUE(QDir().mkpath(folder));
        // The victim path lies outside the photos folder, where a link could lead.
        const CNameOccupant occupant(kind, folder + kThumbCacheFileName, dir.path() + QStringLiteral("/victim"));
        if (occupant.Skipped()) continue;
        ASSERT_TRUE(occupant.Built());
        auto objs = GoldenObjects();
        for (auto& o : objs) o->m_strPath = folder + o->m_strFileName;

        const ThumbCacheRead read = ReadThumbCache(folder);
        // An occupant the cache may replace reads as no cache; any other is refused.
        EXPECT_EQ(read.status, occupant.MayBeReplaced() ? ThumbCacheRead::NoCache : ThumbCacheRead::Refused);
        EXPECT_TRUE(read.objects.empty());
        QString error;
        const ThumbCacheWrite written = WriteThumbCache(folder, Borrow(objs), &error);
        // Whatever the outcome, nothing outside the folder may change.
        EXPECT_TRUE(occupant.OutsideUntouched());
        if (occupant.MayBeReplaced()) {
            EXPECT_EQ(written, ThumbCacheWrite::Written) << error.toStdString();
            EXPECT_EQ(ReadThumbCache(folder).objects.size(), objs.size());
        } else {
            EXPECT_EQ(written, ThumbCacheWrite::Refused);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(occupant.NameUnchanged());
            // Removing the cache leaves a refused occupant in place as well.
            RemoveThumbCache(folder);
            EXPECT_TRUE(occupant.NameUnchanged());
        }
        // Only the cache name is left in the folder: no temporary file remains.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{kThumbCacheFileName});
    }
}

// Names are stored with their lengths: line breaks and other control
// characters in a picture's name come back as they were and cannot make
// records of their own.
TEST(ThumbCacheFile, ControlCharactersInNamesStayInsideTheirRecord) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    auto objs = GoldenObjects();
    // A line feed, a carriage return and control characters 0x01 and 0x7F in one name.
    const QString crafted = QStringLiteral("a\nssh-ed25519 AAAA x\r\n\x01\x7f.jpg");
    objs.front()->m_strFileName = crafted;
    for (auto& o : objs) o->m_strPath = folder + o->m_strFileName;
    ASSERT_EQ(WriteThumbCache(folder, Borrow(objs)), ThumbCacheWrite::Written);
    const ThumbCacheRead r = ReadThumbCache(folder);
    ASSERT_EQ(r.status, ThumbCacheRead::Read) << r.error.toStdString();
    ASSERT_EQ(r.objects.size(), objs.size());
    EXPECT_EQ(r.objects.front()->m_strFileName, crafted);
    // The second name reading back unchanged shows the first did not spill into it.
    EXPECT_EQ(r.objects.back()->m_strFileName, objs.back()->m_strFileName);
}

TEST(ThumbCacheFile, WritesThroughATemporaryFile) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + kThumbCacheFileName;
    auto objs = GoldenObjects();
    for (auto& o : objs) o->m_strPath = folder + o->m_strFileName;

    ASSERT_EQ(WriteThumbCache(folder, Borrow(objs)), ThumbCacheWrite::Written);
    ThumbCacheRead r = ReadThumbCache(folder);
    ASSERT_EQ(r.status, ThumbCacheRead::Read);
    EXPECT_EQ(r.objects.size(), 2u);

    // A read-only cache file is made writable and replaced.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // The cache file is owner-read-only now, yet the write succeeds and the new file holds one
    // object.
    objs.pop_back();
    ASSERT_EQ(WriteThumbCache(folder, Borrow(objs)), ThumbCacheWrite::Written);
    EXPECT_EQ(ReadThumbCache(folder).objects.size(), 1u);

    // A folder that cannot be written: nothing is created, the old file stays.
    const QByteArray before = ReadAll(path);
    // Read and search only, no write, for the owner.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // (Rights that ignore permissions, as root's, can write anyway.)
    if (!QFileInfo(folder).isWritable()) {
        // CannotCreate, and the earlier file keeps its bytes.
        EXPECT_EQ(WriteThumbCache(folder, Borrow(GoldenObjects())), ThumbCacheWrite::CannotCreate);
        EXPECT_EQ(ReadAll(path), before);
    }
    // Restores write permission so the scratch folder can be removed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
