#include "platform/image/codecs/bmp.h"

#include "platform/image/bandresampler.h"
#include "platform/image/boxreducer.h"
#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/imagefile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// How a reduced-size decode reduces the picture: plain rows as they come;
// run-length rows are drawn whole, within the limits of the whole picture.
CxReduction Reduction(const CxDibLayout& d) {
    return d.compression == BI_RLE8 || d.compression == BI_RLE4 ? CxReduction::None : CxReduction::Rows;
}

using ximage::Le16;
using ximage::Le32;
using ximage::PutLe16;
using ximage::PutLe32;

// A channel of a bit-field pixel: shift and width of its mask, and the
// factor that scales its value to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        max = m >> shift;
        // Only the contiguous low run counts; stray higher bits are ignored.
        uint32_t run = 0;
        while (run < 32 && ((max >> run) & 1)) ++run;
        max = run >= 32 ? 0xffffffffu : ((1u << run) - 1);
    }
    uint8_t Get(uint32_t v) const {
        if (!max) return 0;
        const uint32_t c = (v >> shift) & max;
        if (max == 255) return uint8_t(c);
        return uint8_t((uint64_t(c) * 255 + max / 2) / max);
    }
};

// Writes one pixel index at (x, y), y a library row (bottom row first), with
// bounds checks.
inline void PutIndex(CxImage& out, uint32_t x, uint32_t y, uint8_t v) {
    if (x < out.GetWidth() && y < out.GetHeight()) out.BlindSetPixelIndex(long(x), long(y), v);
}

struct MemCursor {
    const uint8_t* data;
    size_t len;
    size_t pos;
};

size_t MemRead(void* ctx, uint8_t* buf, size_t n) {
    auto* c = static_cast<MemCursor*>(ctx);
    const size_t k = std::min(n, c->len - c->pos);
    std::memcpy(buf, c->data + c->pos, k);
    c->pos += k;
    return k;
}

}  // namespace

CxDibHeader CxReadDibHeader(const uint8_t* ih, uint32_t hs) {
    CxDibHeader h;
    h.core = hs == 12;
    if (h.core) {
        h.width = Le16(ih + 4);
        h.height = int16_t(Le16(ih + 6));
        h.bpp = Le16(ih + 10);
        return h;
    }
    h.width = int32_t(Le32(ih + 4));
    h.height = int32_t(Le32(ih + 8));
    h.bpp = Le16(ih + 14);
    h.compression = hs >= 20 ? Le32(ih + 16) : BI_RGB;
    h.xppm = hs >= 32 ? int32_t(Le32(ih + 24)) : 0;
    h.yppm = hs >= 32 ? int32_t(Le32(ih + 28)) : 0;
    h.clrUsed = hs >= 36 ? Le32(ih + 32) : 0;
    return h;
}

bool CxRleUnpack(const CxDibLayout& d, CxReadFn read, void* ctx, CxImage& out) {
    const bool rle4 = d.compression == BI_RLE4;
    const uint32_t h = d.height;
    uint32_t x = 0, line = 0;
    auto row = [&](uint32_t l) { return d.topDown ? h - 1 - l : l; };
    uint8_t pair[2];
    uint8_t lit[256];
    // Runs past the last row are read but not drawn, so a stream is left
    // after its end-of-bitmap code.
    while (read(ctx, pair, 2) == 2) {
        const uint8_t count = pair[0], val = pair[1];
        if (count) {
            for (uint32_t i = 0; i < count && x < d.width; ++i, ++x) {
                const uint8_t v = rle4 ? ((i & 1) ? (val & 0x0f) : (val >> 4)) : val;
                PutIndex(out, x, row(line), v);
            }
            continue;
        }
        if (val == 0) {  // end of line
            x = 0;
            ++line;
        } else if (val == 1) {  // end of bitmap
            return true;
        } else if (val == 2) {  // move right and up
            uint8_t delta[2];
            if (read(ctx, delta, 2) != 2) return line >= h;
            x += delta[0];
            line += delta[1];
        } else {  // literal run of val pixels, padded to 16 bits
            const uint32_t n = val;
            const size_t bytes = rle4 ? (n + 1) / 2 : n;
            const size_t padded = (bytes + 1) & ~size_t(1);
            const size_t got = read(ctx, lit, padded);
            if (got < bytes) return line >= h;
            for (uint32_t i = 0; i < n && x < d.width; ++i, ++x) {
                const uint8_t b = lit[rle4 ? i / 2 : i];
                const uint8_t v = rle4 ? ((i & 1) ? (b & 0x0f) : (b >> 4)) : b;
                PutIndex(out, x, row(line), v);
            }
            if (got < padded) return line >= h;
        }
    }
    return line >= h;
}

