// The page layout window: status texts, and offscreen frames of a two-page
// layout at Fit Page and Actual Width checked by the colours of their
// regions and, for the pictures, against references the test draws.
#include "layoutfixture.h"

#include "platform/image/ops/resample.h"
#include "quillane/document/datetimefields.h"
#include "quillane/document/drawpoly.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/rendermutex.h"
#include "quillane/layout/syscolors.h"
#include "quillane/render/headerfooterpainter.h"
#include "tests/support/imagecompare.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <set>

using namespace layouttest;

namespace {

class PageWndTest : public LayoutFixture {
protected:
    // The window's frame as the user sees it, saved beside the test program
    // for a look.
    QImage Grab(const char* name) {
        QImage img = Wnd().grab().toImage().convertToFormat(QImage::Format_RGB32);
        img.save(
            QDir(QStringLiteral(QL_BINARY_DIR)).filePath(QStringLiteral("layout_%1.png").arg(QLatin1String(name))));
        return img;
    }
    static COLORREF At(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

    // Checks the regions every frame of the fixture shows.
    void CheckFrame(const QImage& img, const char* what) {
        SCOPED_TRACE(what);
        // Background behind the pages.
        EXPECT_EQ(At(img, 2, 2), kColorBtnShadow);
        const CRect page1 = Wnd().GetPageRect(1);
        const double z = Wnd().EffectiveZoom();
        // The unprintable border (5 mm) is light grey, inside it white.
        EXPECT_EQ(At(img, page1.left + 2, page1.top + int(z * 300)), kColorSheetBorder);
        EXPECT_EQ(At(img, page1.left + int(z * 40), page1.top + int(z * 300)), RGB(255, 255, 255));
        // The current page's frame: blue while the window has the focus.
        EXPECT_EQ(At(img, page1.left - 1, page1.top + int(z * 300)),
                  Wnd().hasFocus() ? kColorCurrentFocused : kColorCurrentUnfocused);
        // Each rendered picture fills its rectangle with its colour.
        for (int i = 0; i < 2; ++i) {
            const int top = i ? 620 : 120;
            const int cx = page1.left + int(z * (80 + 747) / 2), cy = page1.top + int(z * (top + 210));
            if (cy >= img.height()) continue;
            EXPECT_EQ(At(img, cx, cy), kPictureColours[i]) << "picture " << i;
            // Just outside the picture's left edge: the white page.
            EXPECT_EQ(At(img, page1.left + int(z * 70), cy), RGB(255, 255, 255));
        }
        // The header band's background colour, away from its text.
        const CRect header = CHeaderFooterPainter::HeaderRect(m_doc, float(z));
        EXPECT_EQ(At(img, page1.left + header.left + 3, page1.top + (header.top + header.bottom) / 2),
                  RGB(255, 255, 200));
        ExpectPicturesInPlace(img, page1, z);
    }

    // Each rendered picture of page 1 fills the picture area the document
    // computes for it, edge to edge, and the page is white for a few pixels
    // around it: compared with a reference the test draws (the outermost
    // pixel row of an edge may blend, and is left out).
    void ExpectPicturesInPlace(const QImage& img, const CRect& page1, double z) {
        int i = 0;
        for (const auto& obj : m_doc.GetObjects()) {
            auto* picture = dynamic_cast<CDrawImage*>(obj.get());
            if (!picture || picture->m_nPage != 1) continue;
            const QColor colour = ToQColor(kPictureColours[i++]);
            const QRect area = picture->CalcAreas(page1, float(z)).picture.ToQRect();
            const QRect around = area.adjusted(-4, -4, 4, 4);
            if (!img.rect().contains(around)) continue;
            QImage expected = SolidImage(around.width(), around.height(), Qt::white);
            {
                QPainter p(&expected);
                p.fillRect(area.translated(-around.topLeft()), colour);
            }
            QImage actual = img.copy(around);
            {
                QPainter p(&actual);
                const int w = around.width(), h = around.height();
                for (const QRect& edge :
                     {QRect(0, 3, w, 2), QRect(0, h - 5, w, 2), QRect(3, 0, 2, h), QRect(w - 5, 0, 2, h)})
                    p.drawImage(edge.topLeft(), expected.copy(edge));
            }
            EXPECT_TRUE(ImagesMatch(actual, expected, 0, QStringLiteral("picture%1").arg(i))) << "picture " << i;
        }
    }
};

TEST_F(PageWndTest, FitPageAndActualWidthFrames) {
    MakeView(700, 620, 1);
    ASSERT_TRUE(RenderVisible());
    const QImage fitPage = Grab("fit_page");
    CheckFrame(fitPage, "fit page");
    // The whole view: the rulers show the current page's band in white
    // with its margins shaded.
    const QImage view = m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    view.save(QDir(QStringLiteral(QL_BINARY_DIR)).filePath(QStringLiteral("layout_view_fit_page.png")));
    const CRect page1 = Wnd().GetPageRect(1);
    const int mid = 16 + (page1.left + page1.right) / 2;
    EXPECT_EQ(At(view, 16 + page1.left + 3, 8), kColorBtnShadow);  // left margin on the ruler
    EXPECT_EQ(At(view, 2, 2), kColorBtnFace);                      // the corner square
    bool whiteBand = false;
    for (int x = mid - 5; x < mid + 5; ++x) whiteBand |= At(view, x, 3) == RGB(255, 255, 255);
    EXPECT_TRUE(whiteBand);
    // Both pages show at Fit Page when scrolled to the second; its
    // footer's frame line is blue, and the page is not the current one.
    m_view->ScrollByPages(0, 2);
    ASSERT_TRUE(RenderVisible());
    const QImage second = Grab("fit_page_page2");
    const CRect page2 = Wnd().GetPageRect(2);
    const double z = Wnd().EffectiveZoom();
    const CRect footer = CHeaderFooterPainter::FooterRect(m_doc, float(z));
    EXPECT_EQ(At(second, page2.left + (footer.left + footer.right) / 2, page2.top + footer.top), RGB(0, 0, 255));
    EXPECT_EQ(At(second, page2.left - 1, page2.top + 100), kColorWindowFrame);
    const int cy = page2.top + int(z * 830);
    EXPECT_EQ(At(second, page2.left + int(z * 400), cy), kPictureColours[3]);

    m_view->SetViewMode(CQuillaneView::ZOOM_ACTUAL_WIDTH);
    m_view->ScrollByPages(0, 1);
    ASSERT_TRUE(RenderVisible());
    CheckFrame(Grab("actual_width"), "actual width");
}

// Rectangles, ellipses, round rectangles and polygons lie on the page where
// their page rectangles say, with their pen and fill, and the header shows
// its fields (page, pages, date and time).
TEST_F(PageWndTest, ShapesPolygonsAndHeaderFieldsOnThePage) {
    // Page 1 without its pictures.
    for (int i = 0; i < 2; ++i) m_doc.RemoveObject(m_doc.GetObjects().front().get());
    auto look = [](CDrawObj& o, const CFloatRect& r, COLORREF fill) {
        o.m_nPage = 1;
        o.m_rcfPage = o.m_rcfPlaced = r;
        o.m_rcPage = r.Rounded();
        o.m_bOutline = 1;
        o.m_outlinePen = LOGPEN{PS_SOLID, CPoint(3, 3), RGB(0, 0, 160)};
        o.m_bFill = 1;
        o.m_fillBrush = LOGBRUSH{BS_SOLID, fill, 0};
    };
    const COLORREF kRect = RGB(230, 40, 40), kEllipse = RGB(40, 200, 60), kRound = RGB(250, 180, 0),
                   kPoly = RGB(150, 60, 220);
    struct Shape {
        int kind;
        CFloatRect r;
        COLORREF fill;
    } const shapes[] = {{SHAPE_RECTANGLE, {80, 120, 380, 500}, kRect},
                        {SHAPE_ELLIPSE, {440, 120, 747, 500}, kEllipse},
                        {SHAPE_ROUND_RECTANGLE, {440, 620, 747, 1000}, kRound}};
    for (const Shape& sh : shapes) {
        auto obj = std::make_unique<CDrawRect>(CRect(0, 0, 1, 1));
        look(*obj, sh.r, sh.fill);
        obj->m_nShape = sh.kind;
        obj->m_ptRoundness = CPoint(60, 60);
        m_doc.AddObject(std::move(obj));
    }
    auto poly = std::make_unique<CDrawPoly>(CRect(0, 0, 0, 0));
    for (const CPoint& p : {CPoint(0, 0), CPoint(320, 380), CPoint(0, 380)}) poly->AddPoint(p, nullptr);
    look(*poly, CFloatRect{80, 620, 400, 1000}, kPoly);
    m_doc.AddObject(std::move(poly));
    m_doc.m_header.m_strRtf = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\qc\\f0\\fs24 Page #pn of #tp, #dt #tm\\par}");
    SetDateTimeFields(m_doc.m_header.m_fields, QDateTime(QDate(2026, 12, 15), QTime(8, 30, 0)));

    MakeView(700, 620, 1);
    const QImage img = Grab("shapes");
    const CRect page = Wnd().GetPageRect(1);
    const double z = Wnd().EffectiveZoom();
    auto at = [&](double x, double y) { return At(img, page.left + int(z * x), page.top + int(z * y)); };
    EXPECT_EQ(at(230, 310), kRect);
    EXPECT_EQ(at(593, 310), kEllipse);
    EXPECT_EQ(at(450, 130), RGB(255, 255, 255));  // outside the ellipse, inside its box
    EXPECT_EQ(at(593, 810), kRound);
    EXPECT_EQ(at(150, 900), kPoly);
    EXPECT_EQ(at(350, 700), RGB(255, 255, 255));  // beyond the polygon's long side
    EXPECT_EQ(at(80, 310), RGB(0, 0, 160));       // the rectangle's outline
    EXPECT_TRUE(m_doc.m_header.m_strRenderedRtf.contains(QStringLiteral(" of 2, 2026-12-15 08:30:00")))
        << m_doc.m_header.m_strRenderedRtf.toStdString();
}

TEST_F(PageWndTest, StatusTexts) {
    EXPECT_EQ(CPageLayoutWnd::ImageSizeText(1600, 1200, 24, 0), QStringLiteral("(1600x1200x16M) (564.4,423.3 mm)"));
    EXPECT_EQ(CPageLayoutWnd::ImageSizeText(100, 50, 8, 300), QStringLiteral("(100x50x256) (8.5,4.2 mm)"));
    EXPECT_EQ(CPageLayoutWnd::ImageSizeText(100, 50, 16, 1), QStringLiteral("(100x50x64K) (35.3,17.6 mm)"));

    MakeView(600, 500);
    m_doc.PageLayouts().push_back(std::make_unique<CPageLayout>());
    CPageLayoutWnd::StatusTexts s = Wnd().ComputeStatusTexts();
    EXPECT_EQ(s.arrangeMode, ARRANGE_CONTACT_SHEET);
    EXPECT_EQ(s.position, QStringLiteral("Total:[5] Selected:[0]"));
    EXPECT_EQ(s.size, QStringLiteral("A4"));

    auto* picture = static_cast<CDrawImage*>(m_doc.GetObjects()[0].get());
    Wnd().m_selection = {picture};
    {
        CRenderLock lock(g_renderMutex);
        picture->m_pImage = std::make_unique<CxImageBMP>();
        ASSERT_TRUE(Fill24(*picture->m_pImage, 1600, 1200, [](int, int) { return RGB(1, 2, 3); }));
        picture->m_pImage->SetXDPI(1);  // 1 or less counts as 72
    }
    s = Wnd().ComputeStatusTexts();
    EXPECT_EQ(s.position, QStringLiteral("(20.3,30.5 mm) (169.4,106.7 mm)"));
    EXPECT_EQ(s.size, QStringLiteral("(1600x1200x16M) (564.4,423.3 mm)"));
    // Rendered for the screen at 334 x 250 the picture is still its own size.
    {
        CRenderLock lock(g_renderMutex);
        ASSERT_TRUE(ximage::Resample(*picture->m_pImage, 334, 250));
        ASSERT_EQ(picture->m_pImage->GetWidth(), 334u);
    }
    EXPECT_EQ(Wnd().ComputeStatusTexts().size, QStringLiteral("(1600x1200x16M) (564.4,423.3 mm)"));
    Wnd().ClearSelection();
}

}  // namespace

namespace {

TEST_F(PageWndTest, FlushRendersAgainAndClearingWhilePausedIsSafe) {
    MakeView(700, 620, 1);
    ASSERT_TRUE(RenderVisible());
    auto* first = static_cast<CDrawImage*>(m_doc.GetObjects()[0].get());
    EXPECT_TRUE(first->m_bRendered);
    m_view->RecalcPageLayout(false);
    EXPECT_TRUE(first->m_bRendered);
    m_view->RecalcPageLayout(true);
    EXPECT_FALSE(first->m_bRendered);
    ASSERT_TRUE(RenderVisible());
    EXPECT_TRUE(first->m_bRendered);

    // Selection maintenance the commands ask for.
    auto* second = static_cast<CDrawImage*>(m_doc.GetObjects()[1].get());
    Wnd().m_selection = {first, second};
    const QList<CDrawObj*> gone = {second};
    Wnd().OnUpdate(3, nullptr, &gone);
    EXPECT_EQ(Wnd().m_selection, QList<CDrawObj*>{first});
    Wnd().OnUpdate(3, nullptr, &Wnd().m_selection);  // the selection itself stays
    EXPECT_EQ(Wnd().m_selection.size(), 1);
    Wnd().ClearSelection();

    // What New and Open do: pause (waits for a render in progress), clear,
    // resume; the chain then finds nothing.
    m_view->RecalcPageLayout(true);
    Wnd().RequestNextRender();
    Wnd().PauseRender();
    m_doc.ClearContents();
    Wnd().ResumeRender();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Wnd().RenderWorker().IsInFlight(); }, 20000));
}

