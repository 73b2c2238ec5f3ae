// Pictures read from disk that change under the reader or are no pictures
// at all: a file rewritten in place while it is decoded, FIFOs and devices
// under a picture's name, and huge files that only carry an extension.

#include "platform/image/codecs/codectable.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
            if (img.LoadFormat(path, format)) {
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
        for (const ImageFormat format : {ImageFormat::Unknown, ImageFormat::Jpg}) {
            CxImage img;
            EXPECT_FALSE(img.LoadFormat(path, format));
            EXPECT_EQ(img.GetLastError(), QStringLiteral("Not a file: %1").arg(path));
        }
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
        ImageFormat format;
        const char* error;
    };
    const Case cases[] = {
        {"movie.jpg", ImageFormat::Jpg, "Not a JPEG file"},
        {"movie.png", ImageFormat::Png, "Not a PNG file"},
        {"movie.bmp", ImageFormat::Unknown, "Decode: Unknown or wrong format"},
    };
    const long before = PeakResidentKiB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(WriteAll(path, "RIFF\x10\0\0\0AVI LIST"));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kSize), 0);
        CxImage img;
        EXPECT_FALSE(img.LoadFormat(path, c.format));
        EXPECT_EQ(img.GetLastError(), QLatin1String(c.error));
    }
    EXPECT_LT(PeakResidentKiB() - before, 64 * 1024);

    // A large file with a sound header is read as before: a JPEG followed
    // by padding decodes.
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(WriteAll(big, Encode(Pattern(8, 8, 24), ImageFormat::Jpg)));
    ASSERT_EQ(::truncate(QFile::encodeName(big).constData(), off_t(20) << 20), 0);
    CxImage img;
    EXPECT_TRUE(img.LoadFormat(big, ImageFormat::Jpg)) << img.GetLastError().toStdString();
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
    for (const ImageFormat format : {ImageFormat::Jpg, ImageFormat::Unknown}) {
        for (const uint32_t box : {0u, 16u}) {
            CxImage img;
            ASSERT_TRUE(img.LoadFormat(path, format, true, {.maxWidth = box, .maxHeight = box}))
                << img.GetLastError().toStdString();
            EXPECT_EQ(img.GetOrignWidth(), 64u);
            EXPECT_EQ(img.GetWidth(), box ? 16u : 64u);
        }
    }
    EXPECT_LT(PeakResidentKiB() - before, 64 * 1024);
}

}  // namespace
