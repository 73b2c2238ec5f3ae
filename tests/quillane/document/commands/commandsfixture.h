#pragma once
// A layout document with a view, a page window double and an undo history,
// built the same way for every command test: pages 1 and 2 are 2 x 2
// Contact Sheets holding seven pictures (page 2's last cell is skipped),
// page 3 is Manual with a text box and a plain rectangle.

#include "quillane/document/arrange.h"
#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"

#include "tests/support/fakedocumentview.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/scriptedmessageboxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillane {

class CommandsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_pUndoManager = &m_manager;
        m_doc.CreateDefaultLayouts();
        m_doc.SetView(&m_view);
        m_manager.Register(&m_doc, 100, &CQuillaneDoc::OnUndoNotify);
        m_view.m_window.m_bAutoArrange = true;
        BuildBase();
    }
    void TearDown() override { g_pUndoManager = nullptr; }

    void BuildBase() {
        for (auto* rec : {m_doc.GetDefaultLayout(), m_doc.FindPageLayout(1)}) {
            rec->m_cells.clear();
            rec->SetGrid(2, 2, CLayoutCell{0, 1, 0});
            rec->m_bNotChosen = 0;
        }
        for (int i = 0; i < 7; ++i)
            m_pics.push_back(static_cast<CDrawImage*>(m_doc.AddObject(MakeTestPicture(1, 3, 2, i + 1))));
        m_doc.m_nArrangeFirstPage = m_doc.m_nArrangeLastPage = 1;
        m_doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, nullptr);
        // Page 3: Manual.
        auto manual = std::make_unique<CPageLayout>(*m_doc.FindPageLayout(1));
        manual->m_nPage = 3;
        manual->m_nArrangeMode = ARRANGE_MANUAL;
        m_doc.PageLayouts().push_back(std::move(manual));
        m_doc.m_nPageCount = 3;
        m_text = static_cast<CDrawText*>(m_doc.AddObject(std::make_unique<CDrawText>(CRect(0, 0, 50, 20))));
        Place(m_text, 3, CFloatRect{100, 100, 300, 150});
        m_rect = static_cast<CDrawRect*>(m_doc.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 50, 20))));
        Place(m_rect, 3, CFloatRect{50, 400, 250, 600});
        m_doc.m_nCurrentPage = 1;
        m_doc.m_nArrangeFirstPage = m_doc.m_nArrangeLastPage = 1;
        Wnd()->SetSelection({m_pics[1]});
        m_doc.SetModifiedFlag(false);
    }

    static void Place(CDrawObj* o, int page, const CFloatRect& r) {
        o->m_nPage = page;
        o->m_rcfPage = o->m_rcfPlaced = r;
        o->m_rcPage = r.Rounded();
    }
    CFakePageWindow* Wnd() { return &m_view.m_window; }
    QStringList State() { return DumpDocument(m_doc, Wnd()); }
    // Runs the command's Do; the undo history owns it from then on.
    template <class C>
    C* Run(std::unique_ptr<C> cmd) {
        C* raw = cmd.release();
        raw->Do();
        EXPECT_TRUE(raw->IsOwnedByStack());
        return raw;
    }
    void Undo() { m_manager.Undo(&m_doc, 1); }
    void Redo() { m_manager.Redo(&m_doc, 1); }
    std::vector<CDrawObj*> Pictures(std::initializer_list<int> idx) {
        std::vector<CDrawObj*> out;
        for (int i : idx) out.push_back(m_pics[size_t(i)]);
        return out;
    }
    // A new record for page `page`: a 2 x 2 grid whose first cell is a
    // caption cell, every cell marked, as the window builds them.
    static std::unique_ptr<CPageLayout> NewPageRecord(int page) {
        auto rec = std::make_unique<CPageLayout>();
        rec->m_nPage = page;
        rec->m_cells.clear();
        rec->SetGrid(2, 2, CLayoutCell{0, 1, 1});
        rec->m_cells[0].captionCell = 1;
        rec->m_bNotChosen = 0;
        return rec;
    }

    CScriptedMessageBoxes m_boxes;
    UndoManager m_manager;  // outlives the document: commands never touch it when freed
    CFakeDocumentView m_view;
    CQuillaneDoc m_doc;
    std::vector<CDrawImage*> m_pics;  // page 1: 0-3, page 2: 4-6
    CDrawText* m_text = nullptr;
    CDrawRect* m_rect = nullptr;
};

}  // namespace quillane
