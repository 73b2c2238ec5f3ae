#pragma once
// What the add, insert and delete page commands share: the page record they
// move in and out of the document (held by the command while it is off the
// document's list), the document values they keep (current page, page
// count, arrange range and settings, default layout) and their exchange.

#include "quillane/document/commands/layoutcommand.h"

namespace quillane {

class CPageCommand : public CLayoutCommand {
public:
    ~CPageCommand() override;

    bool IsApplied() const { return m_bApplied; }

protected:
    // `held`: the record when the command owns it (taken over here, so the
    // caller may pass record.get() and std::move(record) together).
    CPageCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId, CPageLayout* record,
                 std::unique_ptr<CPageLayout>&& held);

    // Keeps the document's values; false (nothing kept) without a default
    // layout.
    bool KeepDocumentValues();
    // Trades the default layout and the kept document values, scrolls to
    // `scrollPage` (or the current / last page after the exchange) and
    // recomputes the view.
    static constexpr int kScrollCurrentPage = -1;
    static constexpr int kScrollLastPage = -2;
    void Exchange(int scrollPage);
    // The new page's grid becomes the document's default for later pages:
    // page, rows, columns, cells, arrangement and spacings.
    void KeepGridAsDefault();
    // Takes the command's record off the document's list / appends it.
    void TakeRecord();
    void PutRecord();
    // Records and objects numbered `from` or more move by `delta` pages.
    void Renumber(int from, int delta);
    // Trades the document's object list with the kept one.
    void ExchangeObjects();

    CPageLayout* m_pRecord;
    std::unique_ptr<CPageLayout> m_heldRecord;
    int m_nPageCount = 0;
    int m_nCurrentPage = 0;
    int m_nArrangeFirstPage = 0;
    int m_nArrangeLastPage = 0;
    int m_nArrangeSetting = 0;
    std::unique_ptr<CPageLayout> m_defaultCopy;
    int m_bAllCaptionCells = 0;
    bool m_bApplied = false;
    std::vector<CDrawObj*> m_order;
    std::vector<std::unique_ptr<CDrawObj>> m_held;
};

}  // namespace quillane
