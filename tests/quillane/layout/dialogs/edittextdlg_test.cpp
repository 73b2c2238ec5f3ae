// The Edit Text dialog: the box options in and out, the Insert menu by
// caption mode, the sample by the font's character set, and the rich text
// edited and handed back.

#include "quillane/layout/dialogs/edittextdlg.h"
#include "quillane/layout/dialogs/headerfootersheet.h"
#include "quillane/layout/dialogs/imagepropertiesdlg.h"
#include "quillane/layout/dialogs/textboxpreview.h"
#include "quillane/layout/widgets/flatbutton.h"
#include "quillane/layout/widgets/flatfontcombo.h"
#include "quillane/layout/widgets/richtextctrl.h"
#include "quillane/layout/widgets/textformatbar.h"
#include "tests/quillane/layout/dialogs/dialogstest.h"

#include "platform/widgets/colorbutton.h"
#include "tests/support/imagecompare.h"
#include "tests/support/scriptedmessageboxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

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

// Whether every character of the editor's text is bold.
std::vector<bool> BoldPerCharacter(CRichTextCtrl& edit) {
    std::vector<bool> bold;
    const int n = int(edit.toPlainText().size());
    for (int i = 0; i < n; ++i) {
        QTextCursor c(edit.document());
        c.setPosition(i + 1);
        bold.push_back(c.charFormat().fontWeight() >= QFont::Bold);
    }
    return bold;
}

TEST(EditTextDlg, FormatButtonsActOnTheSelection) {
    CEditTextValues v = TextBox();
    v.text = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\b He\\b0 llo\\par}");
    CEditTextDlg dlg(v);
    dlg.show();
    CTextFormatBar& bar = *dlg.FormatBar();
    CRichTextCtrl& edit = *dlg.Editor();
    ASSERT_EQ(BoldPerCharacter(edit), (std::vector<bool>{true, true, false, false, false}));
    // Bold over a partly bold selection makes it all bold, then all plain.
    edit.selectAll();
    QTest::mouseClick(bar.Bold(), Qt::LeftButton);
    EXPECT_EQ(BoldPerCharacter(edit), std::vector<bool>(5, true));
    EXPECT_TRUE(bar.Bold()->m_bChecked);
    QTest::mouseClick(bar.Bold(), Qt::LeftButton);
    EXPECT_EQ(BoldPerCharacter(edit), std::vector<bool>(5, false));
    EXPECT_FALSE(bar.Bold()->m_bChecked);
    // Alignment latches the button that shows it; a size goes to the selection.
    QTest::mouseClick(bar.Align(2), Qt::LeftButton);
    EXPECT_TRUE(edit.IsRight());
    EXPECT_TRUE(bar.Align(2)->m_bChecked);
    EXPECT_FALSE(bar.Align(0)->m_bChecked);
    edit.selectAll();
    bar.Size()->setCurrentText(QStringLiteral("18"));
    emit bar.Size()->textActivated(QStringLiteral("18"));
    EXPECT_EQ(edit.GetFontSize(), 18);
    dlg.accept();
    EXPECT_TRUE(dlg.Values().text.contains(QStringLiteral("\\fs36"))) << dlg.Values().text.toStdString();
    EXPECT_TRUE(dlg.Values().text.contains(QStringLiteral("\\qr"))) << dlg.Values().text.toStdString();
}

TEST(TextAndPictureDialogs, HelpButtonAndF1OpenTheirHelpTopic) {
    CScriptedMessageBoxes boxes;  // the test program has no help pages beside it: the message says so
    CEditTextDlg text(TextBox());
    CImagePropertiesDlg picture(CImagePropertiesExchange{});
    for (QDialog* dlg : std::initializer_list<QDialog*>{&text, &picture}) {
        SCOPED_TRACE(dlg->metaObject()->className());
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        boxes.Clear();
        QTest::mouseClick(Button(*dlg, "Help"), Qt::LeftButton);
        QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key_F1);
        ASSERT_EQ(boxes.Count(), 2);
        for (const QString& t : boxes.Texts())
            EXPECT_TRUE(t.contains(QStringLiteral("help/index.html"))) << t.toStdString();
        dlg->hide();
    }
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

