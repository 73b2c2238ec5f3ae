#include "platform/image/codecs/jpeg2000.h"

#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

constexpr uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0c, 0x6a, 0x50, 0x20, 0x20, 0x0d, 0x0a, 0x87, 0x0a};
constexpr uint8_t kJpcSignature[4] = {0xff, 0x4f, 0xff, 0x51};

// ---------------------------------------------------------------- streams

struct Buffer {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t pos = 0;
    std::vector<uint8_t>* out = nullptr;
};

OPJ_SIZE_T StreamRead(void* dst, OPJ_SIZE_T n, void* user) {
    auto* b = static_cast<Buffer*>(user);
    if (b->pos >= b->size) return OPJ_SIZE_T(-1);  // end of stream
    const uint64_t k = std::min<uint64_t>(n, b->size - b->pos);
    std::memcpy(dst, b->data + b->pos, size_t(k));
    b->pos += k;
    return OPJ_SIZE_T(k);
}

OPJ_SIZE_T StreamWrite(void* src, OPJ_SIZE_T n, void* user) {
    auto* b = static_cast<Buffer*>(user);
    const uint64_t end = b->pos + n;
    if (end > b->out->size()) b->out->resize(size_t(end));
    std::memcpy(b->out->data() + b->pos, src, n);
    b->pos = end;
    return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T n, void* user) {
    auto* b = static_cast<Buffer*>(user);
    const uint64_t limit = b->out ? UINT64_MAX : b->size;
    if (n < 0) {
        if (uint64_t(-n) > b->pos) return -1;
        b->pos -= uint64_t(-n);
        return n;
    }
    const uint64_t k = std::min<uint64_t>(uint64_t(n), limit - b->pos);
    b->pos += k;
    if (b->out && b->pos > b->out->size()) b->out->resize(size_t(b->pos));
    return OPJ_OFF_T(k);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T n, void* user) {
    auto* b = static_cast<Buffer*>(user);
    if (n < 0) return OPJ_FALSE;
    if (!b->out && uint64_t(n) > b->size) return OPJ_FALSE;
    b->pos = uint64_t(n);
    if (b->out && b->pos > b->out->size()) b->out->resize(size_t(b->pos));
    return OPJ_TRUE;
}

opj_stream_t* MakeStream(Buffer& b, bool input) {
    opj_stream_t* s = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE);
    if (!s) return nullptr;
    opj_stream_set_user_data(s, &b, nullptr);
    if (input) {
        opj_stream_set_user_data_length(s, b.size);
        opj_stream_set_read_function(s, StreamRead);
    } else {
        opj_stream_set_write_function(s, StreamWrite);
    }
    opj_stream_set_skip_function(s, StreamSkip);
    opj_stream_set_seek_function(s, StreamSeek);
    return s;
}

// ---------------------------------------------------------------- messages

void OnError(const char* msg, void* user) {
    auto* text = static_cast<QString*>(user);
    if (text && text->isEmpty()) text->append(QString::fromLocal8Bit(msg).trimmed());
}
void OnQuiet(const char*, void*) {}

void RouteMessages(opj_codec_t* codec, QString& errors) {
    opj_set_error_handler(codec, OnError, &errors);
    opj_set_warning_handler(codec, OnQuiet, nullptr);
    opj_set_info_handler(codec, OnQuiet, nullptr);
}

// Owner of everything one decode or encode opens.
struct Session {
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    ~Session() {
        if (image) opj_image_destroy(image);
        if (stream) opj_stream_destroy(stream);
        if (codec) opj_destroy_codec(codec);
    }
};

// ---------------------------------------------------------------- header checks

// The decoder sets up its structures for every tile, component and
// code-block the main header declares before it looks at any data, so those
// counts are checked here first, against what a real picture of the declared
// size needs and what the file can hold.
//
// Components: the decoder uses four at most (grey, grey + alpha, colour,
// colour + alpha or CMYK); beyond 16 a file is no picture we can show.
constexpr uint32_t kMaxComponents = 16;
// Tiles: every tile costs the decoder about 9 KiB plus 1 KiB a component
// however small it is. 4096 tiles allow 256 x 256 tiles for any picture
// within the pixel limits; the tiles must also average at least 64 x 64
// pixels (beyond a first 64), and each needs a tile-part of at least 14
// bytes in the file.
constexpr uint64_t kMaxTiles = 4096;
constexpr uint64_t kMaxTileComponents = 16384;
constexpr uint64_t kFreeTiles = 64;
constexpr uint64_t kMinTileArea = 64 * 64;
constexpr uint64_t kMinTilePartBytes = 14;
// Code-blocks (and precincts, which bound them): about 400 bytes each. Tiny
// ones may not cost more than the samples themselves (4 bytes each in the
// decoder) and a small reserve.
constexpr uint64_t kCodeBlockCost = 512;
constexpr uint64_t kCodeBlockReserve = uint64_t(16) << 20;

