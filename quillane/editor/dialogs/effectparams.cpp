#include "quillane/editor/dialogs/effectparams.h"

#include <QtGlobal>

namespace quillane {

namespace {

#define T(s) QT_TRANSLATE_NOOP("CEffectDlg", s)
// The gamma slider starts at 1 (0.02): a gamma of 0 would divide by zero.
const EffectParams kEffects[] = {
    {EffectKind::Colorize,
     T("Colorize"),
     T("Hue/Saturation"),
     ImageEditOp::OpColorize,
     2,
     {{T("Hue"), 0, 255, 12, 51}, {T("Saturation"), 0, 255, 50, 51}, {}}},
    {EffectKind::Levels,
     T("Color Levels"),
     T("Brightness/Contrast/Gamma"),
     ImageEditOp::OpLevels,
     3,
     {{T("Brightness"), -200, 200, 0, 20}, {T("Contrast"), -100, 100, 0, 20}, {T("Gamma"), 1, 250, 50, 10, true}}},
    {EffectKind::Balance,
     T("Color Balance"),
     T("Red/Green/Blue"),
     ImageEditOp::OpColorBalance,
     3,
     {{T("Red"), -255, 255, 0, 51}, {T("Green"), -255, 255, 0, 51}, {T("Blue"), -255, 255, 0, 51}}},
    {EffectKind::Noise, T("Add Noise"), T("Add Noise"), ImageEditOp::OpNoise, 1, {{T("Noise"), 0, 200, 0, 10}}},
    {EffectKind::Median, T("Median"), T("Median"), ImageEditOp::OpMedian, 1, {{T("Median"), 0, 5, 1, 1}}},
    {EffectKind::Blur, T("Blur"), T("Blur"), ImageEditOp::OpBlur, 1, {{T("Blur"), 0, 20, 0, 1}}, true},
    {EffectKind::Soften, T("Soften"), T("Soften"), ImageEditOp::OpSoften, 1, {{T("Soften"), 0, 20, 0, 1}}},
    {EffectKind::Sharpen, T("Sharpen"), T("Sharpen"), ImageEditOp::OpSharpen, 1, {{T("Sharpen"), 0, 10, 0, 1}}},
    {EffectKind::Edge, T("Edge"), T("Edge"), ImageEditOp::OpEdge, 1, {{T("Edge"), 0, 10, 0, 1}}},
    {EffectKind::Emboss, T("Emboss"), T("Emboss"), ImageEditOp::OpEmboss, 1, {{T("Emboss"), 0, 10, 0, 1}}},
};
#undef T

}  // namespace

const EffectParams& GetEffectParams(EffectKind kind) { return kEffects[int(kind)]; }

ImageEditOp EffectRecord(EffectKind kind, const int v[3]) {
    const EffectParams& e = GetEffectParams(kind);
    switch (kind) {
    case EffectKind::Colorize: return ImageEditOp(e.op, v[0] & 0xff, v[1] & 0xff);
    case EffectKind::Levels: return ImageEditOp(e.op, v[0], v[1], v[2] * 2);  // hundredths: position x 0.02 x 100
    case EffectKind::Balance: return ImageEditOp(e.op, v[0], v[1], v[2]);
    default: return ImageEditOp(e.op, v[0]);
    }
}

ImageEditOp EffectPreviewRecord(EffectKind kind, const int v[3]) {
    ImageEditOp r = EffectRecord(kind, v);
    if (GetEffectParams(kind).halfPassesInPreview) r.p1 /= 2;
    return r;
}

bool IsNeutralEffect(const ImageEditOp& r) {
    return (r.op == ImageEditOp::OpLevels && r.p1 == 0 && r.p2 == 0 && r.p3 == 100) ||
           (r.op == ImageEditOp::OpColorBalance && r.p1 == 0 && r.p2 == 0 && r.p3 == 0);
}

}  // namespace quillane
