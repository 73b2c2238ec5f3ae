#include "quillane/document/picturerenderer.h"

#include "platform/fileio/filenames.h"
#include "platform/image/bandresampler.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/drawing.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "platform/image/ximagebmp.h"
#include "quillane/document/packedpicture.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

namespace quillane {

namespace {

constexpr double kCoordinateLimit = 1.0e9;

bool HasGeometryEdits(const ImageEditOpList& ops) {
    return std::any_of(ops.begin(), ops.end(), [](const ImageEditOpPtr& p) { return p && p->ChangesGeometry(); });
}

// Whether every record that changes the picture's size is a quarter or half
// turn (no crop, no free rotation), and if so whether the turns swap its
// sides: the edited size then follows from the unedited one without a
// replay. Flips and colour edits keep the size.
bool OnlyQuarterTurns(const ImageEditOpList& ops, bool* swapsSides) {
    int turns = 0;
    for (const ImageEditOpPtr& p : ops) {
        if (!p || !p->ChangesGeometry()) continue;
        if (p->op != ImageEditOp::OpRotate) return false;
        const ImageEditOp::Rotation r = ImageEditOp::DecodeRotation(p->p1);
        if (!r.quarter) return false;
        turns += r.quarterTurns;
    }
    *swapsSides = turns % 2 != 0;
    return true;
}

// Whether the records only turn, flip or mark the picture: replayed after a
// reduced decode they give what they give after the full one, shrunk. The
// turns swap its sides as OnlyQuarterTurns says.
bool OnlyTurnsAndFlips(const ImageEditOpList& ops, bool* swapsSides) {
    return OnlyQuarterTurns(ops, swapsSides) && std::all_of(ops.begin(), ops.end(), [](const ImageEditOpPtr& p) {
               return !p || p->op == ImageEditOp::OpNone || p->op == ImageEditOp::OpRotate ||
                      p->op == ImageEditOp::OpFlip;
           });
}

bool DependsOnScale(const ImageEditOpList& ops) {
    return std::any_of(ops.begin(), ops.end(), [](const ImageEditOpPtr& p) { return p && p->DependsOnScale(); });
}

// The size that covers a target of tw x th with a fw x fh frame picture
// (aspect kept); (0, 0) without sizes.
CSize FrameCoverSize(int64_t fw, int64_t fh, int64_t tw, int64_t th) {
    if (fw <= 0 || fh <= 0 || tw <= 0 || th <= 0) return CSize();
    int64_t a = th, b = tw;
    if (a * fw >= fh * b)
        b = fw * a / fh;
    else
        a = fh * b / fw;
    return CSize(int(CPictureRenderer::ClampCoordinate(b)), int(CPictureRenderer::ClampCoordinate(a)));
}

// The fraction a picture of full size (ow, oh) is scaled by for a target of
// (tw, th): its width to the target's or its height, whichever keeps it
// inside (crop to fit: whichever covers the target); a picture smaller both
// ways is not enlarged unless cropped. All sizes positive.
struct FitRatio {
    int64_t num = 1, den = 1;
};
FitRatio ExactFitRatio(int64_t ow, int64_t oh, int64_t tw, int64_t th, int fitMode) {
    const bool crop = fitMode == FIT_CROP;
    if (!crop && oh < th && ow < tw) return {};
    const bool byWidth = (th * ow >= oh * tw) != crop;  // th / tw >= oh / ow, unless cropping
    return byWidth ? FitRatio{tw, ow} : FitRatio{th, oh};
}

// The size a picture of present size (pw, ph) and edited full size (ow, oh)
// is resampled to for a target, and the scale the edits are then replayed
// at; nothing without sizes.
struct ExactSize {
    int64_t w = 0, h = 0;
    float scale = 1.0f;
};
std::optional<ExactSize> ExactPreparedSize(int64_t pw, int64_t ph, int64_t ow, int64_t oh, const CRect& target,
                                           int fitMode) {
    const int64_t tw = target.Width(), th = target.Height();
    if (pw <= 0 || ph <= 0 || ow <= 0 || oh <= 0 || tw <= 0 || th <= 0) return std::nullopt;
    const FitRatio r = ExactFitRatio(ow, oh, tw, th, fitMode);
    return ExactSize{std::max<int64_t>(pw * r.num / r.den, 1), std::max<int64_t>(ph * r.num / r.den, 1),
                     float(r.num) / float(r.den)};
}

// Exact preparation: learns the edited full size (crops and rotations
// replayed on a full copy), records it as the picture's full size, and
// resamples the unedited picture so that the edits replayed at the returned
// scale give the target size.
float PrepareExact(CxImage& pic, const ImageEditOpList& ops, const CRect& target, int fitMode) {
    const int64_t pw = pic.GetWidth(), ph = pic.GetHeight();
    int64_t ow = pw, oh = ph;
    bool swapsSides = false;
    if (OnlyQuarterTurns(ops, &swapsSides)) {
        // Turns only swap the sides: no full-size copy to learn that.
        if (swapsSides) std::swap(ow, oh);
    } else if (pic.IsValid() && HasGeometryEdits(ops)) {
        CxImage copy(pic);
        ReplayImageEdits(copy, ops, 1.0f, ImageEditOp::kRenderExact, true);
        if (copy.IsValid()) {
            ow = copy.GetWidth();
            oh = copy.GetHeight();
        }
    }
    pic.SetOrignWidth((unsigned long)ow);
    pic.SetOrignHeight((unsigned long)oh);

    if (!pic.IsValid()) return 1.0f;
    const std::optional<ExactSize> size = ExactPreparedSize(pw, ph, ow, oh, target, fitMode);
    if (!size || !CPictureRenderer::ResampleTo(pic, size->w, size->h, RS_NEAREST)) return 1.0f;
    return size->scale;
}

// Screen: the stored picture brought to the exact rendering's size, when it
// serves (see RenderInputs::storedMayServe). Its header holds the edited
// full size; a picture whose header does not match its proportions (stored
// by another program) does not serve. Null when it does not.
std::unique_ptr<CxImage> ServingStoredPicture(const CDrawImage::RenderInputs& in, const CRect& target, float* scale) {
    if (!in.storedMayServe || (!in.stored && !in.storedPacked) || in.storedEdits != in.ops.size() ||
        !DependsOnScale(in.ops) || !in.storedAt.isValid())
        return nullptr;
    const std::shared_ptr<const CxImage> held = CPictureRenderer::StoredOf(in.stored, in.storedPacked);
    const CxImage* stored = held.get();
    if (!stored || !stored->IsValid()) return nullptr;
    const int64_t ow = stored->GetOrignWidth(), oh = stored->GetOrignHeight();
    const int64_t sw = stored->GetWidth(), sh = stored->GetHeight();
    if (ow <= 0 || oh <= 0 ||
        std::abs(double(sw) / double(sh) - double(ow) / double(oh)) > 0.01 * double(ow) / double(oh))
        return nullptr;
    const std::optional<ExactSize> size = ExactPreparedSize(ow, oh, ow, oh, target, in.fitMode);
    if (!size || size->w > sw || size->h > sh) return nullptr;
    // Names that are not valid UTF-8 are looked up by their bytes.
    const QDateTime written = fileio::LastModified(in.path);
    if (!written.isValid() || written > in.storedAt) return nullptr;
    std::unique_ptr<CxImage> picture = CPictureRenderer::RecordCopy(*stored);
    if (!CPictureRenderer::ResampleTo(*picture, size->w, size->h, RS_NEAREST)) return nullptr;
    picture->SetOrignWidth((unsigned long)ow);
    picture->SetOrignHeight((unsigned long)oh);
    *scale = size->scale;
    return picture;
}

// Paper: whether a picture prints from the part it puts down (below): an
// opaque picture of 24 bits. One with transparency or a palette is drawn
// from the picture itself.
bool PrintsAsDrawn(const CxImage& picture) {
    return picture.IsValid() && picture.GetBpp() == 24 && picture.GetTransIndex() < 0 && !picture.AlphaIsValid();
}

// Paper: where a picture of w x h pixels at its resolution is placed (D)
// and the part of that which is put down: cut to the picture area in crop
// to fit, else to the sheet. False when nothing is.
bool DrawnPlacement(int w, int h, long xdpi, long ydpi, const CPictureRenderer::Inputs& in, CRect& D, CRect& part) {
    const CRect B = in.target;
    D = CPictureRenderer::PaperRect(w, h, xdpi, ydpi, B, in.fitMode, in.paperZoom, in.panX, in.panY);
    return part.IntersectRect(D, in.fitMode == FIT_CROP ? B : in.paperSheet);
}

// Paper: asked by the decoder of a picture without edits which of its
// pixels the drawn part reads (below), once it knows the size it decodes
// at; told which rectangle of that it made.
class DrawnRegion final : public CxDecodeRegion {
public:
    explicit DrawnRegion(const CPictureRenderer::Inputs& in) : m_in(in) {}
    QRect Needed(uint32_t w, uint32_t h, uint32_t bpp, long xdpi, long ydpi) override {
        CRect D, part;
        if (bpp != 24 || !DrawnPlacement(int(w), int(h), xdpi, ydpi, m_in, D, part)) return QRect();
        return ximage::SampledSource(D.ToQRect(), part.ToQRect(), long(w), long(h));
    }
    void Held(const QRect& held, uint32_t w, uint32_t h) override {
        held_ = held;
        full_ = QSize(int(w), int(h));
    }
    // The rectangle decoded of a picture of full size; empty: all of it.
    QRect held_;
    QSize full_;

private:
    const CPictureRenderer::Inputs& m_in;
};

// Paper: the part of an opaque picture that printing puts down, made where
// the picture is rendered so that drawing it is a plain copy. It is what
// the picture's draw gives on the sheet: the placement from PaperRect, cut
// to the picture area in crop to fit, else to the sheet, from the nearest
// pixels. A picture decoded in part (`region`) gives what the whole one
// would.
void MakeDrawnPicture(const CxImage& picture, const CPictureRenderer::Inputs& in, const DrawnRegion& region,
                      CPictureRenderer::Rendering& out) {
    if (!PrintsAsDrawn(picture)) return;
    const bool part = !region.held_.isEmpty();
    const QSize full = part ? region.full_ : QSize(int(picture.GetWidth()), int(picture.GetHeight()));
    CRect D, drawn;
    if (!DrawnPlacement(full.width(), full.height(), picture.GetXDPI(), picture.GetYDPI(), in, D, drawn)) return;
    out.drawn = part ? ximage::SampledOpaque(picture, D.ToQRect(), drawn.ToQRect(), full, region.held_.topLeft())
                     : ximage::SampledOpaque(picture, D.ToQRect(), drawn.ToQRect());
    if (!out.drawn.isNull()) out.drawnAt = drawn;
}

// No record that does anything.
bool NoEdits(const ImageEditOpList& ops) {
    return std::all_of(ops.begin(), ops.end(),
                       [](const ImageEditOpPtr& p) { return !p || p->op == ImageEditOp::OpNone; });
}

// Brings a picture decoded whole at its full size to its exact size
// (PrepareExact without geometry edits: the nearest pixels) band by band
// while it is decoded, so that a worker holds a few bands of a photo and
// the result instead of the whole photo. The pixels are PrepareExact's. A
// picture whose decoder does not hand its rows on (all but JPEG), or that
// does not fit (CxBandResampler::Fits), comes whole.
class ExactInBands final : public CxRowSink {
public:
    ExactInBands(const CRect& target, int fitMode) : m_target(target), m_fitMode(fitMode) {}

