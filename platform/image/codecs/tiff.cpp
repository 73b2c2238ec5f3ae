#include "platform/image/codecs/tiff.h"

#include "platform/image/boxreducer.h"
#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/imagefile.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ximage.h"

#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace ximage;

// Any single buffer libtiff or this codec allocates for one strip, tile or
// band stays below this.
constexpr uint64_t kMaxChunkBytes = 256ull << 20;
// Rows of the colour-converting reader's raster per call.
constexpr uint64_t kMaxBandBytes = 64ull << 20;
// Tiles this small may reach far past a small picture.
constexpr uint64_t kSmallTileBytes = 1ull << 20;
// An LZW strip read from the disk is decoded by the codec, a block of the
// file at a time, once libtiff would hold more of it than this share of the
// memory one picture may take (8 MB of the usual 512 MB); smaller ones,
// and any the input holds in memory already, are libtiff's.
constexpr uint64_t kOwnLzwShare = 64;
constexpr size_t kLzwBlock = size_t(64) << 10;
// Bytes of rows left blank for want of data beyond which, and beyond four
// times the rows read, a decode stops.
constexpr uint64_t kMaxBlankBytes = 64ull << 20;

// ---------------------------------------------------------------- messages

// libtiff's errors and warnings for one handle. They go to the picture's
// error text, never to stderr; each handle has its own, so decodes on
// several threads do not mix their texts.
struct Messages {
    QString error;
    QString warning;
};

QString Format(const char* module, const char* fmt, va_list ap) {
    char buf[512];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    QString text = QString::fromLocal8Bit(buf);
    if (module && *module) text = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module), text);
    return text;
}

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

// Reading works on the input bytes in place when they are in memory, else
// reads the input file as libtiff asks; writing grows a buffer that is
// copied to the output file at the end (libtiff seeks back to patch offsets).
struct Stream {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t pos = 0;
    CxFile* in = nullptr;  // the input from `start` on, when not in memory
    int64_t start = 0;
    std::vector<uint8_t>* out = nullptr;
};

tmsize_t ProcRead(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    if (n <= 0 || s->pos >= s->size) return 0;
    const uint64_t k = std::min<uint64_t>(uint64_t(n), s->size - s->pos);
    if (!s->data) {
        if (!s->in->Seek(s->start + int64_t(s->pos), SEEK_SET)) return -1;
        const size_t got = s->in->Read(buf, size_t(k));
        s->pos += got;
        return tmsize_t(got);
    }
    std::memcpy(buf, s->data + s->pos, size_t(k));
    s->pos += k;
    return tmsize_t(k);
}

tmsize_t ProcWrite(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    if (!s->out || n < 0) return -1;
    const uint64_t end = s->pos + uint64_t(n);
    if (end > (uint64_t(1) << 32)) return -1;  // classic TIFF offsets are 32-bit
    if (end > s->out->size()) s->out->resize(size_t(end));
    std::memcpy(s->out->data() + s->pos, buf, size_t(n));
    s->pos = end;
    s->data = s->out->data();
    s->size = s->out->size();
    return n;
}

toff_t ProcSeek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Stream*>(h);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(s->pos);
    else if (whence == SEEK_END)
        base = int64_t(s->size);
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

int ProcMap(thandle_t h, void** base, toff_t* size) {
    auto* s = static_cast<Stream*>(h);
    if (s->out || !s->data) return 0;
    *base = const_cast<uint8_t*>(s->data);
    *size = s->size;
    return 1;
}
void ProcUnmap(thandle_t, void*, toff_t) {}

