#pragma once
// Reads the RTF subset that text boxes, captions, headers and footers hold:
// font and colour tables, fonts, sizes, colours, bold/italic/underline/strike,
// paragraphs with alignment, indents and spacing, tabs and line breaks,
// Unicode (\uN with \ucN) and code-page text (\'xx in the font's charset).
// Everything else is skipped. Reading never fails: malformed or truncated
// input gives what could be read, nesting deeper than kRtfMaxGroupDepth is
// ignored, and input that is not RTF at all is taken as plain text.

#include "platform/richtext/rtfdocument.h"

#include <QByteArrayView>
#include <QStringView>

constexpr int kRtfMaxGroupDepth = 256;

// What text gets where the RTF itself says nothing: the face when it names
// no font (or one its font table lacks), the size without \fs, bold, italic
// and underline at the start and after \plain, the colour while automatic,
// and the paragraph alignment at the start and after \pard. The values of a
// default-built RtfDefaults are the RTF's own defaults.
struct RtfDefaults {
    RtfCharFormat format;
    RtfAlign align = RtfAlign::Left;
};

// Bytes as stored in files: bytes above 0x7f are code-page bytes like \'xx.
RtfDocument ReadRtf(QByteArrayView rtf, const RtfDefaults& defaults = {});
// Text already decoded: characters above 0x7f are taken as they are.
RtfDocument ReadRtf(QStringView rtf, const RtfDefaults& defaults = {});
