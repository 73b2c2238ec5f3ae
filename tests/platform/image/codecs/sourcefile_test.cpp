// Pictures read from disk that change under the reader or are no pictures
// at all: a file rewritten in place while it is decoded, FIFOs and devices
// under a picture's name, and huge files that only carry an extension; the
// picture source that opens a file once, tells its header and its failures'
// kinds.

#include "platform/fileio/safefile.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imageerror.h"
#include "platform/image/picturesource.h"
#include "platform/sync/stop.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

using namespace codectest;

namespace {

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// `cp new.jpg old.jpg` over and over while the picture is decoded: the file
// is cut to nothing and written again in place. Every decode ends with the
// picture or its error, never with a fault on bytes that went away.
TEST(SourceFile, RewrittenInPlaceWhileDecodedGivesThePictureOrAnError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // PNG and TIFF are read from the file as they decode, the others whole.
    for (const ImageFormat format : {ImageFormat::Jpg, ImageFormat::Bmp, ImageFormat::Png, ImageFormat::Tif}) {
        SCOPED_TRACE(CxFormatName(format).toStdString());
        const QByteArray bytes = Encode(Pattern(640, 480, 24), format);
        ASSERT_FALSE(bytes.isEmpty());
        const QString path = dir.filePath(QStringLiteral("photo.") + CxFormatName(format).toLower());
        ASSERT_TRUE(WriteAll(path, bytes));
        const QByteArray native = QFile::encodeName(path);

        std::atomic<bool> stop{false};
        std::thread writer([&] {
            const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            while (!stop) {
                // Cut, then written back in pieces: readers see every length.
                if (::ftruncate(fd, 0) != 0) break;
                for (qsizetype at = 0; at < bytes.size() && !stop; at += 16384) {
                    const size_t n = size_t(std::min<qsizetype>(16384, bytes.size() - at));
                    if (::pwrite(fd, bytes.constData() + at, n, off_t(at)) != ssize_t(n)) break;
                }
            }
            ::close(fd);
        });
        int decoded = 0, failed = 0;
        for (int i = 0; i < 60; ++i) {
            CxImage img;
            if (ximage::Load(img, path)) {
                EXPECT_EQ(img.GetWidth(), 640u);
                ++decoded;
            } else {
                EXPECT_FALSE(img.GetLastError().isEmpty());
                ++failed;
            }
        }
        stop = true;
        writer.join();
        EXPECT_EQ(decoded + failed, 60);
    }
}

// A FIFO would block the open, a device never ends, a folder is no file:
// each is refused at once with its name in the message.
TEST(SourceFile, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString folder = dir.filePath(QStringLiteral("folder.bmp"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    for (const QString& path : {fifo, device, folder}) {
        CxImage img;
        EXPECT_FALSE(ximage::Load(img, path));
        EXPECT_EQ(img.GetLastError(), QStringLiteral("Not a file: %1").arg(path));
        CxIOFile file;
        EXPECT_FALSE(file.Open(path, "rb"));
        EXPECT_TRUE(file.ErrorText().contains(path));
    }
}

// A large file that carries a picture's extension but not its header is
// refused on its first bytes: it is not read into memory.
TEST(SourceFile, LargeNonPicturesAreRefusedByTheirHeader) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr off_t kSize = off_t(600) << 20;  // sparse: costs no disk
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"movie.jpg", "Not a JPEG file"},
        {"movie.png", "Not a PNG file"},
        {"movie.avi", "Decode: Unknown or wrong format"},
    };
    const long before = PeakResidentKiB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(WriteAll(path, "RIFF\x10\0\0\0AVI LIST"));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kSize), 0);
        CxImage img;
        EXPECT_FALSE(ximage::Load(img, path));
        EXPECT_EQ(img.GetLastError(), QLatin1String(c.error));
    }
    EXPECT_LT(PeakResidentKiB() - before, 64 * 1024);

    // A large file with a sound header is read as before: a JPEG followed
    // by padding decodes.
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(WriteAll(big, Encode(Pattern(8, 8, 24), ImageFormat::Jpg)));
    ASSERT_EQ(::truncate(QFile::encodeName(big).constData(), off_t(20) << 20), 0);
    CxImage img;
    EXPECT_TRUE(ximage::Load(img, big)) << img.GetLastError().toStdString();
}

