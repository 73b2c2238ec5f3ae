#include "platform/image/exiforientation.h"

#include "platform/fileio/readfile.h"
#include "platform/image/bytes.h"
#include "platform/image/imagefile.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace ximage {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;

bool IsTiffHeader(const uint8_t* d, size_t n) {
    return n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                      (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

bool IsJpegHeader(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

// Bytes read from the head of a file: the Exif block follows the start of
// the stream, at most behind a JFIF segment (each segment holds at most
// 64 KiB). Most blocks end within the first few KiB; a longer one (with a
// large thumbnail) is read on.
constexpr qint64 kFirstHeadBytes = 16 * 1024;
constexpr qint64 kHeadBytes = 160 * 1024;

}  // namespace

std::pair<const uint8_t*, size_t> JpegExifBlock(const uint8_t* d, size_t n, bool* cut) {
    if (cut) *cut = false;
    if (!IsJpegHeader(d, n)) return {};
    size_t p = 2;  // past the start-of-image marker
    while (p + 4 <= n && d[p] == 0xFF) {
        const uint8_t marker = d[p + 1];
        if (marker == 0xDA || marker == 0xD9) break;  // the picture data begins: no more header
        if (marker == 0xFF) {                         // fill byte
            ++p;
            continue;
        }
        const size_t length = size_t(d[p + 2]) << 8 | d[p + 3];
        if (length < 2) break;
        if (length > n - p - 2) {
            if (cut) *cut = true;
            break;
        }
        static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && length >= 2 + sizeof kExif && std::memcmp(d + p + 4, kExif, sizeof kExif) == 0)
            return {d + p + 4 + sizeof kExif, length - 2 - sizeof kExif};
        p += 2 + length;
    }
    return {};
}

int TiffOrientation(const uint8_t* t, size_t n) {
    if (!IsTiffHeader(t, n) || n < 8) return kOrientationUpright;
    const bool le = t[0] == 'I';
    auto u16 = [&](size_t at) { return le ? Le16(t + at) : Be16(t + at); };
    auto u32 = [&](size_t at) { return le ? Le32(t + at) : Be32(t + at); };
    const size_t ifd0 = u32(4);
    if (ifd0 < 8 || ifd0 > n - 2) return kOrientationUpright;
    const size_t count = u16(ifd0);
    if (count > (n - ifd0 - 2) / 12) return kOrientationUpright;
    for (size_t i = 0; i < count; ++i) {
        const size_t e = ifd0 + 2 + 12 * i;
        if (u16(e) != kOrientationTag) continue;
        // One SHORT, held in the entry's value field.
        if (u16(e + 2) != kTypeShort || u32(e + 4) != 1) return kOrientationUpright;
        const int value = u16(e + 8);
        return value >= 1 && value <= 8 ? value : kOrientationUpright;
    }
    return kOrientationUpright;
}

int ReadOrientation(const uint8_t* data, size_t size) {
    const auto [block, blockSize] = JpegExifBlock(data, size);
    return block ? TiffOrientation(block, blockSize) : kOrientationUpright;
}

bool JpegFrameSize(const uint8_t* d, size_t n, uint32_t& width, uint32_t& height, uint8_t* frameMarker) {
    if (!IsJpegHeader(d, n)) return false;
    size_t p = 2;
    while (p + 4 <= n && d[p] == 0xFF) {
        const uint8_t marker = d[p + 1];
        if (marker == 0xFF) {
            ++p;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;
        const size_t length = Be16(d + p + 2);
        if (length < 2 || length > n - p - 2) return false;
        // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (length < 7) return false;
            height = Be16(d + p + 5);
            width = Be16(d + p + 7);
            if (frameMarker) *frameMarker = marker;
            return width > 0 && height > 0;
        }
        p += 2 + length;
    }
    return false;
}

namespace {

// How the head of a file is read: `n` bytes at offset `at` into `buf`,
// giving how many were read (0 or less: none).
using ReadAtFn = std::function<int64_t(void* buf, size_t n, int64_t at)>;

// The first bytes of a file, read on to the longer bound when `more` asks
// for it of the first part; empty when it cannot be read.
QByteArray ReadHead(const ReadAtFn& readAt, const std::function<bool(const QByteArray&)>& more) {
    // The longer bound only where it is needed: most heads end early, and
    // this runs for every picture a folder lists.
    QByteArray bytes(kFirstHeadBytes, Qt::Uninitialized);
    const int64_t first = readAt(bytes.data(), size_t(kFirstHeadBytes), 0);
    if (first <= 0) return {};
    bytes.truncate(qsizetype(first));
    if (first == kFirstHeadBytes && more(bytes)) {
        bytes.resize(kHeadBytes);
        const int64_t rest = readAt(bytes.data() + first, size_t(kHeadBytes - first), first);
        bytes.truncate(qsizetype(first) + qsizetype(std::max<int64_t>(rest, 0)));
    }
    return bytes;
}

// The head of the file at `path` (a regular file, found by the bytes of
// its name).
QByteArray ReadHead(const QString& path, const std::function<bool(const QByteArray&)>& more) {
    fileio::CReadFile f;
    if (path.isEmpty() || !f.Open(path)) return {};
    return ReadHead([&f](void* buf, size_t n, int64_t at) { return f.ReadAt(buf, n, at); }, more);
}

const uint8_t* Data(const QByteArray& bytes) { return reinterpret_cast<const uint8_t*>(bytes.constData()); }

// Whether the Exif block goes on past `bytes`.
bool ExifCut(const QByteArray& bytes) {
    bool cut = false;
    JpegExifBlock(Data(bytes), size_t(bytes.size()), &cut);
    return cut;
}

}  // namespace

JpegHead ReadFileJpegHead(const QString& path) {
    const QByteArray bytes = ReadHead(path, [](const QByteArray& first) {
        uint32_t w = 0, h = 0;
        return ExifCut(first) || !JpegFrameSize(Data(first), size_t(first.size()), w, h);
    });
    JpegHead head;
    const size_t n = size_t(bytes.size());
    head.orientation = ReadOrientation(Data(bytes), n);
    uint32_t w = 0, h = 0;
    uint8_t marker = 0;
    if (JpegFrameSize(Data(bytes), n, w, h, &marker)) {
        head.width = w;
        head.height = h;
        head.sequential = marker == 0xC0 || marker == 0xC1;
    }
    return head;
}

int ReadFileOrientation(const QString& path) {
    const QByteArray bytes = ReadHead(path, ExifCut);
    return ReadOrientation(Data(bytes), size_t(bytes.size()));
}

int ReadOrientation(CxFile& file) {
    const QByteArray bytes = ReadHead(
        [&file](void* buf, size_t n, int64_t at) -> int64_t {
            return file.Seek(at, SEEK_SET) ? int64_t(file.Read(buf, n)) : 0;
        },
        ExifCut);
    return ReadOrientation(Data(bytes), size_t(bytes.size()));
}

}  // namespace ximage
