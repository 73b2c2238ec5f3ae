#pragma once
// The design page as the watermark objects see it.

#include "platform/geometry/geometry.h"

namespace ombrevane {

class CDrawObj;

// What the objects need of the page that shows the sample picture.
class IDesignPage {
public:
    virtual ~IDesignPage() = default;
    // Where the scaled sample lies on the canvas (scrolling and zoom applied).
    virtual CRect GetPictureRect() const = 0;
    // The zoom factor; -1.0 means 1.0 (see EffectiveZoom).
    virtual float GetZoom() const = 0;
    virtual bool HasSample() const = 0;
    // The sample's size in pixels (0 x 0 without one).
    virtual CSize GetSampleSize() const = 0;
    // The canvas control's rectangle in page coordinates.
    virtual CRect GetCanvasRect() const = 0;
    // Whether the property panel of this object's kind exists; only then do
    // moves recompute the percentages and update the panel's offset spins.
    virtual bool HasPropsPanel(const CDrawObj& obj) const = 0;
    // Sets the panel's horizontal and vertical offset spins.
    virtual void SetPanelOffsets(const CDrawObj& obj, int x, int y) const = 0;
};

inline float EffectiveZoom(float zoom) { return zoom == -1.0f ? 1.0f : zoom; }

}  // namespace ombrevane
