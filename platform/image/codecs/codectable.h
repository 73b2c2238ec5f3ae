#pragma once
// The codec table. Each codec is a pair codecs/<format>.h/.cpp that declares
// free functions (sniff, decode, encode) and is listed with one line in the
// table in codectable.cpp. CxImage finds codecs only through this table.
//
// Contract of a decoder:
//   bool DecodeXXX(CxFile& in, CxImage& out, const CxDecodeOptions& options,
//                  QString& error);
//   - `out` is a fresh picture whose Cancelled() also answers for the
//     stop of the picture the decode is for; `options` are the caller's
//     (size hint, embedded thumbnail, row sink, region), read through
//     their rules.
//   - Check the header against the limits (out.CheckLimits) BEFORE
//     allocating anything; then out.Create(...). Never trust a size or
//     count from the file: bound every index and every copy.
//   - Fill pixels (GetBits rows, bottom row first), palette, alpha plane,
//     dpi (SetXDPI/SetYDPI), transparency, frame count.
//   - On failure return false with a short text in `error`. A failure that
//     is not about the data is also set on `out` with its kind, which the
//     decode reports (CheckLimits and Create do so for the limits and
//     memory; RefuseOverMemory for a decoder's own working memory; a file
//     that ends before any of its picture is CutOff). Anything else is
//     Damaged. No library's own text goes into `error` where a user could
//     read it in place of the decoder's.
//   - Poll out.Cancelled() every few rows on large pictures; report
//     out.ReportProgress(done, total) when cheap.
// Contract of an info reader (optional; formats whose header gives the
// picture's size and depth):
//   bool InfoXXX(CxFile& in, CxPictureInfo& info, QString& error);
//   - Tells what a full-size decode of `in` would give without making it,
//     from the header (a few small reads: `in` may be a file read where it
//     lies; BMP's reader also passes over every pixel of a 16- or 32-bit
//     picture with an alpha mask, which alone tells whether it has alpha,
//     TGA's over the alpha bytes of one that declares no alpha bits, and
//     ICO's decodes the small image the decode would give):
//     true with the picture's size, the decoded depth and
//     whether it would have an alpha plane; false with the decode's own
//     error text (empty: the decode's fallback) for a header the decode
//     refuses. The size limits are left to the caller, which checks the
//     answer against them (a picture beyond the memory limit still has a
//     size).
//   - Also tells how a reduced-size decode reduces (`reduction`, by the
//     same test of the header the decoder makes), what it holds beside the
//     picture, and what else the header records (orientation, parts):
//     CxPictureSource answers every header question from it.
// Contract of an encoder:
//   bool EncodeXXX(CxFile& out, const CxImage& img, QString& error);
//   - Write what the format can hold (alpha where it can), honour
//     GetJpegQuality / GetEncodeOption / the format's own flags.

#include "platform/image/imagetypes.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <span>

class CxFile;
class CxImage;
struct CxDecodeOptions;

using CxSniffFn = bool (*)(const uint8_t* head, size_t len);
using CxDecodeFn = bool (*)(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
using CxEncodeFn = bool (*)(CxFile& out, const CxImage& img, QString& error);

// How a decode asked for a reduced size (CxDecodeOptions' maxWidth and
// maxHeight) reduces a picture as it reads it; the decoder and its info
// reader decide it by the same test of the header.
enum class CxReduction : uint8_t {
    None,       // it decodes the whole picture
    Rows,       // by a whole factor as the rows come (CxBoxReducer::Factor)
    JpegScale,  // by the JPEG decoder's 1/2, 1/4 or 1/8 (JpegScaleDenominator)
    Levels,     // by dropping JPEG 2000 resolution levels (Jpeg2000ReduceLevels)
};

// A picture as a full-size decode makes it: the file's size, the bits per
// pixel of the decoded bitmap (1, 4, 8 or 24) and whether it gets an alpha
// plane; and what else the header tells of the decode.
struct CxPictureInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bpp = 0;
    bool alpha = false;
    CxReduction reduction = CxReduction::None;
    uint32_t levels = 1;  // Levels: the resolution levels the file holds
    // Bytes the decode holds beside the picture and the file (an
    // interlaced PNG with alpha collects all its rows first).
    uint64_t workBytes = 0;
    // The Exif orientation a camera recorded (1..8; 1 where none is).
    int orientation = 1;
    // Whether a decode can make just the rectangle a CxDecodeRegion asks
    // for, without the rest (a JPEG file in one scan).
    bool decodesParts = false;
};
using CxInfoFn = bool (*)(CxFile& in, CxPictureInfo& info, QString& error);

struct CxCodec {
    ImageFormat format;
    const char* name;        // short name for messages ("JPEG")
    const char* extensions;  // lower-case, ';'-separated, no dots ("jpg;jpeg;jpe")
    CxSniffFn sniff;         // magic bytes; null = never detected from content
    CxDecodeFn decode;       // null = cannot read
    CxEncodeFn encode;       // null = cannot write
    CxInfoFn info;           // null = only a decode tells
    // The decoder reads its input a block at a time: a file for it is read
    // where it lies, never copied into memory first.
    bool readsInBlocks;
    // The decoder makes a reduced size as it reads (CxDecodeOptions'
    // maxWidth/maxHeight), so that only the reduced picture has to fit the
    // limits; the others decode whole and leave the reduction to the caller.
    bool reducesWhileReading;
};

// Bytes a sniffer is given at most (fewer for short files).
constexpr size_t kCxSniffBytes = 64;

// All codecs in table order.
std::span<const CxCodec> CxCodecs();
// The codec of a format, or null when none is built.
const CxCodec* CxFindCodec(ImageFormat format);
// The codec whose extension list holds ext (case-insensitive, no dot).
const CxCodec* CxFindCodecByExtension(const QString& ext);
// The format a file's name says: the row whose extension list holds the
// text after the last dot of its name (not of a folder); Unknown for none.
ImageFormat CxFormatOfName(const QString& path);
// Whether a file of this name is a picture the table reads, the one rule
// of every program that picks pictures out of a folder by name (a card's
// copy among them): the text after the last dot of the name is a whole
// extension of a row that decodes, case ignored. A name without an
// extension ("README") or with a part of one ("a.jp") is not.
bool CxIsPictureName(const QString& path);
// The name patterns of a format's extensions ("*.jpg", "*.jpeg", ...), in
// the table's order; empty for a format without a row.
QStringList CxFormatPatterns(ImageFormat format);
// The name patterns of every format the table reads, in its order.
QStringList CxReadablePatterns();
// Format recognised from the first bytes, Unknown when no sniffer matches.
// Formats without a signature of their own (TGA, JBIG, WBMP) are told apart
// by their header checks alone, and one header can pass two of them (a
// colour-mapped TGA with an x-origin reads as a JBIG header): `named`, the
// format the file's name says, wins such a tie when its own check passes.
ImageFormat CxSniffFormat(const uint8_t* head, size_t len, ImageFormat named = ImageFormat::Unknown);
// Whether a file that starts with `head` (its first kCxSniffBytes or fewer)
// and has `fileSize` bytes may hold a picture of `format` (Unknown: of any
// format that is detected from content), decided before the whole file is
// read. Large files must pass the format's sniffer; small ones are left to
// the decoder, whose own checks and messages stand.
bool CxHeadMayDecode(ImageFormat format, const uint8_t* head, size_t len, int64_t fileSize);
// Files up to this size are always handed to the decoder.
constexpr int64_t kCxHeadCheckFrom = int64_t(16) << 20;
// Display name of a format, the table's name column ("JPEG"); "unknown"
// for a format without a row.
QString CxFormatName(ImageFormat format);
