/*
 * Reads and writes icon and cursor files, in which a directory of 16-byte entries points at images
 * that are either bitmaps (info header, colour table, colour rows, AND mask) or whole PNG streams.
 * ReadEntries turns the directory into Entry records sorted largest and then deepest. DecodeFirst
 * tries them in that order through DecodeEntry, which passes PNG data to the registered PNG codec
 * and bitmap data to DecodeDibEntry. The first image that decodes wins; otherwise the first
 * failure's text and kind are kept on the picture. InfoICO follows the same path and falls back to
 * the first entry's header only when that failure is a cut-off, and EncodeICO writes a single
 * entry, scaling pictures larger than 256 pixels down first.
 */
#include "platform/image/codecs/ico.h"

#include "platform/image/bytes.h"
#include "platform/image/codecs/bmp.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/imagefile.h"
#include "platform/image/ops/resample.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

// An entry whose data begins with these eight bytes is decoded as PNG rather than as a bitmap.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
// The largest side an entry can declare: a directory size byte of 0 stands for 256.
constexpr uint32_t kMaxSide = 256;

// One directory entry: size from the directory (0 read as 256), depth from the directory or from
// its colour count, and data size clamped to the bytes the file holds after `offset`.
struct Entry {
    uint32_t w = 0, h = 0, bpp = 0;
    uint32_t size = 0, offset = 0;
    bool cutOff = false;  // its data reaches past the end of the file
};

// The info header of a bitmap entry (its first `len` bytes) and the
// layout it gives; false with the decode's text for one it refuses.
bool ReadDibEntryHeader(const uint8_t* p, size_t len, CxDibHeader& head, CxDibLayout& d, QString& error) {
    // Twelve bytes is the smallest header accepted, so anything shorter cannot be read.
    if (len < 12) {
        error = QStringLiteral("Truncated icon image");
        return false;
    }
    const uint32_t hs = Le32(p);
    // Accepts the 12-byte header, or a header of 40 to 124 bytes that fits inside the entry; for
    // example hs = 40 with len = 30 is refused.
    if (hs != 12 && (hs < 40 || hs > 124 || hs > len)) {
        error = QStringLiteral("Invalid icon image header");
        return false;
    }
    head = CxReadDibHeader(p, hs);
    d.bpp = head.bpp;
    d.compression = head.compression;
    const int64_t width = head.width;
    // The stored height counts the colour rows and the mask rows.
    const int64_t height = head.height / 2;
    // Zero or negative sizes are refused, including a stored height of 1, which halves to 0.
    if (width <= 0 || height <= 0) {
        error = QStringLiteral("Invalid icon size");
        return false;
    }
    // Only uncompressed data, or bitfields at 16 or 32 bits, is decoded.
    if (!(d.bpp == 1 || d.bpp == 4 || d.bpp == 8 || d.bpp == 16 || d.bpp == 24 || d.bpp == 32) ||
        !(d.compression == BI_RGB || (d.compression == BI_BITFIELDS && (d.bpp == 16 || d.bpp == 32)))) {
        error = QStringLiteral("Unsupported icon image layout");
        return false;
    }
    d.width = uint32_t(width);
    d.height = uint32_t(height);
    return true;
}

