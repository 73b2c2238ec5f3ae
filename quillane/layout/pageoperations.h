#pragma once
// The page layout window's page and layout commands: add, insert and delete
// a page, change the layout of a range of pages through the Layout dialog,
// apply a layout preset, re-arrange every object and go to a page. Each
// change is one undoable command that the window runs.

#include <memory>

namespace quillane {

class CCommandSet;
class CLayoutDlg;
class IPageCommandWindow;
class CQuillaneDoc;
struct CPageLayout;

class CPageOperations {
public:
    explicit CPageOperations(IPageCommandWindow& wnd);

    // The page and layout commands of `wnd`, with their enabled and checked
    // states.
    static void AddCommands(IPageCommandWindow& wnd, CCommandSet& commands);

    void AddPage();
    void InsertPage();
    void DeletePage();
    // True when the dialog was confirmed.
    bool ChangePageLayout(int reason);
    // rows, cols <= 0 keep the grid; spacings < 0 keep them; cell sizes
    // <= 0 keep them (each pair changes only when both are given).
    // With `noSizeSpacing` the By-Size spacings of the pages become 0 as
    // well, in the same undoable change.
    void ApplyLayout(int first, int last, int rows, int cols, float rowSpacingMm, float colSpacingMm, float cellWidthMm,
                     float cellHeightMm, int mode, bool noSizeSpacing = false);
    // No Space: the current page's grid or print size again without gaps,
    // on every page or on the current one as the user answers.
    void NoSpace();
    void Rearrange();
    void OnGoToPage();
    // A layout preset of the Layout menu: asks whether it applies to every
    // page and applies it.
    void ApplyPreset(int id);

private:
    CQuillaneDoc& Doc() const;
    // The Layout dialog with the page size and margins of the document.
    void PrepareDialog(CLayoutDlg& dlg) const;
    // A new record for Add Page and Insert Page from the dialog's values.
    std::unique_ptr<CPageLayout> NewPageRecord(const CLayoutDlg& dlg, int page) const;
    // The Layout dialog shows the page record's own layout: mode, grid,
    // cells, spacings, print size and saving mode.
    static void FillFromPage(CLayoutDlg& dlg, const CPageLayout& rec);
    void AddOrInsertPage(bool insert);

    IPageCommandWindow& m_wnd;
};

}  // namespace quillane
