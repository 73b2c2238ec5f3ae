/*
 * Converts between the RtfDocument value model and QTextDocument. RtfToTextDocument turns half
 * points and twips into pixels at a given dpi (or point sizes at dpi 0) and also stores the exact
 * model values as user properties. It records the dpi on the document as a dynamic property.
 * RtfFromTextDocument walks blocks and fragments back into paragraphs and runs. It prefers the
 * stored values whenever they still produce the pixel value, so a document that was not edited
 * reads back the numbers it was built from.
 */
#include "platform/richtext/rtfdocument.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Values the text document cannot hold exactly are kept beside it, so that a
// document read back gives the stored values unless the user changed them.
enum : int {
    // Consecutive user property numbers, each holding a model value that has no exact equivalent
    // in the text formats.
    kCharsetProperty = QTextFormat::UserProperty + 0x5201,
    kFamilyProperty,
    kHalfPointsProperty,
    kLeftIndentProperty,
    kRightIndentProperty,
    kFirstIndentProperty,
    kSpaceBeforeProperty,
    kSpaceAfterProperty,
};
// Dynamic QObject property on the document: the dpi RtfToTextDocument was called with, read back
// by RtfFromTextDocument.
constexpr const char* kDpiProperty = "rtfLayoutDpi";

// Half points are 1/144 inch: 24 half points at 96 dpi give 24 * 96 / 144 = 16 px. The result is
// at least 1 px so the smallest sizes stay visible.
int PixelsForHalfPoints(int halfPoints, int dpi) {
    return std::max(1, int(std::lround(halfPoints * double(dpi) / 144.0)));
}