constexpr uint16_t kSOC = 0xff4f, kSIZ = 0xff51, kCOD = 0xff52, kCOC = 0xff53, kSOT = 0xff90, kSOD = 0xff93;

struct Span {
    const uint8_t* p;
    size_t n;
};

// Smallest code-block area (log2, with the precincts that bound it) of one
// COD or COC segment's coding style, starting at its decomposition levels.
// False when the segment is cut short.
bool CodeBlockLog2(const uint8_t* sp, size_t n, bool precincts, uint32_t& log2Area) {
    if (n < 5) return false;
    const uint32_t levels = std::min<uint32_t>(sp[0], 32);
    const uint32_t xcb = (sp[1] & 0x0f) + 2, ycb = (sp[2] & 0x0f) + 2;
    uint32_t best = xcb + ycb;
    if (precincts) {
        if (n < 5 + levels + 1) return false;
        for (uint32_t r = 0; r <= levels; ++r) {
            const uint8_t pp = sp[5 + r];
            const uint32_t shrink = r > 0 ? 1 : 0;
            const uint32_t px = uint32_t(std::max(0, int(pp & 0x0f) - int(shrink)));
            const uint32_t py = uint32_t(std::max(0, int(pp >> 4) - int(shrink)));
            best = std::min(best, std::min(xcb, px) + std::min(ycb, py));
        }
    }
    log2Area = std::min(log2Area, best);
    return true;
}

// Notes the coding style segments among the marker segments in [pos, end)
// (a main header or a tile-part header) and stops at a tile or its data.
// Returns where it stopped.
size_t ScanSegments(Span cs, size_t pos, size_t end, uint32_t comps, uint32_t& log2Area) {
    while (pos + 4 <= end) {
        const uint16_t marker = Be16(cs.p + pos);
        if (marker == kSOT || marker == kSOD || (marker & 0xff00) != 0xff00) break;
        const size_t len = Be16(cs.p + pos + 2);
        if (len < 2 || pos + 2 + len > end) break;
        const uint8_t* seg = cs.p + pos + 4;
        const size_t segLen = len - 2;
        if (marker == kCOD && segLen >= 5) {
            // Scod, progression order, layers (2), colour transform, then the
            // coding style proper.
            CodeBlockLog2(seg + 5, segLen - 5, (seg[0] & 1) != 0, log2Area);
        } else if (marker == kCOC) {
            const size_t idx = comps < 257 ? 1 : 2;
            if (segLen >= idx + 1) CodeBlockLog2(seg + idx + 1, segLen - idx - 1, (seg[idx] & 1) != 0, log2Area);
        }
        pos += 2 + len;
    }
    return pos;
}