namespace {

// The plain (not run-length) rows of a layout: each stored row unpacked on
// its own, so that a decode can read the file a row at a time.
class PlainRows {
public:
    PlainRows(const CxDibLayout& d, bool keepAlpha) : m_d(d) {
        uint32_t rm = d.redMask, gm = d.greenMask, bm = d.blueMask;
        if (d.compression == BI_RGB || (rm | gm | bm) == 0) {
            if (d.bpp == 16) {
                rm = 0x7c00;
                gm = 0x03e0;
                bm = 0x001f;
            } else {
                rm = 0x00ff0000;
                gm = 0x0000ff00;
                bm = 0x000000ff;
            }
        }
        m_r = Channel(rm);
        m_g = Channel(gm);
        m_b = Channel(bm);
        const bool deep = d.bpp == 16 || d.bpp == 32;
        m_a = Channel(deep && keepAlpha ? d.alphaMask : 0);
        m_wantAlpha = deep && keepAlpha && d.alphaMask != 0;
        m_plain32 = d.bpp == 32 && rm == 0x00ff0000 && gm == 0x0000ff00 && bm == 0x000000ff;
        m_stride = d.bpp == 16 && d.rowBytes16 ? d.rowBytes16 : size_t(ximage::RowBytes(d.width, d.bpp));
    }

    // Whether the layout is one these rows unpack; false with the text.
    bool Supported(QString& error) const {
        const bool ok = (m_d.bpp == 1 || m_d.bpp == 4 || m_d.bpp == 8 || m_d.bpp == 24)
                            ? m_d.compression == BI_RGB
                            : (m_d.bpp == 16 || m_d.bpp == 32) &&
                                  (m_d.compression == BI_RGB || m_d.compression == BI_BITFIELDS);
        if (!ok)
            error = m_d.bpp == 1 || m_d.bpp == 4 || m_d.bpp == 8 || m_d.bpp == 16 || m_d.bpp == 24 || m_d.bpp == 32
                        ? QStringLiteral("compression type not supported")
                        : QStringLiteral("Unsupported bit count %1").arg(m_d.bpp);
        return ok;
    }
    size_t Stride() const { return m_stride; }
    // The bytes of a file's pixels: every row whole, the last one without
    // its padding.
    uint64_t Needed() const { return uint64_t(m_stride) * (m_d.height - 1) + (uint64_t(m_d.width) * m_d.bpp + 7) / 8; }
    // Whether the pixels may give an alpha plane (16 and 32 bits with an
    // alpha mask, when alpha is kept).
    bool WantAlpha() const { return m_wantAlpha; }

    // One stored row `s`, of which `n` bytes are there (fewer than the
    // stride at the end of the data), into the picture's row `dst` of
    // `dstBytes`: indices or blue-green-red as stored for 1 to 24 bits,
    // blue-green-red for 16 and 32; the alpha values into `a` when it is
    // given. True when one of them is not 0.
    bool Unpack(const uint8_t* s, size_t n, uint8_t* dst, size_t dstBytes, uint8_t* a) const {
        if (m_d.bpp <= 8 || m_d.bpp == 24) {
            std::memcpy(dst, s, std::min(n, dstBytes));
            return false;
        }
        const size_t bytesPP = m_d.bpp / 8;
        const uint32_t npx = uint32_t(std::min<size_t>(m_d.width, std::min(n, m_stride) / bytesPP));
        bool anyAlpha = false;
        if (m_plain32) {
            for (uint32_t x = 0; x < npx; ++x, dst += 3) {
                dst[0] = s[4 * x];
                dst[1] = s[4 * x + 1];
                dst[2] = s[4 * x + 2];
            }
        } else {
            for (uint32_t x = 0; x < npx; ++x, dst += 3) {
                const uint32_t v = bytesPP == 2 ? Le16(s + 2 * x) : Le32(s + 4 * x);
                dst[0] = m_b.Get(v);
                dst[1] = m_g.Get(v);
                dst[2] = m_r.Get(v);
            }
        }
        if (a) {
            for (uint32_t x = 0; x < npx; ++x) {
                a[x] = m_a.Get(bytesPP == 2 ? Le16(s + 2 * x) : Le32(s + 4 * x));
                anyAlpha |= a[x] != 0;
            }
        }
        return anyAlpha;
    }

private:
    const CxDibLayout& m_d;
    Channel m_r{0}, m_g{0}, m_b{0}, m_a{0};
    bool m_wantAlpha = false;
    bool m_plain32 = false;
    size_t m_stride = 0;
};

}  // namespace

