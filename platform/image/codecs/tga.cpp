#include "platform/image/codecs/tga.h"

#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

constexpr size_t kHeaderSize = 18;

struct Header {
    uint8_t idLength = 0, mapType = 0, imageType = 0;
    uint16_t mapFirst = 0, mapLength = 0;
    uint8_t mapBits = 0;
    uint16_t width = 0, height = 0;
    uint8_t bits = 0, descriptor = 0;
};

Header ParseHeader(const uint8_t* p) {
    Header h;
    h.idLength = p[0];
    h.mapType = p[1];
    h.imageType = p[2];
    h.mapFirst = Le16(p + 3);
    h.mapLength = Le16(p + 5);
    h.mapBits = p[7];
    h.width = Le16(p + 12);
    h.height = Le16(p + 14);
    h.bits = p[16];
    h.descriptor = p[17];
    return h;
}

// Checks a header for a layout this decoder reads; the text says why not.
bool Plausible(const Header& h, QString* why) {
    auto fail = [&](const char* t) {
        if (why) *why = QString::fromLatin1(t);
        return false;
    };
    const uint8_t base = h.imageType & 7;  // 9..11 are the run-length forms of 1..3
    if (!(h.imageType == 1 || h.imageType == 2 || h.imageType == 3 || h.imageType == 9 || h.imageType == 10 ||
          h.imageType == 11))
        return fail("Unsupported TGA image type");
    if (h.mapType > 1) return fail("Invalid TGA colour map type");
    if (h.mapType == 1 && !(h.mapBits == 15 || h.mapBits == 16 || h.mapBits == 24 || h.mapBits == 32))
        return fail("Unsupported TGA colour map depth");
    if (base == 1 && (h.mapType != 1 || h.bits != 8)) return fail("Unsupported TGA colour-mapped layout");
    if (base == 2 && !(h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32))
        return fail("Unsupported TGA pixel depth");
    if (base == 3 && h.bits != 8 && h.bits != 16) return fail("Unsupported TGA grey depth");
    if (h.width == 0 || h.height == 0) return fail("Invalid TGA size");
    if (h.descriptor & 0xc0) return fail("Interleaved TGA files are not supported");
    return true;
}

// 5-5-5 colour (with the top bit as attribute) to 8-bit channels.
inline void From16(uint16_t v, uint8_t& r, uint8_t& g, uint8_t& b) {
    auto x = [](uint32_t c) { return uint8_t((c << 3) | (c >> 2)); };
    r = x((v >> 10) & 31);
    g = x((v >> 5) & 31);
    b = x(v & 31);
}

// The layout of a picture's pixels as its header tells it, and where they
// start; false with the decode's text for a header it refuses.
struct Layout {
    uint8_t base = 0;  // 1 colour-mapped, 2 true colour, 3 grey
    bool rle = false;
    bool greyAlpha = false;  // 16-bit grey: a grey byte and an alpha byte
    bool hasAlpha = false;
    uint32_t outBpp = 0;
    size_t bytesPP = 0;
    size_t mapPos = 0, mapEntryBytes = 0, pixelPos = 0;
    uint64_t pixels = 0;
};

bool ReadLayout(const Header& h, Layout& l, QString& error) {
    if (!Plausible(h, &error)) return false;
    l.base = h.imageType & 7;
    l.rle = h.imageType >= 9;
    l.greyAlpha = l.base == 3 && h.bits == 16;
    l.hasAlpha = l.greyAlpha || (l.base == 2 && (h.bits == 32 || (h.bits == 16 && (h.descriptor & 0x0f) == 1)));
    l.outBpp = l.base == 2 ? 24 : 8;
    l.bytesPP = size_t((h.bits + 7) / 8);
    l.mapPos = kHeaderSize + h.idLength;
    l.mapEntryBytes = h.mapType == 1 ? size_t((h.mapBits + 7) / 8) : 0;
    l.pixelPos = l.mapPos + size_t(h.mapLength) * l.mapEntryBytes;
    l.pixels = uint64_t(h.width) * h.height;
    return true;
}

// An alpha byte that is zero everywhere, in a file that declares no alpha
// bits, is padding, not transparency: whether the alpha plane stays, the
// pixels say.
bool AlphaByPixels(const Header& h, const Layout& l) {
    return l.hasAlpha && (h.bits == 32 || l.greyAlpha) && (h.descriptor & 0x0f) == 0;
}

