// The picture record: how a picture travels inside layout files and
// thumbnail caches. A BMP file image (14-byte file header, 40-byte info
// header, colour table, rows) followed by the 40-byte full-size header.

#include "platform/image/ximagebmp.h"

#include "platform/archive/archive.h"
#include "platform/image/bytes.h"
#include "platform/image/codecs/bmp.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CxImageBMP, CxImage, 1)

namespace {

using ximage::Le16;
using ximage::Le32;
using ximage::PutLe16;
using ximage::PutLe32;

void PackHeader(uint8_t* p, const BITMAPINFOHEADER& h) {
    PutLe32(p, h.biSize);
    PutLe32(p + 4, uint32_t(h.biWidth));
    PutLe32(p + 8, uint32_t(h.biHeight));
    PutLe16(p + 12, h.biPlanes);
    PutLe16(p + 14, h.biBitCount);
    PutLe32(p + 16, h.biCompression);
    PutLe32(p + 20, h.biSizeImage);
    PutLe32(p + 24, uint32_t(h.biXPelsPerMeter));
    PutLe32(p + 28, uint32_t(h.biYPelsPerMeter));
    PutLe32(p + 32, h.biClrUsed);
    PutLe32(p + 36, h.biClrImportant);
}

BITMAPINFOHEADER UnpackHeader(const uint8_t* p) {
    BITMAPINFOHEADER h;
    h.biSize = Le32(p);
    h.biWidth = int32_t(Le32(p + 4));
    h.biHeight = int32_t(Le32(p + 8));
    h.biPlanes = Le16(p + 12);
    h.biBitCount = Le16(p + 14);
    h.biCompression = Le32(p + 16);
    h.biSizeImage = Le32(p + 20);
    h.biXPelsPerMeter = int32_t(Le32(p + 24));
    h.biYPelsPerMeter = int32_t(Le32(p + 28));
    h.biClrUsed = Le32(p + 32);
    h.biClrImportant = Le32(p + 36);
    return h;
}

[[noreturn]] void Fail(const char* text) { throw CArchiveException::withText(QString::fromLatin1(text)); }

// Reads n bytes into dst[0..cap) and consumes the rest, so the archive stays
// in step whatever the stated size; missing bytes are the archive's error.
void ReadInto(CArchive& ar, uint8_t* dst, size_t cap, uint64_t n) {
    if (n > ar.BytesLeft()) throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("picture record"));
    const size_t take = size_t(std::min<uint64_t>(n, cap));
    if (take) ar.ReadExact(dst, take);
    uint64_t rest = n - take;
    uint8_t skip[4096];
    while (rest) {
        const size_t k = size_t(std::min<uint64_t>(rest, sizeof skip));
        ar.ReadExact(skip, k);
        rest -= k;
    }
}

size_t ArchiveRead(void* ctx, uint8_t* buf, size_t n) { return static_cast<CArchive*>(ctx)->Read(buf, n); }

struct Bounded {
    CArchive* ar;
    uint64_t left;
};

size_t BoundedRead(void* ctx, uint8_t* buf, size_t n) {
    auto* b = static_cast<Bounded*>(ctx);
    const size_t k = size_t(std::min<uint64_t>(n, b->left));
    const size_t got = k ? b->ar->Read(buf, k) : 0;
    b->left -= got;
    return got;
}

}  // namespace

void CxImageBMP::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        EncodeArchive(ar);
    else
        DecodeArchive(ar);
}

void CxImageBMP::EncodeArchive(CArchive& ar) {
    // The stored header is the current one. An empty picture is stored as a
    // header without colour table and rows, which reads back as empty.
    BITMAPINFOHEADER head = m_head;
    head.biSize = 40;
    uint32_t palBytes = 0;
    uint32_t imageBytes = 0;
    if (IsValid()) {
        palBytes = GetPaletteSize();
        imageBytes = m_effWidth * GetHeight();
        head.biSizeImage = imageBytes;
    } else {
        head = BITMAPINFOHEADER{};
        head.biSize = 40;
    }
    const uint32_t bitmapSize = 40 + palBytes + imageBytes;
    uint8_t fh[14 + 40];
    PutLe16(fh, 0x4d42);
    PutLe32(fh + 2, bitmapSize + 14);
    PutLe16(fh + 6, 0);
    PutLe16(fh + 8, 0);
    PutLe32(fh + 10, 14 + 40 + palBytes);
    PackHeader(fh + 14, head);
    ar.Write(fh, sizeof fh);
    if (IsValid()) {
        if (palBytes) ar.Write(m_palette, palBytes);
        ar.Write(m_bits, imageBytes);
    }
    uint8_t orig[40];
    PackHeader(orig, m_orig);
    ar.Write(orig, sizeof orig);
}

