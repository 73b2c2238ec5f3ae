/*
 * Reads and writes single-plane JBIG (bi-level) files through the jbig library. ParseHeader checks
 * the 20-byte header for both the sniff and the decode. DecodeJBG feeds the whole file to the
 * decoder in chunks, checking for cancellation between them, and turns the library's return codes
 * into its own texts and error kinds. It then copies the decoded rows into a 1-bit picture,
 * flipped and inverted. EncodeJBG builds a packed plane (thresholded at mid grey unless the
 * picture is already black and white), and CollectOutput gathers the encoder's output before it is
 * written.
 */
#include "platform/image/codecs/jbig.h"

#include "platform/image/bytes.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

extern "C" {
#include <jbig.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

constexpr size_t kHeaderSize = 20;
// Bytes handed to the decoder per call; cancellation is checked between calls.
constexpr size_t kChunk = 65536;

struct Header {
    uint32_t planes = 0, w = 0, h = 0, stripe = 0;
    uint8_t dl = 0, d = 0, order = 0, options = 0;
};

// False for fewer than 20 bytes or for a header that fails the checks below.
bool ParseHeader(const uint8_t* p, size_t len, Header& hd) {
    if (len < kHeaderSize) return false;
    hd.dl = p[0];
    hd.d = p[1];
    hd.planes = p[2];
    hd.w = Be32(p + 4);
    hd.h = Be32(p + 8);
    hd.stripe = Be32(p + 12);
    hd.order = p[18];
    hd.options = p[19];
    // Reserved bits are zero; the lowest layer is not above the highest.
    return p[3] == 0 && (hd.order & 0xf0) == 0 && (hd.options & 0x80) == 0 && hd.dl <= hd.d && hd.planes >= 1 &&
           hd.w > 0 && hd.h > 0 && hd.stripe > 0 && p[16] <= 127 && p[17] == 0;
}

// Frees the decoder on every return from DecodeJBG, including the early ones.
struct DecState {
    jbg_dec_state s;
    DecState() { jbg_dec_init(&s); }
    ~DecState() { jbg_dec_free(&s); }
};

// Appends each block the encoder emits to the vector passed as `user`.
void CollectOutput(unsigned char* start, size_t len, void* user) {
    auto* v = static_cast<std::vector<uint8_t>*>(user);
    v->insert(v->end(), start, start + len);
}

}  // namespace

bool SniffJBG(const uint8_t* head, size_t len) {
    Header hd;
    // Only single-plane files are claimed, matching what the decode accepts.
    return ParseHeader(head, len, hd) && hd.planes == 1;
}

bool DecodeJBG(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    Header hd;
    if (!ParseHeader(input.data, input.size, hd)) {
        error = QStringLiteral("Not a JBIG file");
        return false;
    }
    if (hd.planes != 1) {
        error = QStringLiteral("JBIG files with %1 bit planes are not supported").arg(hd.planes);
        return false;
    }
    // The header's size is the largest the decoder may grow to (a later
    // length marker can only shorten it).
    if (!out.CheckLimits(hd.w, hd.h, 1, false, &error)) return false;
    DecState dec;
    jbg_dec_maxsize(&dec.s, hd.w, hd.h);
    // The decoder's interface takes writable bytes; give it a copy.
    std::vector<uint8_t> bytes(input.data, input.data + input.size);
    size_t pos = 0;
    int rc = JBG_EAGAIN;
    while (pos < bytes.size()) {
        size_t used = 0;
        const size_t n = std::min(kChunk, bytes.size() - pos);
        rc = jbg_dec_in(&dec.s, bytes.data() + pos, n, &used);
        pos += used;
        if (rc != JBG_EAGAIN) break;
        // If the decoder took nothing from a non-empty chunk, the loop stops instead of spinning.
        if (used == 0 && n > 0) break;
        if (out.Cancelled()) {
            error = QStringLiteral("Cancelled");
            return false;
        }
    }
    // The library's own texts stay out of what a user reads.
    if (rc == JBG_EAGAIN) {
        error = QStringLiteral("Truncated JBIG file");
        out.SetLastError(error, CxImageError::CutOff);
        return false;
    }
    // The high nibble selects the error class; the low bits vary.
    if ((rc & 0xf0) == JBG_EIMPL) {
        error = QStringLiteral("JBIG files with this coding are not supported");
        out.SetLastError(error, CxImageError::Unsupported);
        return false;
    }
    if ((rc & 0xf0) == JBG_ENOMEM) {
        error = QStringLiteral("JBIG: out of memory");
        out.SetLastError(error, CxImageError::NoMemory);
        return false;
    }
    if (rc != JBG_EOK && rc != JBG_EOK_INTR) {
        error = QStringLiteral("Invalid JBIG data");
        return false;
    }
    const unsigned long w = jbg_dec_getwidth(&dec.s), h = jbg_dec_getheight(&dec.s);
    const unsigned char* bits = jbg_dec_getimage(&dec.s, 0);
    // A decoded size larger than the header's would overrun the limits checked above.
    if (!bits || w == 0 || h == 0 || w > hd.w || h > hd.h) {
        error = QStringLiteral("Invalid JBIG data");
        return false;
    }
    if (!out.Create(uint32_t(w), uint32_t(h), 1)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Jbg);
    // Set bits are black; index 0 is black here.
    const size_t rowBytes = (size_t(w) + 7) / 8;
    for (unsigned long y = 0; y < h; ++y) {
        // Decoder rows run top-down, while the picture's rows are stored bottom-up, so row y goes
        // to h - 1 - y.
        uint8_t* dst = out.GetBits(uint32_t(h - 1 - y));
        const unsigned char* src = bits + y * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) dst[i] = uint8_t(~src[i]);
    }
    return true;
}

bool EncodeJBG(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const size_t rowBytes = (size_t(w) + 7) / 8;
    std::vector<uint8_t> plane(rowBytes * h, 0);
    std::vector<uint8_t> grey(w);
    const bool bw = IsBlackWhite(img);
    for (uint32_t y = 0; y < h; ++y) {
        // The picture row matching plane row y, because the two count rows from opposite ends.
        const uint32_t lib = h - 1 - y;
        uint8_t* dst = plane.data() + size_t(y) * rowBytes;
        if (bw) {
            const uint8_t* s = img.GetBits(lib);
            for (size_t i = 0; i < rowBytes; ++i) dst[i] = uint8_t(~s[i]);
            // Unused low bits of the last byte are cleared; for w = 10, 0xff00 >> 2 truncates to
            // 0xc0, which keeps two bits.
            if (w & 7) dst[rowBytes - 1] &= uint8_t(0xff00 >> (w & 7));
            continue;
        }
        // Other pictures are reduced to black and white at mid grey.
        RowToGrey(img, lib, grey.data());
        for (uint32_t x = 0; x < w; ++x)
            if (grey[x] < 128) dst[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    std::vector<uint8_t> bytes;
    unsigned char* planes[1] = {plane.data()};
    jbg_enc_state enc;
    jbg_enc_init(&enc, w, h, 1, planes, CollectOutput, &bytes);
    jbg_enc_out(&enc);
    jbg_enc_free(&enc);
    // An empty output is treated as a write failure too.
    if (bytes.empty() || !f.WriteAll(bytes.data(), bytes.size())) {
        error = QStringLiteral("Write error");
        return false;
    }
    return true;
}