// Hands the pixels of [p, end) to `each(index, pixel)` in file order, up
// to `l.pixels`, run-length packets expanded; `each` returns false to
// stop. The pixels handed on; fewer than `l.pixels` when the data ends
// first, or `each` stops.
template <class Each>
uint64_t ForEachPixel(const uint8_t* p, const uint8_t* end, const Layout& l, const Each& each) {
    uint64_t done = 0;
    if (!l.rle) {
        for (; done < l.pixels && size_t(end - p) >= l.bytesPP; ++done, p += l.bytesPP)
            if (!each(done, p)) break;
        return done;
    }
    // Packets may run across rows; they never reach past the picture.
    while (done < l.pixels && p < end) {
        const uint8_t c = *p++;
        const uint64_t n = std::min<uint64_t>((c & 0x7f) + 1u, l.pixels - done);
        if (c & 0x80) {
            if (size_t(end - p) < l.bytesPP) break;
            const uint8_t* pixel = p;
            p += l.bytesPP;
            for (uint64_t i = 0; i < n; ++i, ++done)
                if (!each(done, pixel)) return done;
        } else {
            if (uint64_t(end - p) < n * l.bytesPP) break;
            for (uint64_t i = 0; i < n; ++i, ++done, p += l.bytesPP)
                if (!each(done, p)) return done;
        }
    }
    return done;
}

}  // namespace

bool SniffTGA(const uint8_t* head, size_t len) {
    // No signature: only the header's plausibility.
    return len >= kHeaderSize && Plausible(ParseHeader(head), nullptr);
}

bool DecodeTGA(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    const uint8_t* data = input.data;
    const size_t size = input.size;
    if (size < kHeaderSize) {
        error = QStringLiteral("Not a TGA file");
        return false;
    }
    const Header h = ParseHeader(data);
    Layout l;
    if (!ReadLayout(h, l, error)) return false;
    // A file that ends before its colour map or its pixels is cut off.
    const auto cutOff = [&](const char* text) {
        error = QString::fromLatin1(text);
        out.SetLastError(error, CxImageError::CutOff);
        return false;
    };
    if (l.pixelPos > size) return cutOff("Truncated TGA file");
    const uint8_t* map = data + l.mapPos;
    const uint32_t w = h.width, ht = h.height;
    // Uncompressed data must be all there; run-length data needs at least
    // one packet of two bytes per 128 pixels, which bounds the work below
    // before anything is allocated.
    const size_t left = size - l.pixelPos;
    if (!l.rle && l.pixels * l.bytesPP > left) return cutOff("Truncated TGA file");
    if (l.rle && (l.pixels + 127) / 128 * (1 + l.bytesPP) > left) return cutOff("Truncated TGA file");
    if (!out.CheckLimits(w, ht, l.outBpp, l.hasAlpha, &error)) return false;
    if (!out.Create(w, ht, l.outBpp)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Tga);
    if (l.hasAlpha && !out.AlphaCreate()) {
        error = out.GetLastError();
        return false;
    }

    if (l.base == 1) {
        std::vector<RGBQUAD> pal(256);
        for (uint32_t i = 0; i < 256; ++i) {
            const int64_t k = int64_t(i) - h.mapFirst;
            if (k < 0 || k >= h.mapLength) continue;
            const uint8_t* e = map + size_t(k) * l.mapEntryBytes;
            uint8_t r, g, b;
            if (l.mapEntryBytes == 2)
                From16(Le16(e), r, g, b);
            else {
                b = e[0];
                g = e[1];
                r = e[2];
            }
            pal[i] = MakeRGBQuad(r, g, b);
        }
        out.SetPalette(pal.data(), 256);
    } else if (l.base == 3) {
        out.SetGrayPalette();
    }

    const bool topDown = (h.descriptor & 0x20) != 0;
    const bool rightToLeft = (h.descriptor & 0x10) != 0;
    const auto store = [&](uint64_t index, const uint8_t* pixel) {
        if ((index & 0xffff) == 0 && out.Cancelled()) return false;
        const uint32_t fy = uint32_t(index / w), fx = uint32_t(index % w);
        const uint32_t y = topDown ? ht - 1 - fy : fy;
        const uint32_t x = rightToLeft ? w - 1 - fx : fx;
        uint8_t* row = out.GetBits(y);
        if (l.outBpp == 8) {
            row[x] = pixel[0];
            if (l.greyAlpha) out.AlphaGetPointer(long(x), long(y))[0] = pixel[1];
            return true;
        }
        uint8_t* d = row + size_t(x) * 3;
        if (l.bytesPP == 2) {
            const uint16_t v = Le16(pixel);
            From16(v, d[2], d[1], d[0]);
            if (l.hasAlpha) out.AlphaGetPointer(long(x), long(y))[0] = (v & 0x8000) ? 255 : 0;
        } else {
            d[0] = pixel[0];
            d[1] = pixel[1];
            d[2] = pixel[2];
            if (l.hasAlpha) out.AlphaGetPointer(long(x), long(y))[0] = pixel[3];
        }
        return true;
    };
    if (ForEachPixel(data + l.pixelPos, data + size, l, store) < l.pixels) {
        const bool cancelled = out.Cancelled();
        out.Destroy();
        if (cancelled) {
            error = QStringLiteral("Cancelled");
            return false;
        }
        return cutOff("Truncated TGA run-length data");
    }
    if (AlphaByPixels(h, l)) {
        bool any = false;
        for (uint32_t y = 0; y < ht && !any; ++y) {
            const uint8_t* a = out.AlphaGetPointer(0, long(y));
            any = std::any_of(a, a + w, [](uint8_t v) { return v != 0; });
        }
        if (!any) out.AlphaDelete();
    }
    out.ReportProgress(1, 1);
    return true;
}

