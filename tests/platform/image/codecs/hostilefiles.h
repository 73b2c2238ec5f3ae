#pragma once
// Files whose headers, chunks or counts claim far more than they hold (most
// found by fuzzing), and what decoding each must end with. Stored under
// tests/data; a few are built here from them.

#include "tests/support/bytes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace codectest {

inline QByteArray TestData(const char* name) {
    QFile f(QStringLiteral(QL_TEST_DATA_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The 255 x 257 code stream in 65,535 tiles with its size segment declaring
// 16,384 components instead of 3 (a 49 KB header).
inline QByteArray ManyComponentsStream() {
    const QByteArray tiles = TestData("j2k-65535-tiles.j2k");
    if (tiles.size() < 51) return {};
    const int comps = 16384;
    Bytes b;
    b.be16(0xff4f).be16(0xff51).be16(uint32_t(38 + 3 * comps)).be16(0);
    b.be32(255).be32(257).be32(0).be32(0).be32(255).be32(257).be32(0).be32(0).be16(comps);
    for (int i = 0; i < comps; ++i) b.u8s({7, 1, 1});
    return b.b + tiles.mid(51);  // its coding style, quantisation, tile and end
}

// A code stream in a JP2 file; `headerLength` overrides the length of the
// header box (0: its true length).
inline QByteArray Jp2Around(const QByteArray& codeStream, uint32_t headerLength = 0) {
    Bytes ihdr;
    ihdr.be32(22).text("ihdr").be32(257).be32(255).be16(3).u8s({7, 7, 0, 0});
    Bytes colr;
    colr.be32(15).text("colr").u8s({1, 0, 0}).be32(16);
    Bytes b;
    b.be32(12).text("jP  ").be32(0x0d0a870a);
    b.be32(20).text("ftyp").text("jp2 ").be32(0).text("jp2 ");
    b.be32(headerLength ? headerLength : uint32_t(8 + ihdr.size() + colr.size())).text("jp2h").raw(ihdr.b).raw(colr.b);
    b.be32(uint32_t(8 + codeStream.size())).text("jp2c").raw(codeStream);
    return b.b;
}

struct HostileFile {
    const char* name;
    QByteArray bytes;
    bool decodes;         // a picture within the claims' bounds comes out
    const char* message;  // else a text that contains this
};

inline std::vector<HostileFile> HostileFiles() {
    std::vector<HostileFile> files = {
        // 23 x 11 16-bit RGB whose text chunk claims 1.9 GB past the end.
        {"png-truncated-text-chunk-16bit.png", {}, false, "Truncated PNG file"},
        // 2 x 2 whose image data chunk claims 2 GiB and holds 22 bytes before
        // the end chunk: the rows are all there.
        {"png-idat-claiming-2gib.png", {}, true, ""},
        // JPEG 2000: tile, component and code-block counts no picture has,
        // and a header cut off inside its size segment.
        {"j2k-65535-tiles.j2k", {}, false, "65535 tiles"},
        {"j2k-header-ends-after-siz.j2k", {}, false, "65535 tiles"},
        {"j2k-siz-cut-off.j2k", {}, false, "Truncated JPEG 2000 header"},
        {"j2k-4x4-code-blocks.j2k", {}, false, "code-blocks too small"},
        {"j2k-2x2-precincts.j2k", {}, false, "code-blocks too small"},
        // 720908 x 7 in tiles of 12 x 7: the decoder's per-tile records alone
        // would take 700 MB.
        {"j2k-60076-tiles-in-496-bytes.j2k", {}, false, "60076 tiles"},
        // Fill bytes between the size and coding style segments: the decoder
        // skips them and finds 2 x 2 precincts on a 4096 x 4096 picture.
        {"j2k-junk-hides-2x2-precincts.j2k", {}, false, "Invalid JPEG 2000 header"},
        // JPEG: a progressive picture whose coefficients (1 GB) the file has
        // no bytes for.
        {"jpg-progressive-13000x13000-in-583-bytes.jpg", {}, false, "Truncated progressive JPEG"},
        // GIF: a 20000 x 20000 screen whose only frame has no decodable row.
        {"gif-huge-screen-no-rows.gif", {}, false, "defective"},
        // TIFF: strip and tile counts, a strip and a tag longer than the file,
        // 16000 x 16000 tiles for a 10 x 10 picture.
        {"tif-30-million-strips.tif", {}, false, "StripOffsets"},
        {"tif-3-million-tiles.tif", {}, false, "TileOffsets"},
        {"tif-strip-longer-than-file.tif", {}, false, "strip"},
        {"tif-tile-larger-than-picture.tif", {}, false, "Invalid TIFF tile size"},
        {"tif-tag-longer-than-file.tif", {}, true, ""},
        // 4000 x 36768 in separate planes of LZW whose strip claims 2 GiB:
        // beyond the limits whole; for a thumbnail its strip buffers (220 MB)
        // are bounded by what 142 bytes can give.
        {"tif-lzw-planes-claiming-2gib.tif", {}, false, "limit"},
        // Strips and tiles of 2 GiB each in files of 145-216 bytes
        // (tif-claims.py writes them), interleaved and in separate planes,
        // of each compression whose expansion bounds what a file can fill:
        // a row of one strip or tile more than the file can decode to
        // refuses the page before any buffer; the rest hold only the rows
        // the file can fill. The first is 4000 x 36768 with SamplesPerPixel
        // given twice, 65529 and then 4000: the first holds, as libtiff
        // reads it, for a row of 262 MB.
        {"tif-lzw-strip-2gib-samples-twice.tif", {}, false, "limit"},
        {"tif-deflate-strip-planes-2gib.tif", {}, false, "limit"},
        {"tif-lzw-100000-square.tif", {}, false, "limit"},
        {"tif-lzw-tile-rgb-2gib.tif", {}, false, "No TIFF strip or tile could be read"},
        {"tif-packbits-tile-2gib.tif", {}, false, "No TIFF strip or tile could be read"},
        {"tif-raw-tile-2gib.tif", {}, false, "No TIFF strip or tile could be read"},
        {"tif-lzw-tile-planes-2gib.tif", {}, false, "No TIFF strip or tile could be read"},
        {"tif-deflate-tile-planes-2gib.tif", {}, false, "No TIFF strip or tile could be read"},
        // WMF: 23 bytes whose header claims a record of 4 GiB, which the
        // renderer would allocate before reading it.
        {"wmf-largest-record-4gib.wmf", {}, false, "Invalid WMF file"},
    };
    for (HostileFile& f : files) f.bytes = TestData(f.name);
    const QByteArray tiles = TestData("j2k-65535-tiles.j2k");
    files.push_back({"16384 components", ManyComponentsStream(), false, "16384 components"});
    files.push_back({"jp2 with 65535 tiles", Jp2Around(tiles), false, "65535 tiles"});
    files.push_back({"jp2 header box past the end", Jp2Around(tiles, 0x7fffffff), false, "Truncated JPEG 2000 file"});
    return files;
}

}  // namespace codectest
