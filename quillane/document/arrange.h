#pragma once
// Automatic arrangement: the scopes of CQuillaneDoc::ArrangeObjects and the
// standard print sizes that By Size pages fall back on in saving mode.

namespace quillane {

// Scopes of CQuillaneDoc::ArrangeObjects.
enum ArrangeScope {
    // The document's arrange range; objects move onto the pages they land on.
    ARRANGE_SCOPE_RANGE = 0,
    // Every page; objects stay on their own page.
    ARRANGE_SCOPE_ALL = 2,
};

// A standard print size in inches.
struct CPrintSize {
    float width;
    float height;
};

// The 20 standard print sizes, smallest first (index 0 is size 1).
constexpr int kStandardPrintSizeCount = 20;
extern const CPrintSize kStandardPrintSizes[kStandardPrintSizeCount];

}  // namespace quillane