// A handle with our I/O, message routing and allocation limit.
TIFF* OpenHandle(Stream& s, const char* mode, Messages& msgs) {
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

// The entry check of the decode and the header reader alike: the input
// from its position on is there and starts with a TIFF header. Sets up `s`
// to read it (in place when it is in memory); the position stays.
bool EnterTiff(CxFile& in, Stream& s, QString& error) {
    s.in = &in;
    s.start = in.Tell();
    s.size = uint64_t(in.BytesLeft());
    if (s.size == 0) {
        error = QStringLiteral("The file is empty");
        return false;
    }
    if (const uint8_t* mem = in.MemoryView()) s.data = mem + s.start;
    uint8_t head[4] = {};
    const bool tiff = in.Read(head, sizeof head) == sizeof head && SniffTIF(head, sizeof head);
    if (!in.Seek(s.start, SEEK_SET) || !tiff) {
        error = QStringLiteral("Not a TIFF file");
        return false;
    }
    return true;
}

struct HandleCloser {
    TIFF* tif;
    ~HandleCloser() {
        if (tif) TIFFClose(tif);
    }
};

// ---------------------------------------------------------------- decoding

// What the first page holds, from its tags.
struct PageInfo {
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE, sampleFormat = SAMPLEFORMAT_UINT, orientation = ORIENTATION_TOPLEFT;
    int alphaSample = -1;  // index of the alpha sample in a pixel, -1 none
    bool associated = false;
};

uint8_t Unpremultiply(uint8_t c, uint8_t a) {
    if (a == 0) return 0;
    if (a == 255) return c;
    return uint8_t(std::min(255, (int(c) * 255 + a / 2) / a));
}

inline uint8_t From16(uint16_t v) { return uint8_t((uint32_t(v) * 255 + 32767) / 65535); }

// The most bytes `raw` bytes of one strip or tile can decode to, in rows
// of `rowBytes`, for the compressions whose expansion is bounded;
// UINT64_MAX for the others (JPEG, whose arithmetic coding has no useful
// bound, and the rarer ones). Bounded by the file's size, a buffer for a
// strip, a tile or a band of them holds no more rows than a file of that
// size can give: the rest are blank whatever the tags claim.
uint64_t MostDecoded(uint16_t compression, uint64_t raw, uint64_t rowBytes) {
    switch (compression) {
    case COMPRESSION_NONE: return raw;
    // A run takes two bytes, a count and the byte it repeats up to 128
    // times; a literal is longer than what it gives.
    case COMPRESSION_PACKBITS: return raw * 64;
    case COMPRESSION_LZW: {
        // A code takes 9 bits or more, and the n-th code after a clear
        // gives at most n bytes (its string is one longer than one before
        // it), never more than the table's 4096.
        const uint64_t codes = raw * 8 / 9 + 1;
        return codes < 8192 ? codes * (codes + 1) / 2 : codes * 4096;
    }
    // Deflate's longest match, 258 bytes, takes 2 bits at the least.
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return raw * 1032 + 1024;
    // Fax codes take at least a bit a row (a row like the one above it
    // is one bit in two-dimensional coding).
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: {
        const uint64_t rows = raw * 8 + 1;
        return rowBytes > UINT64_MAX / rows ? UINT64_MAX : rows * rowBytes;
    }
    default: return UINT64_MAX;
    }
}

// Of `rows` rows of `rowBytes` in one strip or tile of a file of
// `fileSize` bytes, those the file can give data for (the last perhaps in
// part).
uint32_t HeldRows(uint16_t compression, uint64_t fileSize, uint32_t rows, uint64_t rowBytes) {
    const uint64_t most = MostDecoded(compression, fileSize, rowBytes);
    if (most == UINT64_MAX || rowBytes == 0) return rows;
    return uint32_t(std::min<uint64_t>(rows, most / rowBytes + 1));
}

uint64_t FileSizeOf(TIFF* tif) { return uint64_t(TIFFGetSizeProc(tif)(TIFFClientdata(tif))); }

// Charges a work buffer to the decode into `out`; false with the refusal
// when the decode may not take it.
bool ChargeOrRefuse(CxDecodeCharge& charge, uint64_t bytes, CxImage& out, QString& error) {
    if (charge.Take(bytes)) return true;
    error = out.RefuseOverMemory();
    return false;
}

// The common (first bit high) kind of LZW, decoded as the data comes: Run
// takes the input a block at a time and writes the strings straight into
// the caller's rows.
class LzwDecoder {
public:
    // Strings are shorter than this; one may be written up to kSpill bytes
    // past its end.
    static constexpr size_t kCodes = 4096, kSpill = 8;
    enum class Stop { Filled, Input, End };

    LzwDecoder() : m_table(kCodes) {
        for (uint32_t i = 0; i < 256; ++i) {
            m_table[i].tail[0] = m_table[i].first = uint8_t(i);
            m_table[i].length = 1;
        }
    }

    // Decodes the codes of [in, end) into `out` from `filled` on until
    // `until` bytes are there (Filled), the input is used up (Input: give
    // more), or the data ends or leads nowhere (End). `out` has room for
    // `until` + kCodes + kSpill bytes, and `filled` is below `until`.
    // Not inlined, so that the loop keeps the state, worked on in locals,
    // in registers.
    [[gnu::noinline]] Stop Run(const uint8_t*& inRef, const uint8_t* end, uint8_t* out, size_t& filledRef,
                               size_t until) {
        const uint8_t* in = inRef;
        uint8_t* op = out + filledRef;
        uint8_t* const opEnd = out + until;
        uint64_t bits = m_bits;
        uint32_t count = m_count, width = m_width, free = m_free;
        int old = m_old;
        Code* const table = m_table.data();
        Stop stop = Stop::Filled;
        while (op < opEnd) {
            if (count < width) {
                if (end - in >= 8) {
                    // Up to 7 whole bytes at once, from one load.
                    uint64_t v = 0;
                    std::memcpy(&v, in, 8);
                    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
                    const uint32_t take = (63 - count) >> 3;
                    bits = (bits << (take * 8)) | (v >> (64 - take * 8));
                    in += take;
                    count += take * 8;
                } else {
                    while (count <= 56 && in != end) {
                        bits = (bits << 8) | *in++;
                        count += 8;
                    }
                    if (count < width) {
                        stop = Stop::Input;
                        break;
                    }
                }
            }
            count -= width;
            const uint32_t c = uint32_t(bits >> count) & ((1u << width) - 1);
            if (c == kClear || c == kEnd) [[unlikely]] {
                if (c == kEnd) {
                    stop = Stop::End;
                    break;
                }
                width = 9;
                free = kFirstFree;
                old = -1;
                continue;
            }
            if (old < 0) [[unlikely]] {
                if (c > 255) {
                    stop = Stop::End;
                    break;
                }
                *op++ = uint8_t(c);
                old = int(c);
                continue;
            }
            if (c > free) [[unlikely]] {
                stop = Stop::End;
                break;
            }
            if (free < kCodes) {
                // The new code: the last code's string and the first byte
                // of this one's (of its own, when this is the new code).
                const Code& before = table[old];
                Code& made = table[free];
                const uint32_t kept = ((before.length - 1u) & 7u) + 1;  // bytes in its last piece
                const uint8_t last = c == free ? before.first : table[c].first;
                if (kept < 8) {
                    std::memcpy(made.tail, before.tail, 8);
                    made.tail[kept] = last;
                    made.prefix = before.prefix;
                } else {
                    made.tail[0] = last;
                    made.prefix = uint16_t(old);
                }
                made.length = uint16_t(before.length + 1u);
                made.first = before.first;
                // The code width grows one code early, as the writers do.
                if (++free == (1u << width) - 1 && width < 12) [[unlikely]]
                    ++width;
            }
            old = int(c);
            if (c < 256) {
                *op++ = uint8_t(c);
                continue;
            }
            // The string, back to front, a piece at a time.
            const Code* code = &table[c];
            const size_t len = code->length;
            uint8_t* at = op + len - (((len - 1) & 7) + 1);
            std::memcpy(at, code->tail, 8);
            while (at != op) {
                code = &table[code->prefix];
                at -= 8;
                std::memcpy(at, code->tail, 8);
            }
            op += len;
        }
        inRef = in;
        filledRef = size_t(op - out);
        m_bits = bits;
        m_count = count;
        m_width = width;
        m_free = free;
        m_old = old;
        return stop;
    }

private:
    static constexpr uint32_t kClear = 256, kEnd = 257, kFirstFree = 258;
    // One code of the table. Its string is kept as a chain of pieces of up
    // to 8 bytes: `tail` holds the last 1-8 bytes, `prefix` the code of the
    // string before them (whose last piece is full).
    struct alignas(16) Code {
        uint8_t tail[8];
        uint16_t prefix;
        uint16_t length;  // bytes of the whole string
        uint8_t first;    // its first byte
    };
    std::vector<Code> m_table;
    uint64_t m_bits = 0;  // the low m_count bits are unread input, first bit high
    uint32_t m_count = 0, m_width = 9, m_free = kFirstFree;
    int m_old = -1;  // the last code, -1 after a clear
};

// The page's rows as stored, in order: put(y, count, rows) gets file rows
// y to y + count - 1 (0 = first stored row), which hold the same samples, as
// one pointer per plane (one plane when the samples are interleaved). Rows
// left blank come as one run, so that they are converted once. Interleaved strips are read a row at a time; separate
// planes a strip at a time, tiles a row of tiles at a time.
class BandReader {
public:
    using PutFn = std::function<void(uint32_t, uint32_t, const uint8_t* const*)>;

    BandReader(TIFF* tif, const PageInfo& p, CxImage& out)
        : m_tif(tif), m_p(p), m_out(out), m_planes(p.planar == PLANARCONFIG_SEPARATE ? p.spp : 1) {}

    bool Run(QString& error, const PutFn& put) {
        const uint64_t scan = TIFFScanlineSize64(m_tif);
        const uint64_t perPixel = m_planes > 1 ? 1 : m_p.spp;
        const uint64_t need = (uint64_t(m_p.w) * perPixel * m_p.bps + 7) / 8;
        if (scan < need || scan > kMaxChunkBytes) {
            error = QStringLiteral("Invalid TIFF scanline size");
            return false;
        }
        m_scan = size_t(scan);
        if (!Charge(m_rowCharge, scan, error)) return false;
        const bool ok = TIFFIsTiled(m_tif) ? RunTiles(error, put)
                        : m_planes == 1    ? RunScanlines(error, put)
                                           : RunStrips(error, put);
        // A file of which no row could be read gives no picture; one that
        // ends before its first strip is cut off.
        if (ok && m_read == 0) {
            if (error.isEmpty())
                error = m_warning == CxDecodeWarning::None ? QStringLiteral("No TIFF strip or tile could be read")
                                                           : QStringLiteral("No TIFF strip or tile could be read: %1")
                                                                 .arg(CxImage::DecodeWarningText(m_warning));
            if (m_warning == CxDecodeWarning::CutOff) m_out.SetLastError(error, CxImageError::CutOff);
            return false;
        }
        return ok;
    }

    // Why the picture is not whole (a strip or tile missing, cut off or
    // damaged); None when every row was read. Rows read after the first
    // gap mean the gap is a part in the middle, not the rest.
    CxDecodeWarning Warning() const {
        return m_warning != CxDecodeWarning::None && m_read > m_readAtGap ? CxDecodeWarning::PartMissing : m_warning;
    }

private:
    // Whether strip or tile `c` has data in the file: a chunk without an
    // offset or a length, or one that starts past the file's end, is not
    // read, and its rows stay blank. The picture says so, as it does for a
    // chunk that cannot be read (Failed).
    bool Present(uint32_t c) {
        const uint64_t off = TIFFGetStrileOffset(m_tif, c), len = TIFFGetStrileByteCount(m_tif, c);
        if (off != 0 && len != 0 && off < FileSize()) return true;
        Note(off >= FileSize() ? CxDecodeWarning::CutOff : CxDecodeWarning::Damaged);
        return false;
    }
    void Failed(uint32_t c) {
        const uint64_t off = TIFFGetStrileOffset(m_tif, c), len = TIFFGetStrileByteCount(m_tif, c);
        Note(off + len > FileSize() ? CxDecodeWarning::CutOff : CxDecodeWarning::Damaged);
    }
    void Note(CxDecodeWarning why) {
        if (m_warning != CxDecodeWarning::None) return;
        m_warning = why;
        m_readAtGap = m_read;
    }
    // `rows` more rows are left blank for want of data. False once the
    // blank rows far outnumber those read: the rest of the picture is left
    // as it is (blank), without a pass over rows that no data backs.
    bool Blank(uint64_t rows) {
        m_blank += rows;
        return m_blank * m_scan <= kMaxBlankBytes + 4 * m_read * m_scan;
    }
    // Of `rows` more blank rows, those Blank still lets through, one at a
    // time; fewer than `rows` when it stops the decode within them.
    uint32_t BlankRun(uint32_t rows) const {
        const uint64_t most = (kMaxBlankBytes + 4 * m_read * m_scan) / std::max<uint64_t>(1, m_scan);
        return uint32_t(std::min<uint64_t>(rows, most > m_blank ? most - m_blank : 0));
    }
    uint64_t FileSize() const { return FileSizeOf(m_tif); }

    // Of `rows` rows of `rowBytes` in one strip or tile, those a file of
    // this size can give data for.
    uint32_t HeldRows(uint32_t rows, uint64_t rowBytes) const {
        return ::HeldRows(m_p.compression, FileSize(), rows, rowBytes);
    }
    bool Charge(CxDecodeCharge& charge, uint64_t bytes, QString& error) {
        return ChargeOrRefuse(charge, bytes, m_out, error);
    }

    bool Checkpoint(uint32_t row, QString& error) {
        if (m_out.Cancelled()) {
            error = QStringLiteral("Cancelled");
            return false;
        }
        m_out.ReportProgress(row, m_p.h);
        return true;
    }

    // Rows in order, a row at a time. libtiff holds a whole strip while
    // it decodes one; a large LZW strip of 8-bit samples (a picture stored
    // in one strip) is decoded here instead, from the file a block at a
    // time, so that only a block and a row are held.
    bool RunScanlines(QString& error, const PutFn& put) {
        std::vector<uint8_t> row(m_scan);
        const uint8_t* rows[1] = {row.data()};
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(m_tif, TIFFTAG_ROWSPERSTRIP, &rps);
        if (rps == 0 || rps > m_p.h) rps = m_p.h;
        uint32_t strip = UINT32_MAX;
        bool skip = false;      // the rest of the current strip stays blank
        bool blankRow = false;  // `row` holds a blank row
        for (uint32_t y = 0; y < m_p.h; ++y) {
            if ((y & 63) == 0 && !Checkpoint(y, error)) return false;
            if (const uint32_t s = TIFFComputeStrip(m_tif, y, 0); s != strip) {
                strip = s;
                skip = !Present(s);
                if (!skip && ReadsOwnLzw(s)) {
                    const uint32_t n = std::min(rps, m_p.h - y);
                    if (!ReadLzwStrip(s, y, n, row, put, error)) return false;
                    blankRow = false;
                    y += n - 1;
                    continue;
                }
            }
            if (!skip && TIFFReadScanline(m_tif, row.data(), y, 0) < 0) {
                Failed(strip);
                skip = true;
            }
            if (skip) {
                // The blank rows up to the strip's end or the next
                // checkpoint, whichever comes first, as one run.
                const uint64_t end = std::min({uint64_t(m_p.h), (uint64_t(y) / rps + 1) * rps, uint64_t(y | 63) + 1});
                const uint32_t run = BlankRun(uint32_t(end - y));
                if (run == 0) return true;
                if (!blankRow) std::fill(row.begin(), row.end(), uint8_t(0));
                blankRow = true;
                put(y, run, rows);
                if (!Blank(run)) return true;
                y += run - 1;
                continue;
            }
            blankRow = false;
            ++m_read;
            put(y, 1, rows);
        }
        return true;
    }

    // Whether strip `s` is one ReadLzwStrip decodes: LZW of the common
    // (first bit high) kind, 8-bit samples in the usual bit order, without a
    // predictor or with the horizontal one, read from the disk and so large
    // that the copy libtiff would hold matters.
    bool ReadsOwnLzw(uint32_t s) {
        uint16_t predictor = PREDICTOR_NONE, fill = FILLORDER_MSB2LSB;
        TIFFGetFieldDefaulted(m_tif, TIFFTAG_PREDICTOR, &predictor);
        TIFFGetFieldDefaulted(m_tif, TIFFTAG_FILLORDER, &fill);
        if (m_p.compression != COMPRESSION_LZW || m_p.bps != 8 || fill != FILLORDER_MSB2LSB ||
            (predictor != PREDICTOR_NONE && predictor != PREDICTOR_HORIZONTAL) || InMemory() ||
            TIFFGetStrileByteCount(m_tif, s) <= CxImage::MemoryLimit() / kOwnLzwShare)
            return false;
        m_predictor = predictor == PREDICTOR_HORIZONTAL;
        // The old kind of LZW starts with its clear code low bit first.
        uint8_t head[2] = {};
        return RawAt(TIFFGetStrileOffset(m_tif, s), head, 2) == 2 && !(head[0] == 0 && (head[1] & 1));
    }

    // libtiff reads a picture held in memory in place, without a copy.
    bool InMemory() const { return static_cast<const Stream*>(TIFFClientdata(m_tif))->data != nullptr; }

    size_t RawAt(uint64_t off, uint8_t* buf, size_t n) {
        const thandle_t h = TIFFClientdata(m_tif);
        if (TIFFGetSeekProc(m_tif)(h, toff_t(off), SEEK_SET) != toff_t(off)) return 0;
        const tmsize_t got = TIFFGetReadProc(m_tif)(h, buf, tmsize_t(n));
        return got > 0 ? size_t(got) : 0;
    }

    // The `n` rows of LZW strip `s` from row `y0` on, a block of the file
    // at a time. Rows the data does not reach (cut off, damaged) stay
    // blank, and the picture says why.
    bool ReadLzwStrip(uint32_t s, uint32_t y0, uint32_t n, std::vector<uint8_t>& row, const PutFn& put,
                      QString& error) {
        if (!Checkpoint(y0, error)) return false;
        const uint64_t start = TIFFGetStrileOffset(m_tif, s), length = TIFFGetStrileByteCount(m_tif, s);
        CxDecodeCharge charge;
        if (!Charge(charge, kLzwBlock + m_scan + LzwDecoder::kCodes * (sizeof(uint64_t) * 2 + 1), error)) return false;
        std::vector<uint8_t> block(kLzwBlock);
        uint64_t at = 0;  // bytes of the strip read
        const uint8_t *in = nullptr, *inEnd = nullptr;
        bool ended = false;  // the file ended before the strip
        // The next block of the strip; false at its end.
        const auto nextBlock = [&] {
            if (at >= length) return false;
            const size_t got = RawAt(start + at, block.data(), size_t(std::min<uint64_t>(block.size(), length - at)));
            if (got == 0) {
                ended = true;
                return false;
            }
            at += got;
            in = block.data();
            inEnd = in + got;
            return true;
        };
        LzwDecoder lzw;
        // Decoded bytes gather here until a row is whole; a string may
        // reach past it into the next rows.
        std::vector<uint8_t> out(m_scan + LzwDecoder::kCodes + LzwDecoder::kSpill);
        size_t filled = 0;
        uint32_t done = 0;
        const size_t spp = m_p.spp;
        while (done < n) {
            const LzwDecoder::Stop stop = lzw.Run(in, inEnd, out.data(), filled, m_scan);
            if (stop == LzwDecoder::Stop::Input && nextBlock()) continue;
            // The whole rows gathered are handed on.
            size_t from = 0;
            for (; filled - from >= m_scan && done < n; from += m_scan) {
                uint8_t* r = out.data() + from;
                if (m_predictor)
                    for (size_t i = spp; i < m_scan; ++i) r[i] = uint8_t(r[i] + r[i - spp]);
                const uint8_t* rows[1] = {r};
                put(y0 + done, 1, rows);
                ++m_read;
                if ((++done & 63) == 0 && !Checkpoint(y0 + done, error)) return false;
            }
            filled -= from;
            if (from && filled) std::memmove(out.data(), out.data() + from, filled);
            if (stop != LzwDecoder::Stop::Filled) break;
        }
        if (done < n) {
            // Data that ends with the file is cut off; codes that lead
            // nowhere are damaged.
            Note(ended && start + length > FileSize() ? CxDecodeWarning::CutOff : CxDecodeWarning::Damaged);
            if (!Blank(n - done)) return true;
            std::fill(row.begin(), row.end(), uint8_t(0));
            const uint8_t* rows[1] = {row.data()};
            put(y0 + done, n - done, rows);
        }
        return true;
    }

    bool RunStrips(QString& error, const PutFn& put) {
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(m_tif, TIFFTAG_ROWSPERSTRIP, &rps);
        if (rps == 0 || rps > m_p.h) rps = m_p.h;
        if (uint64_t(rps) * m_scan * m_planes > kMaxChunkBytes) {
            error = QStringLiteral("TIFF strips too large");
            return false;
        }
        // Each plane's buffer holds the rows of a strip the file can give
        // data for; the rows past them are blank.
        const uint32_t held = HeldRows(rps, m_scan);
        CxDecodeCharge charge;
        if (!Charge(charge, (uint64_t(held) * m_planes + 1) * m_scan, error)) return false;
        std::vector<std::vector<uint8_t>> bufs(m_planes, std::vector<uint8_t>(size_t(held) * m_scan));
        const std::vector<uint8_t> blank(m_scan, 0);
        std::vector<const uint8_t*> rows(m_planes);
        for (uint32_t row = 0; row < m_p.h; row += rps) {
            if (!Checkpoint(row, error)) return false;
            const uint32_t n = std::min(rps, m_p.h - row), readRows = std::min(n, held);
            const tmsize_t want = tmsize_t(size_t(readRows) * m_scan);
            uint32_t dataRows = 0;  // rows with data in some plane; the rest are blank in all
            for (uint32_t k = 0; k < m_planes; ++k) {
                const uint32_t strip = TIFFComputeStrip(m_tif, row, uint16_t(k));
                tmsize_t got = Present(strip) ? TIFFReadEncodedStrip(m_tif, strip, bufs[k].data(), want) : 0;
                if (got < 0) {
                    Failed(strip);
                    got = 0;
                }
                if (got > 0) m_read += uint64_t(got) / m_scan;
                dataRows = std::max(dataRows, uint32_t((uint64_t(got) + m_scan - 1) / m_scan));
                if (uint64_t(got) < uint64_t(n) * m_scan && !Blank(n - uint64_t(got) / m_scan)) return true;
                // A short strip leaves the rest of its rows blank.
                std::fill(bufs[k].begin() + got, bufs[k].begin() + want, uint8_t(0));
            }
            for (uint32_t r = 0; r < dataRows; ++r) {
                for (uint32_t k = 0; k < m_planes; ++k)
                    rows[k] = r < readRows ? bufs[k].data() + size_t(r) * m_scan : blank.data();
                put(row + r, 1, rows.data());
            }
            if (dataRows < n) {
                std::fill(rows.begin(), rows.end(), blank.data());
                put(row + dataRows, n - dataRows, rows.data());
            }
        }
        return true;
    }

    bool RunTiles(QString& error, const PutFn& put) {
        uint32_t tw = 0, th = 0;
        TIFFGetField(m_tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(m_tif, TIFFTAG_TILELENGTH, &th);
        const uint64_t tileSize = TIFFTileSize64(m_tif);
        const uint64_t tileRow = TIFFTileRowSize64(m_tif);
        // A tile may reach past the picture, but not by more than a tile
        // of a real file would: no more than the picture's own samples.
        const uint64_t pictureBytes = uint64_t(m_scan) * m_p.h * m_planes;
        if (tw == 0 || th == 0 || tileSize == 0 || tileRow == 0 || tileRow * th > tileSize ||
            tileSize > std::min(kMaxChunkBytes, std::max(pictureBytes, kSmallTileBytes))) {
            error = QStringLiteral("Invalid TIFF tile size");
            return false;
        }
        // A tile's buffer, and the band of a row of tiles, hold the rows
        // of a tile the file can give data for; the rows past them are
        // blank in every tile.
        const uint32_t tileRows = HeldRows(th, tileRow);
        const uint32_t bandRows = std::min({th, m_p.h, tileRows});
        if (uint64_t(bandRows) * m_scan * m_planes > kMaxChunkBytes) {
            error = QStringLiteral("TIFF tiles too large");
            return false;
        }
        const uint64_t tileHeld = std::min<uint64_t>(tileSize, uint64_t(tileRows) * tileRow);
        CxDecodeCharge charge;
        if (!Charge(charge, tileHeld + (uint64_t(bandRows) * m_planes + 1) * m_scan, error)) return false;
        std::vector<uint8_t> tile(static_cast<size_t>(tileHeld));
        std::vector<std::vector<uint8_t>> bands(m_planes, std::vector<uint8_t>(size_t(bandRows) * m_scan));
        const std::vector<uint8_t> blank(m_scan, 0);
        std::vector<const uint8_t*> rows(m_planes);
        const uint64_t bitsPerPixel = uint64_t(m_planes > 1 ? 1 : m_p.spp) * m_p.bps;
        for (uint32_t ty = 0; ty < m_p.h; ty += th) {
            const uint32_t n = std::min(th, m_p.h - ty);
            bool anyTile = false;
            uint32_t dataRows = 0;  // rows a tile filled in some plane; the rest are blank in all
            for (uint32_t k = 0; k < m_planes; ++k) {
                std::vector<uint8_t>& band = bands[k];
                std::fill(band.begin(), band.end(), uint8_t(0));
                for (uint32_t tx = 0; tx < m_p.w; tx += tw) {
                    if (!Checkpoint(ty, error)) return false;
                    const uint32_t t = TIFFComputeTile(m_tif, tx, ty, 0, uint16_t(k));
                    // A tile that is missing or cannot be read stays blank.
                    const tmsize_t got = Present(t) ? TIFFReadEncodedTile(m_tif, t, tile.data(), tmsize_t(tileHeld))
                                                    : 0;
                    if (got < 0) Failed(t);
                    if (got <= 0) continue;
                    anyTile = true;
                    // Tiles are a multiple of 16 pixels wide, so a tile
                    // starts on a byte in the row.
                    const size_t dstOff = size_t(uint64_t(tx) * bitsPerPixel / 8);
                    if (dstOff >= m_scan) continue;
                    const size_t len = std::min<size_t>(size_t(tileRow), m_scan - dstOff);
                    const uint32_t filled = uint32_t(std::min<uint64_t>({n, bandRows, uint64_t(got) / tileRow}));
                    dataRows = std::max(dataRows, filled);
                    for (uint32_t r = 0; r < filled; ++r)
                        std::memcpy(band.data() + size_t(r) * m_scan + dstOff, tile.data() + size_t(r) * tileRow, len);
                }
            }
            if (anyTile)
                m_read += n;
            else if (!Blank(n))
                return true;
            for (uint32_t r = 0; r < dataRows; ++r) {
                for (uint32_t k = 0; k < m_planes; ++k) rows[k] = bands[k].data() + size_t(r) * m_scan;
                put(ty + r, 1, rows.data());
            }
            if (dataRows < n) {
                std::fill(rows.begin(), rows.end(), blank.data());
                put(ty + dataRows, n - dataRows, rows.data());
            }
        }
        m_out.ReportProgress(m_p.h, m_p.h);
        return true;
    }

    TIFF* m_tif;
    const PageInfo& m_p;
    CxImage& m_out;
    const uint32_t m_planes;
    size_t m_scan = 0;
    CxDecodeCharge m_rowCharge;  // a row of the page
    bool m_predictor = false;    // ReadLzwStrip's rows are horizontal differences
    uint64_t m_read = 0;         // rows read
    uint64_t m_blank = 0;        // rows left blank
    CxDecodeWarning m_warning = CxDecodeWarning::None;
    uint64_t m_readAtGap = 0;  // rows read when the first gap was noted
};

// Library row of file row y.
uint32_t LibraryRow(const PageInfo& p, uint32_t y) { return p.orientation == ORIENTATION_BOTLEFT ? y : p.h - 1 - y; }

// Where the decoded rows go: the rows of the whole picture, or, for a
// reduced decode, one row of the picture's depth that the reducer takes as
// soon as it is made (indices through the colour table).
class RowTarget {
public:
    RowTarget(const PageInfo& p, CxImage& out) : m_p(p), m_out(&out), m_bpp(out.GetBpp()) {}
    RowTarget(const PageInfo& p, CxBoxReducer& reducer, uint32_t bpp, std::vector<RGBQUAD> palette, bool grey)
        : m_p(p),
          m_reducer(&reducer),
          m_bpp(bpp),
          m_palette(std::move(palette)),
          m_grey(grey),
          m_row(size_t((uint64_t(p.w) * bpp + 7) / 8)),
          m_alpha(p.alphaSample >= 0 ? p.w : 0),
          m_pixels(m_bpp <= 8 ? size_t(p.w) * (grey ? 1 : 3) : 0) {}

    uint8_t* Row(uint32_t y) { return m_out ? m_out->GetBits(LibraryRow(m_p, y)) : m_row.data(); }
    uint8_t* Alpha(uint32_t y) {
        if (m_p.alphaSample < 0) return nullptr;
        return m_out ? m_out->AlphaGetPointer(0, long(LibraryRow(m_p, y))) : m_alpha.data();
    }
    // Converts rows y to y + count - 1, which hold the same samples:
    // `convert(row, alpha)` makes one row of the picture's depth. A reduced
    // decode converts them once and adds the one row `count` times.
    template <class Convert>
    void Put(uint32_t y, uint32_t count, const Convert& convert) {
        if (m_reducer) {
            convert(m_row.data(), Alpha(y));
            Done(count);
            return;
        }
        for (uint32_t i = 0; i < count; ++i) convert(Row(y + i), Alpha(y + i));
    }

private:
    // The reduced decode's row is made, for `count` rows.
    void Done(uint32_t count) {
        const uint8_t* alpha = m_alpha.empty() ? nullptr : m_alpha.data();
        if (m_bpp > 8 || (m_grey && m_bpp == 8 && m_palette.empty())) {
            m_reducer->AddRows(m_row.data(), alpha, count);
            return;
        }
        uint8_t* d = m_pixels.data();
        for (uint32_t x = 0; x < m_p.w; ++x) {
            const uint8_t i = IndexAt(m_row.data(), m_bpp, x);
            const RGBQUAD c = i < m_palette.size() ? m_palette[i] : RGBQUAD{};
            if (m_grey) {
                *d++ = c.rgbRed;
            } else {
                *d++ = c.rgbBlue;
                *d++ = c.rgbGreen;
                *d++ = c.rgbRed;
            }
        }
        m_reducer->AddRows(m_pixels.data(), alpha, count);
    }

    const PageInfo& m_p;
    CxImage* m_out = nullptr;
    CxBoxReducer* m_reducer = nullptr;
    uint32_t m_bpp;
    std::vector<RGBQUAD> m_palette;  // empty: 8-bit grey levels
    bool m_grey = false;
    std::vector<uint8_t> m_row, m_alpha, m_pixels;
};

// The layouts whose samples are copied straight: bilevel, grey and palette
// pictures of 1 to 8 bits (16-bit grey narrowed) and 8/16-bit RGB with or
// without alpha, interleaved.
void PutDirectRow(const PageInfo& p, uint32_t outBpp, uint8_t* dst, uint8_t* alpha, const uint8_t* src) {
    if (!dst) return;
    const uint32_t w = p.w;
    if (p.photometric == PHOTOMETRIC_RGB || p.photometric == PHOTOMETRIC_YCBCR) {
        const uint32_t spp = p.spp;
        auto put = [&](uint32_t x, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
            if (alpha) {
                if (p.associated) {
                    r = Unpremultiply(r, a);
                    g = Unpremultiply(g, a);
                    b = Unpremultiply(b, a);
                }
                alpha[x] = a;
            }
            dst[3 * x] = b;
            dst[3 * x + 1] = g;
            dst[3 * x + 2] = r;
        };
        if (p.bps == 8) {
            for (uint32_t x = 0; x < w; ++x, src += spp)
                put(x, src[0], src[1], src[2], alpha ? src[p.alphaSample] : 255);
        } else {  // 16 bits, host order after libtiff's swapping
            for (uint32_t x = 0; x < w; ++x, src += 2 * spp) {
                uint16_t s[3], a16 = 0xffff;
                std::memcpy(s, src, sizeof s);
                if (alpha) std::memcpy(&a16, src + 2 * p.alphaSample, 2);
                put(x, From16(s[0]), From16(s[1]), From16(s[2]), From16(a16));
            }
        }
        return;
    }
    // One colour sample (plus maybe alpha): grey or palette.
    if (p.spp == 1 && p.bps == outBpp) {
        std::memcpy(dst, src, size_t((uint64_t(w) * outBpp + 7) / 8));
        return;
    }
    if (p.bps == 2) {  // into 4 bits
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t v = (src[x >> 2] >> (6 - 2 * (x & 3))) & 3;
            uint8_t& d = dst[x >> 1];
            d = (x & 1) ? uint8_t((d & 0xf0) | v) : uint8_t((d & 0x0f) | (v << 4));
        }
        return;
    }
    const uint32_t spp = p.spp;
    if (p.bps == 8) {
        for (uint32_t x = 0; x < w; ++x, src += spp) {
            dst[x] = src[0];
            if (alpha) {
                alpha[x] = src[p.alphaSample];
                if (p.associated) dst[x] = Unpremultiply(dst[x], alpha[x]);
            }
        }
    } else if (p.bps == 16) {
        for (uint32_t x = 0; x < w; ++x, src += 2 * spp) {
            uint16_t v;
            std::memcpy(&v, src, 2);
            dst[x] = From16(v);
            if (alpha) {
                std::memcpy(&v, src + 2 * p.alphaSample, 2);
                alpha[x] = From16(v);
                if (p.associated) dst[x] = Unpremultiply(dst[x], alpha[x]);
            }
        }
    }
}

// ---------------------------------------------------------------- any depth

// IEEE half precision to single.
float HalfToFloat(uint16_t h) {
    const uint32_t sign = uint32_t(h >> 15) << 31;
    uint32_t exp = (h >> 10) & 0x1f, man = h & 0x3ff;
    uint32_t bits;
    if (exp == 0) {
        if (man == 0) {
            bits = sign;
        } else {  // subnormal: normalise
            int e = -1;
            do {
                ++e;
                man <<= 1;
            } while ((man & 0x400) == 0);
            bits = sign | (uint32_t(127 - 15 - e) << 23) | ((man & 0x3ff) << 13);
        }
    } else if (exp == 31) {
        bits = sign | 0x7f800000u | (man << 13);
    } else {
        bits = sign | ((exp + 127 - 15) << 23) | (man << 13);
    }
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Sample `index` of a row of `bps`-bit samples: unsigned, signed (two's
// complement) or floating point. 8, 16, 32 and 64 bits are whole bytes in
// host order (libtiff swaps them); other depths are packed, first sample in
// the high bits.
double RawSample(const uint8_t* row, uint64_t index, uint32_t bps, uint16_t format) {
    const bool sgn = format == SAMPLEFORMAT_INT, fp = format == SAMPLEFORMAT_IEEEFP;
    switch (bps) {
    case 8: return sgn ? double(int8_t(row[index])) : double(row[index]);
    case 16: {
        uint16_t v;
        std::memcpy(&v, row + 2 * index, 2);
        return fp ? double(HalfToFloat(v)) : sgn ? double(int16_t(v)) : double(v);
    }
    case 32: {
        uint32_t v;
        std::memcpy(&v, row + 4 * index, 4);
        if (fp) {
            float f;
            std::memcpy(&f, &v, 4);
            return double(f);
        }
        return sgn ? double(int32_t(v)) : double(v);
    }
    case 64: {
        uint64_t v;
        std::memcpy(&v, row + 8 * index, 8);
        if (fp) {
            double d;
            std::memcpy(&d, &v, 8);
            return d;
        }
        return sgn ? double(int64_t(v)) : double(v);
    }
    default: {
        uint64_t bit = index * bps, v = 0;
        for (uint32_t i = 0; i < bps; ++i, ++bit) v = (v << 1) | ((row[bit >> 3] >> (7 - (bit & 7))) & 1);
        if (sgn && bps > 0 && (v >> (bps - 1)) & 1) return double(int64_t(v) - (int64_t(1) << bps));
        return double(v);
    }
    }
}

inline uint8_t UnitTo8(double u) {
    if (!(u > 0)) return 0;  // also NaN
    if (u >= 1) return 255;
    return uint8_t(std::lround(u * 255));
}

// CIE L*a*b* relative to a white point, to sRGB.
class LabConverter {
public:
    explicit LabConverter(const float* whiteXy) {
        double x = 0.3457, y = 0.3585;  // D50 when the file names none
        if (whiteXy && whiteXy[1] > 0.01f && whiteXy[0] > 0.f && whiteXy[0] + whiteXy[1] < 1.f) {
            x = whiteXy[0];
            y = whiteXy[1];
        }
        m_white[0] = x / y;
        m_white[1] = 1.0;
        m_white[2] = (1.0 - x - y) / y;
        // Bradford adaptation from that white to D65, then XYZ to linear sRGB.
        static const double B[3][3] = {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
        static const double Bi[3][3] = {
            {0.9869929, -0.1470543, 0.1599627}, {0.4323053, 0.5183603, 0.0492912}, {-0.0085287, 0.0400428, 0.9684867}};
        static const double D65[3] = {0.95047, 1.0, 1.08883};
        static const double S[3][3] = {{3.2404542, -1.5371385, -0.4985314},
                                       {-0.9692660, 1.8760108, 0.0415560},
                                       {0.0556434, -0.2040259, 1.0572252}};
        double src[3], dst[3];
        for (int i = 0; i < 3; ++i) {
            src[i] = B[i][0] * m_white[0] + B[i][1] * m_white[1] + B[i][2] * m_white[2];
            dst[i] = B[i][0] * D65[0] + B[i][1] * D65[1] + B[i][2] * D65[2];
        }
        double adapt[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                adapt[i][j] = 0;
                for (int k = 0; k < 3; ++k) adapt[i][j] += Bi[i][k] * (dst[k] / src[k]) * B[k][j];
            }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                m_m[i][j] = 0;
                for (int k = 0; k < 3; ++k) m_m[i][j] += S[i][k] * adapt[k][j];
            }
    }

    void Convert(double L, double a, double b, uint8_t& r, uint8_t& g, uint8_t& bl) const {
        auto finv = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
        const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
        const double xyz[3] = {m_white[0] * finv(fx), m_white[1] * finv(fy), m_white[2] * finv(fz)};
        uint8_t* out[3] = {&r, &g, &bl};
        for (int i = 0; i < 3; ++i) {
            double c = m_m[i][0] * xyz[0] + m_m[i][1] * xyz[1] + m_m[i][2] * xyz[2];
            c = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
            *out[i] = UnitTo8(c);
        }
    }

private:
    double m_white[3];
    double m_m[3][3];
};

// Every depth and sample format of grey, RGB, CIE Lab and CMYK pages:
// integers scaled to 8 bits, floating point taken as 0..1 and clamped.
class DeepRows {
public:
    DeepRows(TIFF* tif, const PageInfo& p) : m_p(p) {
        const bool fp = p.sampleFormat == SAMPLEFORMAT_IEEEFP;
        m_intMax = p.sampleFormat == SAMPLEFORMAT_INT ? std::ldexp(1.0, p.bps - 1) - 1 : std::ldexp(1.0, p.bps) - 1;
        if (fp) m_intMax = 1;
        if (p.photometric == PHOTOMETRIC_CIELAB || p.photometric == PHOTOMETRIC_ICCLAB) {
            float* white = nullptr;
            TIFFGetFieldDefaulted(tif, TIFFTAG_WHITEPOINT, &white);
            m_lab.emplace(white);
        }
    }

    void Put(uint8_t* dst, uint8_t* alpha, const uint8_t* const* rows) {
        const PageInfo& p = m_p;
        const bool separate = p.planar == PLANARCONFIG_SEPARATE;
        auto raw = [&](uint32_t x, uint32_t c, uint16_t format) {
            return separate ? RawSample(rows[c], x, p.bps, format)
                            : RawSample(rows[0], uint64_t(x) * p.spp + c, p.bps, format);
        };
        auto unit = [&](uint32_t x, uint32_t c) {
            const double v = raw(x, c, p.sampleFormat);
            return v / m_intMax;
        };
        for (uint32_t x = 0; x < p.w; ++x) {
            double a = 1;
            if (alpha) {
                a = std::clamp(unit(x, uint32_t(p.alphaSample)), 0.0, 1.0);
                alpha[x] = UnitTo8(a);
            }
            // Premultiplied colours are divided back.
            auto colour = [&](double v) { return p.associated && a > 0 ? v / a : v; };
            switch (p.photometric) {
            case PHOTOMETRIC_MINISBLACK:
            case PHOTOMETRIC_MINISWHITE: {
                double v = colour(unit(x, 0));
                if (p.photometric == PHOTOMETRIC_MINISWHITE) v = 1 - v;
                dst[x] = UnitTo8(v);
                break;
            }
            case PHOTOMETRIC_RGB:
                dst[3 * x + 2] = UnitTo8(colour(unit(x, 0)));
                dst[3 * x + 1] = UnitTo8(colour(unit(x, 1)));
                dst[3 * x] = UnitTo8(colour(unit(x, 2)));
                break;
            case PHOTOMETRIC_SEPARATED: {
                const double k = 1 - std::clamp(colour(unit(x, 3)), 0.0, 1.0);
                dst[3 * x + 2] = UnitTo8((1 - colour(unit(x, 0))) * k);
                dst[3 * x + 1] = UnitTo8((1 - colour(unit(x, 1))) * k);
                dst[3 * x] = UnitTo8((1 - colour(unit(x, 2))) * k);
                break;
            }
            default: {  // CIE Lab and its ICC form
                double L, A, B;
                if (p.sampleFormat == SAMPLEFORMAT_IEEEFP) {
                    L = raw(x, 0, p.sampleFormat);
                    A = raw(x, 1, p.sampleFormat);
                    B = raw(x, 2, p.sampleFormat);
                } else {
                    const double full = std::ldexp(1.0, p.bps);
                    L = raw(x, 0, SAMPLEFORMAT_UINT) * 100 / (full - 1);
                    if (p.photometric == PHOTOMETRIC_CIELAB) {  // a* and b* signed
                        A = raw(x, 1, SAMPLEFORMAT_INT) * 256 / full;
                        B = raw(x, 2, SAMPLEFORMAT_INT) * 256 / full;
                    } else {  // offset by half the range
                        A = (raw(x, 1, SAMPLEFORMAT_UINT) - full / 2) * 256 / full;
                        B = (raw(x, 2, SAMPLEFORMAT_UINT) - full / 2) * 256 / full;
                    }
                }
                m_lab->Convert(L, A, B, dst[3 * x + 2], dst[3 * x + 1], dst[3 * x]);
                break;
            }
            }
        }
    }

private:
    const PageInfo& m_p;
    double m_intMax = 255;
    std::optional<LabConverter> m_lab;
};

// Sets up libtiff's colour-converting reader for the page, which reads
// tags and tables, no pixel; once it is set up, HasAlpha() tells whether it
// gives an alpha plane.
class ConvertedReader {
public:
    ConvertedReader() { std::memset(&m_img, 0, sizeof m_img); }
    ~ConvertedReader() {
        if (m_begun) TIFFRGBAImageEnd(&m_img);
    }
    ConvertedReader(const ConvertedReader&) = delete;
    ConvertedReader& operator=(const ConvertedReader&) = delete;

    bool Begin(TIFF* tif, QString& error) {
        char emsg[1024] = {};
        if (!TIFFRGBAImageOK(tif, emsg) || !TIFFRGBAImageBegin(&m_img, tif, 0, emsg)) {
            error = QStringLiteral("Unsupported TIFF layout: %1").arg(QString::fromLocal8Bit(emsg));
            return false;
        }
        m_begun = true;
        return true;
    }
    bool HasAlpha() const { return m_img.alpha == EXTRASAMPLE_ASSOCALPHA || m_img.alpha == EXTRASAMPLE_UNASSALPHA; }
    TIFFRGBAImage& Image() { return m_img; }

private:
    TIFFRGBAImage m_img;
    bool m_begun = false;
};

// Every other layout (CMYK, separate planes, YCbCr, CIE Lab, odd depths)
// through libtiff's colour-converting reader, a band of rows at a time;
// into `out` whole, or reduced by `factor` when it is more than 1.
bool ReadConverted(TIFF* tif, const PageInfo& p, CxImage& out, uint32_t factor, QString& error) {
    ConvertedReader converted;
    if (!converted.Begin(tif, error)) return false;
    TIFFRGBAImage& img = converted.Image();
    img.req_orientation = ORIENTATION_TOPLEFT;
    const bool hasAlpha = converted.HasAlpha();
    CxBoxReducer reducer;
    const bool reduced = factor > 1;
    if (reduced ? !reducer.Begin(out, p.w, p.h, factor, false, hasAlpha, false, error)
                : !out.Create(p.w, p.h, 24) || (hasAlpha && !out.AlphaCreate())) {
        if (!reduced) error = out.GetLastError();
        return false;
    }
    std::vector<uint8_t> reducedRow(reduced ? size_t(p.w) * 3 : 0), reducedAlpha(reduced && hasAlpha ? p.w : 0);
    // Bands follow the file's strips or tiles, so no strip is decoded twice,
    // unless one strip alone would make the band too large.
    uint32_t unit = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    if (unit == 0 || unit > p.h) unit = p.h;
    uint32_t band = unit;
    const uint64_t rowBytes = uint64_t(p.w) * 4;
    if (band * rowBytes > kMaxBandBytes) band = uint32_t(std::max<uint64_t>(1, kMaxBandBytes / rowBytes));
    // Of each strip or tile, only the rows a file of this size can give
    // data for are read; the rest are blank.
    const uint64_t scanline = std::max<uint64_t>(1, TIFFScanlineSize64(tif));
    const uint32_t held = HeldRows(p.compression, FileSizeOf(tif), unit, scanline);
    band = std::min(band, held);
    // The raster and the strip or tile (each plane's) the reader holds.
    const uint64_t chunk = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    CxDecodeCharge charge;
    if (!ChargeOrRefuse(charge, band * rowBytes + chunk * (p.planar == PLANARCONFIG_SEPARATE ? p.spp : 1), out, error))
        return false;
    std::vector<uint32_t> raster(size_t(band) * p.w);
    for (uint32_t row = 0, rows = 0; row < p.h; row += rows) {
        if (out.Cancelled()) {
            error = QStringLiteral("Cancelled");
            return false;
        }
        const uint32_t inUnit = row % unit;
        const bool blank = inUnit >= held;
        rows = std::min({band, p.h - row, blank ? unit - inUnit : held - inUnit});
        img.row_offset = int(row);
        img.col_offset = 0;
        if (blank) {
            std::fill_n(raster.begin(), size_t(rows) * p.w, uint32_t(0));
        } else if (!TIFFRGBAImageGet(&img, raster.data(), p.w, rows)) {
            error = QStringLiteral("Error reading TIFF data");
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t lib = p.h - 1 - (row + r);
            uint8_t* dst = reduced ? reducedRow.data() : out.GetBits(lib);
            uint8_t* a = !hasAlpha ? nullptr : reduced ? reducedAlpha.data() : out.AlphaGetPointer(0, long(lib));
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
                dst[0] = cb;
                dst[1] = cg;
                dst[2] = cr;
            }
            if (reduced) {
                // Blank rows are all alike: the first is added for them all.
                reducer.AddRows(reducedRow.data(), hasAlpha ? reducedAlpha.data() : nullptr, blank ? rows : 1);
                if (blank) break;
            }
        }
        out.ReportProgress(row + rows, p.h);
    }
    if (reduced) reducer.Finish();
    return true;
}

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

// How the decode takes a page, told from its tags before any pixel is read.
// A page neither direct nor deep goes through libtiff's colour-converting
// reader.
struct PageLayout {
    bool direct = false;  // grey, palette and 8- or 16-bit RGB rows taken as stored
    bool deep = false;    // other depths and sample formats of grey, RGB, Lab and CMYK
    uint32_t bpp = 24;    // the depth the decode gives
    // A direct palette page's colour map, or that it has none.
    uint16_t *mr = nullptr, *mg = nullptr, *mb = nullptr;
    bool noColourMap = false;
};

// Reads the page's tags into `p` and tells how the decode takes the page;
// false with its text for a page refused on its tags. The header reader
// asks this too, so that its answer is the decode's.
bool ReadLayout(TIFF* tif, PageInfo& p, PageLayout& l, QString& error) {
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
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric))
        p.photometric = p.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (p.spp == 0 || p.bps == 0) {
        error = QStringLiteral("Invalid TIFF sample layout");
        return false;
    }

    // JPEG-compressed YCbCr comes out as RGB when libjpeg converts it.
    if (p.photometric == PHOTOMETRIC_YCBCR && p.compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);

    if (p.sampleFormat == SAMPLEFORMAT_VOID) p.sampleFormat = SAMPLEFORMAT_UINT;
    const bool lab = p.photometric == PHOTOMETRIC_CIELAB || p.photometric == PHOTOMETRIC_ICCLAB;
    uint16_t inkSet = INKSET_CMYK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
    const bool cmyk = p.photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK;
    const int colours = (p.photometric == PHOTOMETRIC_RGB || p.photometric == PHOTOMETRIC_YCBCR || lab) ? 3
                        : cmyk                                                                          ? 4
                                                                                                        : 1;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    if (p.spp > colours) {
        if (extraCount > 0 && extraTypes) {
            if (extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA) {
                p.alphaSample = colours;
                p.associated = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
            } else if (extraTypes[0] == EXTRASAMPLE_UNSPECIFIED && p.spp > 3) {
                // An extra sample of unstated meaning beside three or more
                // is alpha, as libtiff's colour-converting reader takes it.
                // libtiff gives this meaning to the samples of RGBA written
                // without the extra-samples tag, whose colours are as they
                // were painted: not premultiplied.
                p.alphaSample = colours;
            }
        } else if (colours == 3 && p.spp == 4) {
            p.alphaSample = 3;  // RGBA written without the extra-samples tag
        }
    }

    const bool contigUint = p.planar == PLANARCONFIG_CONTIG && p.sampleFormat == SAMPLEFORMAT_UINT;
    const bool jpegRgb = p.photometric == PHOTOMETRIC_YCBCR && p.compression == COMPRESSION_JPEG && p.bps == 8 &&
                         p.spp == 3;
    if (contigUint) {
        switch (p.photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE:
            if ((p.spp == 1 && (p.bps == 1 || p.bps == 2 || p.bps == 4 || p.bps == 8 || p.bps == 16)) ||
                (p.spp == 2 && p.alphaSample == 1 && (p.bps == 8 || p.bps == 16))) {
                l.direct = true;
                l.bpp = p.bps == 1 ? 1 : (p.bps <= 4 ? 4 : 8);
            }
            break;
        case PHOTOMETRIC_PALETTE:
            if (p.spp == 1 && (p.bps == 1 || p.bps == 2 || p.bps == 4 || p.bps == 8)) {
                l.direct = true;
                l.bpp = p.bps == 1 ? 1 : (p.bps <= 4 ? 4 : 8);
            }
            break;
        case PHOTOMETRIC_RGB: l.direct = p.spp >= 3 && (p.bps == 8 || p.bps == 16); break;
        default: l.direct = jpegRgb; break;
        }
    }
    // Other depths and sample formats of grey, RGB, Lab and CMYK pages.
    const bool intFormat = p.sampleFormat == SAMPLEFORMAT_UINT || p.sampleFormat == SAMPLEFORMAT_INT;
    const bool fpFormat = p.sampleFormat == SAMPLEFORMAT_IEEEFP;
    const bool deepKind = p.photometric == PHOTOMETRIC_MINISBLACK || p.photometric == PHOTOMETRIC_MINISWHITE ||
                          p.photometric == PHOTOMETRIC_RGB || lab || cmyk;
    const bool deepDepth = (intFormat && (p.bps <= 32 || p.bps == 64)) ||
                           (fpFormat && (p.bps == 16 || p.bps == 32 || p.bps == 64));
    l.deep = !l.direct && deepKind && deepDepth && p.spp >= colours &&
             (p.planar == PLANARCONFIG_CONTIG || p.planar == PLANARCONFIG_SEPARATE);
    if (l.deep) l.bpp = colours == 1 ? 8 : 24;
    if (!l.direct && !l.deep && (fpFormat || p.bps > 16)) {
        error = QStringLiteral("Unsupported TIFF layout: %1-bit samples").arg(p.bps);
        return false;
    }
    l.noColourMap = l.direct && p.photometric == PHOTOMETRIC_PALETTE &&
                    !TIFFGetField(tif, TIFFTAG_COLORMAP, &l.mr, &l.mg, &l.mb);
    return true;
}