// A raw code stream (or the start of one): its size segment whole, and
// counts a real picture can have.
bool CheckCodeStream(Span cs, QString& error) {
    if (cs.n < 6) {
        error = QStringLiteral("Truncated JPEG 2000 header");
        return false;
    }
    if (Be16(cs.p) != kSOC || Be16(cs.p + 2) != kSIZ) {
        error = QStringLiteral("Invalid JPEG 2000 header: no size segment");
        return false;
    }
    const size_t lsiz = Be16(cs.p + 4);
    if (cs.n < 4 + lsiz || lsiz < 38) {
        error = QStringLiteral("Truncated JPEG 2000 header");
        return false;
    }
    const uint8_t* s = cs.p + 6;  // after Lsiz
    const uint32_t X = Be32(s + 2), Y = Be32(s + 6), XO = Be32(s + 10), YO = Be32(s + 14);
    const uint32_t XT = Be32(s + 18), YT = Be32(s + 22), XTO = Be32(s + 26), YTO = Be32(s + 30);
    const uint32_t comps = Be16(s + 34);
    auto invalid = [&] {
        error = QStringLiteral("Invalid JPEG 2000 header");
        return false;
    };
    if (comps == 0 || lsiz != 38 + 3 * size_t(comps)) return invalid();
    if (comps > kMaxComponents) {
        error = QStringLiteral("JPEG 2000 pictures with %1 components are not supported").arg(comps);
        return false;
    }
    if (X <= XO || Y <= YO || XT == 0 || YT == 0 || XTO > XO || YTO > YO || uint64_t(XTO) + XT <= XO ||
        uint64_t(YTO) + YT <= YO)
        return invalid();
    uint64_t samples = 0;
    for (uint32_t c = 0; c < comps; ++c) {
        const uint8_t* e = s + 36 + 3 * c;
        const uint32_t dx = e[1], dy = e[2];
        if ((e[0] & 0x7f) >= 38 || dx == 0 || dy == 0) return invalid();
        samples += ((uint64_t(X) + dx - 1) / dx - (uint64_t(XO) + dx - 1) / dx) *
                   ((uint64_t(Y) + dy - 1) / dy - (uint64_t(YO) + dy - 1) / dy);
    }
    const uint64_t tiles = ((uint64_t(X) - XTO + XT - 1) / XT) * ((uint64_t(Y) - YTO + YT - 1) / YT);
    const uint64_t area = uint64_t(X - XO) * (Y - YO);
    const uint64_t dataBytes = cs.n - (4 + lsiz);
    const uint64_t allowed = std::min({kMaxTiles, kMaxTileComponents / comps, std::max(kFreeTiles, area / kMinTileArea),
                                       std::max<uint64_t>(1, dataBytes / kMinTilePartBytes)});
    if (tiles > allowed) {
        error = QStringLiteral("JPEG 2000 picture in %1 tiles is not supported").arg(tiles);
        return false;
    }

    // Code-blocks of the main header and of every tile-part header.
    // The decoder resynchronises on bytes it cannot parse and would then
    // find segments this scan never saw, so a header that is not a clean run
    // of segments ending at its tile (or tile data) is refused.
    uint32_t log2Area = 64;
    size_t pos = ScanSegments(cs, 4 + lsiz, cs.n, comps, log2Area);
    if (pos < cs.n && (pos + 2 > cs.n || Be16(cs.p + pos) != kSOT)) return invalid();
    for (uint64_t parts = 0; pos + 12 <= cs.n && Be16(cs.p + pos) == kSOT && parts < tiles * 256; ++parts) {
        const size_t lsot = Be16(cs.p + pos + 2);
        const uint64_t psot = Be32(cs.p + pos + 6);
        if (lsot != 10) return invalid();
        const size_t end = psot == 0 ? cs.n : size_t(std::min<uint64_t>(cs.n, pos + psot));
        const size_t data = ScanSegments(cs, pos + 12, end, comps, log2Area);
        if (data < end && (data + 2 > end || Be16(cs.p + data) != kSOD)) return invalid();
        if (psot == 0) break;
        if (psot < kMinTilePartBytes) return invalid();
        pos += size_t(psot);
    }
    const uint64_t blocks = samples >> std::min<uint32_t>(log2Area, 63);
    if (log2Area < 64 && blocks > (4 * samples + kCodeBlockReserve) / kCodeBlockCost) {
        error = QStringLiteral("JPEG 2000 code-blocks too small for the picture size");
        return false;
    }
    return true;
}

// A JP2 file: the boxes before the code stream whole, then the code stream's
// header checked as above.
bool CheckJp2(Span f, QString& error) {
    size_t pos = 0;
    while (pos + 8 <= f.n) {
        uint64_t len = Be32(f.p + pos);
        const uint32_t type = Be32(f.p + pos + 4);
        size_t head = 8;
        if (len == 1) {
            if (pos + 16 > f.n) break;
            len = (uint64_t(Be32(f.p + pos + 8)) << 32) | Be32(f.p + pos + 12);
            head = 16;
        } else if (len == 0) {
            len = f.n - pos;
        }
        if (len < head) {
            error = QStringLiteral("Invalid JPEG 2000 file: bad box length");
            return false;
        }
        if (type == 0x6a703263) {  // 'jp2c'
            const size_t avail = size_t(std::min<uint64_t>(len, f.n - pos) - head);
            return CheckCodeStream(Span{f.p + pos + head, avail}, error);
        }
        if (len > f.n - pos) break;
        pos += size_t(len);
    }
    error = QStringLiteral("Truncated JPEG 2000 file: no code stream");
    return false;
}