bool CxDibUnpack(const CxDibLayout& d, const uint8_t* data, size_t len, CxImage& out, bool keepAlpha, QString& error) {
    if (!out.IsValid() || out.GetWidth() != d.width || out.GetHeight() != d.height) {
        error = QStringLiteral("Internal error: picture not created");
        return false;
    }
    const uint32_t h = d.height;
    if (d.compression == BI_RLE8 || d.compression == BI_RLE4) {
        MemCursor cur{data, len, 0};
        CxRleUnpack(d, MemRead, &cur, out);
        return true;
    }
    const PlainRows rows(d, keepAlpha);
    if (!rows.Supported(error)) return false;
    if (rows.WantAlpha() && !out.AlphaCreate()) {
        error = out.GetLastError();
        return false;
    }
    const size_t stride = rows.Stride();
    bool anyAlpha = false;
    for (uint32_t i = 0; i < h; ++i) {
        const size_t off = size_t(i) * stride;
        if (off >= len) break;
        const uint32_t y = d.topDown ? h - 1 - i : i;
        uint8_t* a = rows.WantAlpha() ? out.AlphaGetPointer(0, long(y)) : nullptr;
        anyAlpha |= rows.Unpack(data + off, std::min(stride, len - off), out.GetBits(y), out.GetEffWidth(), a);
    }
    // A fourth byte that is zero everywhere is padding, not transparency.
    if (rows.WantAlpha() && !anyAlpha) out.AlphaDelete();
    return true;
}

bool SniffBMP(const uint8_t* head, size_t len) {
    if (len < 18 || head[0] != 'B' || head[1] != 'M') return false;
    const uint32_t hs = Le32(head + 14);
    return hs == 12 || hs == 16 || hs == 40 || hs == 52 || hs == 56 || hs == 64 || hs == 108 || hs == 124;
}