// The refusal of a page none of whose strips or tiles can be read, as
// `why` says.
QString NoStripReadText(CxDecodeWarning why) {
    return QStringLiteral("No TIFF strip or tile could be read: %1").arg(CxImage::DecodeWarningText(why));
}

// Whether the file's bytes can decode to a row of the page's strips or
// tiles (one plane's, when the planes are separate), and, for libtiff's
// colour-converting reader, which holds a whole strip or tile, to that
// whole strip or tile. A page that fails gets no buffer, nor its picture:
// none of its rows can be read, whatever its tags claim.
bool Fillable(TIFF* tif, const PageInfo& p, bool converted) {
    const bool tiled = TIFFIsTiled(tif);
    // A tile wider than the picture needs data only for the picture's part
    // of its row; how far a tile may reach past it is the tile reader's
    // question.
    const uint64_t scan = TIFFScanlineSize64(tif);
    const uint64_t row = tiled ? std::min(TIFFTileRowSize64(tif), scan) : scan;
    const uint64_t most = MostDecoded(p.compression, FileSizeOf(tif), row);
    if (row > most) return false;
    if (!converted) return true;
    const uint64_t chunk = tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    return chunk <= most;
}

// The refusal of a page Fillable fails: cut off when its first strip or
// tile claims more bytes than the file has, else damaged.
bool RefuseUnfillable(TIFF* tif, CxImage& out, QString& error) {
    const uint64_t size = FileSizeOf(tif);
    const uint64_t off = TIFFGetStrileOffset(tif, 0), len = TIFFGetStrileByteCount(tif, 0);
    const bool cutOff = off > size || len > size - off;
    error = NoStripReadText(cutOff ? CxDecodeWarning::CutOff : CxDecodeWarning::Damaged);
    if (cutOff) out.SetLastError(error, CxImageError::CutOff);
    return false;
}

