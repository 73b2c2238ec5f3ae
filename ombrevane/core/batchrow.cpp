/*
 * Turns a QuarterTurn into clockwise degrees, or applies it to a CxImage with the ximage rotate
 * helpers, one case per turn.
 */
#include "ombrevane/core/batchrow.h"

#include "platform/image/ops/transform.h"
#include "platform/image/ximage.h"

namespace ombrevane {

int TurnDegrees(QuarterTurn turn) {
    switch (turn) {
    case QuarterTurn::None: break;
    case QuarterTurn::Left: return -90;
    case QuarterTurn::Right: return 90;
    case QuarterTurn::Half: return 180;
    }
    // None and any value outside the four enumerators give 0.
    return 0;
}

bool ApplyTurn(CxImage& image, QuarterTurn turn) {
    switch (turn) {
    case QuarterTurn::None: break;
    case QuarterTurn::Left: return ximage::RotateLeft(image);
    case QuarterTurn::Right: return ximage::RotateRight(image);
    case QuarterTurn::Half: return ximage::Rotate180(image);
    }
    return true;
}

}  // namespace ombrevane