// A bitmap entry: an info header, a colour table, the colour rows and a
// 1-bit AND mask of the same height (transparent where set).
bool DecodeDibEntry(const uint8_t* p, size_t len, CxImage& out, QString& error) {
    CxDibHeader head;
    CxDibLayout d;
    if (!ReadDibEntryHeader(p, len, head, d, error)) return false;
    const uint32_t hs = Le32(p);
    size_t pos = hs;
    if (d.compression == BI_BITFIELDS) {
        // With a 40-byte header the three masks follow it, so the colour data starts 12 bytes
        // later; longer headers hold the masks at bytes 40 to 51, and pos stays at hs.
        if (hs == 40) {
            if (pos + 12 > len) {
                error = QStringLiteral("Truncated icon image");
                return false;
            }
            d.redMask = Le32(p + pos);
            d.greenMask = Le32(p + pos + 4);
            d.blueMask = Le32(p + pos + 8);
            pos += 12;
        } else if (hs >= 52) {
            d.redMask = Le32(p + 40);
            d.greenMask = Le32(p + 44);
            d.blueMask = Le32(p + 48);
        }
    }
    // At 32 bits the top byte of each pixel is taken as alpha.
    if (d.bpp == 32) d.alphaMask = 0xff000000u;
    // Deeper entries are made 24-bit pictures; 8 bits or fewer keep their depth and palette.
    const uint32_t outBpp = d.bpp <= 8 ? d.bpp : 24;
    // The size is computed in 64 bits, so a large width times height cannot wrap before it is
    // compared with the bytes left.
    const uint64_t xorBytes = ximage::RowBytes(d.width, d.bpp) * d.height;
    const uint64_t andStride = ximage::RowBytes(d.width, 1);
    std::vector<RGBQUAD> pal;
    if (d.bpp <= 8) {
        const uint32_t n = head.TableEntries();
        const size_t entry = head.EntryBytes();
        // The whole colour table must lie inside the entry before any of it is read.
        if (pos + n * entry > len) {
            error = QStringLiteral("Truncated icon colour table");
            return false;
        }
        for (uint32_t i = 0; i < n; ++i, pos += entry) pal.push_back(MakeRGBQuad(p[pos + 2], p[pos + 1], p[pos]));
    }
    // Every earlier check keeps pos at or below len, so len - pos cannot wrap.
    if (xorBytes > len - pos) {
        error = QStringLiteral("Truncated icon image");
        return false;
    }
    // The picture's limits are checked before any memory is allocated for it.
    if (!out.CheckLimits(d.width, d.height, outBpp, true, &error)) return false;
    if (!out.Create(d.width, d.height, outBpp)) {
        error = out.GetLastError();
        return false;
    }
    if (!pal.empty()) out.SetPalette(pal.data(), uint32_t(pal.size()));
    if (!CxDibUnpack(d, p + pos, size_t(xorBytes), out, true, error)) return false;
    pos += size_t(xorBytes);
    // Pictures with their own alpha ignore the mask; a missing mask (some
    // writers leave it out) means opaque.
    if (!out.AlphaIsValid() && andStride * d.height <= len - pos) {
        const uint8_t* mask = p + pos;
        bool any = false;
        // The scan stops at the first nonzero byte; a mask that is all zeros leaves the picture
        // without an alpha channel.
        for (uint64_t i = 0; i < andStride * d.height && !any; ++i) any = mask[i] != 0;
        if (any) {
            if (!out.AlphaCreate()) {
                error = out.GetLastError();
                return false;
            }
            for (uint32_t y = 0; y < d.height; ++y) {
                const uint8_t* m = mask + y * andStride;
                uint8_t* a = out.AlphaGetPointer(0, long(y));
                // Pixel x is bit 7 - x % 8 of byte x / 8; for example x = 10 tests byte 1 against
                // 0x20. A set bit gives alpha 0.
                for (uint32_t x = 0; x < d.width; ++x) a[x] = (m[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
            }
        }
    }
    return true;
}

// Chooses PNG or bitmap by the first eight bytes; PNG data is decoded from a memory view of the
// entry's bytes, and fails when no PNG decoder is registered.
bool DecodeEntry(const uint8_t* p, size_t len, CxImage& out, const CxDecodeOptions& options, QString& error) {
    if (len >= 8 && std::memcmp(p, kPngSignature, 8) == 0) {
        const CxCodec* png = CxFindCodec(ImageFormat::Png);
        if (!png || !png->decode) {
            error = QStringLiteral("PNG icons are not supported");
            return false;
        }
        CxMemFile mem(p, len);
        return png->decode(mem, out, options, error);
    }
    return DecodeDibEntry(p, len, out, error);
}

// Sets the write-error text and returns false, so a caller can return its result directly.
bool WriteFailed(QString& error) {
    error = QStringLiteral("Write error");
    return false;
}

}  // namespace

// Needs 22 bytes (a 6-byte header plus one entry): reserved word 0, type 1 (icon) or 2 (cursor),
// and a nonzero count.
bool SniffICO(const uint8_t* head, size_t len) {
    if (len < 22 || Le16(head) != 0 || (Le16(head + 2) != 1 && Le16(head + 2) != 2) || Le16(head + 4) == 0)
        return false;
    // First directory entry: reserved byte zero, data after the directory.
    return head[9] == 0 && Le32(head + 18) >= 6u + 16u * Le16(head + 4);
}

namespace {

// The images of an icon file's directory that lie in the file, in the
// order the decode tries them: largest first, then deepest. False with the
// decode's text for a directory it refuses.
bool ReadEntries(const CxInput& input, std::vector<Entry>& entries, long& count, QString& error) {
    const uint8_t* data = input.data;
    const size_t size = input.size;
    if (size < 6 || Le16(data) != 0 || (Le16(data + 2) != 1 && Le16(data + 2) != 2)) {
        error = QStringLiteral("Not an icon file");
        return false;
    }
    count = Le16(data + 4);
    // The whole directory of 6 + 16 * count bytes must be in the file.
    if (count == 0 || 6 + size_t(count) * 16 > size) {
        error = QStringLiteral("Invalid icon directory");
        return false;
    }
    // In a cursor, bytes 4 to 7 of an entry do not give the depth, so it is taken from the colour
    // count.
    const bool cursor = Le16(data + 2) == 2;
    for (long i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + i * 16;
        Entry en;
        en.w = e[0] ? e[0] : 256;
        en.h = e[1] ? e[1] : 256;
        const uint32_t colours = e[2];
        en.bpp = cursor ? 0 : Le16(e + 6);
        // For example 16 colours gives 4 bits, 200 gives 8, and 0 gives 32.
        if (en.bpp == 0) en.bpp = colours == 0 ? 32 : (colours <= 2 ? 1 : (colours <= 16 ? 4 : 8));
        en.size = Le32(e + 8);
        en.offset = Le32(e + 12);
        // Entries that start at or past the end of the file, or have no data, are left out.
        if (en.offset >= size || en.size == 0) continue;
        // The cut-off is recorded before the size is clamped, so that only bytes inside the file
        // are read.
        en.cutOff = en.size > size - en.offset;
        en.size = uint32_t(std::min<uint64_t>(en.size, size - en.offset));
        entries.push_back(en);
    }
    if (entries.empty()) {
        error = QStringLiteral("Icon without images");
        return false;
    }
    // A stable sort orders by area and then depth, keeping directory order for ties: 48x48 at 32
    // bits comes before 48x48 at 8 bits, which comes before 32x32.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const uint64_t sa = uint64_t(a.w) * a.h, sb = uint64_t(b.w) * b.h;
        return sa != sb ? sa > sb : a.bpp > b.bpp;
    });
    return true;
}

