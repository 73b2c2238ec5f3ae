/*
 * Reads and writes TIFF with libtiff working on memory through custom stream callbacks. Each
 * handle keeps its own first error and first warning text, and its single allocations are capped.
 * DecodeTIF checks the magic and opens a handle over the input bytes. DecodePage then reads the
 * first page's tags and picks a path: DirectReader copies plain contiguous sample layouts, and
 * ReadConverted lets libtiff's RGBA reader convert everything else in bands. Both paths fill the
 * bottom-up rows of the picture and unpremultiply associated alpha. EncodeTIF writes one page into
 * a growing buffer and copies it to the file only after the handle is closed with no libtiff error
 * recorded.
 */
#include "platform/image/ximatif.h"

#include "platform/image/ximabytes.h"
#include "platform/image/ximafile.h"
#include "platform/image/ximage.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

// Any single buffer libtiff or this codec allocates for one strip, tile or
// band stays below this.
constexpr uint64_t kMaxChunkBytes = 256ull << 20;
// Rows of the colour-converting reader's raster per call.
constexpr uint64_t kMaxBandBytes = 64ull << 20;

// ---------------------------------------------------------------- messages

// libtiff's errors and warnings for one handle. They go to the picture's
// error text, never to stderr; each handle has its own, so decodes on
// several threads do not mix their texts.
struct Messages {
    // Only the first text of each kind is kept; later calls leave it unchanged.
    QString error;
    QString warning;
};

// vsnprintf cuts messages at 511 characters. A non-empty module name is prefixed as "module:
// text".
QString Format(const char* module, const char* fmt, va_list ap) {
    char buf[512];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    QString text = QString::fromLocal8Bit(buf);
    if (module && *module) text = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module), text);
    return text;
}

// Returning nonzero tells libtiff the message was handled, so its process-wide handler is not
// called.
int OnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* m = static_cast<Messages*>(user);
    // The first error names the cause; later ones are consequences.
    if (m && m->error.isEmpty()) m->error = Format(module, fmt, ap);
    return 1;
}

int OnWarning(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* m = static_cast<Messages*>(user);
    if (m && m->warning.isEmpty()) m->warning = Format(module, fmt, ap);
    return 1;
}

// ---------------------------------------------------------------- byte I/O

// Reading works on the input bytes in place; writing grows a buffer that is
// copied to the output file at the end (libtiff seeks back to patch offsets).
struct Stream {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t pos = 0;
    std::vector<uint8_t>* out = nullptr;
};

// A read is clamped to the bytes left, and at the end it returns 0.
tmsize_t ProcRead(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    if (n <= 0 || s->pos >= s->size) return 0;
    const uint64_t k = std::min<uint64_t>(uint64_t(n), s->size - s->pos);
    std::memcpy(buf, s->data + s->pos, size_t(k));
    s->pos += k;
    return tmsize_t(k);
}

// Writes may land past the end after a seek; the buffer grows to fit. Example: pos 100 and n 50
// give end 150, so the buffer grows to 150 bytes if it is smaller. data and size are refreshed
// because resize may move the storage.
tmsize_t ProcWrite(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    if (!s->out || n < 0) return -1;
    const uint64_t end = s->pos + uint64_t(n);
    if (end > (uint64_t(1) << 32)) return -1;   // classic TIFF offsets are 32-bit
    if (end > s->out->size()) s->out->resize(size_t(end));
    std::memcpy(s->out->data() + s->pos, buf, size_t(n));
    s->pos = end;
    s->data = s->out->data();
    s->size = s->out->size();
    return n;
}

// SEEK_SET keeps base 0. In write mode, seeking past the end zero-extends the buffer. In read
// mode, a seek past the end is allowed, and ProcRead then returns 0.
toff_t ProcSeek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Stream*>(h);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = int64_t(s->pos);
    else if (whence == SEEK_END) base = int64_t(s->size);
    const int64_t p = base + int64_t(off);
    if (p < 0 || (s->out && p > (int64_t(1) << 32))) return toff_t(-1);
    if (s->out && uint64_t(p) > s->out->size()) {
        s->out->resize(size_t(p));
        s->data = s->out->data();
        s->size = s->out->size();
    }
    s->pos = uint64_t(p);
    return toff_t(p);
}

