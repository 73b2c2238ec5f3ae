#pragma once
// One page's layout record: how objects are placed on the page (by hand, in
// a grid of equal cells, or in cells of a fixed print size) and, for grids,
// one cell record per cell.

#include "quillane/document/docgeometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace quillane {

// One grid cell.
struct CLayoutCell {
    int captionCell = 0;  // non-zero: the cell holds a text box
    int captionOn = 0;    // non-zero: the picture placed here shows its caption
    int skipped = 0;      // non-zero: the cell stays empty

    bool operator==(const CLayoutCell&) const = default;
};

enum ArrangeMode { ARRANGE_MANUAL = 0, ARRANGE_CONTACT_SHEET = 1, ARRANGE_BY_SIZE = 2 };

// Grids larger than this are refused (a hostile or damaged record could
// otherwise ask for billions of cells).
constexpr int kMaxLayoutCells = 10000;

struct CPageLayout {
    int m_nPage = 1;
    // (The record's embedded picture is never filled by any layout
    // operation, so it is not kept.)
    int m_nArrangeMode = ARRANGE_CONTACT_SHEET;
    int m_nRows = 4;
    int m_nCols = 3;
    float m_fRowSpacing = 11.811024f;  // page units
    float m_fColSpacing = 11.811024f;  // page units
    std::vector<CLayoutCell> m_cells;  // rows x cols, row-major
    float m_fCellWidth = 25.4f;        // mm (By Size)
    float m_fCellHeight = 38.1f;       // mm
    float m_fSizeColSpacing = 3.0f;    // mm
    float m_fSizeRowSpacing = 3.0f;    // mm
    int m_nSavingMode = 0;
    int m_bNotChosen = 1;  // layout not yet chosen

    // A record with the values of a new document (page 1, 4 x 3 Contact
    // Sheet, 12 picture cells with captions on, not yet chosen).
    CPageLayout();

    static std::unique_ptr<CPageLayout> CreateDefault() { return std::make_unique<CPageLayout>(); }

    int GetCellCount() const { return int(m_cells.size()); }
    CLayoutCell* GetCell(int i) { return i >= 0 && i < GetCellCount() ? &m_cells[size_t(i)] : nullptr; }
    const CLayoutCell* GetCell(int i) const { return i >= 0 && i < GetCellCount() ? &m_cells[size_t(i)] : nullptr; }

    // Replaces the cell array by one of rows x cols cells, carrying the old
    // values over index by index as far as the new array reaches; new cells
    // get `fill`. Refuses (returns false, nothing changed) sizes below 1 or
    // above kMaxLayoutCells cells.
    bool SetGrid(int rows, int cols, const CLayoutCell& fill = CLayoutCell{});

    // Copies the settings of `other` (everything but the page number) and
    // gives this record a new rows x cols array of `fill` cells.
    void CopySettingsFrom(const CPageLayout& other, const CLayoutCell& fill = CLayoutCell{});

    // Contact Sheet geometry on a page of width x height with the given
    // layout margins: the size of one cell and the rectangle of cell i.
    float GridCellWidth(float pageWidth, const CMarginsF& margins) const;
    float GridCellHeight(float pageHeight, const CMarginsF& margins) const;
    CFloatRect GridCellRect(int i, float pageWidth, float pageHeight, const CMarginsF& margins) const;
    // Whether every cell of the grid lies on such a page inside the margins
    // at least one page unit wide and high: spacings wider than the page
    // would leave cells of no size, pushed off the page.
    bool GridFits(float pageWidth, float pageHeight, const CMarginsF& margins) const;

    // By Size geometry in page units.
    float SizeCellWidth() const;
    float SizeCellHeight() const;
    float SizeColSpacing() const;
    float SizeRowSpacing() const;
};

// A change of layout made alike to the default record and to the records of
// a range of pages (CQuillaneDoc::ApplyPageLayout). What is not given stays
// as each record has it.
struct CPageLayoutChange {
    int mode = ARRANGE_CONTACT_SHEET;
    struct Grid {
        int rows = 1, cols = 1;
    };
    std::optional<Grid> grid;
    // The cells every record starts from, index by index; cells past these
    // hold pictures with captions on.
    std::vector<CLayoutCell> cells;
    struct Spacing {
        float row = 0, col = 0;
    };
    std::optional<Spacing> gridSpacing;  // page units (Contact Sheet)
    struct Size {
        float width = 0, height = 0;
    };
    std::optional<Size> cellSize;        // mm (By Size)
    std::optional<Spacing> sizeSpacing;  // mm (By Size)
    std::optional<int> savingMode;

    // The record after the change: chosen, in `mode`, with a fresh cell
    // array of its (possibly new) grid.
    void ApplyTo(CPageLayout& rec) const;
};

// Finds the record of `page` in a list: the record whose page number matches,
// else the last record of the list, null for an empty list.
template <class List>
auto FindPageLayoutIn(const List& list, int page) -> decltype(&*list.back()) {
    if (list.empty()) return nullptr;
    for (const auto& rec : list)
        if (rec->m_nPage == page) return &*rec;
    return &*list.back();
}

// The record whose page number is `page`, null when the list has none.
template <class List>
auto FindExactPageLayoutIn(const List& list, int page) -> decltype(&*list.back()) {
    for (const auto& rec : list)
        if (rec->m_nPage == page) return &*rec;
    return nullptr;
}

}  // namespace quillane