bool DecodePage(TIFF* tif, CxImage& out, const CxDecodeOptions& options, QString& error) {
    PageInfo p;
    PageLayout l;
    if (!ReadLayout(tif, p, l, error)) return false;

    const bool alpha = p.alphaSample >= 0;
    // A reduced size is made from the rows as they come, and only it has
    // to fit the limits; the rows read for it are bounded as a strip is.
    const uint32_t factor = options.Reduced() ? CxBoxReducer::Factor(p.w, p.h, options.maxWidth, options.maxHeight) : 1;
    const bool reduced = factor > 1;
    if (reduced && uint64_t(p.w) * 16 > kMaxChunkBytes) {
        error = out.RefuseOverMemory();
        return false;
    }
    if (!reduced && !out.CheckLimits(p.w, p.h, l.bpp, alpha, &error)) return false;

    // Colour map before allocating: a palette page without one is broken.
    if (l.noColourMap) {
        error = QStringLiteral("TIFF palette page without colour map");
        return false;
    }

    if (!Fillable(tif, p, !l.direct && !l.deep)) return RefuseUnfillable(tif, out, error);
    if (!l.direct && !l.deep) return ReadConverted(tif, p, out, factor, error);

    std::vector<RGBQUAD> pal;
    if (l.deep && l.bpp == 8) {
        // Grey levels as they are.
    } else if (l.bpp <= 8) {
        const uint32_t levels = 1u << std::min<uint32_t>(p.bps, 8);
        pal.resize(size_t(1) << l.bpp);
        if (p.photometric == PHOTOMETRIC_PALETTE) {
            // Some writers store 8-bit values in the 16-bit map.
            bool eightBit = true;
            for (uint32_t i = 0; i < levels; ++i)
                if (l.mr[i] > 255 || l.mg[i] > 255 || l.mb[i] > 255) eightBit = false;
            auto c = [&](uint16_t v) { return uint8_t(eightBit ? v : v >> 8); };
            for (uint32_t i = 0; i < levels && i < pal.size(); ++i)
                pal[i] = MakeRGBQuad(c(l.mr[i]), c(l.mg[i]), c(l.mb[i]));
        } else {
            const uint32_t n = p.bps >= 8 ? 256 : levels;
            for (uint32_t i = 0; i < n && i < pal.size(); ++i) {
                uint8_t v = uint8_t((i * 255) / (n - 1));
                if (p.photometric == PHOTOMETRIC_MINISWHITE) v = uint8_t(255 - v);
                pal[i] = MakeRGBQuad(v, v, v);
            }
        }
    }
    CxBoxReducer reducer;
    std::optional<RowTarget> target;
    if (reduced) {
        // Indexed pages reduce to grey when every entry is a grey.
        const bool grey = l.bpp <= 8 && std::all_of(pal.begin(), pal.end(), [](const RGBQUAD& c) {
                              return c.rgbRed == c.rgbGreen && c.rgbGreen == c.rgbBlue;
                          });
        if (!reducer.Begin(out, p.w, p.h, factor, grey, alpha, p.orientation == ORIENTATION_BOTLEFT, error))
            return false;
        target.emplace(p, reducer, l.bpp, std::move(pal), grey);
    } else {
        if (!out.Create(p.w, p.h, l.bpp) || (alpha && !out.AlphaCreate())) {
            error = out.GetLastError();
            return false;
        }
        if (l.deep && l.bpp == 8)
            out.SetGrayPalette();
        else if (l.bpp <= 8)
            out.SetPalette(pal.data(), uint32_t(pal.size()));
        target.emplace(p, out);
    }
    BandReader reader(tif, p, out);
    bool ok = false;
    if (l.deep) {
        DeepRows rows(tif, p);
        ok = reader.Run(error, [&](uint32_t y, uint32_t count, const uint8_t* const* r) {
            target->Put(y, count, [&](uint8_t* row, uint8_t* a) { rows.Put(row, a, r); });
        });
    } else {
        ok = reader.Run(error, [&](uint32_t y, uint32_t count, const uint8_t* const* r) {
            target->Put(y, count, [&](uint8_t* row, uint8_t* a) { PutDirectRow(p, l.bpp, row, a, r[0]); });
        });
    }
    if (ok && reduced) reducer.Finish();
    if (ok) out.SetDecodeWarning(reader.Warning());
    return ok;
}