// Whether the code stream of `f` (a JP2 file, or a raw code stream) was
// cut off: its box runs past the end of the file, or it does not end with
// its end-of-code-stream marker. Asked of a file that failed to decode.
bool CutOff(Span f, bool jp2) {
    constexpr uint16_t kEOC = 0xffd9;
    Span cs = f;
    if (jp2) {
        cs = Span{nullptr, 0};
        for (size_t pos = 0; pos + 8 <= f.n;) {
            uint64_t len = Be32(f.p + pos);
            size_t head = 8;
            if (len == 1) {
                if (pos + 16 > f.n) return true;
                len = (uint64_t(Be32(f.p + pos + 8)) << 32) | Be32(f.p + pos + 12);
                head = 16;
            } else if (len == 0) {
                len = f.n - pos;
            }
            if (len < head) return false;
            if (len > f.n - pos) return true;
            if (Be32(f.p + pos + 4) == 0x6a703263) {  // 'jp2c'
                cs = Span{f.p + pos + head, size_t(len) - head};
                break;
            }
            pos += size_t(len);
        }
        if (!cs.p) return true;  // the boxes end before the code stream
    }
    return cs.n < 2 || Be16(cs.p + cs.n - 2) != kEOC;
}

// ---------------------------------------------------------------- decoding

inline uint32_t CeilDivPow2(uint32_t a, uint32_t r) { return uint32_t((uint64_t(a) + (uint64_t(1) << r) - 1) >> r); }

// A component's samples as 8 bits: signed values shifted up, precision
// scaled to 0..255.
struct Scaler {
    int64_t offset = 0;
    uint64_t max = 255;
    explicit Scaler(const opj_image_comp_t& c) {
        const uint32_t prec = std::clamp<uint32_t>(c.prec, 1, 31);
        max = (uint64_t(1) << prec) - 1;
        offset = c.sgnd ? (int64_t(1) << (prec - 1)) : 0;
    }
    uint8_t operator()(int32_t v) const {
        int64_t x = int64_t(v) + offset;
        if (x <= 0) return 0;
        if (uint64_t(x) >= max) return 255;
        return max == 255 ? uint8_t(x) : uint8_t((uint64_t(x) * 255 + max / 2) / max);
    }
};

// A stream read up to the end of its main header, as the decode and the
// header reader both begin: the file's checks passed, the size segment
// read (opj_read_header), nothing decoded. What the decode makes of the
// components: at most four (grey, grey + alpha, colour, colour + alpha or
// CMYK), 8-bit grey or 24-bit colour.
struct J2kStart {
    CxInput input;
    Buffer buf;
    Session s;
    QString errors;        // the library's messages, kept from the terminal and from the user
    bool sniffed = false;  // the bytes begin as JPEG 2000 does
    uint32_t fullW = 0, fullH = 0;
    uint32_t levels = 1;  // resolution levels of the main header's coding style
    uint32_t comps = 0;
    bool cmyk = false, grey = false, alpha = false;
    uint32_t OutBpp() const { return grey ? 8 : 24; }
    // `what` in `error`: a failure is told in this decoder's words, never
    // the library's.
    static bool Failed(const char* what, QString& error) {
        error = QString::fromLatin1(what);
        return false;
    }
};

