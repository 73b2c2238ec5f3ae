/*
 * Builds layout-file images in memory, field by field and in file order, so tests can feed the
 * reader files of any version with counts, sizes and strings set freely. Bytes appends fixed-width
 * values and length-prefixed strings. FileSpec holds the values a test may change. BuildFile walks
 * the header, the header and footer blocks, margins, printer settings, layout records and objects,
 * and calls the Write helpers in that order. The version string, read as a number, decides which
 * version-gated fields each helper appends.
 */
#pragma once
// Layout files written byte by byte from the file format itself (not through
// the document's writer), in any version and with any field set to a chosen
// value, so that the reader can be checked against files it did not write.

#include "platform/print/devmode.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qlxtest {

// An append-only buffer whose methods return *this, so fields chain in file order. Integers and
// floats go in as their in-memory bytes, in the host's byte order.
class Bytes {
public:
    Bytes& U8(uint8_t v) { m_b.append(char(v)); return *this; }
    Bytes& U16(uint16_t v) { return Raw(&v, 2); }
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& U32(uint32_t v) { return Raw(&v, 4); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& Str(const QByteArray& s) {  // 8-bit archive string
        // Lengths up to 254 take one length byte. Lengths of 255 and above get a 0xFF marker and
        // then a 16-bit length; for example, a 300-byte string is written as FF, then 300 in 16
        // bits, then its bytes.
        if (s.size() < 255) {
            U8(uint8_t(s.size()));
        } else {
            U8(0xFF).U16(uint16_t(s.size()));
        }
        m_b.append(s);
        return *this;
    }
    Bytes& Raw(const void* p, size_t n) { m_b.append(static_cast<const char*>(p), qsizetype(n)); return *this; }
    Bytes& Raw(const QByteArray& b) { m_b.append(b); return *this; }
    Bytes& LogFont(int32_t height, const char* face, int32_t width = 0) {
        // The zeroed 60-byte block gets the height at offset 0, the width at 4 and a weight of 400
        // at 16. The face name starts at offset 28 and takes at most 31 characters, so byte 59
        // always stays zero.
        uint8_t lf[60] = {};
        std::memcpy(lf, &height, 4);
        std::memcpy(lf + 4, &width, 4);
        const int32_t weight = 400;
        std::memcpy(lf + 16, &weight, 4);
        std::strncpy(reinterpret_cast<char*>(lf + 28), face, 31);
        return Raw(lf, 60);
    }
    const QByteArray& Data() const { return m_b; }

private:
    QByteArray m_b;
};

// The five words of one edit. From version 2.11 they are written as 32-bit values. Before that,
// each is cast to 16 bits, so the default -20 goes out as 65516.
struct EditWords {
    int32_t op, p1, p2, p3, p4;
};

// What a built file holds; every field can be set to a hostile value.
struct FileSpec {
    QByteArray magic = "Quillane";
    QByteArray version = "2.10";
    int32_t pageCount = 1;
    int32_t currentPage = 1;
    float pageWidth = 826.7717f;
    float pageHeight = 1169.2914f;
    int32_t zoomMode = 1;
    int32_t headerFontHeight = -20, headerFontWidth = 0;
    QByteArray headerFace = "Courier New";     // 8-bit face names and strings, in the writer's code page
    QByteArray objectFace = "Arial";
    QByteArray caption = "{\\rtf1 caption #pn\\par}";
    QByteArray fieldValue = "a.jpg";
    int32_t paperId = 9;
    int32_t hasPrinter = 0;
    QByteArray printerName = "Photo";
    std::optional<uint32_t> devModeSizeField;  // the stored size; default: the block's
    QByteArray devMode;
    int32_t rows = 2, cols = 3;
    std::optional<uint32_t> objectCount;       // default: the objects written
    QByteArray rectClass = "CDrawRect";
    float rectLeft = 10.0f;
    bool withImage = true;
    int32_t pictureWidth = 2, pictureHeight = 1;
    std::vector<EditWords> edits = {{2, 9000, 255, 255, 255}, {5, -20, 30, 120, 0}};
};

// Reads the version as a decimal number, so "2.10" gives 2.1 and sorts below 2.11. Text that is
// not a number gives 0, which is below every version gate.
inline double VersionOf(const QByteArray& v) { return v.toDouble(); }

// Every call writes the same colours, count and frame settings; only the RTF and the font vary.
inline void WriteBlock(Bytes& b, const QByteArray& rtf, int32_t height, const char* face, int32_t width = 0) {
    b.Str("").Str(rtf).U32(0xff000000u).U32(0x000080u).I32(5).LogFont(height, face, width);
    b.I32(0).I32(2).U32(0x0000ffu).I32(1).I32(15).F32(0.0f);  // style, width, colour, option, sides, rotation
}

// The 64-bit product keeps large rows and cols from overflowing. Cell triples stop at 100, so a
// larger grid declares more cells than it holds, and a negative product writes none. Cell 4 is
// marked as the caption cell.
inline void WriteLayoutRecord(Bytes& b, const FileSpec& s, int32_t page) {
    b.I32(0).I32(0).I32(s.cols).I32(s.rows).F32(7.5f).I32(1);
    const int64_t cells = int64_t(s.rows) * s.cols;
    for (int64_t i = 0; i < cells && i < 100; ++i)  // caption on, caption cell, skipped
        b.I32(1).I32(i == 4 ? 1 : 0).I32(0);
    b.I32(page).F32(8.5f);
    if (VersionOf(s.version) >= 1.5)
        b.I32(1).F32(50.8f).F32(76.2f).F32(2.0f).F32(4.0f);
}

// The left value goes into both float rectangles, so one spec field reaches two places in the
// object.
inline void WriteDrawObj(Bytes& b, float left) {
    b.I32(1).I32(2).I32(3).I32(4);                 // window rectangle
    b.I32(1);                                      // page
    b.I32(10).I32(20).I32(110).I32(220);           // rounded page rectangle
    b.F32(left).F32(20.0f).F32(110.0f).F32(220.0f);
    b.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);  // start, track
    b.F32(left).F32(20.0f).F32(110.0f).F32(220.0f);
    b.U16(1).U32(0).I32(2).I32(2).U32(0x112233u);  // outline flag, pen
    b.U16(0).U32(1).U32(0xff000000u).U32(0);       // fill flag, brush
}