void CxImageBMP::DecodeArchive(CArchive& ar, const RecordLimits& limits) {
    // 1. File header: its fields are not examined.
    uint8_t fh[14];
    if (ar.Read(fh, sizeof fh) != sizeof fh) Fail("Not a BMP");

    // 2. Info header: only the 40-byte and the 12-byte core forms exist in
    // records; any other size is a damaged record.
    uint8_t ih[40] = {};
    if (ar.Read(ih, 4) != 4) Fail("Error reading BMP info");
    const uint32_t hsize = Le32(ih);
    if (hsize != 40 && hsize != 12) Fail("Error reading BMP info");
    if (ar.Read(ih + 4, hsize - 4) != hsize - 4) Fail("Error reading BMP info");
    BITMAPINFOHEADER h;
    const bool core = hsize == 12;
    if (core) {
        h.biSize = 40;
        h.biWidth = Le16(ih + 4);
        h.biHeight = Le16(ih + 6);
        h.biPlanes = Le16(ih + 8);
        h.biBitCount = Le16(ih + 10);
    } else {
        h = UnpackHeader(ih);
    }

    // 3. Derived sizes (64-bit: the stated values are not trusted).
    const uint32_t bpp = h.biBitCount;
    int64_t width = h.biWidth;
    int64_t height = h.biHeight;
    // 4. Rows stored top row first.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    const uint64_t statedImageSize = h.biSizeImage;
    uint64_t imageSize = statedImageSize;
    if (imageSize == 0 && width > 0) imageSize = ((uint64_t(bpp) * uint64_t(width) + 31) / 32) * 4 * uint64_t(height);
    uint64_t clrUsed = h.biClrUsed;
    if (clrUsed == 0) clrUsed = bpp <= 8 ? (uint64_t(1) << bpp) : 0;

    if (limits.pixels && (width <= 0 || height <= 0)) Fail("picture record without pixels");
    if (limits.maxSide && (width > limits.maxSide || height > limits.maxSide)) Fail("picture record too large");
    if (limits.plain) {
        const uint32_t c = h.biCompression;
        bool known = true;
        switch (bpp) {
        case 1:
        case 4:
        case 8: known = c == BI_RGB && clrUsed <= 256; break;
        case 16:
        case 32: known = c == BI_RGB || c == BI_BITFIELDS; break;
        case 24: known = c == BI_RGB; break;
        default: known = false;
        }
        if (!known) Fail("picture record of an unsupported form");
    }

    // An empty picture (as stored for a picture without bitmap).
    if (width == 0 || height == 0) {
        Destroy();
        uint8_t orig[40];
        ar.ReadExact(orig, sizeof orig);
        m_orig = UnpackHeader(orig);
        return;
    }

    // 5. A negative width, or more pixel bytes stated than the record holds,
    // is a damaged record, not a picture too large for memory.
    if (width < 0) throw CArchiveException(CArchiveException::badIndex, QStringLiteral("picture record"));
    // The bytes the record states it holds must be there before the picture
    // is allocated: a short record would fail while reading them anyway.
    uint64_t stated = 40;  // the full-size header
    if (bpp <= 8) stated += clrUsed * (core ? 3 : 4);
    switch (bpp) {
    case 1:
    case 4:
    case 8: stated += h.biCompression == BI_RGB ? imageSize : statedImageSize; break;
    case 16:
        stated += (h.biCompression == BI_BITFIELDS ? 12 : 0) + uint64_t((width + 1) / 2) * 4 * uint64_t(height);
        break;
    case 24: stated += imageSize; break;
    case 32: stated += uint64_t(width) * uint64_t(height) * 4; break;
    default: break;
    }
    if (stated > ar.BytesLeft())
        throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("picture record"));
    // Create: the limits are checked before anything is allocated.
    if (!CheckDimensions(uint64_t(width), uint64_t(height), bpp, false)) Fail("Can't allocate memory");

    if (!Create(uint32_t(width), uint32_t(height), bpp)) Fail("Can't allocate memory");
    m_head.biXPelsPerMeter = h.biXPelsPerMeter;
    m_head.biYPelsPerMeter = h.biYPelsPerMeter;
    std::memcpy(m_dib, &m_head, sizeof m_head);
    m_xdpi = ximage::PpmToDpi(h.biXPelsPerMeter);
    m_ydpi = ximage::PpmToDpi(h.biYPelsPerMeter);
    m_hasResolution = m_xdpi > 0;

    // 6.
    if (Cancelled()) Fail("Cancelled");

    // 7. Colour table: the stated entries are consumed, at most 2^bpp kept.
    if (m_palette) {
        const uint32_t entry = core ? 3 : 4;
        const uint64_t keep = std::min<uint64_t>(clrUsed, GetNumColors());
        if (clrUsed * entry > ar.BytesLeft())
            throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("picture record colour table"));
        for (uint64_t i = 0; i < clrUsed; ++i) {
            uint8_t e[4] = {};
            ar.ReadExact(e, entry);
            if (i < keep) m_palette[i] = MakeRGBQuad(e[2], e[1], e[0], core ? 0 : e[3]);
        }
    }

    // 8.
    if (Cancelled()) Fail("Cancelled");

    // 9. Pixel bits.
    CxDibLayout layout;
    layout.width = uint32_t(width);
    layout.height = uint32_t(height);
    layout.bpp = uint16_t(bpp);
    layout.compression = h.biCompression;
    layout.topDown = topDown;
    const size_t allocated = size_t(m_effWidth) * GetHeight();
    QString unpackError;
    switch (bpp) {
    case 1:
    case 4:
    case 8:
        if (h.biCompression == BI_RGB) {
            // Rows straight into the picture, at most what was allocated.
            if (!topDown) {
                ReadInto(ar, m_bits, allocated, imageSize);
            } else {
                if (imageSize > ar.BytesLeft()) throw CArchiveException(CArchiveException::endOfFile, QString());
                const QByteArray data = ar.ReadBytes(size_t(imageSize));
                CxDibUnpack(layout, reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), *this,
                            false, unpackError);
            }
        } else if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
            if (statedImageSize) {
                // The stated size of the run-length data is consumed exactly.
                Bounded b{&ar, statedImageSize};
                if (statedImageSize > ar.BytesLeft())
                    throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("picture record RLE data"));
                CxRleUnpack(layout, BoundedRead, &b, *this);
                ReadInto(ar, nullptr, 0, b.left);
            } else {
                CxRleUnpack(layout, ArchiveRead, &ar, *this);
            }
        } else {
            Fail("compression type not supported");
        }
        break;
    case 16: {
        uint32_t masks[3] = {0x7c00, 0x03e0, 0x001f};
        if (h.biCompression == BI_BITFIELDS)
            for (uint32_t& m : masks) ar >> m;
        layout.compression = BI_BITFIELDS;
        layout.redMask = masks[0];
        layout.greenMask = masks[1];
        layout.blueMask = masks[2];
        layout.rowBytes16 = ((layout.width + 1) / 2) * 4;
        const uint64_t n = uint64_t(layout.rowBytes16) * layout.height;
        if (n > ar.BytesLeft()) throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("picture record"));
        const QByteArray data = ar.ReadBytes(size_t(n));
        CxDibUnpack(layout, reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), *this, false,
                    unpackError);
        break;
    }
    case 24:
        if (h.biCompression != BI_RGB) Fail("unknown compression");
        if (!topDown) {
            ReadInto(ar, m_bits, allocated, imageSize);
        } else {
            if (imageSize > ar.BytesLeft()) throw CArchiveException(CArchiveException::endOfFile, QString());
            const QByteArray data = ar.ReadBytes(size_t(imageSize));
            CxDibUnpack(layout, reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), *this, false,
                        unpackError);
        }
        break;
    case 32: {
        if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) Fail("unknown compression");
        const uint64_t n = uint64_t(layout.width) * layout.height * 4;
        if (n > ar.BytesLeft()) throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("picture record"));
        QByteArray data;
        try {
            data = ar.ReadBytes(size_t(n));
        } catch (const std::bad_alloc&) {
            Fail("can't allocate memory");
        }
        // Blue, green, red of each 4-byte pixel; rows of 4-byte pixels need
        // no padding.
        layout.compression = BI_RGB;
        CxDibUnpack(layout, reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), *this, false,
                    unpackError);
        break;
    }
    default: break;  // other bit counts carry no pixel bits
    }
    // 10. The full-size header.
    uint8_t orig[40];
    ar.ReadExact(orig, sizeof orig);
    m_orig = UnpackHeader(orig);
    // 11. Top-down rows were placed in their final order while unpacking.
}
