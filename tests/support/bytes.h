#pragma once
// Hand-made files and archive records, built field by field: bytes, numbers
// of either byte order, floats as their bits and 8-bit archive strings.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

struct Bytes {
    QByteArray b;

    Bytes& u8(uint32_t v) {
        b.append(char(uint8_t(v)));
        return *this;
    }
    Bytes& u8s(std::initializer_list<int> vs) {
        for (int v : vs) u8(uint32_t(v));
        return *this;
    }
    Bytes& le16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& le32(uint32_t v) { return le16(v).le16(v >> 16); }
    Bytes& be16(uint32_t v) { return u8(v >> 8).u8(v); }
    Bytes& be32(uint32_t v) { return be16(v >> 16).be16(v); }
    // Signed numbers and floats little-endian, as archives store them.
    Bytes& i32(int32_t v) { return le32(uint32_t(v)); }
    Bytes& f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return le32(u);
    }
    Bytes& rect(int l, int t, int r, int bo) { return i32(l).i32(t).i32(r).i32(bo); }
    Bytes& frect(float l, float t, float r, float bo) { return f32(l).f32(t).f32(r).f32(bo); }
    // 8-bit archive string: a length byte, or 0xff and a 16-bit length.
    Bytes& str(const QByteArray& s) {
        if (s.size() < 0xff)
            u8(uint32_t(s.size()));
        else
            u8(0xff).le16(uint32_t(s.size()));
        b.append(s);
        return *this;
    }
    // The characters alone, without length or terminator.
    Bytes& text(const char* s) {
        b.append(s);
        return *this;
    }
    Bytes& fill(int n, uint8_t v) {
        b.append(QByteArray(n, char(v)));
        return *this;
    }
    Bytes& raw(const QByteArray& a) {
        b.append(a);
        return *this;
    }
    Bytes& raw(const void* p, size_t n) {
        b.append(static_cast<const char*>(p), qsizetype(n));
        return *this;
    }
    int size() const { return int(b.size()); }
};
