#pragma once
// A block of rich text with its look: the document's header and footer, and
// the snapshot form of a page object's text block in undo commands.

#include "common/textfont.h"
#include "platform/geometry/geometry.h"
#include "platform/richtext/rtfreader.h"

#include <QString>

#include <array>
#include <utility>

namespace quillane {

constexpr int kFieldPairCount = 10;
using FieldPairs = std::array<std::pair<QString, QString>, kFieldPairCount>;  // (code, value)

// Text alignment flags of a text block.
constexpr int TEXT_ALIGN_HCENTER = 1;
constexpr int TEXT_ALIGN_RIGHT = 2;
constexpr int TEXT_ALIGN_VCENTER = 4;
constexpr int TEXT_ALIGN_BOTTOM = 8;

// Frame sides of a text block.
constexpr int FRAME_SIDE_LEFT = 1;
constexpr int FRAME_SIDE_TOP = 2;
constexpr int FRAME_SIDE_RIGHT = 4;
constexpr int FRAME_SIDE_BOTTOM = 8;

struct CHeaderFooterText {
    QString m_strRenderedRtf;  // the text as last drawn (fields replaced, sizes scaled)
    QString m_strRtf;          // the text as edited, with field codes
    CTextFont m_font;          // its colour is the text colour
    COLORREF m_crBack = CLR_NONE_COLOR;
    COLORREF m_crText = 0;
    int m_nAlign = 5;
    int m_nFrameStyle = 5;  // PS_NULL: no frame lines
    COLORREF m_crFrame = 0;
    int m_nFrameWidth = 1;
    int m_nFrameOption = 1;
    int m_nFrameSides = 0;
    float m_fRotation = 0.0f;
    FieldPairs m_fields;

    CHeaderFooterText() { Reset(); }
    // The values of a new document's header or footer (font face "Arial").
    void Reset();

    // What the block's rich text gets where it says nothing itself: the
    // block font's face, size (its height at the zoom), bold, italic and
    // underline, its text colour, and the block's horizontal alignment.
    RtfDefaults TextDefaults(float zoom) const;
};

// One block as the header and footer pages edit it: the block, and its
// distance from the page edge and its height in millimetres.
struct CHeaderFooterValues {
    CHeaderFooterText block;
    float distanceMm = 0;
    float heightMm = 0;
};

}  // namespace quillane
