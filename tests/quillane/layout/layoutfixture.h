#pragma once
// A two-page layout in a page view: four solid-colour pictures, a text box,
// a header with the page fields and a footer with a frame line.

#include "platform/image/imagesave.h"
#include "platform/image/ximagebmp.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/render/renderworker.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/pictures.h"
#include "tests/support/scratchdir.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace layouttest {

using namespace quillane;

// Widgets need a QApplication (CTest runs GUI tests offscreen).
inline void EnsureApplication() { EnsureWidgetsApplication(); }

constexpr COLORREF kPictureColours[] = {RGB(200, 40, 40), RGB(40, 160, 60), RGB(50, 70, 200), RGB(230, 180, 30)};

class LayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(m_dir.isValid());
        CQuillaneDoc& d = m_doc;
        d.m_nPageCount = 2;
        d.m_nPagesPerRow = 1;
        d.m_nCurrentPage = 1;
        d.m_printableMargins = CMarginsF{5, 5, 5, 5};
        d.m_strPaperName = QStringLiteral("A4");
        d.m_header.m_strRtf = QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\qc\\f0\\fs24 Page #pn of #tp\\par}");
        d.m_header.m_crBack = RGB(255, 255, 200);
        d.m_footer.m_strRtf = QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 Footer\\par}");
        d.m_footer.m_nFrameStyle = 0;  // solid
        d.m_footer.m_crFrame = RGB(0, 0, 255);
        d.m_footer.m_nFrameSides = 2;  // top line
        // Pictures: two on each page, in a 2 x 1 grid between the margins.
        for (int i = 0; i < 4; ++i) {
            const QString path = m_dir.filePath(QStringLiteral("p%1.png").arg(i));
            CxImageBMP img;
            const COLORREF c = kPictureColours[i];
            ASSERT_TRUE(Fill24(img, 120, 90, [c](int, int) { return c; }));
            ASSERT_TRUE(ximage::SaveFormat(img, path, ImageFormat::Png));
            const int page = i / 2 + 1;
            const int top = (i % 2) ? 620 : 120;
            AddPicture(page, CRect(80, top, 747, top + 420), path);
        }
        auto text = std::make_unique<CDrawText>(CRect(0, 0, 10, 10));
        text->m_nPage = 2;
        text->m_rcPage = CRect(80, 1060, 747, 1100);
        text->m_rcfPage = CFloatRect{80, 1060, 747, 1100};
        m_doc.AddObject(std::move(text));
    }

    void TearDown() override { m_view.reset(); }

    CDrawImage* AddPicture(int page, CRect rc, const QString& path) { return AddFilePicture(m_doc, page, rc, path); }

    CQuillaneView& MakeView(int w, int h, int zoomMode = 0) {
        m_view = std::make_unique<CQuillaneView>(m_doc);
        m_view->SetViewMode(zoomMode);
        m_view->resize(w, h);
        m_view->show();
        QApplication::processEvents();
        m_view->RecalcPageLayout(false);
        return *m_view;
    }

    CPageLayoutWnd& Wnd() { return *m_view->GetLayoutWnd(); }

    // Waits until every picture the window shows is rendered (false when it
    // never is: a stalled renderer, which is a failure, not a timing measure).
    bool RenderVisible() {
        return QTest::qWaitFor(
            [this] {
                return !Wnd().RenderWorker().IsInFlight() &&
                       CRenderWorker::FindRenderCandidate(m_doc, {Wnd().Geometry(), Wnd().ClientRect()}) == nullptr;
            },
            20000);
    }

    CScratchDir m_dir;
    CQuillaneDoc m_doc;
    std::unique_ptr<CQuillaneView> m_view;
};

}  // namespace layouttest
