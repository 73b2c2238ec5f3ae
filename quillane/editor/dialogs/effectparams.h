#pragma once
// The before/after effects of the image editor: each effect's command (its
// menu item), what its dialog shows (caption, values with their ranges and
// defaults) and which operation its results run. An effect is one row of
// the table in effectparams.cpp: the menus, the toolbar, the dialog and
// the editor's dispatch all read it.

#include "common/imageeditop.h"
#include "quillane/editor/editorcommands.h"

#include <span>

namespace quillane {

// An effect is the command that opens it: a new effect is a command id in
// editorcommands.h, a name here and a row of the table.
enum class EffectKind : int {
    Colorize = editorcmd::kColorize,
    Levels = editorcmd::kLevels,
    Balance = editorcmd::kBalance,
    Noise = editorcmd::kNoise,
    Median = editorcmd::kMedian,
    Blur = editorcmd::kBlur,
    Soften = editorcmd::kSoften,
    Sharpen = editorcmd::kSharpen,
    Edge = editorcmd::kEdge,
    Emboss = editorcmd::kEmboss,
};

struct EffectValue {
    const char* label;  // under the slider
    int minimum, maximum, defaultValue;
    int tickInterval;
    bool gamma = false;  // the slider runs in steps of 0.02 and the edit shows "%.2f"
};

struct EffectParams {
    editorcmd::Command command;  // the menu item that opens the dialog
    const char* caption;         // window title
    const char* group;           // title of the values' group box
    int op;                      // the editor operation the results run
    int valueCount;
    EffectValue values[3];
    // The previews are resampled smoothly (a blur's After would else show
    // the sharp steps of a nearest-pixel shrink).
    bool smoothPreview = false;
};

// Every row of the effect table, in the order of the menus.
std::span<const EffectParams> Effects();
// The row of `kind` (the table test checks that every kind has one).
const EffectParams& GetEffectParams(EffectKind kind);
// The effect command `id` opens; false when it opens none.
bool EffectOfCommand(int id, EffectKind* kind);

// The operation `kind` runs for slider values v (gamma as its slider
// position, 50 = 1.00): the record the editor appends.
ImageEditOp EffectRecord(EffectKind kind, const int values[3]);
// Whether the record changes nothing at all (neutral levels or balance),
// so the editor runs nothing for it.
bool IsNeutralEffect(const ImageEditOp& record);

}  // namespace quillane