QFont::StyleHint StyleHintFor(RtfFontFamily family) {
    switch (family) {
    case RtfFontFamily::Roman: return QFont::Serif;
    case RtfFontFamily::Swiss: return QFont::SansSerif;
    case RtfFontFamily::Modern: return QFont::TypeWriter;
    case RtfFontFamily::Script: return QFont::Cursive;
    case RtfFontFamily::Decor: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

// With dpi > 0 the size is a fixed pixel size, so the layout ignores the screen; with dpi 0 it is
// a point size for a text widget. An automatic colour leaves the foreground unset, so the
// document's default applies. Charset, family and half points are stored so FromCharFormat can
// return them unchanged.
QTextCharFormat ToCharFormat(const RtfCharFormat& f, int dpi) {
    QTextCharFormat cf;
    cf.setFontFamilies(QStringList{f.face.isEmpty() ? QString::fromLatin1(kRtfFallbackFace) : f.face});
    cf.setFontStyleHint(StyleHintFor(f.family));
    if (dpi > 0)
        cf.setProperty(QTextFormat::FontPixelSize, PixelsForHalfPoints(f.halfPoints, dpi));
    else
        cf.setFontPointSize(f.halfPoints / 2.0);
    cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic);
    cf.setFontUnderline(f.underline);
    cf.setFontStrikeOut(f.strike);
    if (f.color != CLR_NONE_COLOR) cf.setForeground(ToQColor(f.color));
    if (f.background != CLR_NONE_COLOR) cf.setBackground(ToQColor(f.background));
    cf.setProperty(kCharsetProperty, f.charset);
    cf.setProperty(kFamilyProperty, int(f.family));
    cf.setProperty(kHalfPointsProperty, f.halfPoints);
    return cf;
}

// Twips are 1/1440 inch: 720 twips at 96 dpi give 48 px.
double TwipsToPixels(int twips, int dpi) { return twips * double(dpi) / 1440.0; }

// Writes the pixel length that Qt lays out, and beside it the twips that GetLength prefers on the
// way back.
void SetLength(QTextBlockFormat& bf, QTextFormat::Property prop, int keep, int twips, int dpi) {
    bf.setProperty(prop, TwipsToPixels(twips, dpi));
    bf.setProperty(keep, twips);
}

// The stored twips when they still give the pixel length, else the pixels
// converted back.
int GetLength(const QTextBlockFormat& bf, QTextFormat::Property prop, int keep, int dpi) {
    const double px = bf.doubleProperty(prop);
    if (bf.hasProperty(keep)) {
        const int twips = bf.intProperty(keep);
        // The 0.01 px tolerance absorbs rounding. If 101 twips were stored (6.73 px at 96 dpi) and
        // the user set the margin to 7 px, the check fails and 7 * 1440 / 96 = 105 twips is
        // returned.
        if (std::abs(TwipsToPixels(twips, dpi) - px) < 0.01) return twips;
    }
    // dpi is always positive here, because both callers pass a length dpi that defaults to 96.
    return int(std::lround(px * 1440.0 / dpi));
}

// All five lengths are written even when they are zero, so each block carries its stored twips.
QTextBlockFormat ToBlockFormat(const RtfParagraph& p, int dpi) {
    QTextBlockFormat bf;
    switch (p.align) {
    case RtfAlign::Left: bf.setAlignment(Qt::AlignLeft); break;
    case RtfAlign::Center: bf.setAlignment(Qt::AlignHCenter); break;
    case RtfAlign::Right: bf.setAlignment(Qt::AlignRight); break;
    case RtfAlign::Justify: bf.setAlignment(Qt::AlignJustify); break;
    }
    SetLength(bf, QTextFormat::BlockLeftMargin, kLeftIndentProperty, p.leftIndent, dpi);
    SetLength(bf, QTextFormat::BlockRightMargin, kRightIndentProperty, p.rightIndent, dpi);
    SetLength(bf, QTextFormat::TextIndent, kFirstIndentProperty, p.firstIndent, dpi);
    SetLength(bf, QTextFormat::BlockTopMargin, kSpaceBeforeProperty, p.spaceBefore, dpi);
    SetLength(bf, QTextFormat::BlockBottomMargin, kSpaceAfterProperty, p.spaceAfter, dpi);
    return bf;
}

// Face comes from the fragment's families, else from the document default font. The size is taken,
// in order, from a point size (edits in a widget), a pixel size, then the default font's point or
// pixel size.
RtfCharFormat FromCharFormat(const QTextCharFormat& cf, const QFont& defaultFont, int dpi) {
    RtfCharFormat f;
    QStringList families = cf.fontFamilies().toStringList();
    if (families.isEmpty()) families = defaultFont.families();
    f.face = families.isEmpty() ? defaultFont.family() : families.first();

    int halfPoints = 0;
    if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() > 0) {
        halfPoints = int(std::lround(cf.fontPointSize() * 2.0));
    } else if (cf.hasProperty(QTextFormat::FontPixelSize) && cf.intProperty(QTextFormat::FontPixelSize) > 0) {
        const int px = cf.intProperty(QTextFormat::FontPixelSize);
        // At 96 dpi a 16 px fragment that stored 24 half points keeps 24, since 24 gives 16 px
        // back. If it stored 23 (15 px), the size was changed, so 16 * 144 / 96 = 24 half points
        // is used.
        if (cf.hasProperty(kHalfPointsProperty) && PixelsForHalfPoints(cf.intProperty(kHalfPointsProperty), dpi) == px)
            halfPoints = cf.intProperty(kHalfPointsProperty);
        else
            halfPoints = int(std::lround(px * 144.0 / dpi));
    } else if (defaultFont.pointSizeF() > 0) {
        halfPoints = int(std::lround(defaultFont.pointSizeF() * 2.0));
    } else if (defaultFont.pixelSize() > 0) {
        halfPoints = int(std::lround(defaultFont.pixelSize() * 144.0 / dpi));
    }
    // No usable size found (0) gives the default 24; any other value is kept within the model's
    // range.
    f.halfPoints = halfPoints > 0 ? std::clamp(halfPoints, kRtfMinHalfPoints, kRtfMaxHalfPoints)
                                  : kRtfDefaultHalfPoints;

    // Weights above Medium count as bold, so DemiBold and heavier read back as bold.
    f.bold = cf.hasProperty(QTextFormat::FontWeight) ? cf.fontWeight() > QFont::Medium
                                                     : defaultFont.weight() > QFont::Medium;
    f.italic = cf.fontItalic();
    f.underline = cf.fontUnderline();
    f.strike = cf.fontStrikeOut();
    if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
        f.color = FromQColor(cf.foreground().color());
    if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
        f.background = FromQColor(cf.background().color());
    // Stored charset and family are clamped so that out-of-range property values cannot produce
    // invalid model values.
    if (cf.hasProperty(kCharsetProperty)) f.charset = std::clamp(cf.intProperty(kCharsetProperty), 0, 255);
    if (cf.hasProperty(kFamilyProperty))
        f.family = RtfFontFamily(std::clamp(cf.intProperty(kFamilyProperty), 0, int(RtfFontFamily::Bidi)));
    return f;
}

// Drops object replacement characters and control characters other than tab. Paragraph separators
// and '\n' inside a fragment become U+2028, the model's line break, so a run never holds a
// paragraph break.
QString CleanFragmentText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::ObjectReplacementCharacter || (u < 0x20 && u != '\t')) continue;
        if (u == QChar::ParagraphSeparator || u == '\n')
            out.append(QChar(QChar::LineSeparator));
        else
            out.append(c);
    }
    return out;
}

}  // namespace

QString RtfParagraph::PlainText() const {
    QString s;
    for (const RtfRun& r : runs) s += r.text;
    // Line breaks inside a paragraph become '\n', the same character that joins paragraphs in
    // RtfDocument::PlainText.
    s.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return s;
}

QString RtfDocument::PlainText() const {
    QStringList lines;
    for (const RtfParagraph& p : paragraphs) lines << p.PlainText();
    return lines.join(QLatin1Char('\n'));
}