bool StartJ2k(CxFile& in, OPJ_CODEC_FORMAT format, J2kStart& j, QString& error) {
    if (!ReadInput(in, j.input, error)) return false;
    const bool jp2 = format == OPJ_CODEC_JP2;
    const uint8_t* data = j.input.data;
    const size_t size = j.input.size;
    if (jp2 ? !SniffJP2(data, size) : !SniffJPC(data, size)) {
        error = jp2 ? QStringLiteral("Not a JPEG 2000 file") : QStringLiteral("Not a JPEG 2000 code stream");
        return false;
    }
    j.sniffed = true;
    if (jp2 ? !CheckJp2(Span{data, size}, error) : !CheckCodeStream(Span{data, size}, error)) return false;
    j.buf.data = data;
    j.buf.size = size;
    j.s.codec = opj_create_decompress(format);
    j.s.stream = MakeStream(j.buf, true);
    if (!j.s.codec || !j.s.stream) {
        error = QStringLiteral("JPEG 2000: out of memory");
        return false;
    }
    RouteMessages(j.s.codec, j.errors);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(j.s.codec, &params)) return J2kStart::Failed("JPEG 2000 decoder setup failed", error);
    if (!opj_read_header(j.s.stream, j.s.codec, &j.s.image) || !j.s.image)
        return J2kStart::Failed("Invalid JPEG 2000 header", error);
    const opj_image_t* im = j.s.image;
    if (im->numcomps == 0 || im->x1 <= im->x0 || im->y1 <= im->y0)
        return J2kStart::Failed("Invalid JPEG 2000 size", error);
    j.fullW = im->x1 - im->x0;
    j.fullH = im->y1 - im->y0;
    if (opj_codestream_info_v2_t* info = opj_get_cstr_info(j.s.codec)) {
        if (info->m_default_tile_info.tccp_info) j.levels = info->m_default_tile_info.tccp_info[0].numresolutions;
        opj_destroy_cstr_info(&info);
    }
    j.comps = std::min<uint32_t>(im->numcomps, 4);
    j.cmyk = im->color_space == OPJ_CLRSPC_CMYK && j.comps == 4;
    j.grey = j.comps <= 2;
    j.alpha = j.comps == 2 || (j.comps == 4 && !j.cmyk);
    return true;
}

bool DecodeJ2k(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error, OPJ_CODEC_FORMAT format) {
    J2kStart j;
    const bool jp2 = format == OPJ_CODEC_JP2;
    // A file cut off is told as such, with the words every format uses.
    const auto cutOff = [&] {
        if (j.sniffed && CutOff(Span{j.input.data, j.input.size}, jp2)) out.SetLastError(error, CxImageError::CutOff);
        return false;
    };
    if (!StartJ2k(in, format, j, error)) return cutOff();
    Session& s = j.s;
    auto failed = [&](const char* what) {
        J2kStart::Failed(what, error);
        return cutOff();
    };
    opj_image_t* im = s.image;
    const uint32_t fullW = j.fullW, fullH = j.fullH;

    // Thumbnails: the smallest resolution level still at least the hint.
    uint32_t reduce = 0;
    if (options.maxWidth > 0 || options.maxHeight > 0) {
        reduce = Jpeg2000ReduceLevels(fullW, fullH, options.maxWidth, options.maxHeight, j.levels);
        if (reduce && !opj_set_decoded_resolution_factor(s.codec, reduce)) reduce = 0;
    }
    const uint32_t w = CeilDivPow2(im->x1, reduce) - CeilDivPow2(im->x0, reduce);
    const uint32_t h = CeilDivPow2(im->y1, reduce) - CeilDivPow2(im->y0, reduce);
    const uint32_t comps = j.comps;
    const bool cmyk = j.cmyk, grey = j.grey, alpha = j.alpha;
    const uint32_t outBpp = j.OutBpp();
    if (w == 0 || h == 0) return failed("Invalid JPEG 2000 size");
    if (!out.CheckLimits(w, h, outBpp, alpha, &error)) return false;
    // The decoder keeps 32 bits per sample of every component it decodes.
    uint64_t working = 0;
    for (uint32_t i = 0; i < comps; ++i) {
        const opj_image_comp_t& c = im->comps[i];
        if (c.dx == 0 || c.dy == 0) return failed("Invalid JPEG 2000 component");
        working += (uint64_t(w) / c.dx + 1) * (uint64_t(h) / c.dy + 1) * 4;
    }
    if (working > CxImage::GetMaxBytes() * 4) {
        error = out.RefuseOverMemory();
        return false;
    }
    if (im->numcomps > 4) {
        const OPJ_UINT32 first[4] = {0, 1, 2, 3};
        if (!opj_set_decoded_components(s.codec, comps, first, OPJ_FALSE))
            return failed("JPEG 2000 decoder setup failed");
    }
    if (!opj_decode(s.codec, s.stream, im) || !opj_end_decompress(s.codec, s.stream))
        return failed("Error decoding JPEG 2000 data");
    // A palette box may have changed the components.
    const uint32_t got = std::min<uint32_t>(im->numcomps, 4);
    if (got < comps) return failed("Error decoding JPEG 2000 data");
    for (uint32_t i = 0; i < comps; ++i)
        if (!im->comps[i].data || im->comps[i].w == 0 || im->comps[i].h == 0)
            return failed("Error decoding JPEG 2000 data");

    if (!out.Create(w, h, outBpp)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(jp2 ? ImageFormat::Jp2 : ImageFormat::Jpc);
    out.SetOrignWidth(fullW);
    out.SetOrignHeight(fullH);
    if (alpha && !out.AlphaCreate()) {
        error = out.GetLastError();
        return false;
    }
    const bool ycc = (im->color_space == OPJ_CLRSPC_SYCC || im->color_space == OPJ_CLRSPC_EYCC) && comps >= 3;
    std::vector<Scaler> scale;
    for (uint32_t i = 0; i < comps; ++i) scale.emplace_back(im->comps[i]);
    // Sample of component i under output pixel (x, y): components may be
    // subsampled, so positions scale with their size.
    std::vector<std::vector<uint32_t>> colIndex(comps);
    for (uint32_t i = 0; i < comps; ++i) {
        colIndex[i].resize(w);
        for (uint32_t x = 0; x < w; ++x)
            colIndex[i][x] = uint32_t(std::min<uint64_t>(uint64_t(x) * im->comps[i].w / w, im->comps[i].w - 1));
    }
    uint8_t v[4] = {};
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* dst = out.GetBits(h - 1 - y);
        uint8_t* a = alpha ? out.AlphaGetPointer(0, long(h - 1 - y)) : nullptr;
        const int32_t* rows[4] = {};
        for (uint32_t i = 0; i < comps; ++i) {
            const uint32_t cy = uint32_t(std::min<uint64_t>(uint64_t(y) * im->comps[i].h / h, im->comps[i].h - 1));
            rows[i] = im->comps[i].data + size_t(cy) * im->comps[i].w;
        }
        for (uint32_t x = 0; x < w; ++x) {
            for (uint32_t i = 0; i < comps; ++i) v[i] = scale[i](rows[i][colIndex[i][x]]);
            if (grey) {
                dst[x] = v[0];
                if (a) a[x] = v[1];
                continue;
            }
            int r = v[0], g = v[1], b = v[2];
            if (cmyk) {
                r = (255 - v[0]) * (255 - v[3]) / 255;
                g = (255 - v[1]) * (255 - v[3]) / 255;
                b = (255 - v[2]) * (255 - v[3]) / 255;
            } else if (ycc) {
                const double Y = v[0], cb = v[1] - 128.0, cr = v[2] - 128.0;
                r = std::clamp(int(std::lround(Y + 1.402 * cr)), 0, 255);
                g = std::clamp(int(std::lround(Y - 0.344136 * cb - 0.714136 * cr)), 0, 255);
                b = std::clamp(int(std::lround(Y + 1.772 * cb)), 0, 255);
            }
            dst[3 * x] = uint8_t(b);
            dst[3 * x + 1] = uint8_t(g);
            dst[3 * x + 2] = uint8_t(r);
            if (a) a[x] = v[3];
        }
        if (!RowCheckpoint(out, y, h, error)) return false;
    }
    return true;
}