// Decodes the first image of `entries` that decodes into `out`; else false
// with the first one's refusal, of its own kind, or cut off where its data
// reaches past the end of the file.
bool DecodeFirst(const CxInput& input, const std::vector<Entry>& entries, CxImage& out, const CxDecodeOptions& options,
                 QString& error) {
    QString first;
    CxImageError firstKind = CxImageError::None;
    for (const Entry& en : entries) {
        QString e;
        // Each attempt gets its own error text, so only the first failure's text is kept.
        if (DecodeEntry(input.data + en.offset, en.size, out, options, e)) return true;
        const CxImageError kind = out.GetLastErrorKind();
        // The failed attempt's picture and alpha are cleared before the next entry is tried.
        out.Destroy();
        out.AlphaDelete();
        if (first.isEmpty()) {
            first = e;
            // A cut-off entry whose failure has no more specific kind is reported as CutOff, which
            // InfoICO relies on.
            firstKind = en.cutOff && (kind == CxImageError::None || kind == CxImageError::Failed) ? CxImageError::CutOff
                                                                                                  : kind;
        }
        if (out.Cancelled()) break;
    }
    error = first;
    // The result is recorded on `out` so that callers can read the kind of failure.
    out.SetLastError(first, firstKind);
    return false;
}

}  // namespace

bool DecodeICO(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    std::vector<Entry> entries;
    long count = 0;
    if (!ReadEntries(input, entries, count, error) || !DecodeFirst(input, entries, out, options, error)) return false;
    out.SetFormat(ImageFormat::Ico);
    // The frame count is the directory's count, including entries that were skipped.
    out.SetNumFrames(count);
    return true;
}

bool InfoICO(CxFile& in, CxPictureInfo& info, QString& error) {
    // Icons are small: the image the decode gives tells, the one it makes
    // first; where none decodes because the file is cut off, the header of
    // the first one.
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    std::vector<Entry> entries;
    long count = 0;
    if (!ReadEntries(input, entries, count, error)) return false;
    CxImage img;
    // Decoded with default options, so the information describes the same image a plain decode
    // gives.
    if (DecodeFirst(input, entries, img, CxDecodeOptions{}, error)) {
        info = CxPictureInfo{img.GetWidth(), img.GetHeight(), img.GetBpp(), img.AlphaIsValid()};
        return true;
    }
    const Entry& en = entries.front();
    const uint8_t* p = input.data + en.offset;
    // Any failure other than a cut-off is returned as the decode's refusal.
    if (img.GetLastErrorKind() != CxImageError::CutOff) return false;
    if (en.size >= 8 && std::memcmp(p, kPngSignature, 8) == 0) {
        const CxCodec* png = CxFindCodec(ImageFormat::Png);
        CxMemFile mem(p, en.size);
        return png && png->info && png->info(mem, info, error);
    }
    // The refusal told stays the decode's.
    CxDibHeader head;
    CxDibLayout d;
    QString refused;
    if (!ReadDibEntryHeader(p, en.size, head, d, refused)) return false;
    // The same depth rule as the decode: 24 bits for anything deeper than 8, and alpha only at 32
    // bits.
    info = CxPictureInfo{d.width, d.height, d.bpp <= 8 ? uint32_t(d.bpp) : 24u, d.bpp == 32};
    return true;
}