// ---------------------------------------------------------------- header

// The depth and alpha plane the decode gives the current page: from the
// layout DecodePage reads of its tags (ReadLayout), and for a page that
// libtiff's colour-converting reader decodes, from that reader, which
// decides the alpha plane. False with the decode's text for a page it
// refuses before reading any pixel.
bool PageDepth(TIFF* tif, CxPictureInfo& info, QString& error) {
    PageInfo p;
    PageLayout l;
    if (!ReadLayout(tif, p, l, error)) return false;
    if (l.noColourMap) {
        error = QStringLiteral("TIFF palette page without colour map");
        return false;
    }
    bool alpha = p.alphaSample >= 0;
    if (!l.direct && !l.deep) {
        // libtiff's colour-converting reader decides the alpha plane.
        ConvertedReader converted;
        if (!converted.Begin(tif, error)) return false;
        alpha = converted.HasAlpha();
    }
    info = CxPictureInfo{p.w, p.h, l.bpp, alpha};
    return true;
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
    if (kind == Kind::Grey)
        photometric = PHOTOMETRIC_MINISBLACK;
    else if (kind == Kind::Palette)
        photometric = PHOTOMETRIC_PALETTE;
    else if (ycbcr)
        photometric = PHOTOMETRIC_YCBCR;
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
    if ((compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE) && bps == 8 &&
        kind != Kind::Palette)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(img.GetXDPI()));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(img.GetYDPI()));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    const size_t rowBytes = size_t((uint64_t(w) * spp * bps + 7) / 8);
    std::vector<uint8_t> row(rowBytes), bgr(size_t(w) * 3);
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) {
            error = QStringLiteral("Cancelled");
            return false;
        }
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
    if (!TIFFFlush(tif)) {
        error = QStringLiteral("Error writing TIFF directory");
        return false;
    }
    return true;
}

}  // namespace