// The size and depth of the full-size decode, from the main header.
bool InfoJ2k(CxFile& in, CxPictureInfo& info, QString& error, OPJ_CODEC_FORMAT format) {
    J2kStart j;
    if (!StartJ2k(in, format, j, error)) return false;
    info = CxPictureInfo{j.fullW, j.fullH, j.OutBpp(), j.alpha};
    info.reduction = CxReduction::Levels;
    info.levels = j.levels;
    return true;
}

// ---------------------------------------------------------------- encoding

bool EncodeJ2k(CxFile& f, const CxImage& img, QString& error, OPJ_CODEC_FORMAT format) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const bool alpha = img.AlphaIsValid();
    const bool grey = img.GetBpp() <= 8 && img.IsGrayScale();
    const uint32_t colours = grey ? 1 : 3;
    const uint32_t comps = colours + (alpha ? 1 : 0);

    opj_image_cmptparm_t parm[4];
    std::memset(parm, 0, sizeof parm);
    for (uint32_t i = 0; i < comps; ++i) {
        parm[i].dx = 1;
        parm[i].dy = 1;
        parm[i].w = w;
        parm[i].h = h;
        parm[i].prec = 8;
        parm[i].sgnd = 0;
    }
    Session s;
    s.image = opj_image_create(comps, parm, grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (!s.image) {
        error = QStringLiteral("JPEG 2000: out of memory");
        return false;
    }
    opj_image_t* im = s.image;
    im->x0 = 0;
    im->y0 = 0;
    im->x1 = w;
    im->y1 = h;
    if (alpha) im->comps[colours].alpha = 1;
    std::vector<uint8_t> bgr(size_t(w) * 3), g(w);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t lib = h - 1 - y;
        const size_t off = size_t(y) * w;
        if (grey) {
            RowToGrey(img, lib, g.data());
            for (uint32_t x = 0; x < w; ++x) im->comps[0].data[off + x] = g[x];
        } else {
            RowToBGR(img, lib, bgr.data());
            for (uint32_t x = 0; x < w; ++x) {
                im->comps[0].data[off + x] = bgr[3 * x + 2];
                im->comps[1].data[off + x] = bgr[3 * x + 1];
                im->comps[2].data[off + x] = bgr[3 * x];
            }
        }
        if (alpha) {
            const uint8_t* a = img.AlphaGetPointer(0, long(lib));
            for (uint32_t x = 0; x < w; ++x) im->comps[colours].data[off + x] = a[x];
        }
    }

    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    const int quality = img.GetJpegQuality();
    p.tcp_numlayers = 1;
    p.cp_disto_alloc = 1;
    p.tcp_rates[0] = quality >= 100 ? 0.f : JasRateFromQuality(quality);
    p.irreversible = quality >= 100 ? 0 : 1;
    p.tcp_mct = colours == 3 ? 1 : 0;
    // Every resolution level must still be at least one pixel.
    int levels = 1;
    while (levels < 6 && (std::min(w, h) >> levels) > 0) ++levels;
    p.numresolution = levels;

    QString errors;
    s.codec = opj_create_compress(format);
    if (!s.codec) {
        error = QStringLiteral("JPEG 2000: out of memory");
        return false;
    }
    RouteMessages(s.codec, errors);
    std::vector<uint8_t> bytes;
    Buffer buf;
    buf.out = &bytes;
    s.stream = MakeStream(buf, false);
    if (!s.stream || !opj_setup_encoder(s.codec, &p, im) || !opj_start_compress(s.codec, im, s.stream) ||
        !opj_encode(s.codec, s.stream) || !opj_end_compress(s.codec, s.stream)) {
        error = errors.isEmpty() ? QStringLiteral("Error encoding JPEG 2000") : errors;
        return false;
    }
    if (!f.WriteAll(bytes.data(), bytes.size())) {
        error = QStringLiteral("Write error");
        return false;
    }
    return true;
}

}  // namespace

