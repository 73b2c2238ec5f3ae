/*
 * Collects a test file's bytes in b through chained calls. Each call returns the same object, so a
 * whole header reads as one expression.
 */
#pragma once
// Builds hand-made files byte by byte.

#include <QByteArray>

#include <cstdint>
#include <initializer_list>

namespace codectest {

struct Bytes {
    QByteArray b;
    // Only the low eight bits of v are kept. le16 and le32 write the low byte first, be16 and be32
    // the high byte first.
    Bytes& u8(uint32_t v) { b.append(char(uint8_t(v))); return *this; }
    Bytes& u8s(std::initializer_list<int> vs) { for (int v : vs) u8(uint32_t(v)); return *this; }
    Bytes& le16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& le32(uint32_t v) { return le16(v).le16(v >> 16); }
    Bytes& be16(uint32_t v) { return u8(v >> 8).u8(v); }
    Bytes& be32(uint32_t v) { return be16(v >> 16).be16(v); }
    // Stops at the first NUL, so a zero byte must go through u8 or raw.
    Bytes& text(const char* s) { b.append(s); return *this; }
    Bytes& fill(int n, uint8_t v) { b.append(QByteArray(n, char(v))); return *this; }
    Bytes& raw(const QByteArray& a) { b.append(a); return *this; }
    int size() const { return int(b.size()); }
};

}  // namespace codectest