// A JPEG is read a block at a time from the file, not copied into memory
// first: a picture with a long tail behind it (padding, an appended clip)
// costs its blocks, at full size and as a thumbnail, by name or by content.
TEST(SourceFile, AJpegIsReadWhereItLies) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tail.jpg"));
    ASSERT_TRUE(WriteAll(path, Encode(Pattern(64, 64, 24), ImageFormat::Jpg)));
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(600) << 20), 0);  // sparse
    const long before = PeakResidentKiB();
    for (const QString& name : {path, dir.filePath(QStringLiteral("tail.bin"))}) {
        if (name != path) {
            ASSERT_TRUE(QFile::rename(path, name));
        }
        for (const uint32_t box : {0u, 16u}) {
            CxImage img;
            ASSERT_TRUE(ximage::Load(img, name, {.maxWidth = box, .maxHeight = box}))
                << img.GetLastError().toStdString();
            EXPECT_EQ(img.GetOrignWidth(), 64u);
            EXPECT_EQ(img.GetWidth(), box ? 16u : 64u);
        }
    }
    EXPECT_LT(PeakResidentKiB() - before, 64 * 1024);
}

// The header and the picture come from the one file that was opened: a
// file put under the name in between (a sync tool, an editor saving) is
// neither measured nor decoded in its place.
TEST(PictureSource, HeaderAndPictureComeFromTheFileOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    const QString other = dir.filePath(QStringLiteral("b.jpg"));
    for (const ImageFormat format : {ImageFormat::Jpg, ImageFormat::Png, ImageFormat::Bmp}) {
        SCOPED_TRACE(int(format));
        ASSERT_TRUE(WriteAll(path, Encode(Pattern(40, 20, 24), format)));
        ASSERT_TRUE(WriteAll(other, Encode(Pattern(12, 30, 24), ImageFormat::Png)));
        CxPictureSource source;
        ASSERT_TRUE(source.Open(path)) << source.ErrorText().toStdString();
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
        CxPictureHeader head;
        ASSERT_TRUE(source.HeaderOrDecode(head)) << source.ErrorText().toStdString();
        EXPECT_EQ(head.format, format);
        EXPECT_EQ(head.width, 40u);
        EXPECT_EQ(head.height, 20u);
        CxImage img;
        ASSERT_TRUE(source.Decode(img)) << img.GetLastError().toStdString();
        EXPECT_EQ(img.GetWidth(), 40u);
        EXPECT_EQ(img.GetHeight(), 20u);
    }
}

// A JPEG 2000 picture's size and depth come from its code stream's main
// header, nothing decoded: a file cut off where its picture data starts
// still tells them, and only its decode fails.
TEST(PictureSource, JpegTwoThousandHeaderIsReadWithoutTheDecode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const ImageFormat format : {ImageFormat::Jp2, ImageFormat::Jpc}) {
        SCOPED_TRACE(CxFormatName(format).toStdString());
        const QByteArray bytes = Encode(Pattern(40, 20, 24, false, true), format);
        const qsizetype data = bytes.indexOf(QByteArray("\xff\x93", 2));  // start of the first tile's data
        ASSERT_GT(data, 0);
        const QString path = dir.filePath(QStringLiteral("cut"));
        ASSERT_TRUE(WriteAll(path, bytes.left(data + 2)));
        CxPictureSource source;
        CxPictureHeader head;
        ASSERT_TRUE(source.Open(path) && source.HeaderOnly(head) == CxHeaderAnswer::Read)
            << source.ErrorText().toStdString();
        EXPECT_EQ(head.format, format);
        EXPECT_EQ(head.width, 40u);
        EXPECT_EQ(head.height, 20u);
        EXPECT_EQ(head.bpp, 24u);
        EXPECT_TRUE(head.alpha);
        CxImage img;
        EXPECT_FALSE(source.Decode(img));
    }
}

// A header read alone says which of three it is: read (a PNG, orientation
// 1 where the file records none), only a decode tells (a sound GIF, no
// failure), or refused (its kind says why); nothing is decoded for it.
TEST(PictureSource, AHeaderReadAloneSaysReadNeedsADecodeOrRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("a.png"));
    const QString gif = dir.filePath(QStringLiteral("a.gif"));
    const QString text = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(WriteAll(png, Encode(Pattern(12, 8, 24), ImageFormat::Png)));
    ASSERT_TRUE(WriteAll(gif, Encode(Pattern(12, 8, 8), ImageFormat::Gif)));
    ASSERT_TRUE(WriteAll(text, "plain text, no picture"));
    const struct {
        QString path;
        CxHeaderAnswer answer;
        CxImageError kind;
    } cases[] = {
        {png, CxHeaderAnswer::Read, CxImageError::None},
        {gif, CxHeaderAnswer::NeedsDecode, CxImageError::None},
        {text, CxHeaderAnswer::Refused, CxImageError::NotAPicture},
        {dir.filePath(QStringLiteral("missing.png")), CxHeaderAnswer::Refused, CxImageError::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CxPictureSource source;
        source.Open(c.path);
        CxPictureHeader head;
        EXPECT_EQ(source.HeaderOnly(head), c.answer);
        EXPECT_EQ(source.ErrorKind(), c.kind) << source.ErrorText().toStdString();
        // A file the open could not have keeps the system's reason.
        if (c.kind == CxImageError::Unreadable) {
            EXPECT_EQ(source.ErrorDetail().systemError, ENOENT);
        }
        EXPECT_EQ(head.orientation, 1);
        EXPECT_EQ(head.width, c.answer == CxHeaderAnswer::Read ? 12u : 0u);
    }
}

