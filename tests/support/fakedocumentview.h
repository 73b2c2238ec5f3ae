/*
 * The two classes implement the page window and document view interfaces from public fields alone.
 * Tests set pages, zoom, flags and answers before driving a document, then read the counters and
 * argument lists afterwards. CFakeDocumentView holds one CFakePageWindow by value and hands out
 * its address, so the window lives exactly as long as the view. The selection is kept twice, as a
 * set for membership tests and a vector for order, and GetSelection merges the two.
 */
#pragma once
// Stand-ins for the page view and the page layout window, for tests that
// drive a document without a window. They record what the document asks of
// them and answer from plain fields.

#include "quillane/document/documentview.h"
#include "quillane/document/pagewindow.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace quillane {

class CFakePageWindow : public IPageWindow {
public:
    float GetZoom() const override { return m_fZoom; }
    // The rect is normalized first, so one given with left > right still matches. The result is
    // the 1-based number of the first page that the rect overlaps or whose area holds its top-left
    // corner, or 0 with pageRect untouched. Example: with pages (0,0,100,100) and (0,110,100,210),
    // the rect (10,120,20,130) gives 2.
    int FindPageForRect(const CRect& rect, CRect* pageRect) const override {
        CRect r = rect, overlap;
        r.NormalizeRect();
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (overlap.IntersectRect(r, m_pages[i]) || m_pages[i].PtInRect(r.TopLeft())) {
                if (pageRect) *pageRect = m_pages[i];
                return int(i) + 1;
            }
        return 0;
    }
    // Gives the 1-based number of the first page containing pt; earlier pages win where rects
    // overlap. On a miss it returns 0 and leaves pageRect as it was.
    int PageFromPoint(const CPoint& pt, CRect* pageRect) const override {
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].PtInRect(pt)) {
                if (pageRect) *pageRect = m_pages[i];
                return int(i) + 1;
            }
        return 0;
    }
    void InvalidateObj(CDrawObj*) override { ++m_nInvalidations; }
    void InvalidateRect(const CRect&) override { ++m_nInvalidations; }
    bool HasFocus() const override { return m_bFocus; }
    bool IsEditingEnabled() const override { return m_bEditing; }
    bool IsSelected(const CDrawObj* obj) const override { return m_selection.count(obj) != 0; }
    // Removes obj from both containers so GetSelection stays consistent, and counts the call even
    // when obj was not selected.
    void Deselect(CDrawObj* obj) override {
        m_selection.erase(obj);
        std::erase(m_selectionOrder, obj);
        ++m_nDeselects;
    }
    void ClearSelection() override {
        m_selection.clear();
        m_selectionOrder.clear();
        ++m_nSelectionClears;
    }
    void ClearPendingCommand() override { ++m_nPendingClears; }
    // Each pause raises the depth and each resume lowers it, so balanced calls end at zero and an
    // extra resume goes negative.
    void PauseRender() override {
        ++m_nPauses;
        ++m_nPauseDepth;
    }
    void ResumeRender() override {
        ++m_nResumes;
        --m_nPauseDepth;
    }
    bool IsAutoArrange() const override { return m_bAutoArrange; }
    int GetRenderMode() const override { return m_nRenderMode; }
    // The selection in order: m_selectionOrder, kept in step with
    // m_selection (objects put into m_selection directly come last).
    std::vector<CDrawObj*> GetSelection() const override {
        // Order-vector entries come first, skipping any no longer in the set; set members missing
        // from the vector follow in the set's pointer order.
        std::vector<CDrawObj*> out;
        for (CDrawObj* o : m_selectionOrder)
            if (m_selection.count(o)) out.push_back(o);
        for (const CDrawObj* o : m_selection)
            if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(const_cast<CDrawObj*>(o));
        return out;
    }
    // Replaces both containers; duplicates collapse in the set but stay in the order vector.
    void SetSelection(const std::vector<CDrawObj*>& objects) override {
        m_selectionOrder = objects;
        m_selection = std::set<const CDrawObj*>(objects.begin(), objects.end());
    }
    void SetFocus() override { ++m_nFocusCalls; }
    void ScrollToPage(int page) override { m_scrolledPages.push_back(page); }
    void ScrollToObject(CDrawObj* obj) override { m_scrolledObjects.push_back(obj); }
    int GetScrollImageMode() const override { return m_nScrollImageMode; }
    void SetScrollImageMode(int mode) override { m_nScrollImageMode = mode; }

    // Page rectangles in window coordinates, page 1 first.
    std::vector<CRect> m_pages;
    float m_fZoom = 1.0f;
    bool m_bFocus = false;
    bool m_bEditing = true;
    bool m_bAutoArrange = false;
    int m_nRenderMode = 1;
    std::set<const CDrawObj*> m_selection;
    int m_nInvalidations = 0;
    int m_nDeselects = 0;
    int m_nSelectionClears = 0;
    int m_nPendingClears = 0;
    int m_nPauses = 0;
    int m_nResumes = 0;
    int m_nPauseDepth = 0;
    // Used by the undoable layout commands.
    std::vector<CDrawObj*> m_selectionOrder;
    int m_nFocusCalls = 0;
    std::vector<int> m_scrolledPages;
    std::vector<CDrawObj*> m_scrolledObjects;
    int m_nScrollImageMode = 0;
};

class CFakeDocumentView : public IDocumentView {
public:
    IPageWindow* GetPageWindow() override { return &m_window; }
    int GetZoomMode() const override { return m_nZoomMode; }
    void SetZoomMode(int mode) override { m_nZoomMode = mode; }
    // Each call appends its flush argument, so tests can check how many recalcs happened and which
    // ones flushed.
    void RecalcPageLayout(bool flush) override { m_recalcs.push_back(flush); }
    void UpdateRulers() override { ++m_nRulerUpdates; }
    void ShowPageOptions(CQuillaneDoc&) override { ++m_nPageOptions; }
    void ShowHeaderFooter(CQuillaneDoc&, int header) override { m_headerFooterCalls.push_back(header); }
    // Records the proposed name; the default empty m_saveAnswer makes every prompt behave as
    // cancelled.
    std::optional<QString> PromptSaveFileName(const QString& proposedName) override {
        m_proposedNames.push_back(proposedName);
        return m_saveAnswer;
    }

    CFakePageWindow m_window;
    int m_nZoomMode = 0;
    std::vector<bool> m_recalcs;
    int m_nRulerUpdates = 0;
    int m_nPageOptions = 0;
    std::vector<int> m_headerFooterCalls;
    std::vector<QString> m_proposedNames;
    std::optional<QString> m_saveAnswer;  // nothing = the user cancels
};

}  // namespace quillane