    uint32_t BandRows(uint32_t width, uint32_t height, uint32_t bpp) override {
        m_size = ExactPreparedSize(width, height, width, height, m_target, m_fitMode);
        if (!m_size || !CxBandResampler::Fits(width, height, bpp, long(m_size->w), long(m_size->h), RS_NEAREST)) {
            m_size.reset();
            return 0;
        }
        m_width = width;
        m_height = height;
        // The rows a result row may wait for, the decoder's batches, twice
        // over for a margin.
        const uint64_t rows = 2 * (kDecoderRows +
                                   uint64_t(CxBandResampler::SourceRowsPerResultRow(height, long(m_size->h))));
        return uint32_t(std::min<uint64_t>(rows, height));
    }

    bool RowsDecoded(CxImage& image, uint32_t rowsFromTop) override {
        if (!m_size) return true;
        if (!m_resampler) {
            m_resampler = std::make_unique<CxBandResampler>(image, long(m_size->w), long(m_size->h), RS_NEAREST);
            if (!m_resampler->IsValid()) return false;
        }
        const uint32_t h = image.GetHeight();
        const uint32_t done = m_resampler->Advance(image, rowsFromTop);
        image.SlideBandWindow(h - rowsFromTop, h - done);
        return true;
    }

    // Whether the decode went in bands: Finish() then makes the picture.
    bool Banded() const { return m_resampler != nullptr; }
    // The picture at its exact size and its scale, as PrepareExact gives
    // them; none when the picture is not whole.
    std::optional<float> Finish(CxImage& image) {
        if (!m_resampler || image.GetWidth() != m_width || image.GetHeight() != m_height) return std::nullopt;
        image.SetOrignWidth(m_width);
        image.SetOrignHeight(m_height);
        if (!m_resampler->Finish(image)) return std::nullopt;
        return m_size->scale;
    }

private:
    static constexpr uint64_t kDecoderRows = 32;

