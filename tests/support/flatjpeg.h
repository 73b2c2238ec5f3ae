#pragma once
// A mid-grey baseline JPEG of any size, made in an instant: pictures of a
// panorama's or a large scan's size for tests that must not spend seconds
// and gigabytes encoding one. Its Huffman tables have one code each, a
// single 0 bit, for "no difference" and "end of block", so every block is
// two 0 bits and the coded data is nothing but zero bytes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

// `dataBytes` >= 0 cuts the coded data short after that many bytes (the
// file then ends there, without an end marker).
inline QByteArray FlatJpeg(uint32_t width, uint32_t height, bool grey = false, int64_t dataBytes = -1) {
    QByteArray out;
    auto u8 = [&](int v) { out.append(char(uint8_t(v))); };
    auto u16 = [&](uint32_t v) {
        u8(int(v >> 8));
        u8(int(v & 0xff));
    };
    const int components = grey ? 1 : 3;
    u16(0xffd8);
    // One quantisation table of ones.
    u16(0xffdb);
    u16(67);
    u8(0);
    for (int i = 0; i < 64; ++i) u8(1);
    // Baseline, 8 bits, no subsampling (component ids 1, 2, 3: YCbCr).
    u16(0xffc0);
    u16(uint32_t(8 + 3 * components));
    u8(8);
    u16(height);
    u16(width);
    u8(components);
    for (int c = 1; c <= components; ++c) {
        u8(c);
        u8(0x11);
        u8(0);
    }
    // DC table 0 and AC table 0: one symbol (0: no difference / end of
    // block) coded as a single bit.
    u16(0xffc4);
    u16(2 + 2 * 17 + 2);
    for (int tableClass : {0x00, 0x10}) {
        u8(tableClass);
        u8(1);
        for (int i = 1; i < 16; ++i) u8(0);
        u8(0);
    }
    u16(0xffda);
    u16(uint32_t(6 + 2 * components));
    u8(components);
    for (int c = 1; c <= components; ++c) {
        u8(c);
        u8(0x00);
    }
    u8(0);
    u8(63);
    u8(0);
    const uint64_t mcus = uint64_t((width + 7) / 8) * uint64_t((height + 7) / 8);
    const uint64_t bits = mcus * uint64_t(2 * components);
    const int64_t whole = int64_t((bits + 7) / 8 + 2);
    out.append(QByteArray(qsizetype(dataBytes >= 0 && dataBytes < whole ? dataBytes : whole), '\0'));
    if (dataBytes < 0 || dataBytes >= whole) u16(0xffd9);
    return out;
}

inline bool WriteFlatJpeg(const QString& path, uint32_t width, uint32_t height, bool grey = false) {
    QFile f(path);
    const QByteArray bytes = FlatJpeg(width, height, grey);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}
