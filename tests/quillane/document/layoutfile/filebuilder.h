#pragma once
// Layout files written byte by byte from the file format itself (not through
// the document's writer), in any version and with any field set to a chosen
// value, so that the reader can be checked against files it did not write.

#include "platform/print/devmode.h"
#include "tests/support/bytes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qlxtest {

// A LOGFONTA: height, width, weight 400 and the face name, 60 bytes.
inline Bytes& LogFont(Bytes& b, int32_t height, const char* face, int32_t width = 0) {
    uint8_t lf[60] = {};
    std::memcpy(lf, &height, 4);
    std::memcpy(lf + 4, &width, 4);
    const int32_t weight = 400;
    std::memcpy(lf + 16, &weight, 4);
    std::strncpy(reinterpret_cast<char*>(lf + 28), face, 31);
    return b.raw(lf, 60);
}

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
    QByteArray headerFace = "Courier New";  // 8-bit face names and strings, in the writer's code page
    QByteArray objectFace = "Arial";
    QByteArray caption = "{\\rtf1 caption #pn\\par}";
    QByteArray fieldValue = "a.jpg";
    int32_t paperId = 9;
    int32_t hasPrinter = 0;
    QByteArray printerName = "Photo";
    std::optional<uint32_t> devModeSizeField;  // the stored size; default: the block's
    QByteArray devMode;
    int32_t rows = 2, cols = 3;
    std::optional<uint32_t> objectCount;  // default: the objects written
    QByteArray rectClass = "CDrawRect";
    float rectLeft = 10.0f;
    bool withImage = true;
    int32_t pictureWidth = 2, pictureHeight = 1;
    std::vector<EditWords> edits = {{2, 9000, 255, 255, 255}, {5, -20, 30, 120, 0}};
};

inline double VersionOf(const QByteArray& v) { return v.toDouble(); }

inline void WriteBlock(Bytes& b, const QByteArray& rtf, int32_t height, const char* face, int32_t width = 0) {
    b.str("").str(rtf).le32(0xff000000u).le32(0x000080u).i32(5);
    LogFont(b, height, face, width);
    b.i32(0).i32(2).le32(0x0000ffu).i32(1).i32(15).f32(0.0f);  // style, width, colour, option, sides, rotation
}

inline void WriteLayoutRecord(Bytes& b, const FileSpec& s, int32_t page) {
    b.i32(0).i32(0).i32(s.cols).i32(s.rows).f32(7.5f).i32(1);
    const int64_t cells = int64_t(s.rows) * s.cols;
    for (int64_t i = 0; i < cells && i < 100; ++i)  // caption on, caption cell, skipped
        b.i32(1).i32(i == 4 ? 1 : 0).i32(0);
    b.i32(page).f32(8.5f);
    if (VersionOf(s.version) >= 1.5) b.i32(1).f32(50.8f).f32(76.2f).f32(2.0f).f32(4.0f);
}

inline void WriteDrawObj(Bytes& b, float left) {
    b.i32(1).i32(2).i32(3).i32(4);        // window rectangle
    b.i32(1);                             // page
    b.i32(10).i32(20).i32(110).i32(220);  // rounded page rectangle
    b.f32(left).f32(20.0f).f32(110.0f).f32(220.0f);
    b.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);  // start, track
    b.f32(left).f32(20.0f).f32(110.0f).f32(220.0f);
    b.le16(1).le32(0).i32(2).i32(2).le32(0x112233u);  // outline flag, pen
    b.le16(0).le32(1).le32(0xff000000u).le32(0);      // fill flag, brush
}

inline void WriteRectPart(Bytes& b, const FileSpec& s, int32_t shape) {
    b.le16(uint16_t(shape)).i32(16).i32(16).i32(1).i32(1);
    b.str("").str(s.caption);
    LogFont(b, -14, s.objectFace.constData());
    float rotation = 90.0f;
    uint32_t rotationBits;
    std::memcpy(&rotationBits, &rotation, 4);
    b.le32(0xff000000u).le32(0).i32(5).i32(5).le32(0).i32(1).i32(1).i32(0).le32(rotationBits);
    static const char* const kTokens[10] = {"#fn", "#ft", "#fs", "#iw", "#ih", "#ic", "#dt", "#tm", "#tp", "#pn"};
    for (int i = 0; i < 10; ++i)  // value first, then token
        b.str(i == 0 ? s.fieldValue : QByteArray()).str(i == 0 ? kTokens[i] : "");
    if (VersionOf(s.version) >= 1.5) b.f32(3.5f).f32(-2.25f);
}

