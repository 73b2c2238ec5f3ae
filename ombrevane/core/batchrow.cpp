#include "ombrevane/core/batchrow.h"

#include "platform/image/ximage.h"

namespace ombrevane {

int TurnDegrees(QuarterTurn turn) {
    switch (turn) {
    case QuarterTurn::None: break;
    case QuarterTurn::Left: return -90;
    case QuarterTurn::Right: return 90;
    case QuarterTurn::Half: return 180;
    }
    return 0;
}

bool ApplyTurn(CxImage& image, QuarterTurn turn) {
    switch (turn) {
    case QuarterTurn::None: break;
    case QuarterTurn::Left: return image.RotateLeft();
    case QuarterTurn::Right: return image.RotateRight();
    case QuarterTurn::Half: return image.Rotate180();
    }
    return true;
}

}  // namespace ombrevane
