/*
 * Holds the table of before/after effects, one row per effect in menu order, and the lookups that
 * the menus, the dialog and the editor make over it. Each lookup walks the table and compares a
 * row's command id with the id or kind asked for. EffectRecord turns the dialog's slider values
 * into the operation record the editor appends. IsNeutralEffect lets the editor skip a levels or
 * balance record that would change nothing. Only the Levels row flags a value as gamma, and its
 * default of 50 is the value IsNeutralEffect treats as unchanged.
 */
#include "quillane/editor/dialogs/effectparams.h"

#include "quillane/editor/editoricons.h"

#include <QtGlobal>

#include <iterator>

namespace quillane {

namespace {

using namespace editorcmd;

// In the menus' order. The gamma slider starts at 1 (0.02): a gamma of 0
// would divide by zero.
const EffectParams kEffects[] = {
    {{kColorize, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Colorize"), "",
      QT_TRANSLATE_NOOP("CImageEditorDlg", "Colorize"), QT_TRANSLATE_NOOP("CImageEditorDlg", "Colori&ze"),
      Place::AdjustColour, EditorIconKind::Colorize},
     QT_TRANSLATE_NOOP("CEffectDlg", "Colorize"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Hue/Saturation"),
     ImageEditOp::OpColorize,
     2,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Hue"), 0, 255, 12, 51},
      {QT_TRANSLATE_NOOP("CEffectDlg", "Saturation"), 0, 255, 50, 51},
      {}}},
    {{kLevels, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Levels"), "",
      QT_TRANSLATE_NOOP("CImageEditorDlg", "Color Levels"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Levels"),
      Place::AdjustColour, EditorIconKind::Levels},
     QT_TRANSLATE_NOOP("CEffectDlg", "Color Levels"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Brightness/Contrast/Gamma"),
     ImageEditOp::OpLevels,
     3,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Brightness"), -200, 200, 0, 20},
      {QT_TRANSLATE_NOOP("CEffectDlg", "Contrast"), -100, 100, 0, 20},
      {QT_TRANSLATE_NOOP("CEffectDlg", "Gamma"), 1, 250, 50, 10, true}}},
    {{kBalance, QT_TRANSLATE_NOOP("CImageEditorDlg", "Color &Balance"), "",
      QT_TRANSLATE_NOOP("CImageEditorDlg", "Color Balance"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Balance"),
      Place::AdjustColour, EditorIconKind::Balance},
     QT_TRANSLATE_NOOP("CEffectDlg", "Color Balance"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Red/Green/Blue"),
     ImageEditOp::OpColorBalance,
     3,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Red"), -255, 255, 0, 51},
      {QT_TRANSLATE_NOOP("CEffectDlg", "Green"), -255, 255, 0, 51},
      {QT_TRANSLATE_NOOP("CEffectDlg", "Blue"), -255, 255, 0, 51}}},
    {{kNoise, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Noise"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Add Noise"),
      nullptr, Place::FilterNeighbour},
     QT_TRANSLATE_NOOP("CEffectDlg", "Add Noise"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Add Noise"),
     ImageEditOp::OpNoise,
     1,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Noise"), 0, 200, 0, 10}}},
    {{kMedian, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Median"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Median"),
      nullptr, Place::FilterNeighbour},
     QT_TRANSLATE_NOOP("CEffectDlg", "Median"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Median"),
     ImageEditOp::OpMedian,
     1,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Median"), 0, 5, 1, 1}}},
    {{kBlur, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Blur..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Blur"),
      nullptr, Place::FilterSmooth},
     QT_TRANSLATE_NOOP("CEffectDlg", "Blur"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Blur"),
     ImageEditOp::OpBlur,
     1,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Blur"), 0, 20, 0, 1}},
     true},
    {{kSoften, QT_TRANSLATE_NOOP("CImageEditorDlg", "So&ften"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Soften"),
      nullptr, Place::FilterSmooth},
     QT_TRANSLATE_NOOP("CEffectDlg", "Soften"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Soften"),
     ImageEditOp::OpSoften,
     1,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Soften"), 0, 20, 0, 1}}},
    {{kSharpen, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Sharpen"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Sharpen"),
      nullptr, Place::FilterSmooth},
     QT_TRANSLATE_NOOP("CEffectDlg", "Sharpen"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Sharpen"),
     ImageEditOp::OpSharpen,
     1,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Sharpen"), 0, 10, 0, 1}}},
    {{kEdge, QT_TRANSLATE_NOOP("CImageEditorDlg", "Ed&ge..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Edge"),
      nullptr, Place::FilterSmooth},
     QT_TRANSLATE_NOOP("CEffectDlg", "Edge"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Edge"),
     ImageEditOp::OpEdge,
     1,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Edge"), 0, 10, 0, 1}}},
    {{kEmboss, QT_TRANSLATE_NOOP("CImageEditorDlg", "Emb&oss"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Emboss"),
      nullptr, Place::FilterSmooth},
     QT_TRANSLATE_NOOP("CEffectDlg", "Emboss"),
     QT_TRANSLATE_NOOP("CEffectDlg", "Emboss"),
     ImageEditOp::OpEmboss,
     1,
     {{QT_TRANSLATE_NOOP("CEffectDlg", "Emboss"), 0, 10, 0, 1}}},
};

}  // namespace

// The span covers every row in declaration order; of these, only the Blur row sets smoothPreview.
std::span<const EffectParams> Effects() { return kEffects; }

const EffectParams& GetEffectParams(EffectKind kind) {
    for (const EffectParams& e : kEffects)
        if (e.command.id == int(kind)) return e;
    // A kind with no row falls back to the first row, Colorize, instead of failing, so a caller
    // always gets a usable row.
    return kEffects[0];
}

bool EffectOfCommand(int id, EffectKind* kind) {
    for (const EffectParams& e : kEffects)
        if (e.command.id == id) {
            *kind = EffectKind(id);
            // *kind is written only when a row matches; on false it keeps whatever the caller had
            // in it.
            return true;
        }
    return false;
}

ImageEditOp EffectRecord(EffectKind kind, const int v[3]) {
    // The row supplies the op code; the switch only decides how many values go with it and how
    // they are scaled.
    const EffectParams& e = GetEffectParams(kind);
    switch (kind) {
    // Masking to the low byte leaves any value inside the rows' 0..255 range unchanged.
    case EffectKind::Colorize: return ImageEditOp(e.op, v[0] & 0xff, v[1] & 0xff);
    // The default gamma position 50 gives p3 = 100, which is 1.00; the lowest position, 1, gives
    // 2.
    case EffectKind::Levels: return ImageEditOp(e.op, v[0], v[1], v[2] * 2);  // hundredths: position x 0.02 x 100
    // Balance passes its three signed offsets, each in -255..255, as they stand.
    case EffectKind::Balance: return ImageEditOp(e.op, v[0], v[1], v[2]);
    // Each single-value effect (noise, median, blur, soften, sharpen, edge, emboss) sends just its
    // one value.
    default: return ImageEditOp(e.op, v[0]);
    }
}

bool IsNeutralEffect(const ImageEditOp& r) {
    // Neutral means levels at their defaults (0, 0, and gamma 100 after the doubling) or a balance
    // of all zeros; colorize and the filters never count as neutral, even at 0.
    return (r.op == ImageEditOp::OpLevels && r.p1 == 0 && r.p2 == 0 && r.p3 == 100) ||
           (r.op == ImageEditOp::OpColorBalance && r.p1 == 0 && r.p2 == 0 && r.p3 == 0);
}

}  // namespace quillane