namespace {

// What the headers of a BMP file say: the pixel layout (its size not yet
// checked against the limits) and where the pixels start.
struct BmpHead {
    CxDibHeader head;
    CxDibLayout d;
    uint32_t offBits = 0;
};

// Reads the headers of the BMP that `in` holds from its position on
// (`total` bytes), up to its colour table, and checks them as the decode
// does; false with the decode's text.
bool ReadBmpHead(CxFile& in, int64_t total, BmpHead& b, QString& error) {
    uint8_t fh[14];
    if (total < 14 + 12 || !in.ReadExact(fh, 14) || fh[0] != 'B' || fh[1] != 'M') {
        error = QStringLiteral("Not a BMP");
        return false;
    }
    b.offBits = Le32(fh + 10);
    uint8_t ih[124] = {};
    uint32_t hs = 0;
    if (!in.GetLE32(hs) || !(hs == 12 || (hs >= 16 && hs <= 124))) {
        error = QStringLiteral("Error reading BMP info");
        return false;
    }
    PutLe32(ih, hs);
    if (!in.ReadExact(ih + 4, hs - 4)) {
        error = QStringLiteral("Error reading BMP info");
        return false;
    }
    b.head = CxReadDibHeader(ih, hs);
    const CxDibHeader& head = b.head;
    CxDibLayout& d = b.d;
    int64_t width = head.width, height = head.height;
    d.bpp = head.bpp;
    d.compression = head.compression;
    if (!head.core) {
        if (hs >= 52) {
            d.redMask = Le32(ih + 40);
            d.greenMask = Le32(ih + 44);
            d.blueMask = Le32(ih + 48);
        }
        if (hs >= 56) d.alphaMask = Le32(ih + 52);
        if (hs == 16 || hs == 64) {
            // OS/2 2.x headers: only the plain forms are read.
            if (d.compression > BI_RLE4) {
                error = QStringLiteral("compression type not supported");
                return false;
            }
        }
    }
    if (width <= 0 || height == 0) {
        error = QStringLiteral("Invalid BMP size %1 x %2").arg(width).arg(height);
        return false;
    }
    d.topDown = height < 0;
    if (height < 0) height = -height;
    if (!(d.bpp == 1 || d.bpp == 4 || d.bpp == 8 || d.bpp == 16 || d.bpp == 24 || d.bpp == 32)) {
        error = QStringLiteral("Unsupported BMP bit count %1").arg(d.bpp);
        return false;
    }
    const bool okCompression = d.compression == BI_RGB || (d.compression == BI_RLE8 && d.bpp == 8) ||
                               (d.compression == BI_RLE4 && d.bpp == 4) ||
                               ((d.compression == BI_BITFIELDS || d.compression == 6) && (d.bpp == 16 || d.bpp == 32));
    if (!okCompression) {
        error = QStringLiteral("compression type not supported");
        return false;
    }
    if (d.topDown && (d.compression == BI_RLE8 || d.compression == BI_RLE4)) {
        error = QStringLiteral("Invalid BMP: top-down run-length data");
        return false;
    }
    // Masks after a 40-byte header.
    if (hs == 40 && (d.compression == BI_BITFIELDS || d.compression == 6)) {
        uint32_t m[4] = {};
        const int n = d.compression == 6 ? 4 : 3;
        for (int i = 0; i < n; ++i)
            if (!in.GetLE32(m[i])) {
                error = QStringLiteral("Error reading BMP info");
                return false;
            }
        d.redMask = m[0];
        d.greenMask = m[1];
        d.blueMask = m[2];
        d.alphaMask = m[3];
    }
    if (d.compression == 6) d.compression = BI_BITFIELDS;
    // 32-bit pixels without an alpha mask: a fourth byte that is used at all
    // is taken as alpha (CxDibUnpack drops an all-zero plane).
    if (d.bpp == 32 && d.alphaMask == 0 && d.compression == BI_RGB) d.alphaMask = 0xff000000u;
    d.width = uint32_t(width);
    d.height = uint32_t(height);
    return true;
}

// Reads the colour table that follows the headers (1, 4 and 8 bits) into
// `pal` and goes to the pixels, which start at `pixelStart` from `start`.
// The pixels start where the file header's offset says. A header that
// gives no count of entries (an OS/2 header, or a count of 0) may have a
// table shorter than its depth allows: the offset tells where it ends. An
// offset inside the headers, or inside a table of the size the header
// gives, is taken as wrong: the pixels follow the table then.
bool ReadBmpTable(CxFile& in, int64_t start, int64_t total, const BmpHead& b, std::vector<RGBQUAD>& pal,
                  int64_t& pixelStart, QString& error) {
    const int64_t tableAt = in.Tell() - start;
    const bool offsetGiven = int64_t(b.offBits) >= tableAt && int64_t(b.offBits) < total;
    if (b.d.bpp <= 8) {
        uint32_t n = b.head.TableEntries();
        if (offsetGiven && (b.head.core || b.head.clrUsed == 0))
            n = uint32_t(std::min<int64_t>(n, (int64_t(b.offBits) - tableAt) / b.head.EntryBytes()));
        pal.resize(n);
        uint8_t e[4];
        for (uint32_t i = 0; i < n; ++i) {
            if (!in.ReadExact(e, b.head.EntryBytes())) {
                error = QStringLiteral("Error reading BMP palette");
                return false;
            }
            pal[i] = MakeRGBQuad(e[2], e[1], e[0], 0);
        }
    }
    pixelStart = in.Tell() - start;
    if (offsetGiven && int64_t(b.offBits) >= pixelStart) pixelStart = b.offBits;
    if (!in.Seek(start + pixelStart, SEEK_SET)) {
        error = QStringLiteral("Error reading BMP data");
        return false;
    }
    return true;
}

// Whether the 16- or 32-bit pixels of `d` from the file's position on
// (`len` bytes) give an alpha plane: its mask picks a value that is not 0
// in some pixel (CxDibUnpack drops a plane of zeros). Read a block at a
// time (rows that fit one are read together), whatever size the header
// claims.
bool AnyAlpha(CxFile& in, const CxDibLayout& d, size_t len) {
    const Channel alpha(d.alphaMask);
    const uint64_t bytesPP = d.bpp / 8;
    const uint64_t stride = ximage::RowBytes(d.width, d.bpp);
    const int64_t pixels = in.Tell();
    uint8_t block[65536];
    const uint64_t rowsPerBlock = std::max<uint64_t>(1, sizeof block / stride);
    // Pixels [first, first + n) of the row at `off`, of which `have` bytes
    // from `at` are read.
    const auto anyIn = [&](const uint8_t* at, uint64_t have, uint64_t n) {
        const uint64_t k = std::min(n, have / bytesPP);
        for (uint64_t x = 0; x < k; ++x)
            if (alpha.Get(bytesPP == 2 ? Le16(at + 2 * x) : Le32(at + 4 * x)) != 0) return true;
        return false;
    };
    for (uint64_t row = 0, off = 0; row < d.height && off < len; row += rowsPerBlock, off += rowsPerBlock * stride) {
        if (!in.Seek(pixels + int64_t(off), SEEK_SET)) return false;
        if (rowsPerBlock > 1) {
            // Whole rows: those of the block that the data reaches.
            const size_t got = in.Read(block, size_t(std::min<uint64_t>(rowsPerBlock * stride, len - off)));
            for (uint64_t r = 0; r < rowsPerBlock && row + r < d.height && r * stride < got; ++r) {
                const uint64_t rowLen = std::min<uint64_t>(stride, len - off - r * stride);
                const uint64_t npx = std::min<uint64_t>(d.width, rowLen / bytesPP);
                if (anyIn(block + r * stride, got - r * stride, npx)) return true;
            }
            continue;
        }
        // A row wider than the block, a block at a time.
        const uint64_t npx = std::min<uint64_t>(d.width, std::min<uint64_t>(stride, len - off) / bytesPP);
        for (uint64_t done = 0; done < npx;) {
            const size_t want = size_t(std::min<uint64_t>(npx - done, sizeof block / bytesPP) * bytesPP);
            const size_t got = in.Read(block, want);
            if (anyIn(block, got, want / bytesPP)) return true;
            if (got < want) return false;
            done += want / bytesPP;
        }
    }
    return false;
}

size_t FileRead(void* ctx, uint8_t* buf, size_t n) { return static_cast<CxFile*>(ctx)->Read(buf, n); }

// Reads the plain rows of `d` from the file's position on (`len` bytes of
// pixels there) a block of rows at a time, in the order they are stored,
// and hands each to `put` (stored row index, its bytes, how many of them
// are there). Never holds more than a block, whatever size the header
// claims; a file in memory is read where it lies.
template <class Put>
bool ReadRows(CxFile& in, const CxDibLayout& d, size_t stride, uint64_t len, CxImage& out, Put put) {
    const uint8_t* mem = in.MemoryView();
    const uint8_t* at = mem ? mem + in.Tell() : nullptr;
    constexpr size_t kBlock = size_t(1) << 20;
    const uint64_t rowsPerBlock = std::max<uint64_t>(1, kBlock / stride);
    std::vector<uint8_t> block(mem ? 0 : size_t(std::min<uint64_t>(rowsPerBlock * stride, len)));
    for (uint64_t row = 0; row < d.height; row += rowsPerBlock) {
        const uint64_t off = row * stride;
        if (off >= len) break;
        const size_t want = size_t(std::min<uint64_t>(rowsPerBlock * stride, len - off));
        const uint8_t* rows = at ? at + off : block.data();
        const size_t got = at ? want : in.Read(block.data(), want);
        for (uint64_t r = 0; r < rowsPerBlock && row + r < d.height && r * stride < got; ++r)
            put(uint32_t(row + r), rows + r * stride, size_t(std::min<uint64_t>(stride, got - r * stride)));
        out.ReportProgress(int64_t(row), d.height);
        if (out.Cancelled()) return false;
        if (got < want) break;
    }
    return true;
}

}  // namespace

