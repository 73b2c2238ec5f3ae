#pragma once
// The renderer of a picture object (CDrawImage): from the inputs copied off
// the object (CDrawImage::TakeRenderInputs) it loads the picture file at
// the size the picture is needed at, replays the edit records, prepares the
// picture for its fit mode and, for paper, the part it puts down, and the
// object installs the result (CDrawImage::InstallRendering). It reads
// nothing but its inputs, so it may run on any thread. The placement and
// preparation pieces the object shares with it are here too.

#include "common/imageeditop.h"
#include "quillane/document/drawimage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CxImage;
class CxImageBMP;

namespace quillane {

class CPictureRenderer {
public:
    using Inputs = CDrawImage::RenderInputs;
    using Rendering = CDrawImage::Rendering;

    // Loads, replays and scales; reads nothing but `in`.
    static Rendering Render(const Inputs& in);

    // ---------------------------------------------------------------- shared pieces
    // Rounds to int within a range that later arithmetic cannot overflow;
    // not a number counts as 0.
    static int ClampToInt(double v);
    static int64_t ClampCoordinate(int64_t v);
    // A copy of a picture that is written as a picture record, keeping the
    // source's full-size header (a plain copy describes the present size).
    static std::unique_ptr<CxImageBMP> RecordCopy(const CxImage& src);
    // The stored picture: `stored` when its pixels are held, else read back
    // from the layout's record `packed` (null without either, or when memory
    // for it is refused).
    static std::shared_ptr<const CxImage> StoredOf(const std::shared_ptr<const CxImage>& stored,
                                                   const std::shared_ptr<const CPackedPicture>& packed);
    // Resamples to (w, h) when that is a different, non-empty size. A
    // picture that cannot be resampled (too large a result) stays as it is.
    static bool ResampleTo(CxImage& img, int64_t w, int64_t h, int mode);
    // The scale the exact preparation gives a picture of full size (ow, oh)
    // for a target of (tw, th): crop to fit covers the target, the other
    // modes fit inside it and never enlarge a picture smaller than it both
    // ways.
    static float ExactScale(int64_t ow, int64_t oh, int64_t tw, int64_t th, int fitMode);
    // Where a picture of w x h pixels at its own resolution is drawn on
    // paper in its picture area B at a print zoom (printer dots per page
    // unit): sized in page units from that resolution, placed by the fit
    // mode and the pan offsets, which paper leaves as they are (they are
    // limited for the screen's rendering). As on screen, it reaches one row
    // below its place.
    static CRect PaperRect(int w, int h, long xdpi, long ydpi, const CRect& B, int fitMode, float zoom, float panX,
                           float panY);
    // Records past the first `skip` ones.
    static ImageEditOpList TailOf(const ImageEditOpList& ops, size_t skip);
    // Scale of coordinates of edits onto a stored picture (rendered smaller
    // than the full size its header records).
    static float StoredScale(const CxImage& stored);
};

}  // namespace quillane
