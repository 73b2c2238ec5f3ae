// The rich-text edit control: the whole content in and out as RTF, and the
// formatting operations on a selection.
#include "layoutfixture.h"

#include "quillane/layout/widgets/richtextctrl.h"

#include <QTextCursor>

using namespace layouttest;

namespace {

// One Arial font, one colour entry (200,0,0) and a centred paragraph at \fs24. The plain text is
// "plain bold red": "plain" at 0..5, "bold" at 6..10 and "red" at 11..14.
const QString kRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
                                    "\\pard\\qc\\f0\\fs24 plain \\b bold\\b0  \\cf1 red\\par}");

// The anchor stays at from and the position moves to to, so the selection covers [from, to) for
// the following edit or query.
void SelectRange(CRichTextCtrl& edit, int from, int to) {
    QTextCursor c = edit.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

// Load, write out, load again, then read the formatting back from the second control.
TEST(RichTextCtrl, RtfGoesOutAsItCameIn) {
    EnsureApplication();
    CRichTextCtrl edit;
    edit.SetRtf(kRtf);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("plain bold red"));
    CRichTextCtrl again;
    again.SetRtf(edit.GetRtf());
    EXPECT_EQ(again.toPlainText(), edit.toPlainText());
    SelectRange(again, 6, 10);
    EXPECT_TRUE(again.IsBold());
    SelectRange(again, 11, 14);
    EXPECT_EQ(again.GetColor(), RGB(200, 0, 0));
    EXPECT_TRUE(again.IsCenter());
    EXPECT_EQ(again.GetFontName(), QStringLiteral("Arial"));
    // RTF counts \fs in half-points, so \fs24 reads back as 12.
    EXPECT_EQ(again.GetFontSize(), 12);
}

TEST(RichTextCtrl, TogglesSetAPartlySetSelectionThenClearIt) {
    EnsureApplication();
    CRichTextCtrl edit;
    edit.SetRtf(kRtf);
    SelectRange(edit, 0, 10);  // "plain bold": partly bold
    ASSERT_TRUE(edit.ToggleBold());
    // Position 1 is in "plain" and position 7 is in "bold", so one check starts unbolded and one
    // starts bold.
    for (int i : {1, 7}) {
        SelectRange(edit, i, i + 1);
        EXPECT_TRUE(edit.IsBold()) << i;
    }
    SelectRange(edit, 0, 10);
    // Once the whole range is bold, the same toggle clears it.
    edit.ToggleBold();
    for (int i : {1, 7}) {
        SelectRange(edit, i, i + 1);
        EXPECT_FALSE(edit.IsBold()) << i;
    }
    SelectRange(edit, 0, 5);
    edit.ToggleItalic();
    edit.ToggleUnderline();
    EXPECT_TRUE(edit.IsItalic());
    EXPECT_TRUE(edit.IsUnderline());
}

TEST(RichTextCtrl, SizesColoursFacesAndAlignment) {
    EnsureApplication();
    CRichTextCtrl edit;
    edit.SetRtf(kRtf);
    SelectRange(edit, 0, 5);
    ASSERT_TRUE(edit.SetFontSize(9));
    EXPECT_EQ(edit.GetFontSize(), 9);
    // A size of 0 is refused with false.
    EXPECT_FALSE(edit.SetFontSize(0));
    // Text in the automatic colour takes the chosen one.
    ASSERT_TRUE(edit.SetColor(RGB(0, 0, 255)));
    EXPECT_EQ(edit.GetColor(), RGB(0, 0, 255));
    edit.SetFontName(QStringLiteral("Courier New"));
    EXPECT_EQ(edit.GetFontName(), QStringLiteral("Courier New"));
    // Right then left checks that each alignment replaces the other.
    edit.AlignRight();
    EXPECT_TRUE(edit.IsRight());
    EXPECT_FALSE(edit.IsLeft());
    edit.AlignLeft();
    EXPECT_TRUE(edit.IsLeft());
    // The edits travel in the RTF.
    const QString rtf = edit.GetRtf();
    // 9 points is written as \fs18 because of the half-point unit.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs18"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Courier New")));
}

}  // namespace
