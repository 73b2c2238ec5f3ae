/*
 * Encodes rotation angles, reads and writes picture edit records in a 16-bit or full-width field
 * form chosen by file version, and replays each record on a CxImage. Replay looks a record's code
 * up in kReplayRows, whose order static_asserts tie to the codes; each step returns Done,
 * Unchanged, Failed or Refused, words its own refusals, and leaves failures for Replay to word.
 * ReplayList walks a list, stops at cancellation, keeps the first failure as the error and
 * collects refusals as notes without stopping. The orientation helpers turn an orientation number
 * into rotate and flip records replayed the same way.
 */
#include "common/imageeditop.h"

#include "platform/archive/archive.h"
#include "platform/image/ops/alpha.h"
#include "platform/image/ops/colour.h"
#include "platform/image/ops/depth.h"
#include "platform/image/ops/filters.h"
#include "platform/image/ops/octreequantizer.h"
#include "platform/image/ops/redeye.h"
#include "platform/image/ops/transform.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

// ------------------------------------------------------------------- rotation angles

int32_t ImageEditOp::EncodeFreeRotation(int32_t thousandths) {
    // A free angle equal to one of the four turn values is moved up by kFreeRotationBase so
    // DecodeRotation cannot read it as a quarter turn; every other angle is stored as it is.
    switch (thousandths) {
    case kTurnRight:
    case kTurnHalf:
    case kTurnLeft:
    case kTurnFull: return kFreeRotationBase + thousandths;
    default: return thousandths;
    }
}

// Exact turn values become quarter turns, with 0 and kTurnFull as none; any other value is a free
// angle in thousandths of a degree with the base taken off when present, so kFreeRotationBase +
// kTurnRight decodes to the free angle kTurnRight / 1000 degrees.
ImageEditOp::Rotation ImageEditOp::DecodeRotation(int32_t value) {
    Rotation r;
    switch (value) {
    case 0:
    case kTurnFull: return r;
    case kTurnRight: r.quarterTurns = 1; return r;
    case kTurnHalf: r.quarterTurns = 2; return r;
    case kTurnLeft: r.quarterTurns = 3; return r;
    default: break;
    }
    r.quarter = false;
    const int64_t v = value >= kFreeRotationBase ? int64_t(value) - kFreeRotationBase : int64_t(value);
    r.degrees = float(v) * 0.001f;
    return r;
}

// ------------------------------------------------------------------- archive form

bool ImageEditOp::HasWideParameters(double fileVersion) { return fileVersion >= kWideParametersVersion - 1e-9; }

// Only these are sign-extended when a 16-bit word is widened: Levels p1 and p2, ColorBalance p1 to
// p3; every other parameter is zero-extended.
bool ImageEditOp::IsSignedParameter(int32_t code, int index) {
    switch (code) {
    case OpLevels: return index == 1 || index == 2;
    case OpColorBalance: return index >= 1 && index <= 3;
    default: return false;
    }
}

namespace {

// The five values in the 16-bit form, and back as a reader widens them.
std::array<uint16_t, 5> NarrowWords(const ImageEditOp& rec) {
    // Keeps the low 16 bits of each field; anything above is lost, which FitsNarrowForm detects.
    return {uint16_t(uint32_t(rec.op) & 0xffffu), uint16_t(uint32_t(rec.p1) & 0xffffu),
            uint16_t(uint32_t(rec.p2) & 0xffffu), uint16_t(uint32_t(rec.p3) & 0xffffu),
            uint16_t(uint32_t(rec.p4) & 0xffffu)};
}

// Signed parameters come back in -32768..32767 and the rest in 0..65535, so the word 0xFFFF reads
// as -1 for Levels p1 but as 65535 for Noise p1.
ImageEditOp FromNarrowWords(const std::array<uint16_t, 5>& words) {
    ImageEditOp rec;
    rec.op = words[0];
    int32_t* params[4] = {&rec.p1, &rec.p2, &rec.p3, &rec.p4};
    for (int i = 1; i < 5; ++i)
        *params[i - 1] = ImageEditOp::IsSignedParameter(rec.op, i) ? int32_t(int16_t(words[size_t(i)]))
                                                                   : int32_t(words[size_t(i)]);
    return rec;
}

}  // namespace

