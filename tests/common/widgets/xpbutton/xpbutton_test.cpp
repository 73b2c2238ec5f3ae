// The push button's face and borders as they are drawn for each state.

#include "common/widgets/xpbutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>

namespace {

TEST(XPButton, GradientRunsFromWhiteToBlueGrey) {
    struct Row {
        int index;
        bool hover, emphasis;
        QColor colour;
    };
    const Row rows[] = {
        {0, false, false, QColor(255, 255, 255)}, {63, false, false, QColor(234, 234, 243)},
        {63, true, false, QColor(240, 240, 243)}, {63, false, true, QColor(234, 234, 240)},
        {63, true, true, QColor(240, 240, 234)},  {30, false, false, QColor(245, 245, 249)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CXPButton::GradientColor(r.index, r.hover, r.emphasis), r.colour) << r.index << r.hover << r.emphasis;
    // Row j of a face h rows high takes band j * 64 / h.
    EXPECT_EQ(CXPButton::GradientIndex(0, 19), 0);
    EXPECT_EQ(CXPButton::GradientIndex(18, 19), 60);
    EXPECT_EQ(CXPButton::GradientIndex(1, 128), 0);
    EXPECT_EQ(CXPButton::GradientIndex(0, 0), 0);
}

// Colour of the left border band (inside the outline and the edge).
QColor LeftBorder(CXPButton& b) {
    const QImage img = b.grab().toImage();
    return img.pixelColor(3, img.height() / 2);
}

TEST(XPButton, HoverBorderWinsOverFocusBorder) {
    QWidget window;
    CXPButton button("OK", &window);
    button.setGeometry(10, 10, 80, 24);
    window.show();
    const QColor hover(250, 196, 88), focus(153, 198, 252);

    EXPECT_NE(LeftBorder(button), hover);
    EXPECT_NE(LeftBorder(button), focus);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    EXPECT_EQ(LeftBorder(button), focus);
    EXPECT_TRUE(button.LastFocus());
    EXPECT_TRUE(button.LastEmphasis());

    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(LeftBorder(button), hover);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.IsHover());
    EXPECT_EQ(LeftBorder(button), focus);
}

TEST(XPButton, PressedTakesTheDeeperFaceAndDisabledStillShowsHover) {
    QWidget window;
    CXPButton button("Next tip", &window);
    button.setGeometry(10, 10, 90, 24);
    window.show();
    const QImage up = button.grab().toImage();
    button.setDown(true);
    const QImage down = button.grab().toImage();
    EXPECT_TRUE(button.LastEmphasis());
    // Face row 18 of 20 (two pixels of edge above it) takes band 57; a
    // pressed button shades it with the emphasis colours.
    EXPECT_EQ(up.pixelColor(6, 20), CXPButton::GradientColor(57, false, false));
    EXPECT_EQ(down.pixelColor(6, 20), CXPButton::GradientColor(57, false, true));
    button.setDown(false);

    button.setEnabled(false);
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(LeftBorder(button), QColor(250, 196, 88));
}

}  // namespace
