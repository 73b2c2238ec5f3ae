// The flat icon button's looks and tooltip, and the flat font combo's list,
// choice and border.
#include "quillane/layout/widgets/flatbutton.h"
#include "quillane/layout/widgets/flatfontcombo.h"

#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Sends an enter event at (2, 2) or a plain leave event straight to the widget, without moving the
// real cursor, so that its hover state changes at once.
void Hover(QWidget& w, bool over) {
    if (over) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w.mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(&w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&w, &leave);
    }
}

// Each row gives checkable, checked, hovering and pressed, then the expected look. The last row
// sets checked on a button that is not checkable and still expects Flat, so checked counts only
// when the button is checkable.
TEST(FlatButton, LooksFlatRaisedSunkenOrLatched) {
    using Look = CFlatButton::Look;
    struct Case {
        bool checkable, checked, hover, down;
        Look look;
    } cases[] = {
        {false, false, false, false, Look::Flat}, {false, false, true, false, Look::Raised},
        {false, false, true, true, Look::Sunken}, {true, true, false, false, Look::Latched},
        {true, true, true, false, Look::Raised},  {true, false, false, false, Look::Flat},
        {false, true, false, false, Look::Flat},
    };
    for (const Case& c : cases) {
        // A fresh button for each row, so that hover or press from one row does not carry into the
        // next.
        CFlatButton b;
        b.resize(24, 24);
        b.m_bCheckable = c.checkable;
        b.m_bChecked = c.checked;
        Hover(b, c.hover);
        b.setDown(c.down);
        EXPECT_EQ(b.CurrentLook(), c.look) << c.checkable << c.checked << c.hover << c.down;
        // Every look paints without a caption, icon or line.
        EXPECT_FALSE(b.grab().isNull());
    }
}

TEST(FlatButton, ALatchingButtonShowsItsCheckedState) {
    CFlatButton b;
    b.resize(24, 24);
    b.SetLatching();
    b.setChecked(true);
    EXPECT_EQ(b.CurrentLook(), CFlatButton::Look::Latched);
    // The click releases the latch and is expected to return the look to Flat, not to Raised.
    QTest::mouseClick(&b, Qt::LeftButton);  // a click releases it
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(b.CurrentLook(), CFlatButton::Look::Flat);
}

TEST(FlatButton, DrawsItsLineSampleAndKeepsOneTooltip) {
    CFlatButton b;
    b.resize(40, 20);
    // PS_NULL: nothing on the face.
    const QImage blank = b.grab().toImage();
    // Setting a style paints a black line through the centre (20, 10) of the 40 x 20 face. With
    // m_bHorizontal false, black is expected at (20, 5), on the vertical line.
    b.m_nPenStyle = 0;
    const QImage line = b.grab().toImage();
    EXPECT_NE(blank, line);
    EXPECT_EQ(line.pixelColor(20, 10), QColor(Qt::black));
    b.m_bHorizontal = false;
    EXPECT_EQ(b.grab().toImage().pixelColor(20, 5), QColor(Qt::black));

    const QString first = QStringLiteral("Align Left"), second = QStringLiteral("Align Right");
    // The last text given is kept: a second pointer replaces the first, a null pointer leaves it,
    // and a false second argument clears it even when a text is passed.
    b.SetTooltipText(&first);
    b.SetTooltipText(&second);
    EXPECT_EQ(b.toolTip(), second);
    b.SetTooltipText(nullptr);
    EXPECT_EQ(b.toolTip(), second);
    b.SetTooltipText(&first, false);
    EXPECT_TRUE(b.toolTip().isEmpty());
}

TEST(FlatFontCombo, ListsScalableFamiliesAndKeepsTheChosenFace) {
    // The expected list is every scalable family that is not private. The test skips where there
    // is none.
    QStringList scalable;
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isScalable(f) && !QFontDatabase::isPrivateFamily(f)) scalable << f;
    if (scalable.isEmpty()) GTEST_SKIP() << "no scalable font installed";
    CFlatFontCombo combo;
    // The last family is chosen before filling, so the test sees FillFontList select an entry
    // other than the first.
    combo.m_strFace = scalable.back();
    combo.FillFontList();
    EXPECT_EQ(combo.count(), scalable.size());
    EXPECT_EQ(combo.currentText(), scalable.back());
    // Each name is shown in its own face.
    EXPECT_EQ(combo.itemData(0, Qt::FontRole).value<QFont>().family(), combo.itemText(0));
    // Choosing an index writes its text back to m_strFace.
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.m_strFace, combo.itemText(0));
    // A face the system lacks shows the family it is drawn in, and is kept.
    combo.m_strFace = QStringLiteral("No Such Face 123");
    combo.FillFontList();
    // A missing face selects the family QFontInfo draws it in, if that family is listed, or
    // nothing otherwise.
    const QString drawnIn = QFontInfo(QFont(combo.m_strFace)).family();
    EXPECT_EQ(combo.currentText(), scalable.contains(drawnIn) ? drawnIn : QString());
    EXPECT_EQ(combo.m_strFace, QStringLiteral("No Such Face 123"));

    // The combo draws raised while hovered and flat otherwise, and it is raised whenever it is
    // disabled.
    EXPECT_FALSE(combo.IsRaised());
    Hover(combo, true);
    EXPECT_TRUE(combo.IsRaised());
    Hover(combo, false);
    EXPECT_FALSE(combo.IsRaised());
    combo.setEnabled(false);
    EXPECT_TRUE(combo.IsRaised());
}

}  // namespace