// A record fits when narrowing and widening it again gives it back unchanged: Levels p1 = -1 fits,
// but Noise p1 = 70000 narrows to 4464 and does not.
bool ImageEditOp::FitsNarrowForm() const { return FromNarrowWords(NarrowWords(*this)) == *this; }

bool ImageEditsFitNarrowForm(const ImageEditOpList& ops) {
    // Null entries count as fitting, since SerializeImageEdits stores them as default records.
    return std::all_of(ops.begin(), ops.end(), [](const ImageEditOpPtr& p) { return !p || p->FitsNarrowForm(); });
}

// The file version alone picks the form, so data must be read with the version it was written
// under; the wide form keeps op and the four parameters at full width, the narrow form five 16-bit
// words.
void ImageEditOp::Serialize(CArchive& ar, double fileVersion) {
    const bool wide = HasWideParameters(fileVersion);
    if (ar.IsStoring()) {
        if (wide) {
            ar << op << p1 << p2 << p3 << p4;
        } else {
            for (uint16_t w : NarrowWords(*this)) ar << w;
        }
        return;
    }
    if (wide) {
        ar >> op >> p1 >> p2 >> p3 >> p4;
        return;
    }
    std::array<uint16_t, 5> words{};
    for (uint16_t& w : words) ar >> w;
    *this = FromNarrowWords(words);
}