int ProcClose(thandle_t) { return 0; }
toff_t ProcSize(thandle_t h) { return static_cast<Stream*>(h)->size; }

// In read mode libtiff may use the input bytes directly instead of reading them through ProcRead.
// Mapping is refused while writing, since the buffer can still move.
int ProcMap(thandle_t h, void** base, toff_t* size) {
    auto* s = static_cast<Stream*>(h);
    if (s->out) return 0;
    *base = const_cast<uint8_t*>(s->data);
    *size = s->size;
    return 1;
}
void ProcUnmap(thandle_t, void*, toff_t) {}

// A handle with our I/O, message routing and allocation limit.
TIFF* OpenHandle(Stream& s, const char* mode, Messages& msgs) {
    // The options route both message kinds to msgs and cap every single libtiff allocation at
    // kMaxChunkBytes (256 MiB).
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(opts, OnError, &msgs);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, OnWarning, &msgs);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxChunkBytes));
    TIFF* tif = TIFFClientOpenExt("TIFF", mode, &s, ProcRead, ProcWrite, ProcSeek, ProcClose, ProcSize, ProcMap,
                                  ProcUnmap, opts);
    TIFFOpenOptionsFree(opts);
    return tif;
}

// Closes the handle on every return path of DecodeTIF once it is opened.
struct HandleCloser {
    TIFF* tif;
    ~HandleCloser() {
        if (tif) TIFFClose(tif);
    }
};

// ---------------------------------------------------------------- decoding

// What the first page holds, from its tags.
struct PageInfo {
    // Fields keep these defaults when DecodePage finds no tag. The TIFF defaults are applied
    // through TIFFGetFieldDefaulted.
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE, sampleFormat = SAMPLEFORMAT_UINT, orientation = ORIENTATION_TOPLEFT;
    int alphaSample = -1;   // index of the alpha sample in a pixel, -1 none
    bool associated = false;
};

// Divides the premultiplied value by a/255 and rounds. Example: c 64 and a 128 give (16320 + 64) /
// 128 = 128. A zero alpha gives black.
uint8_t Unpremultiply(uint8_t c, uint8_t a) {
    if (a == 0) return 0;
    if (a == 255) return c;
    return uint8_t(std::min(255, (int(c) * 255 + a / 2) / a));
}

// Scales 0..65535 to 0..255 with rounding. Example: 32768 becomes 128.
inline uint8_t From16(uint16_t v) { return uint8_t((uint32_t(v) * 255 + 32767) / 65535); }

// Decoder for the layouts whose samples are copied straight: bilevel, grey
// and palette pictures of 1 to 8 bits (16-bit grey narrowed) and 8/16-bit
// RGB with or without alpha, interleaved.
class DirectReader {
public:
    DirectReader(TIFF* tif, const PageInfo& p, CxImage& out) : m_tif(tif), m_p(p), m_out(out) {}

    // A scanline must hold at least w * spp * bps bits. Example: w 10 and one 1-bit sample need
    // (10 + 7) / 8 = 2 bytes. m_scan is then the row stride of every strip buffer and band.
    bool Run(QString& error) {
        const uint64_t scan = TIFFScanlineSize64(m_tif);
        const uint64_t need = (uint64_t(m_p.w) * m_p.spp * m_p.bps + 7) / 8;
        if (scan < need || scan > kMaxChunkBytes) {
            error = QStringLiteral("Invalid TIFF scanline size");
            return false;
        }
        m_scan = size_t(scan);
        return TIFFIsTiled(m_tif) ? RunTiles(error) : RunStrips(error);
    }

private:
    // A missing or out-of-range rows-per-strip reads the page as one strip. Example: h 100 with
    // rps 32 reads strips of 32, 32, 32 and 4 rows. Cancellation is checked before each strip.
    bool RunStrips(QString& error) {
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(m_tif, TIFFTAG_ROWSPERSTRIP, &rps);
        if (rps == 0 || rps > m_p.h) rps = m_p.h;
        if (uint64_t(rps) * m_scan > kMaxChunkBytes) {
            error = QStringLiteral("TIFF strips too large");
            return false;
        }
        std::vector<uint8_t> buf(size_t(rps) * m_scan);
        for (uint32_t row = 0; row < m_p.h; row += rps) {
            if (m_out.Cancelled()) {
                error = QStringLiteral("Cancelled");
                return false;
            }
            const uint32_t rows = std::min(rps, m_p.h - row);
            const uint32_t strip = TIFFComputeStrip(m_tif, row, 0);
            const tmsize_t want = tmsize_t(size_t(rows) * m_scan);
            const tmsize_t got = TIFFReadEncodedStrip(m_tif, strip, buf.data(), want);
            if (got < 0) {
                error = QStringLiteral("Error reading TIFF strip %1").arg(strip);
                return false;
            }
            // A short strip leaves the rest of its rows blank.
            if (got < want) std::fill(buf.begin() + got, buf.begin() + want, uint8_t(0));
            for (uint32_t r = 0; r < rows; ++r) PutRow(row + r, buf.data() + size_t(r) * m_scan);
            m_out.ReportProgress(row + rows, m_p.h);
        }
        return true;
    }

