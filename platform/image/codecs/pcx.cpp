/*
 * Reads and writes PCX pictures. DecodePCX loads the whole input and checks the 128-byte header.
 * It picks an output depth from the bits per plane and the plane count, and builds a palette. It
 * then expands run-length data one file line at a time through RunReader with PcxRunCode, and
 * spreads the plane bytes into rows stored bottom-up. EncodePCX always writes version 5 with 8
 * bits per plane and run-length data: one plane for indexed pictures, three for colour, each plane
 * line packed by PackLine, with a 256-colour palette appended for indexed pictures.
 */
#include "platform/image/codecs/pcx.h"

#include "platform/image/bytes.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

// Pixel data starts right after this fixed header, and every truncation check measures the bytes
// that follow it.
constexpr size_t kHeaderSize = 128;

// The 16-colour palette of the default EGA set, for version 3 files that
// carry none.
constexpr uint8_t kEga[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                 {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                 {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                 {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// Run-length code: a byte with both top bits set repeats the next byte
// (its low six bits times); any other byte stands for itself. Runs may cross
// lines.
struct PcxRunCode {
    // False when header byte 2 is 0; then every byte is a literal, even one with both top bits
    // set.
    bool rle;
    // Yields one run per call. The caller must ensure p < end; false only when a run byte is the
    // last byte. Example: 0xc5 0x22 gives five bytes of 0x22. A lone 0xc0 gives a run of zero.
    bool operator()(const uint8_t*& p, const uint8_t* end, uint8_t& value, uint32_t& run) const {
        const uint8_t c = *p++;
        if (rle && (c & 0xc0) == 0xc0) {
            if (p >= end) return false;
            run = c & 0x3f;
            value = *p++;
        } else {
            run = 1;
            value = c;
        }
        return true;
    }
};

// Reads only the first four bytes: marker 0x0a, a known version, encoding 0 or 1, and 1, 2, 4 or 8
// bits per plane.
bool ValidHeader(const uint8_t* h) {
    const uint8_t version = h[1];
    return h[0] == 0x0a && (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) &&
           h[2] <= 1 && (h[3] == 1 || h[3] == 2 || h[3] == 4 || h[3] == 8);
}

// Packs run-length data for one plane line.
void PackLine(const uint8_t* s, size_t n, std::vector<uint8_t>& out) {
    // Runs stop at 63, the most six bits can count. Example: four bytes of 0x05 become 0xc4 0x05.
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 63 && s[i + run] == s[i]) ++run;
        // A single byte with both top bits set must go out as a run of one, else a reader would
        // take it for a run code: 0xc3 becomes 0xc1 0xc3.
        if (run > 1 || (s[i] & 0xc0) == 0xc0) {
            out.push_back(uint8_t(0xc0 | run));
            out.push_back(s[i]);
        } else {
            out.push_back(s[i]);
        }
        i += run;
    }
}

}  // namespace

bool SniffPCX(const uint8_t* head, size_t len) {
    // Sniffers see the first 64 bytes: the plane count lies beyond them.
    if (len < 12 || !ValidHeader(head)) return false;
    // The plane count is checked only when the bytes given reach that far.
    if (len > 65 && (head[65] < 1 || head[65] > 4)) return false;
    // The same size rule DecodePCX enforces: the right and bottom edges may not lie before the
    // left and top.
    return Le16(head + 8) >= Le16(head + 4) && Le16(head + 10) >= Le16(head + 6);
}

bool DecodePCX(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    const uint8_t* data = input.data;
    const size_t size = input.size;
    if (size < kHeaderSize || !ValidHeader(data)) {
        error = QStringLiteral("Not a PCX file");
        return false;
    }
    const uint8_t version = data[1];
    const bool rle = data[2] == 1;
    const uint32_t bits = data[3];
    const uint16_t xmin = Le16(data + 4), ymin = Le16(data + 6), xmax = Le16(data + 8), ymax = Le16(data + 10);
    const uint16_t hdpi = Le16(data + 12), vdpi = Le16(data + 14);
    const uint32_t planes = data[65];
    const uint32_t bpl = Le16(data + 66);
    if (xmax < xmin || ymax < ymin) {
        error = QStringLiteral("Invalid PCX size");
        return false;
    }
    // Edges are inclusive: xmin 0 and xmax 639 give 640 columns.
    const uint32_t w = uint32_t(xmax - xmin) + 1, h = uint32_t(ymax - ymin) + 1;

    // Layouts: 1 bit x 1..4 planes (2 to 16 colours), 2 or 4 bits packed,
    // 8 bits paletted, 8 bits x 3 or 4 planes (true colour, alpha).
    uint32_t outBpp = 0;
    if (bits == 1 && planes == 1)
        outBpp = 1;
    else if ((bits == 1 && planes <= 4) || (bits == 2 && planes == 1) || (bits == 4 && planes == 1))
        outBpp = 4;
    else if (bits == 8 && planes == 1)
        outBpp = 8;
    else if (bits == 8 && (planes == 3 || planes == 4))
        outBpp = 24;
    if (!outBpp) {
        error = QStringLiteral("Unsupported PCX layout: %1 bits, %2 planes").arg(bits).arg(planes);
        return false;
    }
    // Each plane line must hold w pixels: a 640-pixel line at 1 bit needs at least 80 bytes.
    if (bpl == 0 || uint64_t(bpl) * 8 < uint64_t(w) * bits) {
        error = QStringLiteral("Invalid PCX line length");
        return false;
    }
    const uint64_t lineBytes = uint64_t(bpl) * planes;
    // Every 63 bytes of a line need at least two bytes of data (a full run).
    if ((lineBytes * h + 62) / 63 * 2 > size - kHeaderSize || (!rle && lineBytes * h > size - kHeaderSize)) {
        error = QStringLiteral("Truncated PCX file");
        return false;
    }
    // A fourth 8-bit plane is read as alpha.
    const bool alpha = outBpp == 24 && planes == 4;
    if (!out.CheckLimits(w, h, outBpp, alpha, &error)) return false;

    // Palette: the header's 16 colours, or 256 colours after a 12 at the end.
    std::vector<RGBQUAD> pal(256);
    if (outBpp == 8) {
        // The 256-colour palette occupies the last 769 bytes: the 0x0c marker, then 768 RGB bytes.
        // Without it, a grey ramp is used.
        if (size >= kHeaderSize + 769 && data[size - 769] == 0x0c) {
            const uint8_t* p = data + size - 768;
            for (int i = 0; i < 256; ++i) pal[i] = MakeRGBQuad(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        } else {
            for (int i = 0; i < 256; ++i) pal[i] = MakeRGBQuad(i, i, i);
        }
    } else if (outBpp == 1) {
        pal[0] = MakeRGBQuad(0, 0, 0);
        pal[1] = MakeRGBQuad(255, 255, 255);
    } else if (outBpp == 4) {
        // If the 48 header palette bytes at offset 16 are all zero, or the version is 3, the EGA
        // set replaces them.
        bool empty = true;
        for (int i = 0; i < 48; ++i) empty &= data[16 + i] == 0;
        for (int i = 0; i < 16; ++i) {
            const uint8_t* c = (empty || version == 3) ? kEga[i] : data + 16 + 3 * i;
            pal[i] = MakeRGBQuad(c[0], c[1], c[2]);
        }
    }

    if (!out.Create(w, h, outBpp)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Pcx);
    // GetNumColors limits the copy: 2 entries at 1 bpp, 16 at 4 bpp, 256 at 8 bpp.
    if (outBpp <= 8) out.SetPalette(pal.data(), out.GetNumColors());
    if (alpha && !out.AlphaCreate()) {
        error = out.GetLastError();
        return false;
    }
    // Resolutions outside 1..9999 are ignored, so the picture keeps its default.
    if (hdpi > 0 && hdpi < 10000) out.SetXDPI(hdpi);
    if (vdpi > 0 && vdpi < 10000) out.SetYDPI(vdpi);

    // One reader serves all lines because runs may cross line ends.
    RunReader reader(data + kHeaderSize, data + size, PcxRunCode{rle});
    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    for (uint32_t y = 0; y < h; ++y) {
        if (!reader.Fill(line.data(), line.size())) {
            error = QStringLiteral("Truncated PCX data");
            out.Destroy();
            return false;
        }
        // File lines run top-down; the picture's rows are stored bottom-up.
        uint8_t* dst = out.GetBits(h - 1 - y);
        // The line holds the red plane, then green, blue and optionally alpha, each bpl bytes
        // long; output pixels are blue, green, red.
        if (outBpp == 24) {
            const uint8_t* r = line.data();
            const uint8_t* g = r + bpl;
            const uint8_t* b = g + bpl;
            for (uint32_t x = 0; x < w; ++x) {
                dst[3 * x] = b[x];
                dst[3 * x + 1] = g[x];
                dst[3 * x + 2] = r[x];
            }
            if (alpha) std::memcpy(out.AlphaGetPointer(0, long(h - 1 - y)), b + bpl, w);
        } else if (planes == 1 && bits == outBpp) {
            std::memcpy(dst, line.data(), size_t((uint64_t(w) * bits + 7) / 8));
        } else if (bits == 2) {
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t v = (line[x >> 2] >> (6 - 2 * (x & 3))) & 3;
                out.BlindSetPixelIndex(long(x), long(h - 1 - y), v);
            }
        } else {  // 1 bit in several planes: plane i holds bit i of the index
            // Example: x = 10 reads bit 5 of byte 1 in each plane.
            for (uint32_t x = 0; x < w; ++x) {
                uint8_t v = 0;
                for (uint32_t pl = 0; pl < planes; ++pl)
                    v |= uint8_t(((line[pl * bpl + (x >> 3)] >> (7 - (x & 7))) & 1) << pl);
                out.BlindSetPixelIndex(long(x), long(h - 1 - y), v);
            }
        }
        if (!RowCheckpoint(out, y, h, error)) return false;
    }
    return true;
}

bool EncodePCX(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    // The header stores w - 1 and h - 1 in 16 bits.
    if (w > 0xffff || h > 0xffff) {
        error = QStringLiteral("Picture too large for PCX");
        return false;
    }
    const bool indexed = img.GetBpp() <= 8;
    const uint32_t planes = indexed ? 1 : 3;
    // Example: a width of 5 gives 6 bytes a plane line.
    const uint32_t bpl = (w + 1) & ~1u;  // even, as readers expect
    uint8_t hd[kHeaderSize] = {};
    hd[0] = 0x0a;
    hd[1] = 5;
    hd[2] = 1;
    hd[3] = 8;
    PutLe16(hd + 8, uint16_t(w - 1));
    PutLe16(hd + 10, uint16_t(h - 1));
    // Resolutions are clamped into the 16-bit header fields, with 1 as the least.
    PutLe16(hd + 12, uint16_t(std::clamp<long>(img.GetXDPI(), 1, 0xffff)));
    PutLe16(hd + 14, uint16_t(std::clamp<long>(img.GetYDPI(), 1, 0xffff)));
    hd[65] = uint8_t(planes);
    PutLe16(hd + 66, uint16_t(bpl));
    hd[68] = 1;  // colour palette
    std::vector<uint8_t> bytes(hd, hd + kHeaderSize);
    // The plane buffer starts zeroed, covering the padding byte of odd widths.
    std::vector<uint8_t> plane(bpl * planes, 0), bgr(size_t(w) * 3);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t lib = h - 1 - y;
        if (indexed) {
            RowToIndices(img, lib, plane.data());
        } else {
            RowToBGR(img, lib, bgr.data());
            for (uint32_t x = 0; x < w; ++x) {
                // File planes go red, green, blue, so each BGR row is split in reverse order.
                plane[x] = bgr[3 * x + 2];
                plane[bpl + x] = bgr[3 * x + 1];
                plane[2 * bpl + x] = bgr[3 * x];
            }
        }
        // Runs stay within a plane line, as old readers assume.
        for (uint32_t p = 0; p < planes; ++p) PackLine(plane.data() + size_t(p) * bpl, bpl, bytes);
    }
    if (indexed) {
        // Readers find the palette by this marker 769 bytes from the end. Entries past
        // GetNumColors are written as zeros.
        bytes.push_back(0x0c);
        const RGBQUAD* pal = img.GetPalette();
        for (uint32_t i = 0; i < 256; ++i) {
            const RGBQUAD c = i < img.GetNumColors() ? pal[i] : RGBQUAD{};
            bytes.push_back(c.rgbRed);
            bytes.push_back(c.rgbGreen);
            bytes.push_back(c.rgbBlue);
        }
    }
    // The file is built whole in memory and written in one call.
    if (!f.WriteAll(bytes.data(), bytes.size())) {
        error = QStringLiteral("Write error");
        return false;
    }
    return true;
}
