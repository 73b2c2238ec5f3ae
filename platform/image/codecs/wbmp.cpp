#include "platform/image/codecs/wbmp.h"

#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <cstring>
#include <vector>

namespace {

using namespace ximage;

// A multi-byte integer: 7 bits per byte, high bit set on all but the last.
// At most 4 bytes (28 bits) are taken; longer ones are refused.
bool ReadMbInt(const uint8_t* p, size_t len, size_t& pos, uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= len) return false;
        const uint8_t b = p[pos++];
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) return true;
    }
    return false;
}

void PutMbInt(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    do {
        tmp[n++] = uint8_t(v & 0x7f);
        v >>= 7;
    } while (v);
    while (n > 0) {
        --n;
        out.push_back(uint8_t(tmp[n] | (n ? 0x80 : 0)));
    }
}

struct Header {
    uint32_t w = 0, h = 0;
    size_t dataStart = 0;
};

bool ParseHeader(const uint8_t* p, size_t len, Header& hd) {
    size_t pos = 0;
    uint32_t type = 0;
    if (!ReadMbInt(p, len, pos, type) || type != 0) return false;
    if (pos >= len || p[pos] != 0) return false;  // fixed header: no extensions in type 0
    ++pos;
    if (!ReadMbInt(p, len, pos, hd.w) || !ReadMbInt(p, len, pos, hd.h)) return false;
    hd.dataStart = pos;
    return hd.w > 0 && hd.h > 0;
}

}  // namespace

bool SniffWBMP(const uint8_t* head, size_t len) {
    Header hd;
    // Type 0 starts with two zero bytes; the sizes must be sound too, which
    // rules out the other formats that start with zeros (icons, Targa).
    return len >= 4 && head[0] == 0 && head[1] == 0 && ParseHeader(head, len, hd);
}

bool DecodeWBMP(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    Header hd;
    if (!ParseHeader(input.data, input.size, hd)) {
        error = QStringLiteral("Not a WBMP file");
        return false;
    }
    const uint64_t rowBytes = (uint64_t(hd.w) + 7) / 8;
    if (rowBytes * hd.h > input.size - hd.dataStart) {
        error = QStringLiteral("Truncated WBMP file");
        out.SetLastError(error, CxImageError::CutOff);
        return false;
    }
    if (!out.CheckLimits(hd.w, hd.h, 1, false, &error)) return false;
    if (!out.Create(hd.w, hd.h, 1)) {
        error = out.GetLastError();
        return false;
    }
    out.SetFormat(ImageFormat::Wbmp);
    // 0 black, 1 white: the stored bits are the indices.
    const uint8_t* src = input.data + hd.dataStart;
    for (uint32_t y = 0; y < hd.h; ++y, src += rowBytes) std::memcpy(out.GetBits(hd.h - 1 - y), src, size_t(rowBytes));
    return true;
}

bool InfoWBMP(CxFile& in, CxPictureInfo& info, QString& error) {
    // The type, the fixed header and two sizes of at most 4 bytes each.
    uint8_t head[10] = {};
    const size_t n = in.Read(head, sizeof head);
    Header hd;
    if (!ParseHeader(head, n, hd)) {
        error = QStringLiteral("Not a WBMP file");
        return false;
    }
    info = CxPictureInfo{hd.w, hd.h, 1, false};
    return true;
}

bool EncodeWBMP(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    std::vector<uint8_t> bytes = {0, 0};
    PutMbInt(bytes, w);
    PutMbInt(bytes, h);
    const size_t rowBytes = (size_t(w) + 7) / 8;
    std::vector<uint8_t> grey(w);
    const bool direct = IsBlackWhite(img);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t lib = h - 1 - y;
        if (direct) {
            const uint8_t* s = img.GetBits(lib);
            bytes.insert(bytes.end(), s, s + rowBytes);
            continue;
        }
        // Other pictures are reduced to black and white at mid grey.
        RowToGrey(img, lib, grey.data());
        uint8_t acc = 0;
        for (uint32_t x = 0; x < w; ++x) {
            if (grey[x] >= 128) acc |= uint8_t(0x80 >> (x & 7));
            if ((x & 7) == 7 || x + 1 == w) {
                bytes.push_back(acc);
                acc = 0;
            }
        }
    }
    if (!f.WriteAll(bytes.data(), bytes.size())) {
        error = QStringLiteral("Write error");
        return false;
    }
    return true;
}