    // The check tileRow * th <= tileSize keeps the row copies inside the tile buffer. Each band of
    // th rows is assembled from all tiles across the page before its rows are placed.
    bool RunTiles(QString& error) {
        uint32_t tw = 0, th = 0;
        TIFFGetField(m_tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(m_tif, TIFFTAG_TILELENGTH, &th);
        const uint64_t tileSize = TIFFTileSize64(m_tif);
        const uint64_t tileRow = TIFFTileRowSize64(m_tif);
        if (tw == 0 || th == 0 || tileSize == 0 || tileSize > kMaxChunkBytes || tileRow == 0 ||
            tileRow * th > tileSize) {
            error = QStringLiteral("Invalid TIFF tile size");
            return false;
        }
        const uint32_t bandRows = std::min(th, m_p.h);
        if (uint64_t(bandRows) * m_scan > kMaxChunkBytes) {
            error = QStringLiteral("TIFF tiles too large");
            return false;
        }
        std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
        std::vector<uint8_t> band(size_t(bandRows) * m_scan);
        const uint64_t bitsPerPixel = uint64_t(m_p.spp) * m_p.bps;
        for (uint32_t ty = 0; ty < m_p.h; ty += th) {
            const uint32_t rows = std::min(th, m_p.h - ty);
            std::fill(band.begin(), band.end(), uint8_t(0));
            for (uint32_t tx = 0; tx < m_p.w; tx += tw) {
                if (m_out.Cancelled()) {
                    error = QStringLiteral("Cancelled");
                    return false;
                }
                const uint32_t t = TIFFComputeTile(m_tif, tx, ty, 0, 0);
                const tmsize_t got = TIFFReadEncodedTile(m_tif, t, tile.data(), tmsize_t(tileSize));
                if (got < 0) {
                    error = QStringLiteral("Error reading TIFF tile %1").arg(t);
                    return false;
                }
                // Tiles are a multiple of 16 pixels wide, so a tile starts on
                // a byte in the row.
                const size_t dstOff = size_t(uint64_t(tx) * bitsPerPixel / 8);
                // A tile can begin in the padding past the page's width; such tiles are skipped.
                // The last real tile is cut to the bytes left in the scanline.
                if (dstOff >= m_scan) continue;
                const size_t n = std::min<size_t>(size_t(tileRow), m_scan - dstOff);
                for (uint32_t r = 0; r < rows; ++r)
                    std::memcpy(band.data() + size_t(r) * m_scan + dstOff, tile.data() + size_t(r) * tileRow, n);
            }
            for (uint32_t r = 0; r < rows; ++r) PutRow(ty + r, band.data() + size_t(r) * m_scan);
            m_out.ReportProgress(ty + rows, m_p.h);
        }
        return true;
    }

    // File row y (0 = first stored row) into the picture.
    void PutRow(uint32_t y, const uint8_t* src) {
        // File rows are top-down, but picture rows count from the bottom. Example: h 100 puts file
        // row 0 at picture row 99. Only bottom-left orientation keeps y as is; every other value
        // is placed as top-left.
        const uint32_t lib = m_p.orientation == ORIENTATION_BOTLEFT ? y : m_p.h - 1 - y;
        uint8_t* dst = m_out.GetBits(lib);
        uint8_t* alpha = m_p.alphaSample >= 0 ? m_out.AlphaGetPointer(0, long(lib)) : nullptr;
        if (!dst) return;
        const uint32_t w = m_p.w;
        const uint32_t outBpp = m_out.GetBpp();
        // YCbCr reaches this path only as JPEG with RGB colour mode, so its samples are already R,
        // G, B. They are written in BGR order.
        if (m_p.photometric == PHOTOMETRIC_RGB || m_p.photometric == PHOTOMETRIC_YCBCR) {
            const uint32_t spp = m_p.spp;
            if (m_p.bps == 8) {
                for (uint32_t x = 0; x < w; ++x, src += spp, dst += 3) {
                    uint8_t r = src[0], g = src[1], b = src[2];
                    if (alpha) {
                        const uint8_t a = src[m_p.alphaSample];
                        if (m_p.associated) {
                            r = Unpremultiply(r, a);
                            g = Unpremultiply(g, a);
                            b = Unpremultiply(b, a);
                        }
                        alpha[x] = a;
                    }
                    dst[0] = b; dst[1] = g; dst[2] = r;
                }
            } else {   // 16 bits, host order after libtiff's swapping
                for (uint32_t x = 0; x < w; ++x, src += 2 * spp, dst += 3) {
                    uint16_t s[4] = {};
                    // Only the three colour samples are copied; alpha is read separately at its
                    // own sample index.
                    std::memcpy(s, src, 2 * std::min<uint32_t>(spp, 3));
                    uint8_t r = From16(s[0]), g = From16(s[1]), b = From16(s[2]);
                    if (alpha) {
                        uint16_t a16;
                        std::memcpy(&a16, src + 2 * m_p.alphaSample, 2);
                        const uint8_t a = From16(a16);
                        if (m_p.associated) {
                            r = Unpremultiply(r, a);
                            g = Unpremultiply(g, a);
                            b = Unpremultiply(b, a);
                        }
                        alpha[x] = a;
                    }
                    dst[0] = b; dst[1] = g; dst[2] = r;
                }
            }
            return;
        }
        // One colour sample (plus maybe alpha): grey or palette.
        if (m_p.spp == 1 && m_p.bps == outBpp) {
            std::memcpy(dst, src, size_t((uint64_t(w) * outBpp + 7) / 8));
            return;
        }
        // Each 2-bit value becomes one nibble. Example: x 5 reads byte 1 at shift 4 and writes the
        // low nibble of byte 2.
        if (m_p.bps == 2) {   // into 4 bits
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t v = (src[x >> 2] >> (6 - 2 * (x & 3))) & 3;
                uint8_t& d = dst[x >> 1];
                d = (x & 1) ? uint8_t((d & 0xf0) | v) : uint8_t((d & 0x0f) | (v << 4));
            }
            return;
        }
        const uint32_t spp = m_p.spp;
        // 8- and 16-bit grey, possibly with alpha as the second sample, are narrowed to one byte
        // per pixel.
        if (m_p.bps == 8) {
            for (uint32_t x = 0; x < w; ++x, src += spp) {
                dst[x] = src[0];
                if (alpha) {
                    alpha[x] = src[m_p.alphaSample];
                    if (m_p.associated) dst[x] = Unpremultiply(dst[x], alpha[x]);
                }
            }
        } else if (m_p.bps == 16) {
            for (uint32_t x = 0; x < w; ++x, src += 2 * spp) {
                uint16_t v;
                std::memcpy(&v, src, 2);
                dst[x] = From16(v);
                if (alpha) {
                    std::memcpy(&v, src + 2 * m_p.alphaSample, 2);
                    alpha[x] = From16(v);
                    if (m_p.associated) dst[x] = Unpremultiply(dst[x], alpha[x]);
                }
            }
        }
    }

