/*
 * Reads and writes one grey component: a one-line text header, then raw samples. ParseHeader
 * checks the header and finds where the samples start. DecodePGX checks the data length, creates
 * an 8-bit picture and scales each sample onto 0..255. EncodePGX always writes unsigned 8-bit
 * samples. Picture rows are stored bottom-up, so the file's first row is the picture's last.
 */
#include "platform/image/codecs/pgx.h"

#include "platform/image/bytes.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <QByteArray>

#include <cstring>
#include <vector>

// One grey component: a text line "PG ML|LM [+|-]depth width height" and the
// raw samples (1, 2 or 4 bytes each, big-endian for ML).

namespace {

using namespace ximage;

// The defaults describe an unsigned big-endian header; dataStart is the offset just past the
// header's newline.
struct Header {
    bool bigEndian = true;
    bool sign = false;
    uint32_t depth = 0, w = 0, h = 0;
    size_t dataStart = 0;
};

bool ParseHeader(const uint8_t* p, size_t len, Header& hd) {
    if (len < 6 || p[0] != 'P' || p[1] != 'G') return false;
    size_t i = 2;
    auto spaces = [&] {
        while (i < len && (p[i] == ' ' || p[i] == '\t')) ++i;
    };
    // Each digit is checked against max as it is added, so a long digit string fails before it can
    // overflow; a depth of 33 fails at its second digit.
    auto number = [&](uint32_t& v, uint32_t max) {
        spaces();
        if (i >= len || p[i] < '0' || p[i] > '9') return false;
        uint64_t n = 0;
        while (i < len && p[i] >= '0' && p[i] <= '9') {
            n = n * 10 + uint64_t(p[i++] - '0');
            if (n > max) return false;
        }
        v = uint32_t(n);
        return true;
    };
    spaces();
    if (i + 2 > len) return false;
    if (p[i] == 'M' && p[i + 1] == 'L')
        hd.bigEndian = true;
    else if (p[i] == 'L' && p[i + 1] == 'M')
        hd.bigEndian = false;
    else
        return false;
    i += 2;
    spaces();
    if (i < len && (p[i] == '+' || p[i] == '-')) hd.sign = p[i++] == '-';
    if (!number(hd.depth, 32) || !number(hd.w, 0x7fffffff) || !number(hd.h, 0x7fffffff)) return false;
    spaces();
    // A CRLF line ending is accepted as well as LF.
    if (i < len && p[i] == '\r') ++i;
    if (i >= len || p[i] != '\n') return false;
    hd.dataStart = i + 1;
    // A depth of 0, or a zero width or height, is refused even when the text parsed.
    return hd.depth >= 1 && hd.w > 0 && hd.h > 0;
}

}  // namespace

// Unlike ParseHeader, this needs exactly one space or tab right after "PG".
bool SniffPGX(const uint8_t* head, size_t len) {
    return len >= 5 && head[0] == 'P' && head[1] == 'G' && (head[2] == ' ' || head[2] == '\t') &&
           ((head[3] == 'M' && head[4] == 'L') || (head[3] == 'L' && head[4] == 'M'));
}

bool DecodePGX(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    Header hd;
    if (!ParseHeader(input.data, input.size, hd)) {
        error = QStringLiteral("Not a PGX file");
        return false;
    }
    // Depths 9 to 16 take two bytes a sample, and depths 17 to 32 take four.
    const uint32_t bytes = hd.depth <= 8 ? 1 : (hd.depth <= 16 ? 2 : 4);
    // The product is taken in 64 bits, so a large width times height cannot wrap past the check.
    if (uint64_t(hd.w) * hd.h * bytes > input.size - hd.dataStart) {
        error = QStringLiteral("Truncated PGX file");
        return false;
    }
    if (!out.CheckLimits(hd.w, hd.h, 8, false, &error)) return false;
    if (!out.Create(hd.w, hd.h, 8)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Pgx);
    const uint64_t maxv = (uint64_t(1) << hd.depth) - 1;
    // Signed samples are shifted up by half the range; at depth 8, -128..127 becomes 0..255.
    const int64_t offset = hd.sign ? (int64_t(1) << (hd.depth - 1)) : 0;
    const uint8_t* p = input.data + hd.dataStart;
    for (uint32_t y = 0; y < hd.h; ++y) {
        uint8_t* dst = out.GetBits(hd.h - 1 - y);
        for (uint32_t x = 0; x < hd.w; ++x, p += bytes) {
            uint32_t raw = 0;
            for (uint32_t k = 0; k < bytes; ++k) {
                // ML takes the first byte as the most significant, and LM takes the bytes in
                // reverse.
                const uint32_t b = p[hd.bigEndian ? k : bytes - 1 - k];
                raw = (raw << 8) | b;
            }
            if (hd.depth < 32) raw &= uint32_t(maxv);
            int64_t v = raw;
            // Signed samples: two's complement of `depth` bits, shifted up.
            if (hd.sign && hd.depth < 64 && (raw >> (hd.depth - 1)) & 1) v -= int64_t(1) << hd.depth;
            v += offset;
            if (v < 0) v = 0;
            if (uint64_t(v) > maxv) v = int64_t(maxv);
            // Rounded scaling onto 0..255; at depth 12, 2048 becomes (2048*255+2047)/4095 = 128.
            dst[x] = uint8_t((uint64_t(v) * 255 + maxv / 2) / maxv);
        }
        // This is checked once every 64 rows, and a cancelled decode leaves no picture.
        if ((y & 63) == 0 && out.Cancelled()) {
            error = QStringLiteral("Cancelled");
            out.Destroy();
            return false;
        }
    }
    return true;
}

bool EncodePGX(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    // The header is always unsigned, depth 8 and big-endian, so one byte a sample follows.
    const QByteArray head = "PG ML +8 " + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
    if (!f.WriteAll(head.constData(), size_t(head.size()))) {
        error = QStringLiteral("Write error");
        return false;
    }
    std::vector<uint8_t> row(w);
    for (uint32_t y = 0; y < h; ++y) {
        // Rows are stored bottom-up, so the top row goes to the file first.
        RowToGrey(img, h - 1 - y, row.data());
        if (!f.WriteAll(row.data(), row.size())) {
            error = QStringLiteral("Write error");
            return false;
        }
    }
    return true;
}
