#pragma once
// A document registered for undo and a page view that shows it, for the
// tests that drive the page window: a test's SetUp calls
// PageViewFixture::SetUp first, fills the document, then ShowView.
//
// The view goes first and the undo manager is unset before the document
// and the manager go, in TearDown, whatever the test's own members are.
// Header-only: the tests that include it link quillane_layout.

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Widgets need a QApplication (CTest runs GUI tests offscreen; outside it
// the offscreen platform is chosen).
inline void EnsureWidgetsApplication() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: input devices that QTest makes would otherwise be
    // torn down after the parts of Qt they need at exit.
    new QApplication(argc, argv);
}

class PageViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWidgetsApplication();
        quillane::g_pUndoManager = &m_manager;
        m_doc.CreateDefaultLayouts();
        m_manager.Register(&m_doc, 100, &quillane::CQuillaneDoc::OnUndoNotify);
    }
    void TearDown() override {
        m_view.reset();
        quillane::g_pUndoManager = nullptr;
    }

    // Shows the document in a w x h view (in `zoomMode`, one of the view's
    // ZOOM_ modes, when given) and lets it lay itself out.
    quillane::CQuillaneView& ShowView(int w, int h, std::optional<int> zoomMode = std::nullopt) {
        m_view = std::make_unique<quillane::CQuillaneView>(m_doc);
        if (zoomMode) m_view->SetViewMode(*zoomMode);
        m_view->resize(w, h);
        m_view->show();
        QApplication::processEvents();
        return *m_view;
    }
    quillane::CPageLayoutWnd& Wnd() { return *m_view->GetLayoutWnd(); }

    quillane::UndoManager m_manager;  // outlives the document and the commands it holds
    quillane::CQuillaneDoc m_doc;
    std::unique_ptr<quillane::CQuillaneView> m_view;
};