// The sample shows whole in the preview, Latin and Chinese, upright or
// turned a quarter either way, in a wide preview and in a tall one: turned,
// it lies along the preview's other side, and a sample longer than its side
// is made small enough to fit instead of being cut at both ends.
TEST(EditTextDlg, SampleShowsWholeInThePreviewAtEveryQuarterTurn) {
    for (const QSize size : {QSize(160, 110), QSize(140, 182)}) {
        for (const int charset : {0, 134}) {
            for (const int degrees : {0, 90, 270}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " charset " << charset
                                                << " turned " << degrees);
                CTextBoxPreview preview;
                CTextBoxPreview::Look& look = preview.GetLook();
                LOGFONTA lf = look.font.GetLogFont();
                lf.lfCharSet = static_cast<decltype(lf.lfCharSet)>(charset);
                look.font.SetLogFont(lf);
                look.font.SetTextColor(RGB(0, 0, 0));
                look.background = RGB(255, 255, 255);
                look.alignment = 1 | 4;
                look.rotation = float(degrees);
                preview.resize(size);
                const QImage shot = preview.grab().toImage();
                // The area the sample is drawn and clipped in, inside the
                // sunken edge and the background's margin, in the grab's pixels.
                const qreal ratio = shot.devicePixelRatio();
                const QRect area = QRectF(QPointF(7, 7) * ratio, QSizeF(size - QSize(14, 14)) * ratio).toAlignedRect();
                const QRect ink = DarkPixelsExtent(shot);
                ASSERT_FALSE(ink.isEmpty());
                EXPECT_TRUE(area.adjusted(1, 1, -1, -1).contains(ink))
                    << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
                const QSize along = degrees == 0 ? ink.size() : ink.size().transposed();
                EXPECT_GT(along.width(), 2 * along.height());
            }
        }
    }
}

// Return in the font or size box applies what was typed there and leaves
// the dialog open; the sample shows the face picked in the font box.
TEST(EditTextDlg, FontBoxesTakeReturnAndTheSampleFollowsTheFace) {
    CEditTextDlg dlg(TextBox());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QComboBox* face = dlg.FormatBar()->Face();
    QComboBox* size = dlg.FormatBar()->Size();
    dlg.Editor()->selectAll();

    // Typed as a user types: the keys go where the focus is (the box, not
    // its edit). A size of the list and one that is not; the size applies
    // with Return, while the box still has the focus.
    for (const char* typed : {"20", "13"}) {
        size->setFocus();
        size->lineEdit()->selectAll();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, typed);
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible()) << typed;
        EXPECT_EQ(dlg.result(), 0) << typed;
        dlg.Editor()->selectAll();
        EXPECT_EQ(dlg.Editor()->currentCharFormat().fontPointSize(), QByteArray(typed).toDouble()) << typed;
    }

    // Another face from the box: the sample is drawn in it.
    ASSERT_GT(face->count(), 1);
    const int other = face->currentIndex() == 0 ? 1 : 0;
    dlg.Editor()->selectAll();
    face->setCurrentIndex(other);
    emit face->textActivated(face->itemText(other));
    EXPECT_EQ(dlg.Preview()->GetLook().font.GetFaceName(), face->itemText(other).left(LF_FACESIZE - 1));
}

// A new text box's face is one the system may lack: the font box shows the
// family the text is drawn in, never nothing.
TEST(EditTextDlg, TheFontBoxShowsTheFaceTheTextIsDrawnIn) {
    CEditTextValues values = TextBox();
    values.font = CTextFont();
    values.text = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 %1;}}\\f0\\fs24 \\par}").arg(values.font.GetFaceName());
    CEditTextDlg dlg(values);
    dlg.show();
    const QString drawnIn = QFontInfo(dlg.Editor()->currentCharFormat().font()).family();
    QComboBox* face = dlg.FormatBar()->Face();
    if (face->findText(drawnIn, Qt::MatchFixedString) < 0) GTEST_SKIP() << "no scalable font for the text";
    EXPECT_EQ(face->currentText().toLower(), drawnIn.toLower());
    // The caret moving in the text keeps it so.
    dlg.Editor()->moveCursor(QTextCursor::End);
    EXPECT_EQ(face->currentText().toLower(), drawnIn.toLower());
}

// After a field is picked from Insert..., the typing goes on in the text,
// in both dialogs that offer the menu: the focus leaves the button.
TEST(EditTextDlg, TypingGoesOnInTheTextAfterAFieldIsInserted) {
    CScriptedMessageBoxes boxes;
    CEditTextDlg edit(TextBox());
    CHeaderFooterSheet sheet;
    for (QWidget* dlg : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&sheet)}) {
        SCOPED_TRACE(dlg->metaObject()->className());
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        QPushButton* insert = nullptr;
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("Insert...")) insert = b;
        ASSERT_NE(insert, nullptr);
        // The user opens the menu with the mouse and picks its first field.
        QTimer::singleShot(50, [] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        QTest::mouseClick(insert, Qt::LeftButton);
        QTest::qWait(20);
        auto* text = qobject_cast<QTextEdit*>(QApplication::focusWidget());
        ASSERT_NE(text, nullptr) << "the focus is on "
                                 << (QApplication::focusWidget()
                                         ? QApplication::focusWidget()->metaObject()->className()
                                         : "nothing");
        const QString before = text->toPlainText();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
        EXPECT_EQ(text->toPlainText().size(), before.size() + 2);
        dlg->hide();
    }
}

}  // namespace
