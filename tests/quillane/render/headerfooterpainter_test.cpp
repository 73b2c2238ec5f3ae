// The header and footer of a page: their rectangles, the fields of their
// text, the frame pen on screen and on paper, and the block's look where its
// text gives none.

#include "quillane/render/headerfooterpainter.h"

#include "quillane/document/datetimefields.h"
#include "quillane/document/headerfootertext.h"
#include "quillane/document/quillanedoc.h"

#include "tests/support/guiapp.h"
#include "tests/support/imagecompare.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;

namespace {

class HeaderFooterPainterTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
    static COLORREF At(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

    CQuillaneDoc m_doc;
};

TEST_F(HeaderFooterPainterTest, HeaderFooterRectanglesAndFields) {
    // Default distances: 19.685 from the edge, 19.685 high; margins 39.37.
    m_doc.m_margins = CMarginsF{39.37f, 39.37f, 39.37f, 39.37f};
    EXPECT_EQ(CHeaderFooterPainter::HeaderRect(m_doc, 1.0f), CRect(39, 19, 787, 39));
    EXPECT_EQ(CHeaderFooterPainter::FooterRect(m_doc, 1.0f), CRect(39, int((1169 - 19.685 - 19.685)), 787, 1149));
    EXPECT_EQ(CHeaderFooterPainter::HeaderRect(m_doc, 0.5f), CRect(19, 9, 393, 19));

    CHeaderFooterText block;
    block.m_strRtf = QStringLiteral("{\\rtf1\\ansi\\fs24 #pn / #tp\\par}");
    CHeaderFooterPainter::DrawText(nullptr, CRect(), block, 2, 5, 0.5f);
    EXPECT_TRUE(block.m_strRenderedRtf.contains(QStringLiteral("\\fs12 2 / 5")))
        << block.m_strRenderedRtf.toStdString();
    CHeaderFooterPainter::DrawText(nullptr, CRect(), block, 1, 1, 1.0f);
    EXPECT_TRUE(block.m_strRenderedRtf.contains(QStringLiteral("\\fs24 1 / 1")));
    // Date and time as the header/footer command sets them.
    SetDateTimeFields(block.m_fields, QDateTime(QDate(2026, 12, 15), QTime(1, 2, 3)));
    block.m_strRtf = QStringLiteral("{\\rtf1\\ansi\\fs20 #dt #tm\\par}");
    CHeaderFooterPainter::DrawText(nullptr, CRect(), block, 1, 1, 1.0f);
    EXPECT_TRUE(block.m_strRenderedRtf.contains(QStringLiteral("2026-12-15 01:02:03")));

    // Printing in print mode 1 at 600 dpi: a frame of width 1 is 6 pixels.
    m_doc.m_nLogPixelsY = 600;
    m_doc.m_nPrintMode = 1;
    EXPECT_EQ(CHeaderFooterPainter::PenWidth(m_doc, 1, true), 6);
    EXPECT_EQ(CHeaderFooterPainter::PenWidth(m_doc, 1, false), 1);
    m_doc.m_nPrintMode = 0;
    EXPECT_EQ(CHeaderFooterPainter::PenWidth(m_doc, 1, true), 1);

    // A frame colour of "none" draws no line even with every side set.
    m_doc.m_header.m_strRtf.clear();
    m_doc.m_header.m_crBack = CLR_NONE_COLOR;
    m_doc.m_header.m_nFrameStyle = 0;
    m_doc.m_header.m_crFrame = CLR_NONE_COLOR;
    m_doc.m_header.m_nFrameSides = 15;
    QImage canvas(400, 200, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        CHeaderFooterPainter::Draw(&p, m_doc, CRect(0, 0, 400, 200), 1, 0.25f);
    }
    const CRect h = CHeaderFooterPainter::HeaderRect(m_doc, 0.25f);
    for (int x = h.left; x <= h.right; ++x) EXPECT_EQ(At(canvas, x, h.top), RGB(255, 255, 255));
}

// The block's font, colour and alignment apply where its text gives none: a
// header whose text names no font, size or colour is drawn right-aligned in
// the block's red at the block's size; a colour in the text wins.
TEST_F(HeaderFooterPainterTest, HeaderTextTakesTheBlockLookWhereItGivesNone) {
    m_doc.m_margins = CMarginsF{40, 40, 40, 40};
    m_doc.m_fHeaderOffset = 10;
    m_doc.m_fHeaderHeight = 60;
    CHeaderFooterText& header = m_doc.m_header;
    header.m_font.SetHeight(-40);
    header.m_font.SetTextColor(RGB(255, 0, 0));
    header.m_nAlign = TEXT_ALIGN_RIGHT;
    auto grab = [this](const QString& rtf) {
        m_doc.m_header.m_strRtf = rtf;
        QImage canvas(800, 300, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        CHeaderFooterPainter::Draw(&p, m_doc, CRect(0, 0, 800, 300), 1, 1.0f);
        return canvas;
    };
    // Pixels of a colour in the left and the right half of the header, and
    // the height of the rows they are on.
    struct Ink {
        int left = 0, right = 0, top = 1000, bottom = -1;
    };
    auto ink = [](const QImage& img, auto isInk) {
        Ink k;
        for (int y = 10; y < 70; ++y)
            for (int x = 40; x < 760; ++x)
                if (isInk(QColor(img.pixel(x, y)))) {
                    (x < 400 ? k.left : k.right)++;
                    k.top = std::min(k.top, y);
                    k.bottom = std::max(k.bottom, y);
                }
        return k;
    };
    auto reddish = [](const QColor& c) { return c.red() > 200 && c.green() < 120 && c.blue() < 120; };
    const QImage plain = grab(QStringLiteral("{\\rtf1\\ansi WWWW\\par}"));
    const Ink red = ink(plain, reddish);
    EXPECT_EQ(red.left, 0);
    EXPECT_GT(red.right, 50);
    // 40 pixels at zoom 1: capitals well over 20 pixels high.
    EXPECT_GT(red.bottom - red.top, 20);
    // The text's own colour and alignment win.
    const QImage own = grab(QStringLiteral("{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue255;}\\ql\\cf1 WWWW\\par}"));
    EXPECT_EQ(ink(own, reddish).right + ink(own, reddish).left, 0);
    const Ink blue = ink(own, [](const QColor& c) { return c.blue() > 200 && c.red() < 120 && c.green() < 120; });
    EXPECT_GT(blue.left, 50);
    EXPECT_EQ(blue.right, 0);
}

// The same page filling the same screen pixels at 1:1 and on a screen scaled
// by 2 (half the zoom): header text, sized by its own text or by the block's
// font, is as large relative to the page on both.
TEST_F(HeaderFooterPainterTest, HeaderTextKeepsItsSizeRelativeToThePageOnAScaledScreen) {
    m_doc.m_margins = CMarginsF{40, 40, 40, 40};
    m_doc.m_fHeaderOffset = 10;
    m_doc.m_fHeaderHeight = 60;
    m_doc.m_header.m_font.SetHeight(-14);
    auto extent = [this](float zoom, qreal ratio) {
        QImage canvas(800, 300, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            CHeaderFooterPainter::Draw(&p, m_doc, CRect(0, 0, int(800 / ratio), int(300 / ratio)), 1, zoom);
        }
        return DarkPixelsExtent(canvas).size();
    };
    for (const char* rtf :
         {"{\\rtf1\\ansi\\fs18 Page #pn of #tp, a header\\par}", "{\\rtf1\\ansi Page #pn of #tp\\par}"}) {
        m_doc.m_header.m_strRtf = QString::fromLatin1(rtf);
        for (const float zoom : {0.6f, 0.7f, 1.3f}) {
            SCOPED_TRACE(testing::Message() << rtf << " at " << zoom);
            const QSize plain = extent(zoom, 1.0);
            const QSize scaled = extent(zoom / 2.0f, 2.0);
            ASSERT_GT(plain.width(), 20);
            EXPECT_NEAR(scaled.width(), plain.width(), 2);
            EXPECT_NEAR(scaled.height(), plain.height(), 2);
        }
    }
}

}  // namespace
