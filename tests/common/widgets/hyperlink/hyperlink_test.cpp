// The link controls: what a link shows and opens, its colours as the mouse
// comes and goes and after a click, the words for a failure, sizing to the
// text, and the browse link that only answers on its text.

#include "common/widgets/browselink.h"
#include "common/widgets/hyperlinkstatic.h"

#include "tests/support/scriptedmessageboxes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Declared outside the unnamed namespace so that gtest's printer can find it by lookup beside
// QString. A failed QString comparison then prints the quoted text rather than raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Opens nothing: records the address and answers with a scripted code.
class CRecordingLink : public CHyperlinkStatic {
public:
    using CHyperlinkStatic::CHyperlinkStatic;
    // The open step is replaced so nothing is launched. Each address is appended to opened, and
    // the scripted result is returned. The tests treat kOpened as success and any other code as a
    // failure.
    int OpenLink(const QString& address) override {
        opened << address;
        return result;
    }
    QStringList opened;
    // Starts as success, so a click marks the link visited unless a test scripts another code
    // first.
    int result = kOpened;
};

// Sends a no-button move straight to w at the widget-local point p, with the matching global
// point. The hover state therefore changes at once, without a real cursor.
void Move(QWidget& w, QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

TEST(HyperlinkStatic, ShowsTheAddressWhenItHasNoTextAndOpensTheTextWhenItHasNoAddress) {
    CRecordingLink bare(QString(), QStringLiteral("https://example.org/frames"));
    EXPECT_EQ(bare.text(), QStringLiteral("https://example.org/frames"));
    EXPECT_EQ(bare.toolTip(), QStringLiteral("https://example.org/frames"));

    // With only text given, the text itself serves as the address, and a click on it opens that.
    CRecordingLink textOnly(QStringLiteral("https://example.org/"));
    EXPECT_EQ(textOnly.GetLinkUrl(), QStringLiteral("https://example.org/"));
    textOnly.show();
    QTest::mouseClick(&textOnly, Qt::LeftButton, {}, textOnly.rect().center());
    EXPECT_EQ(textOnly.opened, QStringList{QStringLiteral("https://example.org/")});

    CRecordingLink both(QStringLiteral("Download More Frame..."), QStringLiteral("https://example.org/more"));
    // Replacing the address afterwards changes the tooltip but leaves the shown text alone.
    both.SetLinkUrl(QStringLiteral("https://example.org/other"));
    EXPECT_EQ(both.text(), QStringLiteral("Download More Frame..."));
    EXPECT_EQ(both.toolTip(), QStringLiteral("https://example.org/other"));
    EXPECT_TRUE(both.font().underline());
    EXPECT_EQ(both.cursor().shape(), Qt::PointingHandCursor);
}

TEST(HyperlinkStatic, ColoursFollowTheMouseAndTheFirstSuccessfulOpen) {
    QWidget parent;
    parent.resize(300, 100);
    auto* link = new CRecordingLink(QStringLiteral("Download More Frame..."), QStringLiteral("https://example.org/"),
                                    &parent);
    link->move(10, 10);
    // The checks below read these as the unvisited colour (blue), the visited colour (purple, seen
    // after the successful click) and the hover colour (red).
    link->SetLinkColors(RGB(0, 0, 238), RGB(85, 26, 139), RGB(255, 0, 0));
    parent.show();
    EXPECT_EQ(link->CurrentTextColor(), RGB(0, 0, 238));
    EXPECT_EQ(FromQColor(link->palette().color(QPalette::WindowText)), RGB(0, 0, 238));

    // (3, 3) lies inside the control, so it counts as hovering.
    Move(*link, QPoint(3, 3));
    EXPECT_TRUE(link->IsOver());
    EXPECT_EQ(FromQColor(link->palette().color(QPalette::WindowText)), RGB(255, 0, 0));
    // Out of the control: the plain colour again at once.
    Move(*link, QPoint(link->width() + 20, 3));
    EXPECT_FALSE(link->IsOver());
    EXPECT_EQ(FromQColor(link->palette().color(QPalette::WindowText)), RGB(0, 0, 238));

    // A failed open: a beep and the words for the error; still unvisited.
    CScriptedMessageBoxes boxes;
    // Any code other than kOpened is a failure. The box text comes from the error words for that
    // code, and visited stays false.
    link->result = 26;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(boxes.Count(), 1);
    // The trailing space after the sentence is part of the expected text.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to open hyperlink:\n\nA sharing violation occurred. "));
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_FALSE(link->GetVisited());

    // On success no new box appears and visited is set. Leaving the control then shows the visited
    // colour, not the plain one.
    link->result = CHyperlinkStatic::kOpened;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(link->GetVisited());
    Move(*link, QPoint(link->width() + 20, 3));
    EXPECT_EQ(FromQColor(link->palette().color(QPalette::WindowText)), RGB(85, 26, 139));

    // A hover colour of -1 is the system's highlight.
    link->SetLinkColors(RGB(1, 2, 3), RGB(4, 5, 6));
    // With only two colours given, hover falls back to the application palette's highlight.
    EXPECT_EQ(link->GetHoverColor(), FromQColor(QApplication::palette().color(QPalette::Highlight)));
}

// Codes 0, 2, 31 and 32 have fixed words. Any other code, including 33 and negatives, gets the
// generic form with the number written in.
TEST(HyperlinkStatic, ErrorWords) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {33, "Unknown Error (33) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    // The trailing << c.code tags a failed case with its code.
    for (const auto& c : cases)
        EXPECT_EQ(CHyperlinkStatic::OpenErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
}

// Left-aligned: the width shrinks to the text's advance and the height to the font height, with
// the top-left corner kept at (10, 10).
TEST(HyperlinkStatic, SizesItselfToItsTextKeepingItsAlignment) {
    QWidget parent;
    parent.resize(400, 200);
    CRecordingLink left(QStringLiteral("More frames"), QStringLiteral("https://example.org/"), &parent);
    left.setGeometry(10, 10, 300, 60);
    left.FitWindowToText();
    const QFontMetrics metrics(left.font());
    EXPECT_EQ(left.geometry(), QRect(10, 10, metrics.horizontalAdvance(left.text()), metrics.height()));

    CRecordingLink right(QStringLiteral("More frames"), QStringLiteral("https://example.org/"), &parent);
    right.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right.setGeometry(10, 10, 300, 60);
    right.FitWindowToText();
    // Right-aligned: the right edge stays at 10 + 300 - 1 = 309, since QRect's right is inclusive.
    // The vertical centre stays at the old centre, (10 + 69) / 2 = 39.
    EXPECT_EQ(right.geometry().right(), 10 + 300 - 1);
    EXPECT_EQ(right.geometry().center().y(), QRect(10, 10, 300, 60).center().y());

    // Without auto-size the control keeps its place.
    right.SetAutoSize(false);
    right.setGeometry(10, 10, 300, 60);
    // A new address would otherwise refit the control; with auto-size off, the geometry must stay
    // as set.
    right.SetLinkUrl(QStringLiteral("https://example.org/x"));
    EXPECT_EQ(right.geometry(), QRect(10, 10, 300, 60));
}

TEST(BrowseLink, OnlyTheTextIsALink) {
    QWidget parent;
    parent.resize(400, 200);
    auto* link = new CBrowseLink(&parent);
    link->setGeometry(0, 100, 400, 14);
    parent.show();
    QSignalSpy clicked(link, &CBrowseLink::clicked);
    const QRect text = link->GetTextRect();
    ASSERT_FALSE(text.isEmpty());
    // Centred means the text's centre x is within 1 of 200, half the 400-pixel width.
    EXPECT_NEAR(text.center().x(), 200, 1);  // centred
    EXPECT_EQ(text.top(), 0);

    // (3, 7) is at the far left, outside the centred text. Clicks there, and right-button clicks
    // on the text, emit nothing; only a left click on the text emits clicked.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 7));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(link, Qt::RightButton, {}, text.center());
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(link, Qt::LeftButton, {}, text.center());
    EXPECT_EQ(clicked.count(), 1);

    // The cursor follows the position: a pointing hand over the text, an arrow beside it.
    Move(*link, text.center());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    Move(*link, QPoint(3, 7));
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);

    // Blue underlined text, nothing drawn beside it.
    const QImage image = link->grab().toImage();
    // Only columns inside the text rectangle are scanned, and a single exact pure-blue pixel is
    // enough to pass.
    bool blue = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 0, 255)) blue = true;
    EXPECT_TRUE(blue);
}

// Not a check: the controls drawn to a picture to look at
// (QL_GRAB_DIR=<folder>: hyperlink.png there).
TEST(HyperlinkStatic, GrabForLooking) {
    // Skipped unless the variable names a folder.
    const QString dir = qEnvironmentVariable("QL_GRAB_DIR");
    if (dir.isEmpty()) GTEST_SKIP();
    QWidget parent;
    parent.resize(320, 90);
    parent.setAutoFillBackground(true);
    auto* link = new CRecordingLink(QStringLiteral("Download More Frame..."), QStringLiteral("https://example.org/"),
                                    &parent);
    link->move(10, 10);
    auto* visited = new CRecordingLink(QStringLiteral("Visited link"), QStringLiteral("https://example.org/"), &parent);
    visited->move(10, 35);
    // Set directly, so the visited colour shows without a click.
    visited->SetVisited(true);
    auto* browse = new CBrowseLink(&parent);
    browse->setGeometry(0, 60, 320, 14);
    parent.show();
    // Overwrites hyperlink.png in that folder; whether the save succeeds is not checked.
    parent.grab().save(dir + QStringLiteral("/hyperlink.png"));
}

}  // namespace