    TIFF* m_tif;
    const PageInfo& m_p;
    CxImage& m_out;
    size_t m_scan = 0;
};

// Every other layout (CMYK, separate planes, YCbCr, CIE Lab, odd depths)
// through libtiff's colour-converting reader, a band of rows at a time.
bool ReadConverted(TIFF* tif, const PageInfo& p, CxImage& out, QString& error) {
    // Refuses layouts that libtiff's RGBA reader can't handle. The End guard makes sure
    // TIFFRGBAImageEnd runs on every return after Begin succeeds.
    char emsg[1024] = {};
    if (!TIFFRGBAImageOK(tif, emsg)) {
        error = QStringLiteral("Unsupported TIFF layout: %1").arg(QString::fromLocal8Bit(emsg));
        return false;
    }
    TIFFRGBAImage img;
    std::memset(&img, 0, sizeof img);
    if (!TIFFRGBAImageBegin(&img, tif, 0, emsg)) {
        error = QStringLiteral("Unsupported TIFF layout: %1").arg(QString::fromLocal8Bit(emsg));
        return false;
    }
    struct End {
        TIFFRGBAImage* img;
        ~End() { TIFFRGBAImageEnd(img); }
    } end{&img};
    // Top-left orientation makes raster row 0 the top row of the band.
    img.req_orientation = ORIENTATION_TOPLEFT;
    const bool hasAlpha = img.alpha == EXTRASAMPLE_ASSOCALPHA || img.alpha == EXTRASAMPLE_UNASSALPHA;
    if (hasAlpha && !out.AlphaCreate()) {
        error = out.GetLastError();
        return false;
    }
    // Bands follow the file's strips or tiles, so no strip is decoded twice,
    // unless one strip alone would make the band too large.
    uint32_t unit = 0;
    if (TIFFIsTiled(tif)) TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    if (unit == 0 || unit > p.h) unit = p.h;
    uint32_t band = unit;
    const uint64_t rowBytes = uint64_t(p.w) * 4;
    // A band is limited to kMaxBandBytes of 32-bit pixels. Example: width 100000 gives 400000
    // bytes per row, so a band holds 67108864 / 400000 = 167 rows.
    if (band * rowBytes > kMaxBandBytes) band = uint32_t(std::max<uint64_t>(1, kMaxBandBytes / rowBytes));
    std::vector<uint32_t> raster(size_t(band) * p.w);
    for (uint32_t row = 0; row < p.h; row += band) {
        if (out.Cancelled()) {
            error = QStringLiteral("Cancelled");
            return false;
        }
        const uint32_t rows = std::min(band, p.h - row);
        img.row_offset = int(row);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), p.w, rows)) {
            error = QStringLiteral("Error reading TIFF data");
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            // The raster is top-down, so raster row r of this band goes to picture row h - 1 -
            // (row + r).
            const uint32_t lib = p.h - 1 - (row + r);
            uint8_t* dst = out.GetBits(lib);
            uint8_t* a = hasAlpha ? out.AlphaGetPointer(0, long(lib)) : nullptr;
            const uint32_t* s = raster.data() + size_t(r) * p.w;
            for (uint32_t x = 0; x < p.w; ++x, dst += 3) {
                const uint32_t v = s[x];
                uint8_t cr = uint8_t(TIFFGetR(v)), cg = uint8_t(TIFFGetG(v)), cb = uint8_t(TIFFGetB(v));
                if (a) {
                    // The reader hands out premultiplied colours.
                    const uint8_t al = uint8_t(TIFFGetA(v));
                    a[x] = al;
                    cr = Unpremultiply(cr, al);
                    cg = Unpremultiply(cg, al);
                    cb = Unpremultiply(cb, al);
                }
                dst[0] = cb; dst[1] = cg; dst[2] = cr;
            }
        }
        out.ReportProgress(row + rows, p.h);
    }
    return true;
}