void RtfDocument::AppendText(const QString& text, const RtfCharFormat& format) {
    // Empty text is ignored, so no empty run is ever stored.
    if (text.isEmpty()) return;
    if (paragraphs.empty()) paragraphs.emplace_back();
    std::vector<RtfRun>& runs = paragraphs.back().runs;
    // Adjacent text with an equal format goes into one run, so the runs stay as few as the formats
    // allow.
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back(RtfRun{text, format});
}

void RtfToTextDocument(const RtfDocument& model, QTextDocument* doc, int dpi) {
    if (!doc) return;
    // At dpi 0 fonts keep point sizes, but lengths still need pixels, so they use 96 dpi;
    // RtfFromTextDocument reads them back at the same 96.
    const int lengthDpi = dpi > 0 ? dpi : kRtfScreenDpi;
    const bool undo = doc->isUndoRedoEnabled();
    // Undo is off while building so the filled-in content is not an undoable step; the caller's
    // setting comes back afterwards, and setModified(false) marks the new content as unmodified.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    doc->setProperty(kDpiProperty, dpi);
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Half an inch: 48 px at 96 dpi.
    option.setTabStopDistance(lengthDpi / 2.0);
    doc->setDefaultTextOption(option);
    QFont font(QString::fromLatin1(kRtfFallbackFace));
    if (dpi > 0)
        font.setPixelSize(PixelsForHalfPoints(kRtfDefaultHalfPoints, dpi));
    else
        font.setPointSizeF(kRtfDefaultHalfPoints / 2.0);
    doc->setDefaultFont(font);

    QTextCursor cursor(doc);
    bool first = true;
    for (const RtfParagraph& p : model.paragraphs) {
        const QTextBlockFormat bf = ToBlockFormat(p, lengthDpi);
        const QTextCharFormat endFormat = ToCharFormat(p.endFormat, dpi);
        // A cleared document already holds one block, so the first paragraph formats that block,
        // and only later paragraphs insert new ones. The paragraph mark's format becomes the
        // block's char format, which sets the height of an empty paragraph.
        if (first) {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(endFormat);
            first = false;
        } else {
            cursor.insertBlock(bf, endFormat);
        }
        for (const RtfRun& run : p.runs) cursor.insertText(run.text, ToCharFormat(run.format, dpi));
    }
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
}

RtfDocument RtfFromTextDocument(const QTextDocument* doc) {
    RtfDocument model;
    if (!doc) return model;
    // A document that did not come from RtfToTextDocument has no dpi property; it falls back to
    // 96, the same dpi RtfToTextDocument uses for lengths at dpi 0.
    const int dpiProperty = doc->property(kDpiProperty).toInt();
    const int lengthDpi = dpiProperty > 0 ? dpiProperty : kRtfScreenDpi;
    const QFont defaultFont = doc->defaultFont();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        RtfParagraph p;
        const QTextBlockFormat bf = block.blockFormat();
        const Qt::Alignment a = bf.alignment();
        // Anything not justified, centred or right-aligned, including no alignment at all, stays
        // Left.
        if (a & Qt::AlignJustify)
            p.align = RtfAlign::Justify;
        else if (a & Qt::AlignHCenter)
            p.align = RtfAlign::Center;
        else if (a & Qt::AlignRight)
            p.align = RtfAlign::Right;
        p.leftIndent = GetLength(bf, QTextFormat::BlockLeftMargin, kLeftIndentProperty, lengthDpi);
        p.rightIndent = GetLength(bf, QTextFormat::BlockRightMargin, kRightIndentProperty, lengthDpi);
        p.firstIndent = GetLength(bf, QTextFormat::TextIndent, kFirstIndentProperty, lengthDpi);
        p.spaceBefore = GetLength(bf, QTextFormat::BlockTopMargin, kSpaceBeforeProperty, lengthDpi);
        p.spaceAfter = GetLength(bf, QTextFormat::BlockBottomMargin, kSpaceAfterProperty, lengthDpi);
        // The paragraph is pushed before its fragments because AppendText always adds to the last
        // paragraph.
        model.paragraphs.push_back(std::move(p));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid())
                model.AppendText(CleanFragmentText(frag.text()),
                                 FromCharFormat(frag.charFormat(), defaultFont, lengthDpi));
        }
        RtfParagraph& added = model.paragraphs.back();
        // A paragraph with text takes its mark format from its last run; an empty one takes it
        // from the block's char format, which RtfToTextDocument set from endFormat.
        added.endFormat = added.runs.empty() ? FromCharFormat(block.charFormat(), defaultFont, lengthDpi)
                                             : added.runs.back().format;
    }
    // The result always has at least one paragraph.
    if (model.paragraphs.empty()) model.paragraphs.emplace_back();
    return model;
}
