// The Edit Text dialog: the box options in and out, the Insert menu by
// caption mode, the sample by the font's character set, and the rich text
// edited and handed back.

#include "quillane/layout/dialogs/edittextdlg.h"
#include "quillane/layout/dialogs/textboxpreview.h"
#include "tests/quillane/layout/dialogs/dialogstest.h"

#include "platform/widgets/colorbutton.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

using namespace quillane;

namespace {

QAbstractButton* Button(QWidget& dlg, const QString& name) {
    for (auto* b : dlg.findChildren<QAbstractButton*>())
        if (b->accessibleName() == name || b->text() == name) return b;
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
}

CEditTextValues TextBox() {
    CEditTextValues v;
    v.text = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello\\par}");
    v.alignment = 1 | 8;  // centred, bottom
    v.background = RGB(255, 255, 200);
    v.lineStyle = 0;
    v.lineWidth = 2;
    v.lineColor = RGB(0, 0, 255);
    v.borderSides = 15;
    v.lineBreak = 0;
    v.captionMode = 0;
    v.rotation = 0;
    return v;
}

TEST(EditTextDlg, BoxOptionsGoInAndComeBack) {
    CEditTextDlg dlg(TextBox());
    dlg.show();
    auto* vertical = dlg.findChild<QComboBox*>();
    for (auto* combo : dlg.findChildren<QComboBox*>())
        if (combo->accessibleName() == "Vertical") vertical = combo;
    EXPECT_EQ(vertical->currentText(), "Bottom");
    EXPECT_TRUE(Button(dlg, "All line")->isChecked());
    // Releasing Left releases All and leaves 14; Middle keeps the centring.
    QTest::mouseClick(Button(dlg, "Left line"), Qt::LeftButton);
    EXPECT_FALSE(Button(dlg, "All line")->isChecked());
    vertical->setCurrentIndex(1);
    QTest::mouseClick(Button(dlg, "Rotate 90 degrees"), Qt::LeftButton);
    QTest::mouseClick(Button(dlg, "Dot line"), Qt::LeftButton);
    for (auto* picker : dlg.findChildren<CColorButton*>())
        if (picker->accessibleName() == "BackColor") picker->ChooseColor(CLR_NONE_COLOR);
    // The text as typed comes back as rich text.
    dlg.Editor()->selectAll();
    QTest::keyClicks(dlg.Editor(), "Bonjour");
    EXPECT_TRUE(dlg.grab().save(dialogstest::GrabPath("quillane-edit-text.png")));
    dlg.accept();
    const CEditTextValues& out = dlg.Values();
    EXPECT_EQ(out.borderSides, 14);
    EXPECT_EQ(out.alignment, 1 | 4);
    EXPECT_EQ(out.rotation, 90.0f);
    EXPECT_EQ(out.lineStyle, 2);
    EXPECT_EQ(out.lineWidth, 2);
    EXPECT_EQ(out.background, CLR_NONE_COLOR);
    EXPECT_EQ(out.lineBreak, 0);
    EXPECT_TRUE(out.text.startsWith("{\\rtf1")) << out.text.toStdString();
    EXPECT_TRUE(out.text.contains("Bonjour")) << out.text.toStdString();
    EXPECT_EQ(out.font.GetHeight(), TextBox().font.GetHeight());
}

TEST(EditTextDlg, InsertMenuOffersPictureFieldsForCaptionsOnly) {
    for (int mode : {0, 1}) {
        CEditTextValues v = TextBox();
        v.captionMode = mode;
        CEditTextDlg dlg(v);
        int enabled = 0;
        for (QAction* a : dlg.InsertMenu()->actions()) enabled += a->isEnabled() ? 1 : 0;
        EXPECT_EQ(enabled, mode == 0 ? 4 : 10) << "mode " << mode;
        dlg.Editor()->clear();
        dlg.InsertToken(QStringLiteral("#pn"));
        EXPECT_EQ(dlg.Editor()->toPlainText(), "#pn");
    }
}

TEST(EditTextDlg, SampleFollowsTheFontsCharacterSet) {
    CEditTextValues v = TextBox();
    CEditTextDlg latin(v);
    EXPECT_EQ(latin.Preview()->SampleText(), "ABCD");
    LOGFONTA lf = v.font.GetLogFont();
    lf.lfCharSet = 134;
    v.font.SetLogFont(lf);
    CEditTextDlg chinese(v);
    EXPECT_EQ(chinese.Preview()->SampleText(), QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xbd\x93"));
}

// Return in the font or size box applies what was typed there and leaves
// the dialog open; the sample shows the face picked in the font box.
TEST(EditTextDlg, FontBoxesTakeReturnAndTheSampleFollowsTheFace) {
    CEditTextDlg dlg(TextBox());
    dlg.show();
    auto* face = dlg.findChild<QFontComboBox*>();
    ASSERT_NE(face, nullptr);
    QComboBox* size = nullptr;
    for (auto* box : dlg.findChildren<QComboBox*>())
        if (box->accessibleName() == "Size") size = box;
    ASSERT_NE(size, nullptr);
    dlg.Editor()->selectAll();

    size->setFocus();
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), "20");
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    dlg.Editor()->selectAll();
    EXPECT_EQ(dlg.Editor()->currentCharFormat().fontPointSize(), 20.0);

    face->setFocus();
    QTest::keyClick(face->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());

    // Another face from the box: the sample is drawn in it.
    const int other = face->currentIndex() == 0 ? 1 : 0;
    ASSERT_GT(face->count(), 1);
    dlg.Editor()->selectAll();
    face->setCurrentIndex(other);
    emit face->textActivated(face->itemText(other));
    EXPECT_EQ(dlg.Preview()->GetLook().font.GetFaceName(), face->currentFont().family().left(LF_FACESIZE - 1));
}

}  // namespace
