#pragma once
// Where the blocks of a GIF file lie, to cut or change them in place.

#include <QByteArray>

#include <cstdint>

// The offset of the first image descriptor (',') after the screen, its
// colour table and any extensions; -1 when there is none.
inline int FirstGifImageDescriptor(const QByteArray& gif) {
    if (gif.size() < 13) return -1;
    int pos = 13;
    if (uint8_t(gif[10]) & 0x80) pos += 3 * (2 << (uint8_t(gif[10]) & 7));
    while (pos < gif.size() && gif[pos] == '!') {
        pos += 2;
        while (pos < gif.size() && gif[pos] != 0) pos += 1 + uint8_t(gif[pos]);
        ++pos;
    }
    return pos < gif.size() && gif[pos] == ',' ? pos : -1;
}
