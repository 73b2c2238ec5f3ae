#pragma once
// JPEG files as cameras write them: an Exif block after the start marker
// whose second directory names a small JPEG thumbnail of the photo.

#include "tests/support/bytes.h"

#include <QByteArray>

#include <cstdint>

// `photo` with `thumb` stored as its Exif thumbnail, in byte order "II" or
// "MM"; `shift` moves the recorded offset of the thumbnail (to point it
// elsewhere); `offsetTwice` records the offset a second time, after the
// first, pointing into the directory.
inline QByteArray WithExifThumbnail(const QByteArray& photo, const QByteArray& thumb, const char* order = "II",
                                    int shift = 0, bool offsetTwice = false) {
    const bool le = order[0] == 'I';
    Bytes tiff;
    auto w16 = [&](uint32_t v) { le ? tiff.le16(v) : tiff.be16(v); };
    auto w32 = [&](uint32_t v) { le ? tiff.le32(v) : tiff.be32(v); };
    tiff.b.append(order, 2);
    w16(42);
    w32(8);
    w16(0);   // the first directory: no entries
    w32(14);  // the second one follows it
    const uint32_t entries = offsetTwice ? 3 : 2;
    w16(entries);
    const uint32_t offset = 14 + 2 + entries * 12 + 4;
    w16(0x0201);  // where the thumbnail is
    w16(4);
    w32(1);
    w32(uint32_t(int(offset) + shift));
    if (offsetTwice) {
        w16(0x0201);
        w16(4);
        w32(1);
        w32(14);
    }
    w16(0x0202);  // and its length
    w16(4);
    w32(1);
    w32(uint32_t(thumb.size()));
    w32(0);
    tiff.b.append(thumb);
    Bytes app1;
    app1.u8s({0xFF, 0xE1}).be16(uint32_t(2 + 6 + tiff.b.size()));
    app1.b.append("Exif\0\0", 6);
    app1.b.append(tiff.b);
    return photo.left(2) + app1.b + photo.mid(2);
}

// `photo` with an Exif block whose first directory records `orientation`
// (tag 0x0112, one SHORT) after an unrelated entry, in byte order "II" or
// "MM".
inline QByteArray WithExifOrientation(const QByteArray& photo, int orientation, const char* order = "MM") {
    const bool le = order[0] == 'I';
    Bytes tiff;
    auto w16 = [&](uint32_t v) { le ? tiff.le16(v) : tiff.be16(v); };
    auto w32 = [&](uint32_t v) { le ? tiff.le32(v) : tiff.be32(v); };
    tiff.b.append(order, 2);
    w16(42);
    w32(8);
    w16(2);
    w16(0x010F);  // the maker, four characters held in the entry
    w16(2);
    w32(4);
    tiff.b.append("Cam\0", 4);
    w16(0x0112);
    w16(3);
    w32(1);
    w16(uint32_t(orientation));
    w16(0);
    w32(0);  // no second directory
    Bytes app1;
    app1.u8s({0xFF, 0xE1}).be16(uint32_t(2 + 6 + tiff.b.size()));
    app1.b.append("Exif\0\0", 6);
    app1.b.append(tiff.b);
    return photo.left(2) + app1.b + photo.mid(2);
}