uint32_t Jpeg2000ReduceLevels(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH, uint32_t levels) {
    uint32_t reduce = 0;
    for (uint32_t r = 1; r < levels && r < 32; ++r) {
        if (CeilDivPow2(w, r) < maxW || CeilDivPow2(h, r) < maxH) break;
        reduce = r;
    }
    return reduce;
}

float JasRateFromQuality(int quality) {
    quality = std::clamp(quality, 1, 99);
    return 1.f + float(100 - quality) * 0.4f;
}

bool SniffJP2(const uint8_t* head, size_t len) {
    return len >= sizeof kJp2Signature && std::memcmp(head, kJp2Signature, sizeof kJp2Signature) == 0;
}
bool SniffJPC(const uint8_t* head, size_t len) {
    return len >= sizeof kJpcSignature && std::memcmp(head, kJpcSignature, sizeof kJpcSignature) == 0;
}

bool DecodeJP2(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
    return DecodeJ2k(in, out, options, error, OPJ_CODEC_JP2);
}
bool DecodeJPC(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
    return DecodeJ2k(in, out, options, error, OPJ_CODEC_J2K);
}
bool InfoJP2(CxFile& in, CxPictureInfo& info, QString& error) { return InfoJ2k(in, info, error, OPJ_CODEC_JP2); }
bool InfoJPC(CxFile& in, CxPictureInfo& info, QString& error) { return InfoJ2k(in, info, error, OPJ_CODEC_J2K); }
bool EncodeJP2(CxFile& f, const CxImage& img, QString& error) { return EncodeJ2k(f, img, error, OPJ_CODEC_JP2); }
bool EncodeJPC(CxFile& f, const CxImage& img, QString& error) { return EncodeJ2k(f, img, error, OPJ_CODEC_J2K); }
