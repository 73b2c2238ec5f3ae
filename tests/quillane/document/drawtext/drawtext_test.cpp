/*
 * Tests for text boxes on a page. They cover the defaults of a new box, an archive round trip that
 * restores the CDrawText type, and how RenderText and Draw turn the source RTF into
 * m_strRenderedRtf and pixels. Rendering scales font sizes by the window zoom and fills in field
 * tokens while leaving m_strRtf unchanged. The drawing tests paint onto a white QImage and judge
 * the result with Ink, the bounding box of non-white pixels. The fixture adds each box to its own
 * document, which sets the page number and page count that the tokens use, and the fake page
 * window supplies the zoom.
 */
#include "quillane/document/drawtext.h"
#include "quillane/document/quillanedoc.h"
#include "tests/support/fakedocumentview.h"

#include "tests/support/guiapp.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

using namespace quillane;

namespace {

// kWhite is the COLORREF that Canvas fills with, so Ink treats it as empty by default.
constexpr COLORREF kWhite = 0xffffff;

QImage Canvas(int w = 400, int h = 300) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Bounding box of the pixels that are not white (Windows rectangle: right
// and bottom exclusive); nothing when the image is blank.
std::optional<CRect> Ink(const QImage& img, COLORREF background = kWhite) {
    // The left and top bounds start at the image size and the right and bottom at -1, so the first
    // inked pixel sets all four. A single inked pixel at (5, 7) gives CRect(5, 7, 6, 8).
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (FromQColor(img.pixelColor(x, y)) != background) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    // If the right bound is still -1, no pixel differed from the background.
    if (r < 0) return std::nullopt;
    return CRect(l, t, r + 1, b + 1);
}

class DrawTextTest : public ::testing::Test {
protected:
    // A GUI application must exist before any test paints text into an image.
    void SetUp() override { EnsureGuiApplication(); }

    // A text box of page 2 of a 5-page document at page rectangle r.
    CDrawText& MakeText(const QString& rtf, CFloatRect r = {20, 20, 220, 120}) {
        // The page count 5 and page 2 are what the #tp and #pn tokens become in
        // FieldTokensAreReplacedAndEscaped.
        m_doc.m_nPageCount = 5;
        auto obj = std::make_unique<CDrawText>(CRect(0, 0, 10, 10));
        obj->m_strRtf = rtf;
        obj->m_nPage = 2;
        obj->m_rcfPage = r;
        // The document takes ownership. Every call adds another object, so earlier boxes stay in
        // m_doc and the returned reference lives as long as the fixture.
        return static_cast<CDrawText&>(*m_doc.AddObject(std::move(obj)));
    }

    CQuillaneDoc m_doc;
    CFakePageWindow m_wnd;
};

TEST(DrawTextDefaults, NewTextBox) {
    CDrawText t(CRect(1, 2, 3, 4));
    EXPECT_EQ(t.m_strRtf, QString::fromLatin1(CDrawText::kDefaultRtf));
    // Before any rendering, the rendered RTF is the same as the source.
    EXPECT_EQ(t.m_strRenderedRtf, t.m_strRtf);
    EXPECT_TRUE(t.m_strRtf.contains(QStringLiteral("\\fs18 Double-click here to edit text\\par }")));
    EXPECT_EQ(t.m_bOutline, 0);
    EXPECT_EQ(t.m_bFill, 0);
    EXPECT_EQ(t.m_crTextBack, CLR_NONE_COLOR);
    EXPECT_EQ(t.m_nTextAlign, 1);
    EXPECT_EQ(t.m_font.GetFaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(t.m_font.GetHeight(), -14);
    EXPECT_EQ(t.m_outlinePen.lopnStyle, PS_NULL);
    EXPECT_EQ(t.m_nFrameStyle, int(PS_NULL));
    EXPECT_EQ(t.m_nFrameWidth, 1);
    EXPECT_EQ(t.m_nFrameOption, 1);
    EXPECT_EQ(t.m_nFrameSides, 0);
    EXPECT_EQ(t.m_fRotation, 0.0f);
    EXPECT_EQ(t.m_rcWindow, CRect(1, 2, 3, 4));
}

TEST(DrawTextRecord, RoundTripAsCDrawText) {
    CDrawText t(CRect(0, 0, 10, 10));
    t.m_strRtf = QStringLiteral("{\\rtf1 hello\\par}");
    t.m_fRotation = 270.0f;
    t.m_nFrameSides = 9;
    t.m_rcfPage = CFloatRect{1.5f, 2.5f, 30.0f, 40.0f};
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        // WriteObject stores class information with the record, which is what lets
        // ReadOwned<CDrawObj> recreate a CDrawText from a base-class request.
        ar.WriteObject(&t);
        // The archive is flushed inside the block so every byte is in bytes before it is read
        // back.
        ar.Flush();
    }
    CArchive in(bytes);
    auto back = in.ReadOwned<CDrawObj>();
    auto* text = dynamic_cast<CDrawText*>(back.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strRtf, t.m_strRtf);
    EXPECT_EQ(text->m_fRotation, 270.0f);
    EXPECT_EQ(text->m_nFrameSides, 9);
    EXPECT_EQ(text->m_rcfPage, t.m_rcfPage);
    // The render cache is never restored from the archive.
    EXPECT_EQ(text->m_pRenderCache, nullptr);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST_F(DrawTextTest, FontSizesFollowTheZoom) {
    struct Case {
        float zoom;
        const char* in;
        const char* out;
    };
    // Zoom 2 doubles 18 to 36. Zoom 0.5 turns 19 into 9.5, which comes out as 9. A negative zoom
    // leaves the size as written.
    const Case cases[] = {{2.0f, "\\fs18 ", "\\fs36 "}, {0.5f, "\\fs19 ", "\\fs9 "}, {-1.0f, "\\fs18 ", "\\fs18 "}};
    for (const Case& c : cases) {
        CDrawText& t = MakeText(QStringLiteral("{\\rtf1\\ansi %1x\\par}").arg(QLatin1String(c.in)));
        m_wnd.m_fZoom = c.zoom;
        QImage img = Canvas();
        QPainter p(&img);
        t.RenderText(&p, CRect(10, 10, 200, 100), &m_wnd);
        EXPECT_TRUE(t.m_strRenderedRtf.contains(QLatin1String(c.out)))
            << c.zoom << " " << t.m_strRenderedRtf.toStdString();
        // Only the rendered copy is rescaled. The source RTF keeps its original size.
        EXPECT_EQ(t.m_strRtf, QStringLiteral("{\\rtf1\\ansi %1x\\par}").arg(QLatin1String(c.in)));
    }
}

// The same page filling the same screen pixels, once at 1:1 and once on a
// screen scaled by 2 (half the zoom, twice the pixels per unit): the text is
// as large relative to the page on both, and what is kept does not change.
TEST_F(DrawTextTest, TextKeepsItsSizeRelativeToThePageOnAScaledScreen) {
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\fs18 Caption under the picture\\par}");
    CDrawText& t = MakeText(rtf, CFloatRect{0, 0, 600, 100});
    t.m_nTextAlign = 0;
    auto render = [&](float zoom, qreal ratio) {
        QImage img = Canvas(700, 200);
        // The device pixel ratio is set on the image itself, so the painter sees a logical size
        // that is smaller than the pixel size.
        img.setDevicePixelRatio(ratio);
        m_wnd.m_fZoom = zoom;
        {
            QPainter p(&img);
            t.Draw(&p, &m_wnd, CRect(0, 0, 600, 200));
        }
        return std::make_pair(Ink(img), t.m_strRenderedRtf);
    };
    for (const float zoom : {0.6f, 0.7f, 1.0f, 1.3f}) {
        SCOPED_TRACE(zoom);
        const auto [plain, plainRtf] = render(zoom, 1.0);
        // Half the zoom at ratio 2 should cover the same device pixels as the full zoom at ratio
        // 1.
        const auto [scaled, scaledRtf] = render(zoom / 2.0f, 2.0);
        ASSERT_TRUE(plain.has_value());
        ASSERT_TRUE(scaled.has_value());
        // Two pixels of tolerance allow for rounding in line breaks and glyph placement.
        EXPECT_NEAR(scaled->Width(), plain->Width(), 2);
        EXPECT_NEAR(scaled->Height(), plain->Height(), 2);
        // The rendered RTF depends only on the zoom. At equal zoom, ratio 2 and ratio 1 keep the
        // same text.
        EXPECT_EQ(scaledRtf, render(zoom / 2.0f, 1.0).second);
    }
}

// Turned a quarter either way, a text box shows the same text on a screen
// scaled by 2 (half the zoom, twice the pixels per unit) as at 1:1: its
// turned layout and the clip around it are in the device's pixels too. A
// short wide box stacks its turned lines across its width; a tall narrow
// one runs its turned line along its height.
TEST_F(DrawTextTest, TurnedTextShowsTheSameOnAScaledScreen) {
    const QString rtf = QString::fromLatin1(CDrawText::kDefaultRtf);
    // The first box is 300 wide and 100 tall; the second is 40 wide and 380 tall.
    for (const CFloatRect& box : {CFloatRect{100, 20, 400, 120}, CFloatRect{100, 20, 140, 400}}) {
        for (const float rotation : {90.0f, 270.0f}) {
            CDrawText& t = MakeText(rtf, box);
            t.m_fRotation = rotation;
            auto render = [&](float zoom, qreal ratio) {
                QImage img = Canvas(700, 700);
                img.setDevicePixelRatio(ratio);
                m_wnd.m_fZoom = zoom;
                {
                    QPainter p(&img);
                    // The clip is set in logical units. At ratio 2 the 700-pixel image is 350
                    // units across, so the clip still covers the whole image.
                    p.setClipRect(QRect(QPoint(0, 0), img.deviceIndependentSize().toSize()));
                    t.Draw(&p, &m_wnd, CRect(0, 0, 600, 600));
                }
                return Ink(img);
            };
            for (const float zoom : {0.8f, 1.5f}) {
                SCOPED_TRACE(testing::Message()
                             << box.Width() << "x" << box.Height() << " turned " << rotation << " at zoom " << zoom);
                const std::optional<CRect> plain = render(zoom, 1.0);
                const std::optional<CRect> scaled = render(zoom / 2.0f, 2.0);
                ASSERT_TRUE(plain.has_value());
                ASSERT_TRUE(scaled.has_value());
                // Each edge may differ by up to 4 pixels between the plain and scaled renders.
                EXPECT_NEAR(scaled->left, plain->left, 4);
                EXPECT_NEAR(scaled->top, plain->top, 4);
                EXPECT_NEAR(scaled->right, plain->right, 4);
                EXPECT_NEAR(scaled->bottom, plain->bottom, 4);
            }
        }
    }
}

TEST_F(DrawTextTest, FieldTokensAreReplacedAndEscaped) {
    CDrawText& t = MakeText(QStringLiteral("{\\rtf1 #fn p#pn/#tp #pn #dt\\par}"));
    // Pair 0's value contains braces, and the rendered RTF must escape them as \{ and \} so they
    // are not read as groups.
    t.m_fieldTokens[0] = {QStringLiteral("#fn"), QStringLiteral("my{photo}.jpg")};
    QImage img = Canvas();
    QPainter p(&img);
    t.RenderText(&p, CRect(0, 0, 300, 100), &m_wnd);
    // #fn takes pair 0's value, #tp and #pn become the page count and page number, and #dt is left
    // as written here.
    EXPECT_EQ(t.m_strRenderedRtf, QStringLiteral("{\\rtf1 my\\{photo\\}.jpg p2/5 2 #dt\\par}"));
    // RenderText itself fills pairs 8 and 9 with the page count and the page number.
    EXPECT_EQ(t.m_fieldTokens[8], std::make_pair(QStringLiteral("#tp"), QStringLiteral("5")));
    EXPECT_EQ(t.m_fieldTokens[9], std::make_pair(QStringLiteral("#pn"), QStringLiteral("2")));
}

TEST_F(DrawTextTest, EmptyBoxDrawsNothingAndKeepsTheRenderedText) {
    CDrawText& t = MakeText(QStringLiteral("{\\rtf1 #pn\\par}"));
    t.m_strRenderedRtf = QStringLiteral("before");
    t.m_crTextBack = 0x0000ff;
    QImage img = Canvas();
    QPainter p(&img);
    // The rectangle has zero width. Nothing is drawn, not even the red background, and the earlier
    // rendered text is kept.
    t.RenderText(&p, CRect(50, 50, 50, 90), &m_wnd);
    p.end();
    EXPECT_EQ(t.m_strRenderedRtf, QStringLiteral("before"));
    EXPECT_FALSE(Ink(img).has_value());
}

// A 200 x 100 box; the text starts at the layout rectangle's top-left
// corner, which each quarter turn carries to another corner of the box.
TEST_F(DrawTextTest, QuarterTurnsLayTheTextOutAcrossTheBox) {
    const CRect box(100, 100, 300, 200);
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\fs24 Wide words wrap here and there again\\par}");
    struct Case {
        float rotation;
        bool nearLeft, nearTop;
        bool tall;  // lines run vertically
    };
    // A quarter turn of 90 starts the text near the top-right corner, 180 near the bottom-right
    // and 270 near the bottom-left. Both odd quarters make the lines run vertically.
    const Case cases[] = {
        {0, true, true, false}, {90, false, true, true}, {180, false, false, false}, {270, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        CDrawText& t = MakeText(rtf);
        t.m_fRotation = c.rotation;
        t.m_nTextAlign = 0;
        QImage img = Canvas();
        {
            QPainter p(&img);
            t.RenderText(&p, box, &m_wnd);
        }
        const std::optional<CRect> ink = Ink(img);
        ASSERT_TRUE(ink.has_value());
        // The ink must stay inside the box, with 1 pixel of slack on each side.
        EXPECT_GE(ink->left, box.left - 1);
        EXPECT_LE(ink->right, box.right + 1);
        EXPECT_GE(ink->top, box.top - 1);
        EXPECT_LE(ink->bottom, box.bottom + 1);
        // Nearness to an edge is judged by comparing the ink's margin to that edge with its margin
        // to the opposite edge.
        EXPECT_EQ(c.nearLeft, ink->left - box.left < box.right - ink->right);
        EXPECT_EQ(c.nearTop, ink->top - box.top < box.bottom - ink->bottom);
        EXPECT_EQ(c.tall, ink->Height() > ink->Width());
        if (c.tall) {  // wrapped at the box's height (the layout width)
            // When turned, the layout width is the box's 100-pixel height, so the wrapped text
            // fits in it.
            EXPECT_LE(ink->Height(), box.Height());
        }
    }
}

TEST_F(DrawTextTest, VerticalAlignmentAndBackground) {
    const CRect box(20, 20, 220, 220);
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\fs20 one line\\par}");
    struct Case {
        int align;
        int where;  // -1 top, 0 middle, 1 bottom
    };
    // Alignment 1 should sit at the top, 5 in the middle, and 8 and 9 at the bottom.
    for (const Case& c : {Case{1, -1}, Case{5, 0}, Case{8, 1}, Case{9, 1}}) {
        SCOPED_TRACE(c.align);
        CDrawText& t = MakeText(rtf);
        t.m_nTextAlign = c.align;
        QImage img = Canvas();
        {
            QPainter p(&img);
            t.RenderText(&p, box, &m_wnd);
        }
        const std::optional<CRect> ink = Ink(img);
        ASSERT_TRUE(ink.has_value());
        const int centre = (ink->top + ink->bottom) / 2, boxCentre = (box.top + box.bottom) / 2;
        if (c.where < 0) {
            EXPECT_LT(ink->top - box.top, 20);
        } else if (c.where > 0) {
            EXPECT_LT(box.bottom - ink->bottom, 20);
        } else {
            // With a 200-pixel box, the middle of the ink must be within 10 pixels of the box's
            // middle.
            EXPECT_NEAR(centre, boxCentre, 10);
        }
    }
    CDrawText& t = MakeText(rtf);
    t.m_crTextBack = RGB(0, 200, 0);
    QImage img = Canvas();
    {
        QPainter p(&img);
        t.RenderText(&p, box, &m_wnd);
    }
    // The background fills the whole box, down to its bottom-left corner, even where there is no
    // text. Pixels just past the right edge stay white.
    EXPECT_EQ(FromQColor(img.pixelColor(box.left + 2, box.bottom - 2)), RGB(0, 200, 0));
    EXPECT_EQ(FromQColor(img.pixelColor(box.right + 2, box.bottom - 2)), kWhite);
}

TEST_F(DrawTextTest, DrawPlacesTheBoxFromPageSpaceAndDrawsFrameSides) {
    CDrawText& t = MakeText(QStringLiteral("{\\rtf1 \\par}"), CFloatRect{10, 20, 110.4f, 70.6f});
    t.m_crFrame = RGB(255, 0, 0);
    t.m_nFrameStyle = PS_SOLID;
    // Side bits 1 and 8 select the left and bottom sides.
    t.m_nFrameSides = 1 | 8;  // left and bottom
    m_wnd.m_fZoom = 2.0f;
    QImage img = Canvas(400, 300);
    {
        QPainter p(&img);
        t.Draw(&p, &m_wnd, CRect(5, 7, 400, 300));
    }
    // At zoom 2 with origin (5, 7), the page rectangle {10, 20, 110.4, 70.6} scales to 20, 40,
    // 220.8 and 141.2. Rounding gives 221 and 141, and adding the origin gives (25, 47, 226, 148).
    const CRect expected(5 + 20, 7 + 40, 5 + 221, 7 + 141);
    EXPECT_EQ(t.m_rcWindow, expected);
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(FromQColor(img.pixelColor(expected.left, expected.top + 30)), red);
    // The bottom side is drawn on the box's bottom coordinate itself, y = 148.
    EXPECT_EQ(FromQColor(img.pixelColor(expected.left + 30, expected.bottom)), red);
    // The right and top sides are not in the side mask, so their pixels stay white.
    EXPECT_EQ(FromQColor(img.pixelColor(expected.right, expected.top + 30)), kWhite);  // right side off
    EXPECT_EQ(FromQColor(img.pixelColor(expected.left + 30, expected.top)), kWhite);   // top side off

    // No frame colour: no lines, the text is still drawn; an unknown pen
    // style draws nothing at all.
    t.m_crFrame = CLR_NONE_COLOR;
    t.m_strRtf = QStringLiteral("{\\rtf1\\fs40 XX\\par}");
    img = Canvas(400, 300);
    {
        QPainter p(&img);
        t.Draw(&p, &m_wnd, CRect(5, 7, 400, 300));
    }
    // With no frame colour, the left side's pixels stay white, while the larger text still leaves
    // ink.
    EXPECT_EQ(FromQColor(img.pixelColor(expected.left, expected.bottom - 2)), kWhite);
    EXPECT_TRUE(Ink(img).has_value());
    // An unrecognised pen style stops Draw before anything is painted, including the text.
    t.m_nFrameStyle = 42;
    img = Canvas(400, 300);
    {
        QPainter p(&img);
        t.Draw(&p, &m_wnd, CRect(5, 7, 400, 300));
    }
    EXPECT_FALSE(Ink(img).has_value());
}

}  // namespace