// Only inch and centimetre units are used; others leave the resolution unchanged. Centimetre
// values are scaled by 2.54, so 118.11 per cm becomes 300 dpi. Results outside 1 to 1e6, or not
// finite, are ignored per axis.
void SetResolution(TIFF* tif, CxImage& out) {
    float xr = 0, yr = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit != RESUNIT_INCH && unit != RESUNIT_CENTIMETER) return;
    const double f = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    auto dpi = [&](float v) -> long {
        const double d = double(v) * f;
        if (!std::isfinite(d) || d < 1.0 || d > 1e6) return 0;
        return long(std::floor(d + 0.5));
    };
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xr) && dpi(xr) > 0) out.SetXDPI(dpi(xr));
    if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yr) && dpi(yr) > 0) out.SetYDPI(dpi(yr));
}

bool DecodePage(TIFF* tif, CxImage& out, QString& error) {
    PageInfo p;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.h)) {
        error = QStringLiteral("TIFF page without size");
        return false;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &p.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &p.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &p.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &p.sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &p.orientation);
    // Without a photometric tag, three or more samples are taken as RGB and anything less as grey
    // with black at 0.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric))
        p.photometric = p.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (p.spp == 0 || p.bps == 0) {
        error = QStringLiteral("Invalid TIFF sample layout");
        return false;
    }

    // JPEG-compressed YCbCr comes out as RGB when libjpeg converts it.
    if (p.photometric == PHOTOMETRIC_YCBCR && p.compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);

    const int colours = (p.photometric == PHOTOMETRIC_RGB || p.photometric == PHOTOMETRIC_YCBCR) ? 3 : 1;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // Only the first extra sample is checked for alpha. It is expected right after the colour
    // samples.
    if (p.spp > colours) {
        if (extraCount > 0 && extraTypes) {
            if (extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA) {
                p.alphaSample = colours;
                p.associated = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
            }
        } else if (colours == 3 && p.spp == 4) {
            p.alphaSample = 3;   // RGBA written without the extra-samples tag
        }
    }

    // The direct path needs interleaved unsigned samples. Grey keeps 1 bit, goes from 2 or 4 bits
    // to 4, and from 8 or 16 bits to 8. Palette keeps 1, 4 or 8 bits and widens 2 bits to 4. RGB
    // and JPEG YCbCr become 24 bits. Everything else goes to the converting reader at 24 bits.
    const bool contigUint = p.planar == PLANARCONFIG_CONTIG && p.sampleFormat == SAMPLEFORMAT_UINT;
    const bool jpegRgb = p.photometric == PHOTOMETRIC_YCBCR && p.compression == COMPRESSION_JPEG && p.bps == 8 &&
                         p.spp == 3;
    bool direct = false;
    uint32_t outBpp = 24;
    if (contigUint) {
        switch (p.photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE:
            if ((p.spp == 1 && (p.bps == 1 || p.bps == 2 || p.bps == 4 || p.bps == 8 || p.bps == 16)) ||
                (p.spp == 2 && p.alphaSample == 1 && (p.bps == 8 || p.bps == 16))) {
                direct = true;
                outBpp = p.bps == 1 ? 1 : (p.bps <= 4 ? 4 : 8);
            }
            break;
        case PHOTOMETRIC_PALETTE:
            if (p.spp == 1 && (p.bps == 1 || p.bps == 2 || p.bps == 4 || p.bps == 8)) {
                direct = true;
                outBpp = p.bps == 1 ? 1 : (p.bps <= 4 ? 4 : 8);
            }
            break;
        case PHOTOMETRIC_RGB:
            direct = p.spp >= 3 && (p.bps == 8 || p.bps == 16);
            break;
        default:
            direct = jpegRgb;
            break;
        }
    }
    const bool alpha = p.alphaSample >= 0;
    // Size and depth are checked before any buffer is allocated.
    if (!CxImage::CheckDimensions(p.w, p.h, outBpp, alpha, &error)) return false;

    // Colour map before allocating: a palette page without one is broken.
    uint16_t *mr = nullptr, *mg = nullptr, *mb = nullptr;
    if (direct && p.photometric == PHOTOMETRIC_PALETTE && !TIFFGetField(tif, TIFFTAG_COLORMAP, &mr, &mg, &mb)) {
        error = QStringLiteral("TIFF palette page without colour map");
        return false;
    }

    if (!out.Create(p.w, p.h, outBpp)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Tif);
    SetResolution(tif, out);

    if (!direct) return ReadConverted(tif, p, out, error);

    if (alpha && !out.AlphaCreate()) {
        error = out.GetLastError();
        return false;
    }
    if (outBpp <= 8) {
        // A palette map is read as 8-bit values only if none of its first 2^bps entries exceeds
        // 255; otherwise the high byte is used. Grey ramps spread n levels over 0..255. Example: 2
        // bits gives 0, 85, 170 and 255 in the first four of the 16 entries. Min-is-white ramps
        // are inverted.
        const uint32_t levels = 1u << std::min<uint32_t>(p.bps, 8);
        std::vector<RGBQUAD> pal(out.GetNumColors());
        if (p.photometric == PHOTOMETRIC_PALETTE) {
            // Some writers store 8-bit values in the 16-bit map.
            bool eightBit = true;
            for (uint32_t i = 0; i < levels; ++i)
                if (mr[i] > 255 || mg[i] > 255 || mb[i] > 255) eightBit = false;
            auto c = [&](uint16_t v) { return uint8_t(eightBit ? v : v >> 8); };
            for (uint32_t i = 0; i < levels && i < pal.size(); ++i) pal[i] = MakeRGBQuad(c(mr[i]), c(mg[i]), c(mb[i]));
        } else {
            const uint32_t n = p.bps >= 8 ? 256 : levels;
            for (uint32_t i = 0; i < n && i < pal.size(); ++i) {
                uint8_t v = uint8_t((i * 255) / (n - 1));
                if (p.photometric == PHOTOMETRIC_MINISWHITE) v = uint8_t(255 - v);
                pal[i] = MakeRGBQuad(v, v, v);
            }
        }
        out.SetPalette(pal.data(), uint32_t(pal.size()));
    }
    DirectReader reader(tif, p, out);
    return reader.Run(error);
}

