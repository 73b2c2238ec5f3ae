#pragma once
// The By Size packing: how prints of one size fill a page, row by row from
// the top and cell by cell from the left, turning a print that only fits
// turned and, in saving mode, falling back on a smaller standard size. The
// arrangement places objects into the cells it yields; the Layout dialog's
// preview draws them.

#include "quillane/document/docgeometry.h"

#include <functional>

namespace quillane {

struct CBySizePacking {
    // All lengths in one unit (page units for standard sizes, see
    // kStandardPrintSizes, which are taken times 100).
    float pageWidth = 0, pageHeight = 0;
    CMarginsF margins;
    float cellWidth = 0, cellHeight = 0;
    float spacingX = 0, spacingY = 0;
    bool savingMode = false;
};

// Yields the cells in order through `place` (left, top, width, height),
// which returns false to end the page. `more` says whether anything waits to
// be placed; packing stops as soon as it says no.
void PackBySize(const CBySizePacking& in, const std::function<bool()>& more,
                const std::function<bool(float x, float y, float w, float h)>& place);

}  // namespace quillane