bool DecodeBMP(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
    const int64_t start = in.Tell();
    const int64_t total = in.Size() - start;
    BmpHead b;
    if (!ReadBmpHead(in, total, b, error)) return false;
    const CxDibHeader& head = b.head;
    const CxDibLayout& d = b.d;
    const bool rle = Reduction(d) == CxReduction::None;
    const PlainRows rows(d, true);
    if (!rle && !rows.Supported(error)) return false;
    const uint32_t outBpp = d.bpp <= 8 ? d.bpp : 24;
    // A reduced size is made from the rows as they come, and only it has
    // to fit the limits, with a row of the file and of its colours beside
    // it.
    const uint32_t factor = options.Reduced() && !rle
                                ? CxBoxReducer::Factor(d.width, d.height, options.maxWidth, options.maxHeight)
                                : 1;
    if (factor > 1 && uint64_t(rows.Stride()) + uint64_t(d.width) * 4 > CxImage::GetMaxBytes()) {
        error = out.RefuseOverMemory();
        return false;
    }
    if (factor == 1 && !out.CheckLimits(d.width, d.height, outBpp, d.bpp == 32, &error)) return false;

    std::vector<RGBQUAD> pal;
    int64_t pixelStart = 0;
    if (!ReadBmpTable(in, start, total, b, pal, pixelStart, error)) return false;
    const uint64_t avail = uint64_t(total - pixelStart);

    bool whole = true;
    if (factor > 1) {
        // 16 and 32 bits with an alpha mask give alpha only when a value is
        // not 0: a pass over the pixels tells before the reducer is made.
        const bool alpha = rows.WantAlpha() && AnyAlpha(in, d, size_t(avail));
        if (!in.Seek(start + pixelStart, SEEK_SET)) {
            error = QStringLiteral("Error reading BMP data");
            return false;
        }
        const bool grey = d.bpp <= 8 && std::all_of(pal.begin(), pal.end(), [](const RGBQUAD& c) {
                              return c.rgbRed == c.rgbGreen && c.rgbGreen == c.rgbBlue;
                          });
        CxBoxReducer reducer;
        if (!reducer.Begin(out, d.width, d.height, factor, grey, alpha, !d.topDown, error)) return false;
        std::vector<uint8_t> row(size_t(std::max<uint64_t>(rows.Stride(), uint64_t(d.width) * 3)));
        std::vector<uint8_t> colours(d.bpp <= 8 ? size_t(d.width) * (grey ? 1 : 3) : 0);
        std::vector<uint8_t> alphas(alpha ? d.width : 0);
        const auto put = [&](uint32_t, const uint8_t* s, size_t n) {
            // Pixels the data does not reach are black, as in a whole decode.
            std::fill(row.begin(), row.end(), uint8_t(0));
            std::fill(alphas.begin(), alphas.end(), uint8_t(0));
            rows.Unpack(s, n, row.data(), row.size(), alpha ? alphas.data() : nullptr);
            const uint8_t* pixels = row.data();
            if (d.bpp <= 8) {
                uint8_t* c = colours.data();
                for (uint32_t x = 0; x < d.width; ++x) {
                    const uint8_t i = ximage::IndexAt(row.data(), d.bpp, x);
                    const RGBQUAD q = i < pal.size() ? pal[i] : RGBQUAD{};
                    if (grey) {
                        *c++ = q.rgbRed;
                    } else {
                        *c++ = q.rgbBlue;
                        *c++ = q.rgbGreen;
                        *c++ = q.rgbRed;
                    }
                }
                pixels = colours.data();
            }
            reducer.AddRow(pixels, alpha ? alphas.data() : nullptr);
        };
        if (!ReadRows(in, d, rows.Stride(), avail, out, put)) {
            error = QStringLiteral("Cancelled");
            out.Destroy();
            return false;
        }
        whole = reducer.RowsAdded() == d.height && avail >= rows.Needed();
        reducer.Finish();
    } else {
        if (!out.Create(d.width, d.height, outBpp)) {
            error = out.GetLastError();
            return false;
        }
        if (!pal.empty()) out.SetPalette(pal.data(), uint32_t(pal.size()));
        if (rle) {
            whole = CxRleUnpack(d, FileRead, &in, out);
        } else {
            if (rows.WantAlpha() && !out.AlphaCreate()) {
                error = out.GetLastError();
                out.Destroy();
                return false;
            }
            bool anyAlpha = false;
            const auto put = [&](uint32_t i, const uint8_t* s, size_t n) {
                const uint32_t y = d.topDown ? d.height - 1 - i : i;
                uint8_t* a = rows.WantAlpha() ? out.AlphaGetPointer(0, long(y)) : nullptr;
                anyAlpha |= rows.Unpack(s, n, out.GetBits(y), out.GetEffWidth(), a);
            };
            if (!ReadRows(in, d, rows.Stride(), avail, out, put)) {
                error = QStringLiteral("Cancelled");
                out.Destroy();
                return false;
            }
            // A fourth byte that is zero everywhere is padding, not
            // transparency.
            if (rows.WantAlpha() && !anyAlpha) out.AlphaDelete();
            whole = avail >= rows.Needed();
        }
    }
    out.SetFormat(ImageFormat::Bmp);
    if (head.xppm > 0) out.SetXDPI(ximage::PpmToDpi(head.xppm));
    if (head.yppm > 0) out.SetYDPI(ximage::PpmToDpi(head.yppm));
    if (!whole) out.SetDecodeWarning(CxDecodeWarning::CutOff);
    out.ReportProgress(1, 1);
    return true;
}

