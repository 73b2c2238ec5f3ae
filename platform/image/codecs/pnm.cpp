/*
 * Reads and writes netpbm bitmaps, greymaps and pixmaps, in both ASCII (P1–P3) and binary (P4–P6)
 * form. The decoder checks the magic and parses width, height and maxval with a tokenizer that
 * skips whitespace and comments. It then confirms that enough raster bytes remain before it
 * allocates anything. It fills rows so that file row y lands in image row h-1-y, scales samples to
 * 8 bits and turns RGB into BGR. The encoder always writes binary: P4 for black-and-white images,
 * P5 for greyscale images of up to 8 bpp, and P6 with maxval 255 otherwise.
 */
#include "platform/image/codecs/pnm.h"

#include "platform/image/bytes.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

// Reads the numbers of a header or of an ASCII raster: whitespace and
// comments (from '#' to the end of the line) between them.
class Tokens {
public:
    Tokens(const uint8_t* p, size_t len, size_t pos) : m_p(p), m_len(len), m_pos(pos) {}

    // Stops at the first byte that is neither whitespace nor inside a comment, or at the end. A
    // comment stops before its newline, which the next pass then skips as whitespace.
    void SkipSpace() {
        while (m_pos < m_len) {
            const uint8_t c = m_p[m_pos];
            if (c == '#') {
                while (m_pos < m_len && m_p[m_pos] != '\n' && m_p[m_pos] != '\r') ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++m_pos;
            } else {
                break;
            }
        }
    }
    // An unsigned number of at most `max`.
    bool Number(uint32_t& v, uint32_t max) {
        SkipSpace();
        if (m_pos >= m_len || m_p[m_pos] < '0' || m_p[m_pos] > '9') return false;
        uint64_t n = 0;
        // The check after every digit keeps n at most max*10+9, so the 64-bit accumulator cannot
        // overflow on long digit runs. For example, with max 65535 the text "65536" fails on its
        // last digit.
        while (m_pos < m_len && m_p[m_pos] >= '0' && m_p[m_pos] <= '9') {
            n = n * 10 + uint64_t(m_p[m_pos++] - '0');
            if (n > max) return false;
        }
        v = uint32_t(n);
        return true;
    }
    // One PBM digit (ASCII bitmaps may run them together).
    bool Bit(uint8_t& v) {
        SkipSpace();
        // Takes a single character, so "0110" yields four bits.
        if (m_pos >= m_len || (m_p[m_pos] != '0' && m_p[m_pos] != '1')) return false;
        v = uint8_t(m_p[m_pos++] - '0');
        return true;
    }
    size_t Pos() const { return m_pos; }
    // Does not clamp to the length, so Pos() can pass the end; DecodePNM guards against this with
    // start <= size.
    void Skip(size_t n) { m_pos += n; }
    bool AtSpace() const {
        if (m_pos >= m_len) return false;
        const uint8_t c = m_p[m_pos];
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

private:
    const uint8_t* m_p;
    size_t m_len;
    size_t m_pos;
};

// Largest width and height accepted, and largest ASCII sample before Scale saturates it.
constexpr uint32_t kMaxSize = 0x7fffffff;

// Maps 0..maxval onto 0..255, rounding to nearest, and clamps values above maxval to 255. For
// example, maxval 1023 and v 512 give (130560+511)/1023 = 128.
inline uint8_t Scale(uint32_t v, uint32_t maxval) {
    if (v >= maxval) return 255;
    return maxval == 255 ? uint8_t(v) : uint8_t((uint64_t(v) * 255 + maxval / 2) / maxval);
}

}  // namespace

bool SniffPNM(const uint8_t* head, size_t len) {
    // Needs 'P', a digit from 1 to 6 and a separator, so input shorter than three bytes fails.
    if (len < 3 || head[0] != 'P' || head[1] < '1' || head[1] > '6') return false;
    const uint8_t c = head[2];
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#';
}