// ---------------------------------------------------------------- encoding

uint16_t ChooseCompression(uint32_t option, bool bilevel) {
    auto fax = [&](uint16_t c) { return bilevel ? c : uint16_t(COMPRESSION_LZW); };
    switch (option) {
    case 1: return COMPRESSION_NONE;
    case 2: return fax(COMPRESSION_CCITTRLE);
    case 3: return fax(COMPRESSION_CCITTFAX3);
    case 4: return fax(COMPRESSION_CCITTFAX4);
    case 5: return COMPRESSION_LZW;
    case 7: return COMPRESSION_JPEG;
    case 8:
    case 32946: return COMPRESSION_ADOBE_DEFLATE;
    case 32773: return COMPRESSION_PACKBITS;
    default: return fax(COMPRESSION_CCITTFAX4);
    }
}

// Indexed pictures without alpha are written as grey when they have a grey ramp, and as a palette
// otherwise. JPEG can't store a palette, so those pictures go through RGB, and grey is widened to
// 8 bits. RGB with JPEG is tagged YCbCr, and libtiff converts the RGB rows it is given. Alpha is
// written as a fourth, unassociated sample.
bool WritePage(TIFF* tif, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const bool alpha = img.AlphaIsValid();
    const bool indexed = img.GetBpp() <= 8;
    const bool bilevel = !alpha && IsBlackWhite(img);
    const uint16_t compression = ChooseCompression(img.GetEncodeOption(), bilevel);
    const bool jpeg = compression == COMPRESSION_JPEG;

    // Layout of the written samples.
    enum class Kind { Grey, Palette, Rgb } kind = Kind::Rgb;
    uint16_t bps = 8;
    if (indexed && !alpha && HasGreyRamp(img)) {
        kind = Kind::Grey;
        bps = jpeg ? 8 : uint16_t(img.GetBpp());
    } else if (indexed && !alpha && !jpeg) {
        kind = Kind::Palette;
        bps = uint16_t(img.GetBpp());
    }
    const uint16_t spp = kind == Kind::Rgb ? (alpha ? 4 : 3) : 1;
    const bool ycbcr = jpeg && kind == Kind::Rgb && !alpha;

    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    uint16_t photometric = PHOTOMETRIC_RGB;
    if (kind == Kind::Grey) photometric = PHOTOMETRIC_MINISBLACK;
    else if (kind == Kind::Palette) photometric = PHOTOMETRIC_PALETTE;
    else if (ycbcr) photometric = PHOTOMETRIC_YCBCR;
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    if (alpha) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (kind == Kind::Palette) {
        const uint32_t n = 1u << bps;
        std::vector<uint16_t> r(n), g(n), b(n);
        const RGBQUAD* pal = img.GetPalette();
        for (uint32_t i = 0; i < n && i < img.GetNumColors(); ++i) {
            // Multiplying by 257 maps 0..255 onto the full 16-bit range, so 255 becomes 65535.
            r[i] = uint16_t(pal[i].rgbRed * 257);
            g[i] = uint16_t(pal[i].rgbGreen * 257);
            b[i] = uint16_t(pal[i].rgbBlue * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    if (jpeg) {
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, int(img.GetJpegQuality()));
        if (ycbcr) TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    // Horizontal differencing is used only on 8-bit tones. Palette indexes are not ordered by
    // colour, so their differences don't shrink.
    if ((compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE) && bps == 8 &&
        kind != Kind::Palette)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(img.GetXDPI()));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(img.GetYDPI()));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    const size_t rowBytes = size_t((uint64_t(w) * spp * bps + 7) / 8);
    std::vector<uint8_t> row(rowBytes), bgr(size_t(w) * 3);
    // Rows are written top-down, so file row y comes from picture row h - 1 - y. RGB rows are
    // reordered from BGR and get alpha appended. Grey from another source depth is converted. All
    // other rows are copied as stored.
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t lib = h - 1 - y;
        if (kind == Kind::Rgb) {
            RowToBGR(img, lib, bgr.data());
            const uint8_t* a = alpha ? img.AlphaGetPointer(0, long(lib)) : nullptr;
            uint8_t* d = row.data();
            for (uint32_t x = 0; x < w; ++x) {
                *d++ = bgr[3 * x + 2];
                *d++ = bgr[3 * x + 1];
                *d++ = bgr[3 * x];
                if (a) *d++ = a[x];
            }
        } else if (kind == Kind::Grey && bps == 8 && img.GetBpp() != 8) {
            RowToGrey(img, lib, row.data());
        } else {
            std::memcpy(row.data(), img.GetBits(lib), rowBytes);
        }
        if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) {
            error = QStringLiteral("Error writing TIFF data");
            return false;
        }
    }
    // Writes the page's directory into the buffer.
    if (!TIFFFlush(tif)) {
        error = QStringLiteral("Error writing TIFF directory");
        return false;
    }
    return true;
}

}  // namespace

