/*
 * Wraps a QTextEdit so the dialogs exchange its whole content as RTF through the platform reader
 * and writer, and offers one call per formatting button. Each setter builds a QTextCharFormat
 * holding only the changed property and hands it to MergeFormat, so the text's other properties
 * stay as they are. The getters read the format at the cursor. Bold, italic and underline share
 * FormatHas and, for toggling, EffectEverywhere.
 */
#include "quillane/layout/widgets/richtextctrl.h"

#include "platform/richtext/rtfdocument.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace quillane {

namespace {

bool FormatHas(const QTextCharFormat& f, int effect) {
    switch (effect) {
    // Any weight of Bold or above counts as bold, so Black text reads as bold. Every effect other
    // than 0 and 1 reads as underline.
    case 0: return f.fontWeight() >= QFont::Bold;
    case 1: return f.fontItalic();
    default: return f.fontUnderline();
    }
}

}  // namespace

CRichTextCtrl::CRichTextCtrl(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);  // pasted text comes in plain, in the typing format
    setAccessibleName(tr("Text"));
}

CRichTextCtrl::~CRichTextCtrl() = default;

QString CRichTextCtrl::GetRtf() const { return WriteRtf(document()); }

void CRichTextCtrl::SetRtf(const QString& rtf, const RtfDefaults& defaults) {
    RtfToTextDocument(ReadRtf(QStringView(rtf), defaults), document());
    moveCursor(QTextCursor::Start);
}

bool CRichTextCtrl::HasEffect(Effect effect) const { return FormatHas(textCursor().charFormat(), effect); }

bool CRichTextCtrl::EffectEverywhere(Effect effect) const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return FormatHas(c.charFormat(), effect);
    // Every fragment that meets the selection.
    const int from = c.selectionStart(), to = c.selectionEnd();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment that ends at or before the start, or starts at or after the end, lies
            // outside the selection. For a selection from 3 to 8, fragments [0,3) and [8,10) are
            // skipped.
            if (f.position() + f.length() <= from || f.position() >= to) continue;
            if (!FormatHas(f.charFormat(), effect)) return false;
        }
    return true;
}

void CRichTextCtrl::MergeFormat(const QTextCharFormat& format) {
    QTextCursor c = textCursor();
    c.mergeCharFormat(format);
    // The cursor merge changes the selected text; mergeCurrentCharFormat sets the format that
    // newly typed text takes.
    mergeCurrentCharFormat(format);
}

bool CRichTextCtrl::ToggleEffect(Effect effect) {
    // A mixed selection turns the effect on everywhere; only a selection that has it throughout
    // turns it off.
    const bool on = !EffectEverywhere(effect);
    QTextCharFormat f;
    switch (effect) {
    case kBold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case kItalic: f.setFontItalic(on); break;
    case kUnderline: f.setFontUnderline(on); break;
    }
    MergeFormat(f);
    return true;
}

bool CRichTextCtrl::IsBold() const { return HasEffect(kBold); }
bool CRichTextCtrl::IsItalic() const { return HasEffect(kItalic); }
bool CRichTextCtrl::IsUnderline() const { return HasEffect(kUnderline); }
bool CRichTextCtrl::ToggleBold() { return ToggleEffect(kBold); }
bool CRichTextCtrl::ToggleItalic() { return ToggleEffect(kItalic); }
bool CRichTextCtrl::ToggleUnderline() { return ToggleEffect(kUnderline); }

bool CRichTextCtrl::SetAlignment(Qt::Alignment align) {
    setAlignment(align);
    return true;
}

bool CRichTextCtrl::AlignLeft() { return SetAlignment(Qt::AlignLeft); }
bool CRichTextCtrl::AlignCenter() { return SetAlignment(Qt::AlignHCenter); }
bool CRichTextCtrl::AlignRight() { return SetAlignment(Qt::AlignRight); }
// Left means neither the centre bit nor the right bit is set, so a justified paragraph counts as
// left.
bool CRichTextCtrl::IsLeft() const { return !(alignment() & (Qt::AlignHCenter | Qt::AlignRight)); }
bool CRichTextCtrl::IsCenter() const { return alignment() & Qt::AlignHCenter; }
bool CRichTextCtrl::IsRight() const { return alignment() & Qt::AlignRight; }

bool CRichTextCtrl::SetColor(COLORREF color) {
    QTextCharFormat f;
    f.setForeground(ToQColor(color));
    MergeFormat(f);
    return true;
}

COLORREF CRichTextCtrl::GetColor() const {
    const QTextCharFormat f = textCursor().charFormat();
    // Text without a foreground of its own shows the palette's text colour, so that colour is
    // returned.
    const QColor c = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : palette().text().color();
    return RGB(c.red(), c.green(), c.blue());
}

bool CRichTextCtrl::SetFontName(const QString& face) {
    QTextCharFormat f;
    f.setFontFamilies({face});
    MergeFormat(f);
    return true;
}

QString CRichTextCtrl::GetFontName() const {
    const QStringList families = textCursor().charFormat().fontFamilies().toStringList();
    // An empty families list falls back to the family of the resolved font.
    return families.isEmpty() ? textCursor().charFormat().font().family() : families.front();
}

bool CRichTextCtrl::SetFontSize(int points) {
    // Zero or negative sizes are refused and change nothing.
    if (points <= 0) return false;
    QTextCharFormat f;
    f.setFontPointSize(points);
    MergeFormat(f);
    return true;
}

int CRichTextCtrl::GetFontSize() const {
    // Twentieths of a point, truncated to whole points.
    const qreal pt = textCursor().charFormat().fontPointSize();
    // An unset size reads 0. For example, 10.5 points gives 210 twentieths and so 10, and 11.97
    // gives 239 and so 11.
    const int twips = int(std::lround(pt * 20));
    return twips / 20;
}

}  // namespace quillane
