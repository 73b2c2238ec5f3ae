#pragma once
// The rich-text content of text boxes, captions, headers and footers as a
// plain value model: paragraphs of runs, each run with its resolved character
// format. The RTF reader produces it, the RTF writer consumes it, and it maps
// to and from QTextDocument for layout, drawing and editing.

#include "platform/geometry/geometry.h"

#include <QString>

#include <vector>

class QTextDocument;

// Font family words of the font table.
enum class RtfFontFamily { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

// Charset 1 (DEFAULT_CHARSET) decodes with the document's ANSI code page.
constexpr int kRtfDefaultCharset = 1;
// Half points when the text names no size (12 pt).
constexpr int kRtfDefaultHalfPoints = 24;
// Font sizes are kept between these (in half points).
constexpr int kRtfMinHalfPoints = 1;
constexpr int kRtfMaxHalfPoints = 3276;
// Face used for text whose font is unknown or unnamed.
inline constexpr const char* kRtfFallbackFace = "Arial";

struct RtfCharFormat {
    QString face;                      // font name; empty: the fallback face
    int charset = kRtfDefaultCharset;  // \fcharset of the font
    RtfFontFamily family = RtfFontFamily::Nil;
    int halfPoints = kRtfDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    COLORREF color = CLR_NONE_COLOR;       // CLR_NONE_COLOR: automatic (window text)
    COLORREF background = CLR_NONE_COLOR;  // CLR_NONE_COLOR: none
    bool operator==(const RtfCharFormat&) const = default;
};

enum class RtfAlign { Left, Center, Right, Justify };

struct RtfRun {
    // Tabs are '\t', line breaks U+2028; no other control characters.
    QString text;
    RtfCharFormat format;
    bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
    RtfAlign align = RtfAlign::Left;
    // Twips.
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    std::vector<RtfRun> runs;
    // Format of the paragraph mark: the height of an empty paragraph.
    RtfCharFormat endFormat;
    bool operator==(const RtfParagraph&) const = default;

    bool IsEmpty() const { return runs.empty(); }
    QString PlainText() const;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    bool operator==(const RtfDocument&) const = default;

    // Paragraphs joined by '\n'; line breaks become '\n' too.
    QString PlainText() const;
    // Appends text to the last paragraph, merging with its last run when the
    // format is the same. Starts a paragraph when there is none.
    void AppendText(const QString& text, const RtfCharFormat& format);
};

// Layout resolution used when a document is built with point sizes.
constexpr int kRtfScreenDpi = 96;

// Fills doc with the model. dpi > 0 gives every font a pixel size for that
// vertical resolution (and lengths in pixels at it), so the layout does not
// depend on the screen; dpi 0 keeps point sizes for editing in a text widget
// (lengths then in pixels at 96 dpi). The document margin is 0, tab stops are
// half an inch apart and long words wrap anywhere.
void RtfToTextDocument(const RtfDocument& model, QTextDocument* doc, int dpi = 0);

// Reads the model back from a document built by RtfToTextDocument or edited in
// a text widget.
RtfDocument RtfFromTextDocument(const QTextDocument* doc);