// Paged through with Page Down and back with Ctrl+Home, the pages more than
// a window height above or below the window give back their pictures'
// pixels (a copy of thumbnail size stays, drawn in their place until they
// show again); the pages within that height, above the window as well as
// below it, keep them, and a page scrolled back into view renders afresh.
TEST_F(PageWndTest, PagesBeyondAWindowHeightGiveBackTheirPixels) {
    constexpr int kStandInSide = 160;
    m_doc.m_nPageCount = 8;
    std::map<int, CDrawImage*> pictures;  // by page, one a page from page 3
    for (int page = 3; page <= 8; ++page) {
        const QString path = m_dir.filePath(QStringLiteral("wide%1.png").arg(page));
        CxImageBMP img;
        ASSERT_TRUE(Fill24(img, 400, 300, [page](int x, int y) { return RGB(x / 2, y / 2, page * 30); }));
        ASSERT_TRUE(ximage::SaveFormat(img, path, ImageFormat::Png));
        pictures[page] = AddPicture(page, CRect(80, 120, 747, 1040), path);
    }
    MakeView(320, 300, CQuillaneView::ZOOM_FIT_WIDTH);
    const int height = Wnd().ClientRect().Height();
    auto side = [](const CDrawImage* p) {
        return p->m_pImage ? int(std::max(p->m_pImage->GetWidth(), p->m_pImage->GetHeight())) : 0;
    };
    auto settle = [this] {
        const bool rendered = RenderVisible();
        Wnd().RequestNextRender();  // looks at the band again
        return rendered && RenderVisible();
    };
    ASSERT_TRUE(settle());
    std::set<int> rendered, inBandAbove, givenBack;
    while (m_doc.m_nVScroll < m_view->VerticalExtent()) {
        QTest::keyClick(&Wnd(), Qt::Key_PageDown);
        ASSERT_TRUE(settle());
        for (const auto& [page, picture] : pictures) {
            SCOPED_TRACE(page);
            const CRect r = Wnd().GetPageRect(page);
            const bool near = r.bottom > -height && r.top < 2 * height;
            if (picture->m_bRendered) {
                rendered.insert(page);
                EXPECT_GT(side(picture), kStandInSide);
            }
            if (near && rendered.count(page)) {
                EXPECT_TRUE(picture->m_bRendered);
                if (r.bottom <= 0) inBandAbove.insert(page);
            } else if (!near && rendered.count(page)) {
                EXPECT_FALSE(picture->m_bRendered);
                EXPECT_GT(side(picture), 0);
                EXPECT_LE(side(picture), kStandInSide);
                givenBack.insert(page);
            }
        }
    }
    EXPECT_EQ(rendered.size(), pictures.size());
    EXPECT_FALSE(inBandAbove.empty());
    EXPECT_FALSE(givenBack.empty());

    // Back at the top the last pages give theirs back too; page 3 shows
    // again as rendered afresh.
    QTest::keyClick(&Wnd(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(m_doc.m_nVScroll, 0);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(pictures[8]->m_bRendered);
    EXPECT_LE(side(pictures[8]), kStandInSide);
    while (Wnd().GetPageRect(3).top >= height) QTest::keyClick(&Wnd(), Qt::Key_PageDown);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(pictures[3]->m_bRendered);
    EXPECT_GT(side(pictures[3]), kStandInSide);
}

}  // namespace
