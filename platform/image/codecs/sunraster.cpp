/*
 * Reads and writes Sun raster pictures: a 32-byte big-endian header, an optional colour map stored
 * as all reds, then all greens, then all blues, and pixel rows padded to 16 bits. DecodeRAS reads
 * the whole input and checks the header. It also checks that the data is long enough before it
 * allocates anything, then fills the picture bottom row first, expanding run-length rows through
 * RasRunCode. EncodeRAS always writes the uncompressed standard type: 8-bit indices with a
 * 768-byte map, or 24-bit pixels with no map.
 */
#include "platform/image/codecs/sunraster.h"

#include "platform/image/bytes.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

constexpr uint32_t kMagic = 0x59a66a95;
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kTypeOld = 0, kTypeStandard = 1, kTypeRle = 2, kTypeRgb = 3;
constexpr uint32_t kMapNone = 0, kMapRgb = 1;

// Run-length code: 0x80 n v is n+1 copies of v, 0x80 0 a single 0x80; any
// other byte stands for itself.
struct RasRunCode {
    // Takes one code from p. The caller must have p < end, because the first byte is read
    // unchecked. It returns false only when a marker's count or value byte lies past end. Example:
    // 0x80 0x04 0x07 gives run 5 of value 7, and 0x80 0x00 gives one 0x80.
    bool operator()(const uint8_t*& p, const uint8_t* end, uint8_t& value, uint32_t& run) const {
        const uint8_t c = *p++;
        if (c != 0x80) {
            run = 1;
            value = c;
            return true;
        }
        if (p >= end) return false;
        const uint8_t count = *p++;
        if (count == 0) {
            run = 1;
            value = 0x80;
            return true;
        }
        if (p >= end) return false;
        value = *p++;
        run = uint32_t(count) + 1;
        return true;
    }
};

}  // namespace

bool SniffRAS(const uint8_t* head, size_t len) { return len >= 4 && Be32(head) == kMagic; }

bool DecodeRAS(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    const uint8_t* data = input.data;
    const size_t size = input.size;
    if (size < kHeaderSize || Be32(data) != kMagic) {
        error = QStringLiteral("Not a Sun raster file");
        return false;
    }
    const uint32_t w = Be32(data + 4), h = Be32(data + 8), depth = Be32(data + 12);
    const uint32_t type = Be32(data + 20), mapType = Be32(data + 24), mapLength = Be32(data + 28);
    if (!(depth == 1 || depth == 8 || depth == 24 || depth == 32)) {
        error = QStringLiteral("Unsupported Sun raster depth %1").arg(depth);
        return false;
    }
    if (!(type == kTypeOld || type == kTypeStandard || type == kTypeRle || type == kTypeRgb)) {
        error = QStringLiteral("Unsupported Sun raster type %1").arg(type);
        return false;
    }
    if (!(mapType == kMapNone || mapType == kMapRgb || mapType == 2)) {
        error = QStringLiteral("Unsupported Sun raster colour map");
        return false;
    }
    if (w == 0 || h == 0) {
        error = QStringLiteral("Invalid Sun raster size");
        return false;
    }
    // size - kHeaderSize cannot wrap, because size >= kHeaderSize was checked above.
    if (mapLength > size - kHeaderSize) {
        error = QStringLiteral("Truncated Sun raster file");
        return false;
    }
    const uint8_t* map = data + kHeaderSize;
    const uint8_t* pixels = map + mapLength;
    const size_t left = size - kHeaderSize - mapLength;
    // Rows are padded to 16 bits.
    const uint64_t rowBytes = ((uint64_t(w) * depth + 15) / 16) * 2;
    const bool rle = type == kTypeRle;
    // Run-length data needs three bytes per 256 output bytes at the least.
    if ((!rle && rowBytes * h > left) || (rle && (rowBytes * h + 255) / 256 * 3 > left)) {
        error = QStringLiteral("Truncated Sun raster file");
        return false;
    }
    // 1- and 8-bit pictures stay indexed at their own depth. 24- and 32-bit pictures both become
    // 24-bit BGR.
    const uint32_t outBpp = depth <= 8 ? depth : 24;
    const bool alpha = false;  // the fourth byte of 32-bit pixels is padding
    if (!out.CheckLimits(w, h, outBpp, alpha, &error)) return false;
    if (!out.Create(w, h, outBpp)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Ras);

    // Colour map: all reds, then all greens, then all blues.
    std::vector<uint8_t> lut[3];
    // n is capped at 256. With mapLength 768, entry i takes red map[i], green map[256+i] and blue
    // map[512+i]. Entries past n stay zero.
    if (mapType == kMapRgb && mapLength >= 3) {
        const uint32_t n = std::min<uint32_t>(mapLength / 3, 256);
        std::vector<RGBQUAD> pal(256);
        for (uint32_t i = 0; i < n; ++i)
            pal[i] = MakeRGBQuad(map[i], map[mapLength / 3 + i], map[2 * (mapLength / 3) + i]);
        if (depth <= 8) {
            out.SetPalette(pal.data(), out.GetNumColors());
        } else {
            // A map on a true-colour picture is a lookup table per channel.
            for (int c = 0; c < 3; ++c) {
                // Each table starts as the identity, so values at or past n pass through
                // unchanged.
                lut[c].resize(256);
                for (uint32_t i = 0; i < 256; ++i) lut[c][i] = uint8_t(i);
            }
            for (uint32_t i = 0; i < n; ++i) {
                lut[0][i] = pal[i].rgbRed;
                lut[1][i] = pal[i].rgbGreen;
                lut[2][i] = pal[i].rgbBlue;
            }
        }
    } else if (depth == 1) {
        // Set bits are black.
        out.SetPaletteColor(0, 255, 255, 255);
        out.SetPaletteColor(1, 0, 0, 0);
    }

    RunReader reader(pixels, pixels + left, RasRunCode{});
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    // raw steps through uncompressed rows. The length check above guarantees that all h rows of
    // rowBytes lie within the data.
    const uint8_t* raw = pixels;
    const bool rgbOrder = type == kTypeRgb;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* src;
        if (rle) {
            // A failed Fill discards the picture and reports truncation, rather than leaving the
            // remaining rows blank.
            if (!reader.Fill(row.data(), row.size())) {
                error = QStringLiteral("Truncated Sun raster data");
                out.Destroy();
                return false;
            }
            src = row.data();
        } else {
            src = raw;
            raw += rowBytes;
        }
        // File rows run top first and the picture's rows bottom first, so file row y lands in row
        // h-1-y.
        uint8_t* dst = out.GetBits(h - 1 - y);
        if (depth <= 8) {
            // Only the w*depth bits rounded up to bytes are copied, which drops the 16-bit
            // padding. Example: w=10 at depth 1 copies 2 bytes.
            std::memcpy(dst, src, size_t((uint64_t(w) * depth + 7) / 8));
        } else {
            const size_t step = depth / 8;
            // Bytes are taken as b, g, r, after skipping the leading pad byte of 32-bit pixels.
            // The RGB type stores them the other way round, so red and blue are swapped.
            const size_t off = depth == 32 ? 1 : 0;  // pad byte first
            for (uint32_t x = 0; x < w; ++x, src += step, dst += 3) {
                uint8_t b = src[off], g = src[off + 1], r = src[off + 2];
                if (rgbOrder) std::swap(r, b);
                // The tables are filled only when a colour map comes with a true-colour picture.
                if (!lut[0].empty()) {
                    r = lut[0][r];
                    g = lut[1][g];
                    b = lut[2][b];
                }
                dst[0] = b;
                dst[1] = g;
                dst[2] = r;
            }
        }
        if (!RowCheckpoint(out, y, h, error)) return false;
    }
    return true;
}

