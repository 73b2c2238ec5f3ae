#pragma once
// Small helpers shared by the codecs: byte order, the input bytes of a
// decoder, and rows of a picture in a plain colour layout for the encoders.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class CxFile;
class CxImage;

namespace ximage {

inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Rec. 601 luminance, rounded.
inline uint8_t Luma(uint8_t r, uint8_t g, uint8_t b) { return uint8_t((r * 299 + g * 587 + b * 114 + 500) / 1000); }

// A run-length byte stream whose runs may cross rows. The format's Code reads
// one code: code(p, end, value, run) is called with p < end, advances p and
// sets `run` copies of `value` (1 for a literal byte, 0 for none); false when
// the data ends inside the code.
template <class Code>
class RunReader {
public:
    RunReader(const uint8_t* p, const uint8_t* end, Code code) : m_p(p), m_end(end), m_code(code) {}
    // Fills n bytes; false when the data ends first.
    bool Fill(uint8_t* dst, size_t n) {
        size_t i = 0;
        while (i < n) {
            if (m_run == 1) {
                dst[i++] = m_value;
                m_run = 0;
            } else if (m_run > 0) {
                const size_t k = std::min<size_t>(m_run, n - i);
                std::memset(dst + i, m_value, k);
                i += k;
                m_run -= uint32_t(k);
            } else if (m_p >= m_end || !m_code(m_p, m_end, m_value, m_run)) {
                return false;
            }
        }
        return true;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
    Code m_code;
    uint32_t m_run = 0;
    uint8_t m_value = 0;
};

// The bytes of `in` from its current position to its end: in place when the
// file is in memory (mapped files and buffers), else read into `store`.
// False with an error text when nothing can be had or the file is too large
// to hold.
struct CxInput {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t> store;
};
bool ReadInput(CxFile& in, CxInput& input, QString& error);
// Inputs are read whole up to ximage::kMaxReadBytes (imagefile.h).

// Called by a decoder after row y of h: every 64 rows it looks at the
// picture's stop (out.Cancelled()) and reports progress. False when the caller asked to stop: `out` is
// then destroyed and `error` says "Cancelled".
bool RowCheckpoint(CxImage& out, uint32_t y, uint32_t h, QString& error);

// Damaged files keep the rows that decoded: file rows [first, end) counted
// from the TOP, which the file did not deliver, become mid grey (the nearest
// colour-table entry for paletted pictures) and, with an alpha plane, fully
// transparent.
void BlankRows(CxImage& out, uint32_t first, uint32_t end);

// Library row y of img as blue-green-red triplets (GetWidth() * 3 bytes);
// colour-table pictures are expanded through their table.
void RowToBGR(const CxImage& img, uint32_t y, uint8_t* dst);
// Library row y as one colour-table index per pixel (GetWidth() bytes); for
// 1, 4 and 8 bits only.
void RowToIndices(const CxImage& img, uint32_t y, uint8_t* dst);
// Library row y as grey levels (GetWidth() bytes).
void RowToGrey(const CxImage& img, uint32_t y, uint8_t* dst);
// True when the colour table is the plain grey ramp of its size (index 0
// black, last index white, evenly spaced), so indices are grey levels.
bool HasGreyRamp(const CxImage& img);
// True for a two-colour picture whose entries are black (0) and white (1).
bool IsBlackWhite(const CxImage& img);

}  // namespace ximage