bool InfoBMP(CxFile& in, CxPictureInfo& info, QString& error) {
    const int64_t start = in.Tell();
    const int64_t total = in.Size() - start;
    BmpHead b;
    std::vector<RGBQUAD> pal;
    int64_t pixelStart = 0;
    if (!ReadBmpHead(in, total, b, error) || !ReadBmpTable(in, start, total, b, pal, pixelStart, error)) return false;
    const CxDibLayout& d = b.d;
    // Only pixels with an alpha mask can give an alpha plane; whether they
    // do, the pixels say.
    const bool alpha = (d.bpp == 16 || d.bpp == 32) && d.alphaMask != 0 && AnyAlpha(in, d, size_t(total - pixelStart));
    info = CxPictureInfo{d.width, d.height, d.bpp <= 8 ? uint32_t(d.bpp) : 24u, alpha};
    info.reduction = Reduction(d);
    return true;
}

bool EncodeBMP(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const bool alpha = img.AlphaIsValid();
    const uint32_t bpp = alpha ? 32 : img.GetBpp();
    const uint32_t hs = alpha ? 108 : 40;
    const uint32_t ncolors = img.GetNumColors();
    const uint64_t stride = ximage::RowBytes(w, bpp);
    const uint64_t imageSize = stride * h;
    const uint64_t off = 14 + hs + uint64_t(alpha ? 0 : ncolors) * 4;
    if (off + imageSize > 0xffffffffull) {
        error = QStringLiteral("Picture too large for BMP");
        return false;
    }
    uint8_t hdr[14 + 108] = {};
    hdr[0] = 'B';
    hdr[1] = 'M';
    PutLe32(hdr + 2, uint32_t(off + imageSize));
    PutLe32(hdr + 10, uint32_t(off));
    uint8_t* ih = hdr + 14;
    PutLe32(ih, hs);
    PutLe32(ih + 4, w);
    PutLe32(ih + 8, h);
    PutLe16(ih + 12, 1);
    PutLe16(ih + 14, uint16_t(bpp));
    PutLe32(ih + 16, alpha ? BI_BITFIELDS : BI_RGB);
    PutLe32(ih + 20, uint32_t(imageSize));
    PutLe32(ih + 24, uint32_t(ximage::DpiToPpm(img.GetXDPI())));
    PutLe32(ih + 28, uint32_t(ximage::DpiToPpm(img.GetYDPI())));
    PutLe32(ih + 32, alpha ? 0 : ncolors);
    if (alpha) {
        PutLe32(ih + 40, 0x00ff0000);
        PutLe32(ih + 44, 0x0000ff00);
        PutLe32(ih + 48, 0x000000ff);
        PutLe32(ih + 52, 0xff000000);
        PutLe32(ih + 56, 0x73524742);  // 'sRGB'
    }
    if (!f.WriteAll(hdr, 14 + hs)) {
        error = QStringLiteral("Write error");
        return false;
    }
    if (!alpha) {
        if (ncolors && !f.WriteAll(img.GetPalette(), ncolors * 4)) {
            error = QStringLiteral("Write error");
            return false;
        }
        if (!f.WriteAll(img.GetBits(), size_t(imageSize))) {
            error = QStringLiteral("Write error");
            return false;
        }
        return true;
    }
    // 32 bits: colour (through the colour table for paletted pictures) plus alpha.
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* a = img.AlphaGetPointer(0, long(y));
        uint8_t* d = row.data();
        if (img.GetBpp() == 24) {
            const uint8_t* s = img.GetBits(y);
            for (uint32_t x = 0; x < w; ++x, s += 3, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = a[x];
            }
        } else {
            for (uint32_t x = 0; x < w; ++x, d += 4) {
                const RGBQUAD c = img.BlindGetPixelColor(long(x), long(y), false);
                d[0] = c.rgbBlue;
                d[1] = c.rgbGreen;
                d[2] = c.rgbRed;
                d[3] = a[x];
            }
        }
        if (!f.WriteAll(row.data(), row.size())) {
            error = QStringLiteral("Write error");
            return false;
        }
    }
    return true;
}
