// The page tools at the sizes a user meets:
// - dragging one picture on a Manual page that shows 40 pictures: one mouse
//   move of the drag up to the repainted frame (target: under 8 ms);
// - dropping 200 photos from the browser onto a contact sheet: the drop up
//   to the pages showing them, before the pictures are rendered (target:
//   under 1 s), undone between runs.

#include "quillane/document/arrange.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/layout/tools/pagetool.h"
#include "tests/support/fakethumblist.h"
#include "tests/support/layoutdocstate.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace {

using namespace quillane;

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct Setup {
    UndoManager manager;
    CQuillaneDoc doc;
    std::unique_ptr<CQuillaneView> view;
    CFakeThumbList list;

    explicit Setup(bool manual) {
        g_pUndoManager = &manager;
        doc.CreateDefaultLayouts();
        manager.Register(&doc, 100, &CQuillaneDoc::OnUndoNotify);
        for (CPageLayout* rec : {doc.GetDefaultLayout(), doc.FindPageLayout(1)}) {
            rec->m_bNotChosen = 0;
            rec->m_nArrangeMode = manual ? ARRANGE_MANUAL : ARRANGE_CONTACT_SHEET;
        }
        view = std::make_unique<CQuillaneView>(doc);
        view->GetLayoutWnd()->SetThumbList(&list);
        view->SetViewMode(CQuillaneView::ZOOM_FIT_PAGE);
        view->resize(1000, 1200);
        view->show();
        QApplication::processEvents();
    }
    ~Setup() {
        view.reset();
        g_pUndoManager = nullptr;
    }
    CPageLayoutWnd& Wnd() { return *view->GetLayoutWnd(); }
};

void BM_DragOnePictureOf40(benchmark::State& state) {
    Setup s(true);
    // 40 rendered pictures of 400 x 300 in an 8 x 5 pattern.
    for (int i = 0; i < 40; ++i) {
        auto pic = MakeTestPicture(1, 400, 300, i + 1);
        const float left = 30.0f + 95.0f * float(i % 8), top = 40.0f + 200.0f * float(i / 8);
        pic->m_rcfPage = CFloatRect{left, top, left + 85, top + 64};
        pic->m_rcPage = pic->m_rcfPage.Rounded();
        pic->m_bHasCaption = 0;
        s.doc.AddObject(std::move(pic));
    }
    s.view->RecalcPageLayout(false);
    s.Wnd().repaint();
    CDrawObj* obj = s.doc.GetObjects()[12].get();
    const CRect r = obj->m_rcWindow;
    QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMouse(&s.Wnd(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, past the dead zone.
        const bool back = (step / 20) % 2 != 0;
        ++step;
        at += QPoint(back ? -3 : 3, back ? -1 : 1);
        SendMouse(&s.Wnd(), QEvent::MouseMove, at, Qt::LeftButton);
        // The repaint the move asked for, as the event loop delivers it.
        QApplication::processEvents();
    }
    SendMouse(&s.Wnd(), QEvent::MouseButtonRelease, at, Qt::NoButton);
}
BENCHMARK(BM_DragOnePictureOf40)->Unit(benchmark::kMillisecond);

void BM_Drop200PhotosOnAContactSheet(benchmark::State& state) {
    Setup s(false);
    for (int i = 0; i < 200; ++i)
        s.list.AddLoaded(QStringLiteral("/photos/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    s.view->RecalcPageLayout(false);
    s.Wnd().repaint();
    const CRect page = s.Wnd().GetPageRect(1);
    const CPoint at(page.left + 100, page.top + 100);
    for (auto _ : state) {
        s.Wnd().FindTool(kShapeSelect)->DropThumbnails(&s.Wnd(), at, s.list.GetSelectedThumbs());
        s.Wnd().repaint();
        state.PauseTiming();
        if (s.doc.GetObjects().size() < 200) state.SkipWithError("the drop did not place 200 pictures");
        state.counters["pages"] = double(s.doc.m_nPageCount);
        s.Wnd().PauseRender();
        s.manager.Undo(&s.doc, 1);
        s.Wnd().ResumeRender();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Drop200PhotosOnAContactSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