// "II" marks little-endian and "MM" big-endian byte order. The magic 42 is classic TIFF and 43 is
// BigTIFF.
bool SniffTIF(const uint8_t* head, size_t len) {
    if (len < 4) return false;
    return (head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
           (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43));
}

// Only the first page is decoded, but the frame count reports every directory in the file. On
// failure, the picture is destroyed and the codec's text is joined with libtiff's first error, if
// any.
bool DecodeTIF(CxFile& in, CxImage& out, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    if (!SniffTIF(input.data, input.size)) {
        error = QStringLiteral("Not a TIFF file");
        return false;
    }
    Messages msgs;
    Stream s;
    s.data = input.data;
    s.size = input.size;
    TIFF* tif = OpenHandle(s, "r", msgs);
    if (!tif) {
        error = msgs.error.isEmpty() ? QStringLiteral("Not a TIFF file") : msgs.error;
        return false;
    }
    HandleCloser closer{tif};
    QString e;
    const bool ok = DecodePage(tif, out, e);
    if (!ok) {
        // libtiff's own text says more than the generic one.
        error = msgs.error.isEmpty() ? e : QStringLiteral("%1 (%2)").arg(e, msgs.error);
        out.Destroy();
        return false;
    }
    out.SetNumFrames(long(TIFFNumberOfDirectories(tif)));
    return true;
}

// All output is built in memory. The handle is closed before errors are checked, because closing
// writes the last data and can itself report errors. The file is written only when no error text
// was recorded.
bool EncodeTIF(CxFile& f, const CxImage& img, QString& error) {
    if (!img.IsValid()) {
        error = QStringLiteral("Encode: the image is empty");
        return false;
    }
    std::vector<uint8_t> bytes;
    Messages msgs;
    Stream s;
    s.out = &bytes;
    TIFF* tif = OpenHandle(s, "w", msgs);
    if (!tif) {
        error = msgs.error.isEmpty() ? QStringLiteral("Can't create TIFF") : msgs.error;
        return false;
    }
    QString e;
    const bool ok = WritePage(tif, img, e);
    TIFFClose(tif);
    if (!ok || !msgs.error.isEmpty()) {
        error = msgs.error.isEmpty() ? e : msgs.error;
        return false;
    }
    if (!f.WriteAll(bytes.data(), bytes.size())) {
        error = QStringLiteral("Write error");
        return false;
    }
    return true;
}