bool InfoTGA(CxFile& in, CxPictureInfo& info, QString& error) {
    const int64_t start = in.Tell();
    uint8_t head[kHeaderSize] = {};
    if (in.Read(head, kHeaderSize) != kHeaderSize) {
        error = QStringLiteral("Not a TGA file");
        return false;
    }
    const Header h = ParseHeader(head);
    Layout l;
    if (!ReadLayout(h, l, error)) return false;
    bool alpha = l.hasAlpha;
    if (AlphaByPixels(h, l)) {
        // Of the pixels there are: the alpha byte is the last of each.
        CxInput input;
        if (!in.Seek(start, SEEK_SET) || !ReadInput(in, input, error)) return false;
        alpha = false;
        if (l.pixelPos <= input.size)
            ForEachPixel(input.data + l.pixelPos, input.data + input.size, l, [&](uint64_t, const uint8_t* pixel) {
                alpha = pixel[l.bytesPP - 1] != 0;
                return !alpha;
            });
    }
    info = CxPictureInfo{h.width, h.height, l.outBpp, alpha};
    return true;
}

bool EncodeTGA(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    if (w > 0xffff || h > 0xffff) {
        error = QStringLiteral("Picture too large for TGA");
        return false;
    }
    const bool alpha = img.AlphaIsValid();
    uint8_t hd[kHeaderSize] = {};
    hd[2] = 2;  // uncompressed true colour
    PutLe16(hd + 12, uint16_t(w));
    PutLe16(hd + 14, uint16_t(h));
    hd[16] = alpha ? 32 : 24;
    hd[17] = alpha ? 8 : 0;  // alpha bits; bottom-left origin
    if (!f.WriteAll(hd, sizeof hd)) {
        error = QStringLiteral("Write error");
        return false;
    }
    const size_t bpp = alpha ? 4 : 3;
    std::vector<uint8_t> bgr(size_t(w) * 3), row(size_t(w) * bpp);
    for (uint32_t y = 0; y < h; ++y) {
        RowToBGR(img, y, bgr.data());
        const uint8_t* a = alpha ? img.AlphaGetPointer(0, long(y)) : nullptr;
        if (!a) {
            if (!f.WriteAll(bgr.data(), bgr.size())) {
                error = QStringLiteral("Write error");
                return false;
            }
            continue;
        }
        for (uint32_t x = 0; x < w; ++x) {
            row[4 * x] = bgr[3 * x];
            row[4 * x + 1] = bgr[3 * x + 1];
            row[4 * x + 2] = bgr[3 * x + 2];
            row[4 * x + 3] = a[x];
        }
        if (!f.WriteAll(row.data(), row.size())) {
            error = QStringLiteral("Write error");
            return false;
        }
    }
    return true;
}
