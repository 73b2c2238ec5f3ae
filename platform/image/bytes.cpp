/*
 * Holds the shared codec helpers: a per-row checkpoint that lets decoders stop and report
 * progress, a mid-grey fill for rows a damaged file never delivered, and loading of a decoder's
 * input bytes. It also turns a picture's stored rows into plain layouts for encoders. Stored rows
 * are numbered from the bottom, so helpers given file rows from the top flip them with h - 1 - y.
 * The grey conversion is built on the blue-green-red one.
 */
#include "platform/image/bytes.h"

#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <algorithm>

namespace ximage {

bool RowCheckpoint(CxImage& out, uint32_t y, uint32_t h, QString& error) {
    // Only rows that are multiples of 64 (0, 64, 128 ...) look at the stop and report, so the cost
    // per row stays small; row 0 is checked too.
    if ((y & 63) != 0) return true;
    if (out.Cancelled()) {
        error = QStringLiteral("Cancelled");
        out.Destroy();
        return false;
    }
    out.ReportProgress(y, h);
    return true;
}

void BlankRows(CxImage& out, uint32_t first, uint32_t end) {
    const uint32_t h = out.GetHeight(), w = out.GetWidth();
    end = std::min(end, h);
    if (!out.IsValid() || first >= end) return;
    uint8_t value = 0x80;
    // Paletted pictures get the table entry nearest mid grey rather than the raw byte 0x80.
    if (out.IsIndexed()) value = out.GetNearestIndex(MakeRGBQuad(0x80, 0x80, 0x80));
    const uint32_t bpp = out.GetBpp();
    // Repeated index bits over a whole byte: 1 and 4 bits share the value.
    if (bpp == 4)
        value = uint8_t((value & 0x0f) * 0x11);
    else if (bpp == 1)
        value = (value & 1) ? 0xff : 0x00;
    // `used` is the bytes that hold pixels, e.g. w = 10 at 4 bits gives (40 + 7) / 8 = 5; the rest
    // of the padded row up to GetEffWidth is zeroed.
    const size_t used = (size_t(w) * bpp + 7) / 8, padded = out.GetEffWidth();
    for (uint32_t y = first; y < end; ++y) {
        // File row y from the top is stored row h - 1 - y.
        const uint32_t lib = h - 1 - y;
        uint8_t* row = out.GetBits(lib);
        std::fill_n(row, used, value);
        std::fill(row + used, row + padded, uint8_t(0));
        if (uint8_t* a = out.AlphaGetPointer(0, long(lib))) std::fill_n(a, w, uint8_t(0));
    }
}

bool ReadInput(CxFile& in, CxInput& input, QString& error) {
    const int64_t start = in.Tell();
    const int64_t left = in.Size() - start;
    if (left <= 0) {
        error = QStringLiteral("The file is empty");
        return false;
    }
    // A file in memory is used in place, with no size limit and no copy into store.
    if (const uint8_t* mem = in.MemoryView()) {
        input.data = mem + start;
        input.size = size_t(left);
        return true;
    }
    if (left > kMaxReadBytes) {
        error = QStringLiteral("The file is too large");
        return false;
    }
    input.store.resize(size_t(left));
    // Shrinks store to what Read returned, so a short read leaves size equal to the bytes actually
    // got.
    input.store.resize(in.Read(input.store.data(), input.store.size()));
    input.data = input.store.data();
    input.size = input.store.size();
    if (input.size == 0) {
        error = QStringLiteral("Can't read the file");
        return false;
    }
    return true;
}

void RowToIndices(const CxImage& img, uint32_t y, uint8_t* dst) {
    const uint8_t* s = img.GetBits(y);
    const uint32_t w = img.GetWidth();
    if (!s) return;
    const uint32_t bpp = img.GetBpp();
    if (bpp == 8) {
        std::copy(s, s + w, dst);
        return;
    }
    // Narrower depths unpack each index with IndexAt.
    for (uint32_t x = 0; x < w; ++x) dst[x] = IndexAt(s, bpp, x);
}

void RowToBGR(const CxImage& img, uint32_t y, uint8_t* dst) {
    const uint8_t* s = img.GetBits(y);
    const uint32_t w = img.GetWidth(), bpp = img.GetBpp();
    if (!s) return;
    if (bpp == 24) {
        std::copy(s, s + size_t(w) * 3, dst);
        return;
    }
    const RGBQUAD* pal = img.GetPalette();
    const uint32_t n = img.GetNumColors();
    auto expand = [&](auto&& index) {
        for (uint32_t x = 0; x < w; ++x, dst += 3) {
            const uint8_t i = index(x);
            // An index past the table, or a missing table, gives black.
            const RGBQUAD c = pal && i < n ? pal[i] : RGBQUAD{};
            dst[0] = c.rgbBlue;
            dst[1] = c.rgbGreen;
            dst[2] = c.rgbRed;
        }
    };
    // Eight bits a pixel, the common case, reads its bytes straight.
    if (bpp == 8)
        expand([s](uint32_t x) { return s[x]; });
    else
        expand([s, bpp](uint32_t x) { return IndexAt(s, bpp, x); });
}

void RowToGrey(const CxImage& img, uint32_t y, uint8_t* dst) {
    const uint32_t w = img.GetWidth();
    // Paletted and 24-bit pictures share one path through a temporary blue-green-red row; Luma
    // takes red, green, blue in that order.
    std::vector<uint8_t> bgr(size_t(w) * 3);
    RowToBGR(img, y, bgr.data());
    for (uint32_t x = 0; x < w; ++x) dst[x] = Luma(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
}

bool HasGreyRamp(const CxImage& img) {
    const RGBQUAD* pal = img.GetPalette();
    const uint32_t n = img.GetNumColors();
    if (!pal || n < 2) return false;
    for (uint32_t i = 0; i < n; ++i) {
        // Entry i must equal i * 255 / (n - 1) rounded down: for n = 16, entry 1 is 17 and entry
        // 15 is 255.
        const uint8_t v = uint8_t((i * 255) / (n - 1));
        if (pal[i].rgbRed != v || pal[i].rgbGreen != v || pal[i].rgbBlue != v) return false;
    }
    return true;
}

// With two entries the ramp means entry 0 is 0,0,0 and entry 1 is 255,255,255.
bool IsBlackWhite(const CxImage& img) { return img.GetBpp() == 1 && HasGreyRamp(img); }

}  // namespace ximage
