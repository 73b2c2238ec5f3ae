// The font dialog as a user fills it in: the start font shown, a face,
// style, size, effects and colour typed or picked, what comes back on OK,
// and the typed values it refuses.

#include "common/widgets/fontdialog.h"
#include "common/widgets/qtfontchooser.h"

#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"

#include "common/fontchooser.h"
#include "common/textfont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A family the test machine has with bold and italic styles (the packages
// install the Liberation faces).
const QString kFamily = QStringLiteral("Liberation Serif");

LOGFONTA Start(const char* face, int height, int weight = 400, bool italic = false) {
    CTextFont f;
    f.SetFaceName(face);
    LOGFONTA lf = f.GetLogFont();
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    return lf;
}

QString Face(const LOGFONTA& lf) {
    CTextFont f;
    f.SetLogFont(lf);
    return f.GetFaceName();
}

class FontDialogTest : public testing::Test {
protected:
    void SetUp() override {
        if (!QFontDatabase::families().contains(kFamily)) GTEST_SKIP() << "no " << kFamily.toStdString();
    }
    CScriptedMessageBoxes m_boxes;
};

TEST_F(FontDialogTest, ShowsTheStartFontAndGivesItBackUnchanged) {
    const LOGFONTA start = Start("Liberation Serif", -17, 700, true);
    CFontDialog dlg(start, RGB(255, 0, 0), CF_SCREENFONTS | CF_EFFECTS);
    EXPECT_EQ(dlg.windowTitle(), "Font");
    EXPECT_EQ(dlg.FaceEdit()->text(), kFamily);
    ASSERT_NE(dlg.FaceList()->currentItem(), nullptr);
    EXPECT_EQ(dlg.FaceList()->currentItem()->text(), kFamily);
    EXPECT_EQ(dlg.StyleEdit()->text(), "Bold Italic");
    EXPECT_EQ(dlg.SizeEdit()->text(), "13");  // 17 px at 96 dpi
    EXPECT_EQ(dlg.ColorList()->currentText(), "Red");
    EXPECT_TRUE(dlg.Sample()->font().bold());
    EXPECT_TRUE(dlg.Sample()->font().italic());
    EXPECT_EQ(dlg.Sample()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Untouched, the description comes back as it came (its odd height too).
    const LOGFONTA back = dlg.GetLogFont();
    EXPECT_EQ(LogFontToBytes(back), LogFontToBytes(start));
    EXPECT_EQ(dlg.GetColor(), RGB(255, 0, 0));

    // Without effects there is no colour, strike-out or underline to set.
    CFontDialog plain(start, 0, CF_SCREENFONTS);
    EXPECT_EQ(plain.ColorList(), nullptr);
    EXPECT_EQ(plain.UnderlineCheck(), nullptr);
}

TEST_F(FontDialogTest, TypedAndPickedChoicesMakeTheDescription) {
    CFontDialog dlg(Start("Times New Roman", -12), RGB(0, 0, 0), CF_SCREENFONTS | CF_EFFECTS);
    dlg.show();
    // Typed as a user would, in any case; the list follows the field.
    QTest::keyClick(dlg.FaceEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg.FaceEdit(), "liberation serif");
    EXPECT_EQ(dlg.FaceList()->currentItem()->text(), kFamily);
    // Picked from the list: the field follows.
    const auto bold = dlg.StyleList()->findItems("Bold", Qt::MatchExactly);
    ASSERT_EQ(bold.size(), 1);
    dlg.StyleList()->setCurrentItem(bold.front());
    EXPECT_EQ(dlg.StyleEdit()->text(), "Bold");
    dlg.SizeEdit()->setText("150");  // far beyond the list, for a large photo
    EXPECT_EQ(dlg.SizeList()->currentItem(), nullptr);
    QTest::mouseClick(dlg.UnderlineCheck(), Qt::LeftButton);
    dlg.ColorList()->setCurrentText("Navy");
    emit dlg.ColorList()->activated(dlg.ColorList()->currentIndex());

    const LOGFONTA lf = dlg.GetLogFont();
    EXPECT_EQ(Face(lf), kFamily);
    EXPECT_EQ(lf.lfHeight, -200);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(dlg.GetColor(), RGB(0, 0, 128));
    EXPECT_EQ(dlg.Sample()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_LE(dlg.Sample()->font().pixelSize(), 48);  // the sample stays readable

    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(FontDialogTest, RefusesAFaceNotInTheListAndASizeOutOfRange) {
    // A face that is not installed may stay as it came.
    CFontDialog dlg(Start("No Such Face Here", -16), 0, CF_SCREENFONTS | CF_EFFECTS);
    dlg.show();
    EXPECT_EQ(dlg.FaceList()->currentItem(), nullptr);
    struct Case {
        const char* face;
        const char* size;
        const char* message;  // null: accepted
    } cases[] = {
        {"Liberation Ser", "12", "There is no font with that name.\r\nChoose a font from the list of fonts."},
        {"Liberation Serif", "abc", "Size must be a number between 1 and 1000."},
        {"Liberation Serif", "0", "Size must be a number between 1 and 1000."},
        {"Liberation Serif", "1001", "Size must be a number between 1 and 1000."},
        {"no such face here", "12", nullptr},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        dlg.setResult(QDialog::Rejected);
        dlg.FaceEdit()->setText(c.face);
        dlg.SizeEdit()->setText(c.size);
        dlg.accept();
        if (c.message) {
            EXPECT_EQ(m_boxes.Last().text, c.message) << c.face << " " << c.size;
            EXPECT_EQ(dlg.result(), QDialog::Rejected) << "the dialog stays open";
        } else {
            EXPECT_EQ(m_boxes.Count(), 0);
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(Face(dlg.GetLogFont()), "No Such Face Here");
        }
    }
}

TEST_F(FontDialogTest, InstalledChooserRunsTheDialogForTheFontHolder) {
    CQtFontChooser chooser;
    ScopedInstall<IFontChooser> install(InstallFontChooser, &chooser);
    CTextFont font;
    font.SetTextColor(RGB(0, 128, 0));
    for (bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<CFontDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->ColorList()->currentText(), "Green");
            dlg->FaceEdit()->setText(kFamily);
            dlg->SizeEdit()->setText("36");
            dlg->ColorList()->setCurrentText("Yellow");
            emit dlg->ColorList()->activated(dlg->ColorList()->currentIndex());
            ok ? dlg->accept() : dlg->reject();
        });
        EXPECT_EQ(font.ChooseFont(), ok);
    }
    EXPECT_EQ(font.GetFaceName(), kFamily);
    EXPECT_EQ(font.GetHeight(), -48);
    EXPECT_EQ(font.GetTextColor(), RGB(255, 255, 0));
}

}  // namespace
