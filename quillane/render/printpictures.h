#pragma once
// The pictures of a print job in the order its pages draw them, and what
// each is rendered from for the printer's dots: the list the job's render
// pool works through while the print thread draws the pages. Headless, so
// that the pool and the renders it runs side by side are tried without a
// printer.

#include "quillane/document/drawimage.h"

#include <vector>

namespace quillane {

class CQuillaneDoc;

// What a picture is rendered from for paper: its inputs for the printer's
// dots, decoded no larger than they need. Drawn straight onto the printer
// (`zoom` its dots per page unit, `sheet` its page in dots), it is rendered
// as it is drawn there.
CDrawImage::RenderInputs PrintInputs(const CDrawImage& picture, const CRect& target, float zoom = 0.0f,
                                     const CRect& sheet = CRect());

struct PrintPictures {
    std::vector<CDrawImage*> pictures;             // in the order they are drawn
    std::vector<CDrawImage::RenderInputs> inputs;  // one for each
};

// The pictures of the pages of `order` (the pages as they are sent, copies
// included). Drawn straight onto the printer (`direct`: Normal, Optimize)
// they are rendered for `zoom` printer dots per page unit on `sheet`; else
// (Alpha) for the off-screen page of one pixel per page unit.
PrintPictures CollectPrintPictures(CQuillaneDoc& doc, const std::vector<int>& order, bool direct, float zoom,
                                   const CRect& sheet);

}  // namespace quillane
