/*
 * Builds a print job's list of pictures and the render inputs for each, with decodes reduced to
 * what the paper needs, plus the printer's zoom and sheet when the pages are drawn straight onto
 * it.
 */
#include "quillane/render/printpictures.h"

#include "quillane/document/quillanedoc.h"

namespace quillane {

CDrawImage::RenderInputs PrintInputs(const CDrawImage& picture, const CRect& target, float zoom, const CRect& sheet) {
    CDrawImage::RenderInputs in = picture.TakeRenderInputs(nullptr, target);
    in.reducedDecode = true;
    in.paperZoom = zoom;
    in.paperSheet = sheet;
    return in;
}

PrintPictures CollectPrintPictures(CQuillaneDoc& doc, const std::vector<int>& order, bool direct, float zoom,
                                   const CRect& sheet) {
    PrintPictures out;
    // Each page in `order` scans every object, so a page repeated for copies adds its pictures
    // again; pictures[i] and inputs[i] are pushed together.
    for (int page : order)
        for (const auto& obj : doc.GetObjects())
            if (auto* picture = dynamic_cast<CDrawImage*>(obj.get()); picture && obj->m_nPage == page) {
                out.inputs.push_back(direct ? PrintInputs(*picture, picture->PrintTargetAt(zoom), zoom, sheet)
                                            : PrintInputs(*picture, picture->PrintTargetAt(zoom)));
                out.pictures.push_back(picture);
            }
    return out;
}

}  // namespace quillane