inline void WriteRectPart(Bytes& b, const FileSpec& s, int32_t shape) {
    b.U16(uint16_t(shape)).I32(16).I32(16).I32(1).I32(1);
    b.Str("").Str(s.caption).LogFont(-14, s.objectFace.constData());
    // The rotation goes in as the raw bits of 90.0f through U32, which gives the same bytes F32
    // would write.
    float rotation = 90.0f;
    uint32_t rotationBits;
    std::memcpy(&rotationBits, &rotation, 4);
    b.U32(0xff000000u).U32(0).I32(5).I32(5).U32(0).I32(1).I32(1).I32(0).U32(rotationBits);
    static const char* const kTokens[10] = {"#fn", "#ft", "#fs", "#iw", "#ih", "#ic", "#dt", "#tm", "#tp", "#pn"};
    // Only the first of the ten slots carries a value and a token; each of the others gets two
    // empty strings.
    for (int i = 0; i < 10; ++i)  // value first, then token
        b.Str(i == 0 ? s.fieldValue : QByteArray()).Str(i == 0 ? kTokens[i] : "");
    if (VersionOf(s.version) >= 1.5)
        b.F32(3.5f).F32(-2.25f);
}

inline void WritePicture(Bytes& b, int32_t w, int32_t h) {
    // Rows pad to a multiple of 4 bytes. A 2-pixel 24-bit row is ((48 + 31) / 32) * 4 = 8 bytes,
    // so the default 2 x 1 picture carries 8 pixel bytes. Sizes outside 1..99 write no pixels,
    // while the header still states the given width and height.
    const uint32_t row = ((uint32_t(w) * 24 + 31) / 32) * 4;
    const uint32_t image = (w > 0 && h > 0 && w < 100 && h < 100) ? row * uint32_t(h) : 0;
    b.U16(0x4d42).U32(40 + image + 14).U16(0).U16(0).U32(54);
    b.U32(40).I32(w).I32(h).U16(1).U16(24).U32(0).U32(image).I32(2835).I32(2835).U32(0).U32(0);
    for (uint32_t i = 0; i < image; ++i)
        b.U8(uint8_t(0x40 + i));
    b.U32(40).I32(4).I32(2).U16(1).U16(24).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);  // full-size header
}