    CRect m_target;
    int m_fitMode;
    std::optional<ExactSize> m_size;
    uint32_t m_width = 0, m_height = 0;
    std::unique_ptr<CxBandResampler> m_resampler;
};

}  // namespace

// ------------------------------------------------------------------ shared pieces

int CPictureRenderer::ClampToInt(double v) {
    if (!(v == v)) return 0;
    return int(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

int64_t CPictureRenderer::ClampCoordinate(int64_t v) {
    return std::clamp<int64_t>(v, -int64_t(kCoordinateLimit), int64_t(kCoordinateLimit));
}

std::unique_ptr<CxImageBMP> CPictureRenderer::RecordCopy(const CxImage& src) {
    auto copy = std::make_unique<CxImageBMP>();
    if (src.IsValid()) copy->Copy(src);
    copy->SetOrignHeader(src.GetOrignHeader());
    return copy;
}

std::shared_ptr<const CxImage> CPictureRenderer::StoredOf(const std::shared_ptr<const CxImage>& stored,
                                                          const std::shared_ptr<const CPackedPicture>& packed) {
    if (stored || !packed) return stored;
    return packed->Unpack();
}

bool CPictureRenderer::ResampleTo(CxImage& img, int64_t w, int64_t h, int mode) {
    if (!img.IsValid() || w <= 0 || h <= 0) return false;
    if (w == int64_t(img.GetWidth()) && h == int64_t(img.GetHeight())) return true;
    if (w > int64_t(CxImage::GetMaxWidth()) || h > int64_t(CxImage::GetMaxHeight())) return false;
    return ximage::Resample(img, long(w), long(h), mode);
}

float CPictureRenderer::ExactScale(int64_t ow, int64_t oh, int64_t tw, int64_t th, int fitMode) {
    if (ow <= 0 || oh <= 0 || tw <= 0 || th <= 0) return 1.0f;
    const FitRatio r = ExactFitRatio(ow, oh, tw, th, fitMode);
    return float(r.num) / float(r.den);
}

CRect CPictureRenderer::PaperRect(int w, int h, long xdpi, long ydpi, const CRect& B, int fitMode, float zoom,
                                  float panX, float panY) {
    const double xres = xdpi <= 1 ? 72.0 : double(xdpi);
    const double yres = ydpi <= 1 ? 72.0 : double(ydpi);
    w = ClampToInt(double(w) / xres * 100.0 * zoom);
    h = ClampToInt(double(h) / yres * 100.0 * zoom);
    CRect D = CalcImageRect(w, h, B, fitMode, zoom, panX, panY);
    D.bottom += 1;
    return D;
}

ImageEditOpList CPictureRenderer::TailOf(const ImageEditOpList& ops, size_t skip) {
    if (ops.size() <= skip) return {};
    return ImageEditOpList(ops.begin() + std::ptrdiff_t(skip), ops.end());
}

float CPictureRenderer::StoredScale(const CxImage& stored) {
    const unsigned long full = stored.GetOrignWidth();
    if (full == 0 || !stored.IsValid()) return 1.0f;
    return float(stored.GetWidth()) / float(full);
}

// ------------------------------------------------------------------ rendering

CPictureRenderer::Rendering CPictureRenderer::Render(const Inputs& in) {
    Rendering out;
    out.revision = in.revision;
    const int mode = in.renderMode;
    const CRect T = in.target.Normalized();

    // What the decode takes, drawn from the budget every pool shares and
    // given back once the decoded picture is gone.
    CxMemoryReservation held;
    std::unique_ptr<CxImage> picture;
    DrawnRegion region(in);
    if (mode == ImageEditOp::kRenderExact && (picture = ServingStoredPicture(in, T, &out.scale))) {
        out.fromFile = out.fromStored = true;
    } else {
        picture = std::make_unique<CxImageBMP>();
        // Turns and flips act on whole pixels wherever they are replayed, so a
        // camera photo standing upright by its records decodes reduced too (for
        // the target's sides as the file holds them) and turns the small
        // picture.
        bool swapsSides = false;
        const bool reduced = in.reducedDecode && mode == ImageEditOp::kRenderExact &&
                             OnlyTurnsAndFlips(in.ops, &swapsSides) && T.Width() > 0 && T.Height() > 0 &&
                             (in.fitMode == FIT_CROP || in.fitMode == FIT_SHRINK || in.fitMode == FIT_STRETCH);
        CxDecodeOptions options;
        if (reduced) {
            options = CxPictureSource::ReducedTo(QSize(T.Width(), T.Height()), swapsSides);
            // Crop to fit hides much of a picture on paper: the decoder
            // leaves out what the drawn part does not read.
            if (in.partDecode && in.paperZoom > 0.0f && NoEdits(in.ops)) options.region = &region;
        }
        options.stop = in.stop;
        // A picture decoded whole only to be brought to its exact size goes
        // there as it is decoded.
        ExactInBands bands(T, in.fitMode);
        if (!reduced && mode == ImageEditOp::kRenderExact && !DependsOnScale(in.ops) && !HasGeometryEdits(in.ops))
            options.rowSink = &bands;
        out.fromFile = !in.path.isEmpty() && ximage::Load(*picture, in.path, options, &held) && picture->IsValid();
        if (out.fromFile) {
            out.decodedFrom = QSize(int(picture->GetOrignWidth()), int(picture->GetOrignHeight()));
            out.decodedAt = region.held_.isEmpty() ? QSize(int(picture->GetWidth()), int(picture->GetHeight()))
                                                   : region.full_;
            out.decodedPart = region.held_.isEmpty() ? QRect(QPoint(), out.decodedAt) : region.held_;
        }
        std::optional<float> bandedScale;
        if (out.fromFile && bands.Banded()) {
            bandedScale = bands.Finish(*picture);
            // Rows of it are gone: no picture to go on with.
            if (!bandedScale) {
                picture = std::make_unique<CxImageBMP>();
                out.fromFile = false;
            }
        }
        if (out.fromFile && mode == ImageEditOp::kRenderExact && DependsOnScale(in.ops)) {
            // Filters act on the picture's own pixels, as the editor showed
            // them; only the result is shrunk to the size it is drawn at, so
            // screen and paper look alike and the held picture stays small.
            ReplayImageEdits(*picture, in.ops, 1.0f, mode);
            out.scale = PrepareExact(*picture, {}, T, in.fitMode);
        } else if (out.fromFile) {
            // Paper drawn from a reduced decode is sampled once, from the
            // decoded pixels straight to the dots it covers (MakeDrawnPicture):
            // bringing it to the exact size first would sample it twice. A
            // picture its records turn is turned at that size, not the
            // decoder's.
            if (bandedScale)
                out.scale = *bandedScale;
            else if (mode == ImageEditOp::kRenderExact &&
                     !(reduced && in.paperZoom > 0.0f && !HasGeometryEdits(in.ops) && PrintsAsDrawn(*picture)))
                out.scale = PrepareExact(*picture, in.ops, T, in.fitMode);
            ReplayImageEdits(*picture, in.ops, out.scale, mode);
            if (mode != ImageEditOp::kRenderExact) {
                // Replayed on the whole picture: its size now is the
                // picture's own size after its edits.
                picture->SetOrignWidth(picture->GetWidth());
                picture->SetOrignHeight(picture->GetHeight());
            }
            if (mode != ImageEditOp::kRenderExact && in.forWindow && in.printMode != 0) {
                const CSize fit = CalcDisplayFitSize(int(picture->GetWidth()), int(picture->GetHeight()), T.Width(),
                                                     T.Height(), in.fitMode);
                ResampleTo(*picture, fit.cx, fit.cy, RS_BICUBIC);
            }
        } else if (const std::shared_ptr<const CxImage> stored = StoredOf(in.stored, in.storedPacked);
                   stored && stored->IsValid()) {
            // The picture file is gone or unreadable: the picture stored in the
            // layout stands in for it, with the edits made since it was stored.
            picture = RecordCopy(*stored);
            out.scale = StoredScale(*stored);
            ReplayImageEdits(*picture, TailOf(in.ops, in.storedEdits), out.scale, mode);
        } else {
            return out;
        }
    }
    out.picture = std::move(picture);
    if (out.fromFile && mode == ImageEditOp::kRenderExact && in.pixelRatio > 1.0f) {
        // How much larger the picture came out than for the window's own
        // pixels: a picture smaller than its place is not enlarged for the
        // screen either.
        const int64_t ow = out.picture->GetOrignWidth(), oh = out.picture->GetOrignHeight();
        const float plain = ExactScale(ow, oh, int64_t(T.Width() / in.pixelRatio), int64_t(T.Height() / in.pixelRatio),
                                       in.fitMode);
        if (plain > 0.0f && out.scale > plain) out.pixelRatio = out.scale / plain;
    }

    if (!in.framePath.isEmpty()) {
        // A missing or unreadable frame file leaves an empty frame, which
        // draws nothing.
        out.frame = std::make_unique<CxImage>();
        ximage::Load(*out.frame, in.framePath);
        if (out.frame->IsValid()) {
            const CSize cover = FrameCoverSize(out.frame->GetWidth(), out.frame->GetHeight(), T.Width(), T.Height());
            if (mode == ImageEditOp::kRenderExact)
                ResampleTo(*out.frame, int64_t(cover.cx) * 2, int64_t(cover.cy) * 2, RS_NEAREST);
            else if (in.forWindow && in.printMode != 0)
                ResampleTo(*out.frame, cover.cx, cover.cy, RS_BICUBIC);
        }
    }
    if (in.paperZoom > 0.0f) {
        MakeDrawnPicture(*out.picture, in, region, out);
        if (out.drawn.isNull() && !region.held_.isEmpty()) {
            // A part of the picture that does not print as drawn is no
            // picture to draw: the whole one is.
            Inputs whole = in;
            whole.partDecode = false;
            // The part goes first, and what it holds of the budget with it.
            out.picture.reset();
            held.Release();
            return Render(whole);
        }
        // Only the part drawn is kept while the rendering waits its turn.
        if (!out.drawn.isNull()) out.picture.reset();
    }
    return out;
}

}  // namespace quillane