bool DecodePNM(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    const uint8_t* data = input.data;
    const size_t size = input.size;
    if (!SniffPNM(data, size)) {
        error = QStringLiteral("Not a PNM file");
        return false;
    }
    const int kind = data[1] - '0';  // 1..3 ASCII, 4..6 binary of bitmap, grey, colour
    const bool ascii = kind <= 3;
    const int type = ascii ? kind : kind - 3;  // 1 bitmap, 2 grey, 3 colour
    Tokens t(data, size, 2);
    uint32_t w = 0, h = 0, maxval = 1;
    // Bitmaps carry no maxval, so theirs stays 1.
    if (!t.Number(w, kMaxSize) || !t.Number(h, kMaxSize) || (type != 1 && !t.Number(maxval, 65535))) {
        error = QStringLiteral("Invalid PNM header");
        return false;
    }
    if (w == 0 || h == 0 || maxval == 0) {
        error = QStringLiteral("Invalid PNM size");
        return false;
    }
    if (!ascii) {
        // Exactly one whitespace byte before the raster.
        if (!t.AtSpace()) {
            error = QStringLiteral("Invalid PNM header");
            return false;
        }
        t.Skip(1);
    }
    const uint32_t channels = type == 3 ? 3 : 1;
    // A maxval above 255 means two big-endian bytes per binary sample.
    const uint32_t sampleBytes = maxval > 255 ? 2 : 1;
    const uint64_t samples = uint64_t(w) * h * channels;
    const size_t start = t.Pos();
    // Becomes 0 when Skip has moved past the end of the data.
    const uint64_t left = start <= size ? size - start : 0;
    // The raster must be there before anything is allocated: binary data
    // exactly, ASCII at least one byte per bit or two per number.
    uint64_t need = 0;
    // For example, a binary bitmap with w 10 and h 3 needs 2 bytes per row, 6 in all. An ASCII
    // greymap of 2x2 has 4 samples and needs 7 bytes: four digits and three separators. Since w
    // and h are nonzero, samples*2-1 cannot underflow.
    if (!ascii)
        need = type == 1 ? (uint64_t(w) + 7) / 8 * h : samples * sampleBytes;
    else
        need = type == 1 ? samples : samples * 2 - 1;
    if (need > left) {
        error = QStringLiteral("Truncated PNM file");
        return false;
    }
    // A 1-bit palette for bitmaps, 8 bits for grey and 24 for colour.
    const uint32_t outBpp = type == 1 ? 1 : (type == 2 ? 8 : 24);
    if (!out.CheckLimits(w, h, outBpp, false, &error)) return false;
    if (!out.Create(w, h, outBpp)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Pnm);
    // Palette index 0 is black and index 1 is white.
    if (type == 1) {
        out.SetPaletteColor(0, 0, 0, 0);
        out.SetPaletteColor(1, 255, 255, 255);
    }

    const uint8_t* p = data + start;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* dst = out.GetBits(h - 1 - y);
        if (type == 1) {
            // 1 is black in the file, index 0 is black here.
            if (!ascii) {
                const size_t rb = (size_t(w) + 7) / 8;
                // Inverting also flips the padding bits in the last byte of the row.
                for (size_t i = 0; i < rb; ++i) dst[i] = uint8_t(~p[i]);
                p += rb;
            } else {
                for (uint32_t x = 0; x < w; ++x) {
                    uint8_t b;
                    if (!t.Bit(b)) {
                        error = QStringLiteral("Invalid PNM data");
                        out.Destroy();
                        return false;
                    }
                    // Only white pixels, which are 0 in the file, set a bit, most significant bit
                    // first. For example, x 9 sets 0x40 in byte 1.
                    if (!b) dst[x >> 3] |= uint8_t(0x80 >> (x & 7));
                }
            }
        } else {
            const uint64_t n = uint64_t(w) * channels;
            for (uint64_t i = 0; i < n; ++i) {
                uint32_t v;
                if (ascii) {
                    // Values above maxval are accepted here and saturate to 255 in Scale.
                    if (!t.Number(v, kMaxSize)) {
                        error = QStringLiteral("Invalid PNM data");
                        out.Destroy();
                        return false;
                    }
                } else if (sampleBytes == 2) {
                    v = Be16(p);
                    p += 2;
                } else {
                    v = *p++;
                }
                const uint8_t s = Scale(v, maxval);
                // Sample i lands at the mirrored slot within its pixel. For example, i 3 (red of
                // pixel 1) goes to 5, and i 4 (green) stays at 4.
                if (channels == 1)
                    dst[i] = s;
                else
                    dst[(i / 3) * 3 + 2 - (i % 3)] = s;  // red, green, blue -> blue, green, red
            }
        }
        if (!RowCheckpoint(out, y, h, error)) return false;
    }
    return true;
}

bool EncodePNM(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    // Black-and-white images take precedence, so they are written as P4 even when they are also
    // greyscale.
    const bool bw = IsBlackWhite(img);
    const bool grey = !bw && img.GetBpp() <= 8 && img.IsGrayScale();
    const char kind = bw ? '4' : (grey ? '5' : '6');
    QByteArray head = QByteArray("P") + kind + '\n' + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
    // P4 has no maxval line.
    if (!bw) head += "255\n";
    if (!f.WriteAll(head.constData(), size_t(head.size()))) {
        error = QStringLiteral("Write error");
        return false;
    }
    const size_t rowBytes = bw ? (size_t(w) + 7) / 8 : (grey ? size_t(w) : size_t(w) * 3);
    // Sized for three bytes per pixel whichever kind is written, so the row conversions always
    // have room.
    std::vector<uint8_t> row(std::max(rowBytes, size_t(w) * 3));
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t lib = h - 1 - y;
        if (bw) {
            const uint8_t* s = img.GetBits(lib);
            for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(~s[i]);
            // Clears the padding bits past the width. For example, w 10 gives w&7 = 2, and
            // 0xff00>>2 truncates to 0xc0, which keeps the two real bits.
            if (w & 7) row[rowBytes - 1] &= uint8_t(0xff00 >> (w & 7));
        } else if (grey) {
            RowToGrey(img, lib, row.data());
        } else {
            RowToBGR(img, lib, row.data());
            // Swaps blue and red so each pixel goes out in RGB order.
            for (uint32_t x = 0; x < w; ++x) std::swap(row[3 * x], row[3 * x + 2]);
        }
        if (!f.WriteAll(row.data(), rowBytes)) {
            error = QStringLiteral("Write error");
            return false;
        }
    }
    return true;
}
