#pragma once
// What the design canvas tools need of the canvas that hosts them: its
// geometry as the objects see it, the object list and the selection. The
// property panels read the selection and the geometry through it too.

#include "ombrevane/core/designpage.h"
#include "platform/geometry/geometry.h"

#include <Qt>

#include <memory>
#include <vector>

namespace ombrevane {

class CDrawObj;

class ICanvasHost {
public:
    virtual ~ICanvasHost() = default;

    virtual const IDesignPage* DesignPage() const = 0;
    // Appends an object; the host owns it from then on.
    virtual CDrawObj* AddObject(std::unique_ptr<CDrawObj> obj) = 0;
    // The selection in the order the objects were selected.
    virtual const std::vector<CDrawObj*>& Selection() const = 0;
    // The topmost object whose rotated frame holds the point, or null.
    virtual CDrawObj* ObjectAt(CPoint pt) const = 0;
    virtual bool IsSelected(const CDrawObj* obj) const = 0;
    virtual void Select(CDrawObj* obj, bool add) = 0;
    virtual void Deselect(CDrawObj* obj) = 0;
    virtual void SetToolCursor(Qt::CursorShape shape) = 0;
};

}  // namespace ombrevane
