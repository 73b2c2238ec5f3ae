// The Exif orientation of JPEG streams: the eight values in both byte
// orders, and the damaged or unusual blocks that must read as upright
// without reading outside the bytes.

#include "platform/fileio/filenames.h"
#include "platform/fileio/safefile.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/codecs/jpeg.h"
#include "platform/image/exiforientation.h"
#include "platform/image/imagefile.h"
#include "platform/image/picturesource.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/orientationcases.h"
#include "tests/support/scratchdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The orientation the JPEG codec's header reader tells of the bytes (1
// where it reads no header).
int Read(const QByteArray& b) {
    CxMemFile f(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    CxPictureInfo info;
    QString error;
    return InfoJPG(f, info, error) ? info.orientation : 1;
}

TEST(ExifOrientation, EveryValueInBothByteOrdersAndFromAFile) {
    CScratchDir dir;
    for (const orientation::Case& c : orientation::Cases()) {
        for (const char* order : {"II", "MM"}) {
            SCOPED_TRACE(testing::Message() << c.orientation << " " << order);
            EXPECT_EQ(Read(orientation::PhotoBytes(c.orientation, order)), c.orientation);
        }
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(c.orientation));
        ASSERT_TRUE(orientation::WritePhoto(path, c.orientation));
        EXPECT_EQ(CxPictureSource::RecordedOrientation(path), c.orientation);
        EXPECT_EQ(ximage::OrientationSwapsSides(c.orientation), c.swapsSides);
    }
    EXPECT_EQ(CxPictureSource::RecordedOrientation(dir.filePath(QStringLiteral("missing.jpg"))), 1);
    // Behind a large segment (a colour profile), the file is read on.
    const QByteArray photo = orientation::PhotoBytes(6);
    Bytes profile;
    profile.u8s({0xFF, 0xE2}).be16(60000);
    profile.b.append(QByteArray(60000 - 2, 'p'));
    const QString far = dir.filePath(QStringLiteral("far.jpg"));
    ASSERT_TRUE(WriteAll(far, photo.left(2) + profile.b + photo.mid(2)));
    EXPECT_EQ(CxPictureSource::RecordedOrientation(far), 6);
    // The picture source tells it from the file it opened, with the size
    // and whether a part decodes alone (a file in one scan).
    CxPictureSource source;
    CxPictureHeader farHead;
    ASSERT_TRUE(source.Open(far) && source.HeaderOrDecode(farHead)) << source.ErrorText().toStdString();
    EXPECT_EQ(farHead.orientation, 6);
    EXPECT_EQ(farHead.width, 64u);
    EXPECT_EQ(farHead.height, 32u);
    EXPECT_TRUE(farHead.decodesParts);
    // A camera portrait whose folder's name is not valid UTF-8 is upright too.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QString portrait = fileio::DecodeName(folder + "/IMG_0001.JPG");
    ASSERT_TRUE(CSafeFile::WriteFile(portrait, photo.left(2) + profile.b + photo.mid(2)));
    EXPECT_EQ(CxPictureSource::RecordedOrientation(portrait), 6);
}

// The orientation block of a big-endian photo, to damage field by field.
// Offsets into the block: the Exif block starts after SOI (2), the
// segment's marker and length (4) and "Exif\0\0" (6).
constexpr int kTiff = 12;
constexpr int kEntries = kTiff + 8;          // the first directory's count
constexpr int kOrientEntry = kEntries + 14;  // the second entry

TEST(ExifOrientation, DamagedOrUnusualBlocksReadAsUpright) {
    const QByteArray good = orientation::PhotoBytes(6, "MM");
    ASSERT_EQ(uint8_t(good[kOrientEntry + 1]), 0x12);
    struct Case {
        const char* what;
        int at;
        QByteArray bytes;
    } cases[] = {
        {"value 0", kOrientEntry + 8, QByteArray("\0\0", 2)},
        {"value 9", kOrientEntry + 8, QByteArray("\0\x09", 2)},
        {"a LONG, not a SHORT", kOrientEntry + 2, QByteArray("\0\x04", 2)},
        {"two values", kOrientEntry + 4, QByteArray("\0\0\0\x02", 4)},
        {"directory count past the block", kEntries, QByteArray("\xff\xff", 2)},
        {"directory offset past the block", kTiff + 4, QByteArray("\x7f\xff\xff\xf0", 4)},
        {"directory offset inside the header", kTiff + 4, QByteArray("\0\0\0\x02", 4)},
        {"no byte-order mark", kTiff, QByteArray("XX", 2)},
        {"not 42", kTiff + 2, QByteArray("\0\x2b", 2)},
        {"another segment", 6, QByteArray("Exig", 4)},
        {"segment length past the end", 4, QByteArray("\xff\xf0", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray b = good;
        b.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_EQ(Read(b), 1);
    }
    // Cut anywhere before the value: upright, never a read past the end
    // (the sanitizer build checks the reads).
    for (int n = 0; n < kOrientEntry + 10; ++n) EXPECT_EQ(Read(good.left(n)), 1) << n;
    EXPECT_EQ(Read(good.left(kOrientEntry + 12)), 1);  // the segment says it is longer
    // Found behind a JFIF segment and fill bytes; not after the picture data.
    Bytes jfif;
    jfif.u8s({0xFF, 0xE0}).be16(16).b.append("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
    jfif.u8s({0xFF, 0xFF});
    EXPECT_EQ(Read(good.left(2) + jfif.b + good.mid(2)), 6);
    Bytes sos;
    sos.u8s({0xFF, 0xDA}).be16(2);
    EXPECT_EQ(Read(good.left(2) + sos.b + good.mid(2)), 1);
    // A bare TIFF structure is no JPEG stream.
    EXPECT_EQ(Read(good.mid(kTiff)), 1);
    EXPECT_EQ(ximage::TiffOrientation(reinterpret_cast<const uint8_t*>(good.constData()) + kTiff,
                                      size_t(good.size() - kTiff)),
              6);
}

}  // namespace