bool EncodeICO(CxFile& f, const CxImage& src, QString& error) {
    // Icons hold at most 256 x 256 pixels; larger pictures are scaled down
    // to fit, keeping their proportions.
    CxImage scaled;
    const CxImage* pimg = &src;
    const uint32_t sw = src.GetWidth(), sh = src.GetHeight();
    if (sw > kMaxSide || sh > kMaxSide) {
        // For example, 512x300 gives k = 0.5 and a 256x150 icon.
        const double k = double(kMaxSide) / double(std::max(sw, sh));
        // Each side is at least 1; for example 1000x1 would round to 0 and becomes 1.
        const long nw = std::max(1L, std::lround(sw * k)), nh = std::max(1L, std::lround(sh * k));
        scaled.Copy(src);
        if (!ximage::Resample(scaled, nw, nh, RS_BILINEAR) || !scaled.IsValid()) {
            error = QStringLiteral("Can't scale the picture to icon size");
            return false;
        }
        pimg = &scaled;
    }
    const CxImage& img = *pimg;
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    // A transparent index counts only when it lies inside the palette.
    const bool transIndex = img.GetBpp() <= 8 && img.GetTransIndex() >= 0 &&
                            uint32_t(img.GetTransIndex()) < img.GetNumColors();
    const bool alpha = img.AlphaIsValid() || transIndex;
    // Alpha or a transparent index makes a 32-bit BGRA entry; otherwise rows are written at the
    // picture's own depth.
    const uint32_t bpp = alpha ? 32 : img.GetBpp();
    const uint32_t colours = bpp <= 8 ? (1u << bpp) : 0;
    const uint32_t xorStride = uint32_t(ximage::RowBytes(w, bpp));
    const uint32_t andStride = uint32_t(ximage::RowBytes(w, 1));
    // The image is a 40-byte info header, the colour table, the colour rows and the mask.
    const uint32_t imageBytes = 40 + colours * 4 + (xorStride + andStride) * h;

    // The buffer starts zeroed, so reserved fields are 0 and the mask starts fully opaque.
    std::vector<uint8_t> b(6 + 16 + size_t(imageBytes), 0);
    PutLe16(b.data() + 2, 1);
    PutLe16(b.data() + 4, 1);
    uint8_t* e = b.data() + 6;
    e[0] = uint8_t(w >= 256 ? 0 : w);
    e[1] = uint8_t(h >= 256 ? 0 : h);
    e[2] = uint8_t(colours >= 256 ? 0 : colours);
    PutLe16(e + 4, 1);
    PutLe16(e + 6, uint16_t(bpp));
    PutLe32(e + 8, imageBytes);
    PutLe32(e + 12, 22);
    uint8_t* p = b.data() + 22;
    PutLe32(p, 40);
    PutLe32(p + 4, w);
    // The stored height counts both colour and mask rows, which the decode halves again.
    PutLe32(p + 8, h * 2);
    PutLe16(p + 12, 1);
    PutLe16(p + 14, uint16_t(bpp));
    PutLe32(p + 20, (xorStride + andStride) * h);
    p += 40;
    if (colours) {
        const RGBQUAD* pal = img.GetPalette();
        // Table slots beyond the picture's own colours stay zero.
        for (uint32_t i = 0; i < colours && i < img.GetNumColors(); ++i) {
            p[4 * i] = pal[i].rgbBlue;
            p[4 * i + 1] = pal[i].rgbGreen;
            p[4 * i + 2] = pal[i].rgbRed;
        }
        p += colours * 4;
    }
    uint8_t* mask = p + size_t(xorStride) * h;
    std::vector<uint8_t> bgr(size_t(w) * 3), idx(w);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = p + size_t(y) * xorStride;
        uint8_t* m = mask + size_t(y) * andStride;
        if (!alpha) {
            // Without alpha, each row's xorStride bytes are copied as they are and the mask stays
            // all zero.
            std::memcpy(row, img.GetBits(y), xorStride);
            continue;
        }
        RowToBGR(img, y, bgr.data());
        const uint8_t* a = img.AlphaGetPointer(0, long(y));
        if (transIndex) RowToIndices(img, y, idx.data());
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t av = a ? a[x] : 255;
            // Pixels of the transparent index get alpha 0.
            if (transIndex && idx[x] == uint8_t(img.GetTransIndex())) av = 0;
            row[4 * x] = bgr[3 * x];
            row[4 * x + 1] = bgr[3 * x + 1];
            row[4 * x + 2] = bgr[3 * x + 2];
            row[4 * x + 3] = av;
            // Fully transparent pixels also set their mask bit, at the position the decode reads
            // it from.
            if (av == 0) m[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
    }
    if (!f.WriteAll(b.data(), b.size())) return WriteFailed(error);
    return true;
}
