#pragma once
// The ten before/after effects of the image editor: what each dialog shows
// (caption, values with their ranges and defaults) and which operation its
// results run.

#include "common/imageeditop.h"

namespace quillane {

enum class EffectKind { Colorize, Levels, Balance, Noise, Median, Blur, Soften, Sharpen, Edge, Emboss };

struct EffectValue {
    const char* label;  // under the slider
    int minimum, maximum, defaultValue;
    int tickInterval;
    bool gamma = false;  // the slider runs in steps of 0.02 and the edit shows "%.2f"
};

struct EffectParams {
    EffectKind kind;
    const char* caption;  // window title
    const char* group;    // title of the values' group box
    int op;               // the editor operation the results run
    int valueCount;
    EffectValue values[3];
    // The After preview runs half the passes (blur shows the effect of the
    // full count on a smaller picture) and is resampled smoothly.
    bool halfPassesInPreview = false;
};

const EffectParams& GetEffectParams(EffectKind kind);

// The operation `kind` runs for slider values v (gamma as its slider
// position, 50 = 1.00): the record the editor appends.
ImageEditOp EffectRecord(EffectKind kind, const int values[3]);
// The record the After preview replays (blur: half the passes).
ImageEditOp EffectPreviewRecord(EffectKind kind, const int values[3]);
// Whether the record changes nothing at all (neutral levels or balance),
// so the editor runs nothing for it.
bool IsNeutralEffect(const ImageEditOp& record);

}  // namespace quillane