bool EncodeRAS(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    // Any picture of 8 bits or fewer is written as one byte per index. All others go through
    // RowToBGR as 24-bit pixels.
    const bool indexed = img.GetBpp() <= 8;
    const uint32_t depth = indexed ? 8 : 24;
    const uint32_t mapLength = indexed ? 768 : 0;
    const uint64_t rowBytes = ((uint64_t(w) * depth + 15) / 16) * 2;
    const uint64_t dataBytes = rowBytes * h;
    // The header stores the data length in 32 bits.
    if (dataBytes > 0xffffffffu) {
        error = QStringLiteral("Picture too large for Sun raster");
        return false;
    }
    std::vector<uint8_t> head(kHeaderSize + mapLength, 0);
    PutBe32(head.data(), kMagic);
    PutBe32(head.data() + 4, w);
    PutBe32(head.data() + 8, h);
    PutBe32(head.data() + 12, depth);
    PutBe32(head.data() + 16, uint32_t(dataBytes));
    PutBe32(head.data() + 20, kTypeStandard);
    PutBe32(head.data() + 24, indexed ? kMapRgb : kMapNone);
    PutBe32(head.data() + 28, mapLength);
    if (indexed) {
        const RGBQUAD* pal = img.GetPalette();
        // Entries past GetNumColors stay zero, because head was zero-filled.
        for (uint32_t i = 0; i < 256 && i < img.GetNumColors(); ++i) {
            head[kHeaderSize + i] = pal[i].rgbRed;
            head[kHeaderSize + 256 + i] = pal[i].rgbGreen;
            head[kHeaderSize + 512 + i] = pal[i].rgbBlue;
        }
    }
    if (!f.WriteAll(head.data(), head.size())) {
        error = QStringLiteral("Write error");
        return false;
    }
    // The padding starts at zero. Example: a 3-pixel 24-bit row has rowBytes 10 but only 9 pixel
    // bytes.
    std::vector<uint8_t> row(size_t(rowBytes), 0);
    for (uint32_t y = 0; y < h; ++y) {
        // Rows are written top first from the picture's bottom-first rows.
        const uint32_t lib = h - 1 - y;
        if (indexed)
            RowToIndices(img, lib, row.data());
        else
            RowToBGR(img, lib, row.data());
        if (!f.WriteAll(row.data(), row.size())) {
            error = QStringLiteral("Write error");
            return false;
        }
    }
    return true;
}
