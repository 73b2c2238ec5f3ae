#pragma once
// Builds expected archive records field by field: little-endian numbers,
// floats as their bits, 8-bit strings with the archive's length prefix.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <cstring>

// Little-endian numbers appended to a byte array in place.
inline void Put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
inline void Put32(QByteArray& b, uint32_t v) { Put16(b, uint16_t(v)); Put16(b, uint16_t(v >> 16)); }

struct RecordBytes {
    QByteArray b;
    RecordBytes& raw(const QByteArray& x) { b.append(x); return *this; }
    RecordBytes& i32(int32_t v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); return *this; }
    RecordBytes& u32(uint32_t v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); return *this; }
    RecordBytes& u16(uint16_t v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); return *this; }
    RecordBytes& f32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return u32(u); }
    RecordBytes& rect(int l, int t, int r, int bo) { return i32(l).i32(t).i32(r).i32(bo); }
    RecordBytes& frect(float l, float t, float r, float bo) { return f32(l).f32(t).f32(r).f32(bo); }
    RecordBytes& str(const char* s) {
        const size_t n = std::strlen(s);
        if (n < 0xff) {
            b.append(char(n));
        } else {
            b.append(char(0xff));
            u16(uint16_t(n));
        }
        b.append(s, qsizetype(n));
        return *this;
    }
};