inline void WriteImagePart(Bytes& b, const FileSpec& s, const QByteArray& path) {
    WritePicture(b, s.pictureWidth, s.pictureHeight);
    b.Str(path).Str("pic.bmp").I32(0).I32(0);
    b.I32(1).I32(0).F32(7.0f).I32(0).I32(5);  // rendered, use alpha, caption height, reserved, border sides
    const double v = VersionOf(s.version);
    if (v >= 1.5)
        b.I32(0);                               // has caption
    if (v >= 1.55)
        b.Str("frame.png");
    // The count comes from the vector, so it always matches the entries that follow.
    b.I32(int32_t(s.edits.size()));
    for (const EditWords& e : s.edits) {
        if (v >= 2.11)
            b.I32(e.op).I32(e.p1).I32(e.p2).I32(e.p3).I32(e.p4);
        else
            b.U16(uint16_t(e.op)).U16(uint16_t(e.p1)).U16(uint16_t(e.p2)).U16(uint16_t(e.p3)).U16(uint16_t(e.p4));
    }
}

inline QByteArray BuildFile(const FileSpec& s, const QByteArray& picturePath = "missing.bmp") {
    Bytes b;
    b.Str(s.magic).Str(s.version).U32(0x00ccddeeu).I32(s.pageCount).I32(s.currentPage);
    b.I32(826).I32(1169).F32(s.pageWidth).F32(s.pageHeight);
    b.I32(1).I32(0).F32(0.0f).I32(s.zoomMode);
    b.F32(19.0f).F32(21.0f).F32(18.0f).F32(22.0f);
    WriteBlock(b, "{\\rtf1 Header #pn/#tp\\par}", s.headerFontHeight, s.headerFace.constData(), s.headerFontWidth);
    WriteBlock(b, "{\\rtf1 Footer\\par}", -11, "Georgia");
    b.F32(30.0f).F32(31.0f).F32(32.0f).F32(33.0f);
    b.F32(40.0f).F32(41.0f).F32(42.0f).F32(43.0f);
    b.I32(4).I32(3).F32(11.811024f).F32(11.811024f);
    b.I32(1).I32(1).I32(0).I32(0).I32(300).I32(300).Str("A4").I32(s.paperId);
    b.I32(s.hasPrinter);
    // Only a flag of exactly 1 writes the printer name, size and settings. Any other value writes
    // the flag alone.
    if (s.hasPrinter == 1) {
        // A set devModeSizeField lets the stored size disagree with the bytes actually appended.
        b.Str(s.printerName).U32(s.devModeSizeField.value_or(uint32_t(s.devMode.size())));
        b.Raw(s.devMode);
    }
    // The default record is followed by one record per page, at most 3, whatever pageCount claims.
    WriteLayoutRecord(b, s, 1);  // default layout
    for (int32_t p = 1; p <= s.pageCount && p <= 3; ++p)
        WriteLayoutRecord(b, s, p);
    // Counts below 0xFFFF take 16 bits. Larger ones write 0xFFFF and then the 32-bit count. A
    // count set in the spec can differ from the one or two objects actually written.
    const uint32_t objects = s.objectCount.value_or(s.withImage ? 2 : 1);
    if (objects < 0xFFFF)
        b.U16(uint16_t(objects));
    else
        b.U16(0xFFFF).U32(objects);
    // A new-class marker, schema 0, then the class name's length and bytes. The rect's fields
    // follow whatever rectClass names.
    b.U16(0xFFFF).U16(0).U16(uint16_t(s.rectClass.size())).Raw(s.rectClass);
    WriteDrawObj(b, s.rectLeft);
    WriteRectPart(b, s, 2);
    if (s.withImage) {
        // The image object repeats the draw and rect parts with shape 0, then adds its picture and
        // image fields.
        b.U16(0xFFFF).U16(0).U16(10).Raw(QByteArray("CDrawImage"));
        WriteDrawObj(b, 50.0f);
        WriteRectPart(b, s, 0);
        WriteImagePart(b, s, picturePath);
    }
    return b.Data();
}

}  // namespace qlxtest