// Stores a count and then each record; loading fills a fresh list and replaces ops only after
// every record is read, so if reading throws, ops keeps its old contents.
void SerializeImageEdits(CArchive& ar, ImageEditOpList& ops, double fileVersion) {
    if (ar.IsStoring()) {
        ar << int32_t(ops.size());
        for (const ImageEditOpPtr& p : ops) {
            ImageEditOp rec = p ? *p : ImageEditOp();
            rec.Serialize(ar, fileVersion);
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    // The count is checked against kMaxImageEdits and against the bytes left at StoredSize bytes
    // per record before anything is reserved, so a bad count throws instead of reserving a huge
    // list.
    const size_t each = ImageEditOp::StoredSize(fileVersion);
    if (count < 0 || count > kMaxImageEdits || size_t(count) > ar.BytesLeft() / each)
        throw CArchiveException(CArchiveException::badIndex, QStringLiteral("picture edit count %1").arg(count));
    ImageEditOpList loaded;
    loaded.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto rec = std::make_shared<ImageEditOp>();
        rec->Serialize(ar, fileVersion);
        loaded.push_back(std::move(rec));
    }
    ops = std::move(loaded);
}

// ------------------------------------------------------------------- replay

namespace {

// v * s truncated toward zero, kept within the int32 range.
int32_t Scaled(int32_t v, float s) {
    // A NaN product gives 0, since NaN alone is unequal to itself; values past either end clamp,
    // so 2000000000 scaled by 2 gives the int32 maximum.
    const double d = double(v) * double(s);
    if (!(d == d)) return 0;
    const double t = std::trunc(d);
    if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(t);
}

// A 3 x 3 kernel with the divisor and offset ximage::Filter takes along with it.
struct Kernel {
    long k[9];
    long divisor;
    long offset;
};

// Rows from the top.
const Kernel kKernels[5] = {
    {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0},           // blur
    {{1, 1, 1, 1, 8, 1, 1, 1, 1}, 16, 0},          // soften
    {{-1, -1, -1, -1, 15, -1, -1, -1, -1}, 7, 0},  // sharpen
    {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 0, 0},   // edge
    {{-1, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 127},        // emboss
};

// Reduces to 16 (bits 4) or 256 (bits 8) colours through an octree palette.
bool ReduceColors(CxImage& img, uint32_t bits) {
    // Only a deeper picture is quantised: it is first brought to 24 bits, the octree builds a
    // table of 1 << bits colours (16 or 256) and DecreaseBpp maps onto it; a shallower picture is
    // just widened to bits.
    if (img.GetBpp() > bits) {
        if (img.GetBpp() != 24 && !ximage::IncreaseBpp(img, 24)) return false;
        const unsigned colors = 1u << bits;
        COctreeQuantizer q(colors, 7);
        q.ProcessImage(img);
        RGBQUAD pal[256] = {};
        q.GetColorTable(pal, colors);
        if (!ximage::DecreaseBpp(img, bits, true, pal, colors)) return false;
    }
    if (img.GetBpp() < bits) return ximage::IncreaseBpp(img, bits);
    return true;
}

// What one replay step needs besides the record and the picture.
struct ReplayContext {
    // Factor from record coordinates to the picture's pixels, applied through Scaled by the crop,
    // transparency and red-eye steps.
    float scale;
    int renderMode;
    // Null when the caller wants no wording; Say then does nothing.
    QString* message;
    void Say(const QString& t) const {
        if (message) *message = t;
    }
};

// One row's replay. Done and Failed tell whether the picture operation
// succeeded (Replay words the failure); a Refused step has said why itself.
using Result = ImageEditOp::Result;
using ReplayStep = Result (*)(const ImageEditOp& rec, CxImage& image, const ReplayContext& ctx);

Result Ran(bool ok) { return ok ? Result::Done : Result::Failed; }

Result ReplayCrop(const ImageEditOp& rec, CxImage& image, const ReplayContext& ctx) {
    // Refused only when the scaled rectangle, clipped to the picture, is empty: with a
    // 100-pixel-wide picture, l = 120 gives max(120, 0) = 120 >= min(r, 100).
    const long l = Scaled(rec.p1, ctx.scale), t = Scaled(rec.p2, ctx.scale), r = Scaled(rec.p3, ctx.scale),
               b = Scaled(rec.p4, ctx.scale);
    if (std::max(l, 0L) >= std::min(r, long(image.GetWidth())) ||
        std::max(t, 0L) >= std::min(b, long(image.GetHeight()))) {
        ctx.Say(QStringLiteral("Crop rectangle (%1, %2, %3, %4) lies outside the %5 x %6 picture")
                    .arg(l)
                    .arg(t)
                    .arg(r)
                    .arg(b)
                    .arg(image.GetWidth())
                    .arg(image.GetHeight()));
        return Result::Refused;
    }
    return Ran(ximage::Crop(image, l, t, r, b));
}

Result ReplayRotate(const ImageEditOp& rec, CxImage& image, const ReplayContext& ctx) {
    const ImageEditOp::Rotation rot = ImageEditOp::DecodeRotation(rec.p1);
    if (!rot.quarter) {
        // For a free angle, the low bytes of p2..p4 make the corner colour passed to Rotate2;
        // exact render mode selects nearest-neighbour sampling and any other mode bicubic.
        const RGBQUAD corner = MakeRGBQuad(rec.p2 & 0xff, rec.p3 & 0xff, rec.p4 & 0xff, 0);
        return Ran(ximage::Rotate2(image, rot.degrees, nullptr,
                                   ctx.renderMode == ImageEditOp::kRenderExact ? IM_NEAREST : IM_BICUBIC,
                                   OM_TRANSPARENT, &corner, true, false));
    }
    switch (rot.quarterTurns) {
    case 1: return Ran(ximage::RotateRight(image));
    case 2: return Ran(ximage::Rotate180(image));
    case 3: return Ran(ximage::RotateLeft(image));
    // Zero quarter turns, from 0 or kTurnFull, change nothing.
    default: return Result::Unchanged;
    }
}

Result ReplayFlip(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    // p1 asks for a vertical flip and p2 for a mirror; both may run, and the mirror is skipped
    // when the flip failed.
    if (!rec.p1 && !rec.p2) return Result::Unchanged;
    bool ok = true;
    if (rec.p1) ok = ximage::Flip(image);
    if (ok && rec.p2) ok = ximage::Mirror(image);
    return Ran(ok);
}

Result ReplayColorize(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    return Ran(ximage::Colorize(image, uint8_t(rec.p1 & 0xff), uint8_t(rec.p2 & 0xff), 1.0f));
}

Result ReplayLevels(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    // p1 and p2 go to Light and p3 is gamma in hundredths, so 100 is 1.0 and the no-op value;
    // progress is split 0..40 for Light and 41..100 for Gamma.
    if (rec.p1 == 0 && rec.p2 == 0 && rec.p3 == 100) return Result::Unchanged;
    image.SetProgressRange(0, 40);
    bool ok = ximage::Light(image, rec.p1, rec.p2);
    image.SetProgressRange(41, 100);
    ok = ok && ximage::Gamma(image, float(rec.p3) * 0.01f);
    return Ran(ok);
}

Result ReplayColorBalance(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    if (rec.p1 == 0 && rec.p2 == 0 && rec.p3 == 0) return Result::Unchanged;
    return Ran(ximage::ShiftRGB(image, rec.p1, rec.p2, rec.p3));
}

Result ReplayGrayScale(const ImageEditOp&, CxImage& image, const ReplayContext&) {
    if (image.IsGrayScale()) return Result::Unchanged;
    return Ran(ximage::GrayScale(image));
}

Result ReplayBlackWhite(const ImageEditOp&, CxImage& image, const ReplayContext&) {
    // A deeper picture goes up to 24 bits first, then down to 1 bit.
    if (image.GetBpp() <= 1) return Result::Unchanged;
    return Ran(ximage::IncreaseBpp(image, 24) && ximage::DecreaseBpp(image, 1, false, nullptr));
}

Result ReplayReduceColors(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    const uint32_t bits = rec.op == ImageEditOp::Op16Colors ? 4 : 8;
    // Op16Colors aims at 4 bits and every other code that reaches here at 8; a picture already at
    // that depth is left alone.
    if (image.GetBpp() == bits) return Result::Unchanged;
    return Ran(ReduceColors(image, bits));
}

Result ReplayTrueColor(const ImageEditOp&, CxImage& image, const ReplayContext&) {
    if (image.GetBpp() >= 24) return Result::Unchanged;
    return Ran(ximage::IncreaseBpp(image, 24));
}

Result ReplayNoise(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    if (rec.p1 <= 0) return Result::Unchanged;
    return Ran(ximage::Noise(image, rec.p1));
}

Result ReplayMedian(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    if (rec.p1 <= 1) return Result::Unchanged;
    return Ran(ximage::Median(image, rec.p1));
}

Result ReplayErode(const ImageEditOp&, CxImage& image, const ReplayContext&) { return Ran(ximage::Erode(image, 2)); }

Result ReplayDilate(const ImageEditOp&, CxImage& image, const ReplayContext&) { return Ran(ximage::Dilate(image, 2)); }

// Blur, soften, sharpen, edge and emboss: p1 passes of their kernel.
Result ReplayKernel(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    // Passes are capped at kMaxFilterPasses and share the progress range equally: 3 passes give
    // step 33 and ranges 0..33, 33..66, 66..99; a failed pass ends the loop.
    const int32_t passes = std::min(rec.p1, ImageEditOp::kMaxFilterPasses);
    if (passes <= 0) return Result::Unchanged;
    // The filter codes run consecutively from OpBlur, so the offset indexes kKernels, whose size a
    // static_assert below ties to that span.
    const Kernel& k = kKernels[rec.op - ImageEditOp::OpBlur];
    const long step = 100 / passes;
    bool ok = true;
    for (int32_t i = 0; i < passes && ok; ++i) {
        image.SetProgressRange(i * step, (i + 1) * step);
        ok = ximage::Filter(image, k.k, 3, k.divisor, k.offset);
    }
    return Ran(ok);
}

Result ReplayTransparency(const ImageEditOp& rec, CxImage& image, const ReplayContext& ctx) {
    // A nonzero p1 clears the transparent index; otherwise p2 and p3 pick the pixel whose index
    // and colour become transparent.
    if (rec.p1 != 0) {
        image.SetTransIndex(-1);
        return Result::Done;
    }
    const long x = Scaled(rec.p2, ctx.scale);
    // p3 is flipped vertically: with a picture 100 high and p3 scaled to 10, y = 100 - 10 - 1 =
    // 89.
    const long y = long(image.GetHeight()) - long(Scaled(rec.p3, ctx.scale)) - 1;
    if (!image.IsInside(x, y)) {
        ctx.Say(QStringLiteral("Transparency point (%1, %2) lies outside the %3 x %4 picture")
                    .arg(Scaled(rec.p2, ctx.scale))
                    .arg(Scaled(rec.p3, ctx.scale))
                    .arg(image.GetWidth())
                    .arg(image.GetHeight()));
        return Result::Refused;
    }
    // Only the low byte of the pixel index is kept as the transparent index.
    image.SetTransIndex(image.GetPixelIndex(x, y) & 0xff);
    image.SetTransColor(image.GetPixelColor(x, y, true));
    return Result::Done;
}

// The alpha channel taken from the picture's inverted grey values.
bool AlphaFromInvertedGrey(CxImage& image) {
    // Works on a second CxImage built from the picture; a failure there passes its error on to the
    // picture only when the picture has none of its own.
    CxImage grey(image, true, false, false);
    const bool ok = grey.IsValid() && ximage::IncreaseBpp(grey, 8) && ximage::Negative(grey) &&
                    ximage::GrayScale(grey) && ximage::AlphaSet(image, grey);
    if (!ok && grey.GetLastError().size() && image.GetLastError().isEmpty()) image.SetLastError(grey.GetLastError());
    return ok;
}

Result ReplayAlpha(const ImageEditOp& rec, CxImage& image, const ReplayContext&) {
    // The low byte of p1 selects the action: 0 creates an alpha channel set to 255 if there is
    // none and sets its maximum to p2's low byte, 1 deletes it, 2 strips it with white as the
    // transparent colour, 3 inverts an existing one, 4 builds it from inverted grey; other values
    // leave the picture alone.
    switch (rec.p1 & 0xff) {
    case 0: {
        bool ok = true;
        if (!image.AlphaIsValid()) {
            ok = image.AlphaCreate();
            if (ok) image.AlphaSet(uint8_t(255));
        }
        image.AlphaSetMax(uint8_t(rec.p2 & 0xff));
        return Ran(ok);
    }
    case 1:
        image.AlphaDelete();
        image.AlphaSetMax(255);
        return Result::Done;
    case 2: image.SetTransColor(MakeRGBQuad(255, 255, 255, 0)); return Ran(ximage::AlphaStrip(image));
    case 3:
        if (!image.AlphaIsValid()) return Result::Unchanged;
        return Ran(ximage::AlphaInvert(image));
    case 4: return Ran(AlphaFromInvertedGrey(image));
    default: return Result::Unchanged;
    }
}

Result ReplayRedEye(const ImageEditOp& rec, CxImage& image, const ReplayContext& ctx) {
    // Refused when the rectangle is inverted or lies wholly left of, above, right of or below the
    // picture; a rectangle that only overlaps the picture is passed to FixRedEyes as it is.
    const CRect r(Scaled(rec.p1, ctx.scale), Scaled(rec.p2, ctx.scale), Scaled(rec.p3, ctx.scale),
                  Scaled(rec.p4, ctx.scale));
    if (r.left > r.right || r.top > r.bottom || r.right < 0 || r.bottom < 0 || r.left >= long(image.GetWidth()) ||
        r.top >= long(image.GetHeight())) {
        ctx.Say(QStringLiteral("Red-eye rectangle (%1, %2, %3, %4) lies outside the %5 x %6 picture")
                    .arg(r.left)
                    .arg(r.top)
                    .arg(r.right)
                    .arg(r.bottom)
                    .arg(image.GetWidth())
                    .arg(image.GetHeight()));
        return Result::Refused;
    }
    ximage::FixRedEyes(image, r);
    return Result::Done;
}

// Pairs a code with its step so the static_asserts below can check the table's order.
struct ReplayRow {
    ImageEditOp::Code code;
    ReplayStep step;  // null: nothing to replay
};

// One row per operation code, in code order, so a code is its row's index.
constexpr ReplayRow kReplayRows[] = {
    {ImageEditOp::OpNone, nullptr},
    {ImageEditOp::OpCrop, ReplayCrop},
    {ImageEditOp::OpRotate, ReplayRotate},
    {ImageEditOp::OpFlip, ReplayFlip},
    {ImageEditOp::OpColorize, ReplayColorize},
    {ImageEditOp::OpLevels, ReplayLevels},
    {ImageEditOp::OpColorBalance, ReplayColorBalance},
    {ImageEditOp::OpGrayScale, ReplayGrayScale},
    {ImageEditOp::OpBlackWhite, ReplayBlackWhite},
    {ImageEditOp::Op16Colors, ReplayReduceColors},
    {ImageEditOp::Op256Colors, ReplayReduceColors},
    {ImageEditOp::OpTrueColor, ReplayTrueColor},
    {ImageEditOp::OpNoise, ReplayNoise},
    {ImageEditOp::OpMedian, ReplayMedian},
    {ImageEditOp::OpErode, ReplayErode},
    {ImageEditOp::OpDilate, ReplayDilate},
    {ImageEditOp::OpBlur, ReplayKernel},
    {ImageEditOp::OpSoften, ReplayKernel},
    {ImageEditOp::OpSharpen, ReplayKernel},
    {ImageEditOp::OpEdge, ReplayKernel},
    {ImageEditOp::OpEmboss, ReplayKernel},
    {ImageEditOp::OpTransparency, ReplayTransparency},
    {ImageEditOp::OpAlpha, ReplayAlpha},
    {ImageEditOp::OpRedEye, ReplayRedEye},
};

// Runs at compile time, so a code added without a row at its own index fails to build.
constexpr bool RowsInCodeOrder() {
    for (size_t i = 0; i < std::size(kReplayRows); ++i)
        if (kReplayRows[i].code != int32_t(i)) return false;
    return true;
}
static_assert(RowsInCodeOrder(), "each replay row sits at the index of its operation code");
static_assert(std::size(kReplayRows) == size_t(ImageEditOp::OpRedEye) + 1, "every operation code has a replay row");
static_assert(std::size(kKernels) == size_t(ImageEditOp::OpEmboss - ImageEditOp::OpBlur) + 1,
              "every filter code has a kernel");

ReplayStep StepOf(int32_t code) {
    // Codes outside the table, negative or too large, get no step and replay as Unchanged.
    if (code < 0 || size_t(code) >= std::size(kReplayRows)) return nullptr;
    return kReplayRows[size_t(code)].step;
}

}  // namespace

ImageEditOp::Result ImageEditOp::Replay(CxImage& image, float scale, int renderMode, QString* message) const {
    const ReplayContext ctx{scale, renderMode, message};
    // An empty picture is reported only for a real operation; OpNone on an empty picture stays
    // silent.
    if (!image.IsValid()) {
        if (op != OpNone) ctx.Say(QStringLiteral("The picture has no pixels"));
        return Result::Unchanged;
    }
    // Resets the progress range that the levels and filter steps narrow.
    image.SetProgressRange(0, 100);
    const ReplayStep step = StepOf(op);
    if (!step) return Result::Unchanged;
    const Result result = step(*this, image, ctx);
    // Failure wording prefers cancellation, then the picture's last error, then a generic message
    // naming the code.
    if (result == Result::Failed)
        ctx.Say(image.Cancelled()
                    ? QStringLiteral("Cancelled")
                    : (image.GetLastError().isEmpty() ? QStringLiteral("Picture operation %1 failed").arg(op)
                                                      : image.GetLastError()));
    return result;
}

namespace {
// Records are skipped when null or, with geometryOnly, when they do not change geometry; only the
// first failure's message reaches error, later failures just keep ok false, and refusals add a
// note without ending the walk.
template <class List, class Get>
bool ReplayList(CxImage& image, const List& ops, float scale, int renderMode, bool geometryOnly, QString* error,
                QStringList* notes, Get get) {
    bool ok = true;
    for (const auto& item : ops) {
        const ImageEditOp* rec = get(item);
        if (!rec || (geometryOnly && !rec->ChangesGeometry())) continue;
        // Checked before each record, cancellation ends the walk at once; its text reaches error
        // only when no failure was recorded earlier.
        if (image.Cancelled()) {
            if (error && ok) *error = QStringLiteral("Cancelled");
            return false;
        }
        QString msg;
        switch (rec->Replay(image, scale, renderMode, &msg)) {
        case ImageEditOp::Result::Failed:
            if (error && ok) *error = msg;
            ok = false;
            break;
        case ImageEditOp::Result::Refused:
            if (notes) notes->append(msg);
            break;
        default: break;
        }
    }
    return ok;
}
}  // namespace

// The two overloads differ only in how an item yields its record: through a shared pointer,
// possibly null, or by address.
bool ReplayImageEdits(CxImage& image, const ImageEditOpList& ops, float scale, int renderMode, bool geometryOnly,
                      QString* error, QStringList* notes) {
    return ReplayList(image, ops, scale, renderMode, geometryOnly, error, notes,
                      [](const ImageEditOpPtr& p) { return p.get(); });
}

bool ReplayImageEdits(CxImage& image, const std::vector<ImageEditOp>& ops, float scale, int renderMode,
                      bool geometryOnly, QString* error, QStringList* notes) {
    return ReplayList(image, ops, scale, renderMode, geometryOnly, error, notes,
                      [](const ImageEditOp& r) { return &r; });
}

// Maps orientation numbers 2..8 to the turn and flip records replayed for them, in order;
// orientation 5, for example, turns right and then mirrors, and any other number gives no records.
std::vector<ImageEditOp> OrientationEdits(int orientation) {
    using Op = ImageEditOp;
    // p1 = 0 and p2 = 1: a mirror with no vertical flip.
    const Op mirror(Op::OpFlip, 0, 1);
    switch (orientation) {
    case 2: return {mirror};
    case 3: return {Op(Op::OpRotate, Op::kTurnHalf)};
    case 4: return {Op(Op::OpFlip, 1, 0)};
    case 5: return {Op(Op::OpRotate, Op::kTurnRight), mirror};
    case 6: return {Op(Op::OpRotate, Op::kTurnRight)};
    case 7: return {Op(Op::OpRotate, Op::kTurnLeft), mirror};
    case 8: return {Op(Op::OpRotate, Op::kTurnLeft)};
    default: return {};
    }
}

ImageEditOpList OrientationEditList(const QString& path) {
    const std::vector<ImageEditOp> turns = OrientationEdits(CxPictureSource::RecordedOrientation(path));
    ImageEditOpList list;
    if (turns.empty()) return list;
    // A non-empty list starts with an OpNone record, which replays as nothing, ahead of the turns.
    list.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpNone));
    for (const ImageEditOp& op : turns) list.push_back(std::make_shared<ImageEditOp>(op));
    return list;
}

bool TurnUpright(CxImage& image, int orientation) {
    const std::vector<ImageEditOp> turns = OrientationEdits(orientation);
    // No turns or an empty picture count as success; otherwise the turns replay at scale 1 with
    // exact rendering, and a failure gives false.
    return turns.empty() || !image.IsValid() || ReplayImageEdits(image, turns, 1.0f, ImageEditOp::kRenderExact);
}
