// The text panel's Font button with the program's own font dialog: what the
// user picks there reaches the selected text object and the stamped photo.

#include "canvastest.h"

#include "ombrevane/core/watermarkstamp.h"

#include "tests/support/scopedinstall.h"

#include "common/fontchooser.h"
#include "common/widgets/fontdialog.h"
#include "common/widgets/qtfontchooser.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTimer>

using namespace canvas_test;

namespace {

using FontDialogPanelTest = PageTest;

TEST_F(FontDialogPanelTest, ChosenFaceSizeAndColourReachTheTextAndTheStampedPhoto) {
    const QString family = QStringLiteral("Liberation Serif");
    if (!QFontDatabase::families().contains(family)) GTEST_SKIP() << "no " << family.toStdString();
    CQtFontChooser chooser;
    ScopedInstall<IFontChooser> install(InstallFontChooser, &chooser);
    CDrawText* t = Text(0);
    ClickAt(t->m_position.CenterPoint());
    t->m_strText = QStringLiteral("MMMM");

    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->FaceEdit()->setText(family);
        dlg->StyleEdit()->setText(QStringLiteral("Bold"));
        dlg->SizeEdit()->setText(QStringLiteral("40"));  // fills the box
        dlg->ColorList()->setCurrentText(QStringLiteral("Red"));
        emit dlg->ColorList()->activated(dlg->ColorList()->currentIndex());
        dlg->accept();
    });
    QTest::mouseClick(TP().FontButton(), Qt::LeftButton);
    CTextFont chosen;
    chosen.SetLogFont(t->m_font.GetLogFont());
    EXPECT_EQ(chosen.GetFaceName(), family);
    EXPECT_EQ(chosen.GetHeight(), -53);
    EXPECT_EQ(chosen.GetLogFont().lfWeight, 700);
    EXPECT_EQ(t->m_crText, RGB(255, 0, 0));

    // The stamped photo carries the text in that colour, as large as chosen.
    CxImage photo = Sample(1600, 1200, RGB(255, 255, 255));
    const CWatermarkStamp stamp({t});
    ASSERT_TRUE(stamp.Apply(photo));
    int red = 0, top = photo.GetHeight(), bottom = -1;
    for (uint32_t y = 0; y < photo.GetHeight(); ++y)
        for (uint32_t x = 0; x < photo.GetWidth(); ++x) {
            const RGBQUAD c = photo.GetPixelColor(x, y);
            // Red, as see-through as the text is, over white.
            if (c.rgbRed > c.rgbGreen + 60 && c.rgbRed > c.rgbBlue + 60) {
                ++red;
                top = std::min<int>(top, int(y));
                bottom = std::max<int>(bottom, int(y));
            }
        }
    EXPECT_GT(red, 500);
    // The letters stand about as tall as a 53-pixel font's capitals.
    EXPECT_GE(bottom - top, 30);
}

}  // namespace