inline void WritePicture(Bytes& b, int32_t w, int32_t h) {
    const uint32_t row = ((uint32_t(w) * 24 + 31) / 32) * 4;
    const uint32_t image = (w > 0 && h > 0 && w < 100 && h < 100) ? row * uint32_t(h) : 0;
    b.le16(0x4d42).le32(40 + image + 14).le16(0).le16(0).le32(54);
    b.le32(40).i32(w).i32(h).le16(1).le16(24).le32(0).le32(image).i32(2835).i32(2835).le32(0).le32(0);
    for (uint32_t i = 0; i < image; ++i) b.u8(uint8_t(0x40 + i));
    b.le32(40).i32(4).i32(2).le16(1).le16(24).le32(0).le32(0).i32(0).i32(0).le32(0).le32(0);  // full-size header
}

inline void WriteImagePart(Bytes& b, const FileSpec& s, const QByteArray& path) {
    WritePicture(b, s.pictureWidth, s.pictureHeight);
    b.str(path).str("pic.bmp").i32(0).i32(0);
    b.i32(1).i32(0).f32(7.0f).i32(0).i32(5);  // rendered, use alpha, caption height, reserved, border sides
    const double v = VersionOf(s.version);
    if (v >= 1.5) b.i32(0);  // has caption
    if (v >= 1.55) b.str("frame.png");
    b.i32(int32_t(s.edits.size()));
    for (const EditWords& e : s.edits) {
        if (v >= 2.11)
            b.i32(e.op).i32(e.p1).i32(e.p2).i32(e.p3).i32(e.p4);
        else
            b.le16(uint16_t(e.op)).le16(uint16_t(e.p1)).le16(uint16_t(e.p2)).le16(uint16_t(e.p3)).le16(uint16_t(e.p4));
    }
}

inline QByteArray BuildFile(const FileSpec& s, const QByteArray& picturePath = "missing.bmp") {
    Bytes b;
    b.str(s.magic).str(s.version).le32(0x00ccddeeu).i32(s.pageCount).i32(s.currentPage);
    b.i32(826).i32(1169).f32(s.pageWidth).f32(s.pageHeight);
    b.i32(1).i32(0).f32(0.0f).i32(s.zoomMode);
    b.f32(19.0f).f32(21.0f).f32(18.0f).f32(22.0f);
    WriteBlock(b, "{\\rtf1 Header #pn/#tp\\par}", s.headerFontHeight, s.headerFace.constData(), s.headerFontWidth);
    WriteBlock(b, "{\\rtf1 Footer\\par}", -11, "Georgia");
    b.f32(30.0f).f32(31.0f).f32(32.0f).f32(33.0f);
    b.f32(40.0f).f32(41.0f).f32(42.0f).f32(43.0f);
    b.i32(4).i32(3).f32(11.811024f).f32(11.811024f);
    b.i32(1).i32(1).i32(0).i32(0).i32(300).i32(300).str("A4").i32(s.paperId);
    b.i32(s.hasPrinter);
    if (s.hasPrinter == 1) {
        b.str(s.printerName).le32(s.devModeSizeField.value_or(uint32_t(s.devMode.size())));
        b.raw(s.devMode);
    }
    WriteLayoutRecord(b, s, 1);  // default layout
    for (int32_t p = 1; p <= s.pageCount && p <= 3; ++p) WriteLayoutRecord(b, s, p);
    const uint32_t objects = s.objectCount.value_or(s.withImage ? 2 : 1);
    if (objects < 0xFFFF)
        b.le16(uint16_t(objects));
    else
        b.le16(0xFFFF).le32(objects);
    b.le16(0xFFFF).le16(0).le16(uint16_t(s.rectClass.size())).raw(s.rectClass);
    WriteDrawObj(b, s.rectLeft);
    WriteRectPart(b, s, 2);
    if (s.withImage) {
        b.le16(0xFFFF).le16(0).le16(10).raw(QByteArray("CDrawImage"));
        WriteDrawObj(b, 50.0f);
        WriteRectPart(b, s, 0);
        WriteImagePart(b, s, picturePath);
    }
    return b.b;
}

}  // namespace qlxtest
