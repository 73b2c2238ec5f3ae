/*
 * Tests the rich tooltip in three parts: turning its markup into HTML with a given font, size and
 * image, keeping a table of tools that forgets a widget once it is destroyed, and showing that
 * HTML over a tool on an enter event and hiding it on leave. Each markup check uses contains(), so
 * only the fragments matter and not the HTML around them.
 */
#include "platform/widgets/richtooltip.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

TEST(RichToolTip, MarkupBecomesRichText) {
    // The static converter takes the markup, then a font family, a point size and an image path,
    // and each of these is checked separately below.
    const QString html = CRichToolTip::MarkupToHtml(
        QStringLiteral("<b><ct=0x0000FF><al_c>Export</b><br><ct=0x00AA00><hr=100%></ct><br>Set a & b <now>."),
        QStringLiteral("Verdana"), 8, QStringLiteral(":/x/tip.png"));
    // Windows colour values (0x00BBGGRR): 0x0000FF is red.
    EXPECT_TRUE(html.contains(QStringLiteral("<p align=\"center\" style=\"margin:0\"><b><span style=\"color:#ff0000\">"
                                             "Export")))
        << html.toStdString();
    // An hr tag inside a colour tag takes that colour as its background-color.
    EXPECT_TRUE(html.contains(QStringLiteral("<hr style=\"background-color:#00aa00\"/>"))) << html.toStdString();
    // The title's colour ends with its line; plain text is escaped; unknown
    // tags are dropped.
    EXPECT_TRUE(html.contains(QStringLiteral("<p align=\"left\" style=\"margin:0\">Set a &amp; b .</p>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-family:'Verdana';font-size:8pt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\":/x/tip.png\"/>")));
}

TEST(RichToolTip, ToolsComeAndGo) {
    CRichToolTip tip;
    // Held in a unique_ptr so the button can be destroyed partway through while the tip lives on.
    auto button = std::make_unique<QPushButton>();
    tip.AddTool(button.get(), QStringLiteral("<b>T</b><br>text"));
    EXPECT_TRUE(tip.ToolHtml(button.get()).contains(QStringLiteral("<b>T</b>")));
    QPushButton other;
    EXPECT_TRUE(tip.ToolHtml(&other).isEmpty());
    // A destroyed tool leaves the table; nothing dangles.
    QWidget* gone = button.get();
    button.reset();
    // The old pointer is used only as a lookup key; after the reset the table must no longer match
    // it.
    EXPECT_TRUE(tip.ToolHtml(gone).isEmpty());
    tip.SetInitialDelay(50);
    tip.SetDisplayTime(50000);
    EXPECT_EQ(tip.InitialDelay(), 50);
    EXPECT_EQ(tip.DisplayTime(), 50000);
}

TEST(RichToolTip, ShowsOverItsToolUntilTheMouseLeaves) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("Export"), &window);
    // The test later requires the shown text to equal the rich HTML, so this plain tip must not be
    // what appears.
    button->setToolTip(QStringLiteral("plain"));  // the widget's own tip gives way
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CRichToolTip tip;
    tip.AddTool(button, QStringLiteral("<b>Export</b><br>Set the format."));
    // Sending the enter event directly needs no real mouse; local, window and global positions are
    // all given.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    // The tip appears after a timed delay, so the test polls instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), tip.ToolHtml(button));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}
