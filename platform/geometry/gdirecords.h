#pragma once
// The pen, brush and font descriptions that drawing objects keep and that
// layout files and watermark files store, with the Windows field types and
// sizes their records have (all little-endian, no padding). Plain values:
// everything is zero until set; the objects that keep them give their own
// starting values. Drawing converts them to QPen/QBrush/QFont at the edge.

#include "platform/geometry/geometry.h"

#include <cstddef>
#include <cstdint>

// Pen styles (lopnStyle).
constexpr uint32_t PS_SOLID = 0;
constexpr uint32_t PS_DASH = 1;
constexpr uint32_t PS_DOT = 2;
constexpr uint32_t PS_DASHDOT = 3;
constexpr uint32_t PS_DASHDOTDOT = 4;
constexpr uint32_t PS_NULL = 5;
constexpr uint32_t PS_INSIDEFRAME = 6;

// Brush styles (lbStyle).
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;
constexpr uint32_t BS_HATCHED = 2;

struct LOGPEN {
    uint32_t lopnStyle = PS_SOLID;
    CPoint lopnWidth;  // only x counts for drawing
    COLORREF lopnColor = 0;
    bool operator==(const LOGPEN&) const = default;
};
static_assert(sizeof(LOGPEN) == 16 && offsetof(LOGPEN, lopnColor) == 12, "LOGPEN is a 16-byte record");

struct LOGBRUSH {
    uint32_t lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    uint32_t lbHatch = 0;  // hatch style for BS_HATCHED
    bool operator==(const LOGBRUSH&) const = default;
};
static_assert(sizeof(LOGBRUSH) == 12, "LOGBRUSH is a 12-byte record");

// Font description values.
constexpr int LF_FACESIZE = 32;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr uint8_t PROOF_QUALITY = 2;
constexpr uint8_t GB2312_CHARSET = 134;

// The ANSI font description: 60 bytes. The face name is 8-bit text in the
// stored text code page (GBK), NUL-terminated within its 32 bytes.
struct LOGFONTA {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};

    // Every byte counts, the ones after the face name's NUL included.
    bool operator==(const LOGFONTA&) const = default;
};
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfFaceName) == 28, "LOGFONTA is a 60-byte record");