// Every format the library writes: the header tells what the decode then
// makes (size, depth, alpha), whether a header reader or a decode answers,
// and the content decides the format whatever the extension says.
TEST(PictureSource, HeaderTellsWhatTheDecodeMakesUnderAnyName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CxImage pictures[] = {Pattern(7, 5, 8), Pattern(7, 5, 24, false, true)};
    for (const CxCodec& codec : CxCodecs()) {
        if (!codec.encode || !codec.decode) continue;
        for (const CxImage& picture : pictures) {
            const QByteArray bytes = Encode(picture, codec.format);
            if (bytes.isEmpty()) continue;
            SCOPED_TRACE(testing::Message() << codec.name << " " << picture.GetBpp() << " " << picture.AlphaIsValid());
            // Under its own name, under another format's, and under none.
            for (const char* name : {"own", "p.png", "p"}) {
                const QString path = dir.filePath(QLatin1String(name) == QLatin1String("own")
                                                      ? QStringLiteral("p.") +
                                                            QString::fromLatin1(codec.extensions).section(u';', 0, 0)
                                                      : QLatin1String(name));
                ASSERT_TRUE(WriteAll(path, bytes));
                const ImageFormat named = CxFormatOfName(path);
                CxPictureSource source;
                ASSERT_TRUE(source.Open(path)) << name;
                // Formats without a signature of their own are found by their name only.
                if (source.Format() != codec.format) {
                    EXPECT_NE(named, codec.format) << name;
                    continue;
                }
                CxPictureHeader head;
                ASSERT_TRUE(source.HeaderOrDecode(head)) << source.ErrorText().toStdString();
                CxImage img;
                ASSERT_TRUE(source.Decode(img)) << img.GetLastError().toStdString();
                EXPECT_EQ(head.format, codec.format) << name;
                EXPECT_EQ(head.width, img.GetWidth()) << name;
                EXPECT_EQ(head.height, img.GetHeight()) << name;
                EXPECT_EQ(head.bpp, img.GetBpp()) << name;
                EXPECT_EQ(head.alpha, img.AlphaIsValid()) << name;
                EXPECT_EQ(head.orientation, 1);
            }
        }
    }
}

// Failures carry their kind, whatever the words: a caller decides by it.
TEST(PictureSource, FailuresCarryTheirKind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray jpeg = Encode(Pattern(64, 48, 24), ImageFormat::Jpg);
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(WriteAll(text, "plain text, no picture"));
    ASSERT_TRUE(WriteAll(cut, jpeg.left(40)));
    ASSERT_TRUE(WriteAll(big, jpeg));
    const QString empty = dir.filePath(QStringLiteral("empty.jpg"));
    ASSERT_TRUE(WriteAll(empty, {}));
    const struct {
        QString path;
        CxImageError kind;
        CxImageError headerKind;  // None: the header tells the size
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.jpg")), CxImageError::Unreadable, CxImageError::Unreadable},
        {dir.path(), CxImageError::Unreadable, CxImageError::Unreadable},
        {text, CxImageError::NotAPicture, CxImageError::NotAPicture},
        {empty, CxImageError::Empty, CxImageError::Empty},
        // Ended inside its header: the decode says it is cut off.
        {cut, CxImageError::CutOff, CxImageError::Damaged},
        // Beyond the limit of a side: the header still has its size.
        {big, CxImageError::TooLarge, CxImageError::None},
    };
    const uint64_t limit = CxImage::GetMaxBytes();
    CxImage::SetMaxDimensions(60, 60, limit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CxImage img;
        EXPECT_FALSE(ximage::Load(img, c.path));
        EXPECT_EQ(img.GetLastErrorKind(), c.kind) << img.GetLastError().toStdString();
        EXPECT_FALSE(img.GetLastError().isEmpty());
        CxPictureSource source;
        CxPictureHeader head;
        EXPECT_EQ(source.Open(c.path) && source.HeaderOrDecode(head), c.headerKind == CxImageError::None);
        EXPECT_EQ(source.ErrorKind(), c.headerKind) << source.ErrorText().toStdString();
        if (c.headerKind == CxImageError::None) {
            EXPECT_EQ(QSize(int(head.width), int(head.height)), QSize(64, 48));
        }
    }
    // A picture beyond the limits still decodes at a reduced size.
    CxImage small;
    EXPECT_TRUE(ximage::Load(small, big, CxPictureSource::ReducedTo(QSize(16, 16), false)));
    CxImage::SetMaxDimensions(30000, 30000, limit);
    EXPECT_EQ(small.GetLastErrorKind(), CxImageError::None);
    // Stopped by a raised stop.
    CxImage stopped;
    CStop raised;
    raised.Raise();
    stopped.SetStop(&raised);
    EXPECT_FALSE(ximage::Load(stopped, big));
    EXPECT_EQ(stopped.GetLastErrorKind(), CxImageError::Cancelled) << stopped.GetLastError().toStdString();
}

