#pragma once
// The before/after effects of the image editor: each effect's command (its
// menu item), what its dialog shows (caption, values with their ranges and
// defaults) and which operation its results run. An effect is one row of
// the table in effectparams.cpp: the menus, the toolbar, the dialog and
// the editor's dispatch all read it.

#include "common/imageeditop.h"
#include "quillane/editor/editorcommands.h"

namespace quillane {

// An effect is its row's position in the table; the kinds the code names
// are listed here (a row added at the end needs no name of its own).
enum class EffectKind { Colorize, Levels, Balance, Noise, Median, Blur, Soften, Sharpen, Edge, Emboss };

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
    // The After preview runs half the passes (blur shows the effect of the
    // full count on a smaller picture) and is resampled smoothly.
    bool halfPassesInPreview = false;
};

const EffectParams& GetEffectParams(EffectKind kind);
// How many rows the effect table has: the kinds are 0 .. EffectCount() - 1.
int EffectCount();
// The effect command `id` opens; false when it opens none.
bool EffectOfCommand(int id, EffectKind* kind);

// The operation `kind` runs for slider values v (gamma as its slider
// position, 50 = 1.00): the record the editor appends.
ImageEditOp EffectRecord(EffectKind kind, const int values[3]);
// The record the After preview replays (blur: half the passes).
ImageEditOp EffectPreviewRecord(EffectKind kind, const int values[3]);
// Whether the record changes nothing at all (neutral levels or balance),
// so the editor runs nothing for it.
bool IsNeutralEffect(const ImageEditOp& record);

}  // namespace quillane
