/*
 * Keeps one page's layout record and computes its cell geometry. SetGrid, CopySettingsFrom and
 * CPageLayoutChange::ApplyTo each rebuild the row-major cell array. Contact Sheet cells split the
 * page inside the margins, less the spacings. By Size values are kept in millimetres and converted
 * to page units when read.
 */
#include "quillane/document/pagelayout.h"

#include "platform/geometry/geometry.h"

#include <algorithm>
#include <cstdint>

namespace quillane {

CPageLayout::CPageLayout() { m_cells.assign(size_t(m_nRows) * size_t(m_nCols), CLayoutCell{0, 1, 0}); }

bool CPageLayout::SetGrid(int rows, int cols, const CLayoutCell& fill) {
    // The product is taken in 64 bits so that it cannot overflow before the check; 100 x 101 =
    // 10100 cells is refused.
    if (rows < 1 || cols < 1 || int64_t(rows) * cols > kMaxLayoutCells) return false;
    std::vector<CLayoutCell> cells(size_t(rows) * size_t(cols), fill);
    // Cells carry over by flat index, not by row and column, so going from 4 x 3 to 3 x 4 keeps
    // cells 0 to 11 but moves them to other rows.
    for (size_t i = 0; i < cells.size() && i < m_cells.size(); ++i) cells[i] = m_cells[i];
    m_cells = std::move(cells);
    m_nRows = rows;
    m_nCols = cols;
    return true;
}

void CPageLayout::CopySettingsFrom(const CPageLayout& o, const CLayoutCell& fill) {
    m_nArrangeMode = o.m_nArrangeMode;
    m_nRows = o.m_nRows;
    m_nCols = o.m_nCols;
    m_fCellWidth = o.m_fCellWidth;
    m_fCellHeight = o.m_fCellHeight;
    m_fSizeColSpacing = o.m_fSizeColSpacing;
    m_fSizeRowSpacing = o.m_fSizeRowSpacing;
    m_nSavingMode = o.m_nSavingMode;
    m_bNotChosen = o.m_bNotChosen;
    m_fRowSpacing = o.m_fRowSpacing;
    m_fColSpacing = o.m_fColSpacing;
    // Only the number of o's cells is taken, not their values.
    m_cells.assign(o.m_cells.size(), fill);
}

// For example, a page 1000 wide with margins of 50 each and 3 columns spaced 10 gives (1000 - 100
// - 20) / 3 = 293.33.
float CPageLayout::GridCellWidth(float W, const CMarginsF& m) const {
    if (m_nCols < 1) return 0.0f;
    // Margins that meet across the page (a file may hold them) leave empty
    // cells, never cells turned inside out.
    return std::max(0.0f, (W - (m.left + m.right) - float(m_nCols - 1) * m_fColSpacing) / float(m_nCols));
}

float CPageLayout::GridCellHeight(float H, const CMarginsF& m) const {
    if (m_nRows < 1) return 0.0f;
    return std::max(0.0f, (H - (m.top + m.bottom) - float(m_nRows - 1) * m_fRowSpacing) / float(m_nRows));
}

CFloatRect CPageLayout::GridCellRect(int i, float W, float H, const CMarginsF& m) const {
    const float cw = GridCellWidth(W, m), ch = GridCellHeight(H, m);
    const int cols = m_nCols < 1 ? 1 : m_nCols;
    // Cells are numbered row-major, so with 3 columns cell 7 is row 2, column 1.
    const int row = i / cols, col = i % cols;
    const float x = float(col) * (cw + m_fColSpacing) + m.left;
    const float y = float(row) * (ch + m_fRowSpacing) + m.top;
    return {x, y, x + cw, y + ch};
}

bool CPageLayout::GridFits(float W, float H, const CMarginsF& m) const {
    return GridCellWidth(W, m) >= 1.0f && GridCellHeight(H, m) >= 1.0f;
}

float CPageLayout::SizeCellWidth() const { return float(m_fCellWidth * kPageUnitsPerMm); }
float CPageLayout::SizeCellHeight() const { return float(m_fCellHeight * kPageUnitsPerMm); }
float CPageLayout::SizeColSpacing() const { return float(m_fSizeColSpacing * kPageUnitsPerMm); }
float CPageLayout::SizeRowSpacing() const { return float(m_fSizeRowSpacing * kPageUnitsPerMm); }

void CPageLayoutChange::ApplyTo(CPageLayout& rec) const {
    if (grid) {
        rec.m_nRows = grid->rows;
        rec.m_nCols = grid->cols;
    }
    // Rows or columns below 1 count as 1, so the record always gets at least one cell.
    const size_t n = size_t(std::max(rec.m_nRows, 1) * std::max(rec.m_nCols, 1));
    rec.m_cells.assign(n, CLayoutCell{0, 1, 0});
    // Cells beyond the change's list keep the default {0, 1, 0}, and extra cells in the change are
    // ignored.
    std::copy_n(cells.begin(), std::min(n, cells.size()), rec.m_cells.begin());
    rec.m_bNotChosen = 0;
    rec.m_nArrangeMode = mode;
    if (gridSpacing) {
        rec.m_fRowSpacing = gridSpacing->row;
        rec.m_fColSpacing = gridSpacing->col;
    }
    if (cellSize) {
        rec.m_fCellWidth = cellSize->width;
        rec.m_fCellHeight = cellSize->height;
    }
    if (sizeSpacing) {
        rec.m_fSizeRowSpacing = sizeSpacing->row;
        rec.m_fSizeColSpacing = sizeSpacing->col;
    }
    if (savingMode) rec.m_nSavingMode = *savingMode;
}

}  // namespace quillane