// A save that rewrites the picture in place (it holds the file's lock) and
// goes on past the reader's wait: the picture is not decoded, in words
// that say so, whether the save began before the open or while the
// picture was read where it lies (BMP); nothing of a mix is kept. Once
// the save is over, the picture it wrote is decoded.
TEST(SourceFile, APictureBeingSavedPastTheWaitIsNotDecoded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.bmp"));
    const CxImage before = Pattern(64, 48, 24);
    CxImage after = Pattern(64, 48, 24);
    after.Clear(0x80);
    const QByteArray old = Encode(before, ImageFormat::Bmp);
    const QByteArray saved = Encode(after, ImageFormat::Bmp);
    ASSERT_EQ(old.size(), saved.size());
    // A short wait for the rewrite, for this test only (also where it
    // stops at a failed assertion).
    struct ShortWait {
        ShortWait() { safefile_testing::SetHooks({nullptr, 0, 50}); }
        ~ShortWait() { safefile_testing::SetHooks({}); }
    } shortWait;
    const auto rewrite = [&](bool held) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        EXPECT_EQ(::pwrite(fd, saved.constData(), size_t(saved.size()), 0), saved.size());
        if (held) return fd;
        ::close(fd);
        return -1;
    };
    const QString words = QStringLiteral(
        "The file cannot be read: it is being saved; try again when the save has finished.");
    for (const bool beforeOpen : {true, false}) {
        SCOPED_TRACE(beforeOpen ? "begun before the open" : "begun while it was read");
        ASSERT_TRUE(WriteAll(path, old));
        CxPictureSource source;
        const int held = beforeOpen ? rewrite(true) : -1;
        EXPECT_EQ(source.Open(path), !beforeOpen);
        CxImage img = Pattern(8, 8, 24);
        if (!beforeOpen) {
            const int during = rewrite(true);
            EXPECT_FALSE(source.Decode(img));
            EXPECT_FALSE(img.IsValid());
            EXPECT_EQ(ImageErrorForUser(img), words);
            EXPECT_FALSE(img.GetLastError().isEmpty());
            ::close(during);
        }
        EXPECT_EQ(source.ErrorKind(), CxImageError::Unreadable);
        EXPECT_EQ(ImageErrorForUser(source), words);
        if (held >= 0) ::close(held);
    }
    // A save that began after the open and is over: what it wrote.
    ASSERT_TRUE(WriteAll(path, old));
    CxPictureSource source;
    ASSERT_TRUE(source.Open(path));
    rewrite(false);
    CxImage img;
    ASSERT_TRUE(source.Decode(img)) << img.GetLastError().toStdString();
    EXPECT_TRUE(SamePixels(img, after));
}

// A file changed after the open and read once more: where the second
// decode fails (here the caller stops it), the picture the first decode
// made of the changed file is not kept in its place.
TEST(SourceFile, AFailedDecodeAfterARewriteKeepsNoPictureOfTheFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    const QByteArray bytes = Encode(Pattern(64, 48, 24), ImageFormat::Jpg);
    ASSERT_TRUE(WriteAll(path, bytes));
    CxPictureSource source;
    ASSERT_TRUE(source.Open(path));
    {
        // The same bytes written over it: a change all the same.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Lets the first decode through; the caller stops the second.
    CStop stop;
    struct SecondStops : CxRowSink {
        CStop& stop;
        int decodes = 0;
        uint32_t last = 0;
        explicit SecondStops(CStop& s) : stop(s) {}
        uint32_t BandRows(uint32_t, uint32_t, uint32_t) override { return 0; }
        // A decode hands its rows from the top down: fewer rows than
        // before begin the next one.
        bool RowsDecoded(CxImage&, uint32_t rowsFromTop) override {
            if (decodes == 0 || rowsFromTop <= last) ++decodes;
            last = rowsFromTop;
            if (decodes < 2) return true;
            stop.Raise();
            return false;
        }
    } sink(stop);
    CxImage img = Pattern(8, 8, 24);
    EXPECT_FALSE(source.Decode(img, {.rowSink = &sink, .stop = &stop}));
    EXPECT_EQ(sink.decodes, 2);
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.GetLastErrorKind(), CxImageError::Cancelled) << img.GetLastError().toStdString();
}

}  // namespace