bool SniffTIF(const uint8_t* head, size_t len) {
    if (len < 4) return false;
    return (head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
           (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43));
}

namespace {

// Whether the first directory's own entries are whole though libtiff
// cannot open the file: the arrays they point to (strip or tile offsets and
// byte counts) cannot be read, for the file ends before them.
bool ArraysCutOff(const Stream& from) {
    Stream s = from;
    s.pos = 0;
    Messages ignored;
    TIFF* tif = OpenHandle(s, "rD", ignored);
    if (!tif) return false;
    HandleCloser closer{tif};
    int err = 0;
    TIFFGetStrileOffsetWithErr(tif, 0, &err);
    return err != 0;
}

}  // namespace

bool DecodeTIF(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
    Stream s;
    if (!EnterTiff(in, s, error)) return false;
    Messages msgs;
    TIFF* tif = OpenHandle(s, "r", msgs);
    if (!tif) {
        error = msgs.error.isEmpty() ? QStringLiteral("Not a TIFF file") : msgs.error;
        if (ArraysCutOff(s)) {
            error = QStringLiteral("%1 (%2)").arg(NoStripReadText(CxDecodeWarning::CutOff), error);
            out.SetLastError(error, CxImageError::CutOff);
        }
        return false;
    }
    HandleCloser closer{tif};
    QString e;
    const bool ok = DecodePage(tif, out, options, e);
    if (ok) {
        out.SetFormat(ImageFormat::Tif);
        SetResolution(tif, out);
    }
    if (!ok) {
        // libtiff's own text says more than the generic one.
        error = msgs.error.isEmpty() ? e : QStringLiteral("%1 (%2)").arg(e, msgs.error);
        out.Destroy();
        return false;
    }
    out.SetNumFrames(long(TIFFNumberOfDirectories(tif)));
    return true;
}

bool InfoTIF(CxFile& in, CxPictureInfo& info, QString& error) {
    Stream s;
    if (!EnterTiff(in, s, error)) return false;
    Messages msgs;
    // The header is the directory's entries: the strip or tile arrays they
    // point to are not read (a file cut off before them still tells).
    TIFF* tif = OpenHandle(s, "rmD", msgs);
    if (!tif) {
        error = msgs.error.isEmpty() ? QStringLiteral("Not a TIFF file") : msgs.error;
        return false;
    }
    HandleCloser closer{tif};
    QString e;
    if (!PageDepth(tif, info, e)) {
        error = msgs.error.isEmpty() ? e : QStringLiteral("%1 (%2)").arg(e, msgs.error);
        return false;
    }
    info.reduction = CxReduction::Rows;  // strips and tiles, as DecodePage reads them
    return true;
}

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
