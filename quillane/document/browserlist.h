#pragma once
// What the page tools and the image editor need of the browser, the main
// window's thumbnail list (the list itself lives in the widget layer).

#include "platform/geometry/geometry.h"

#include <QString>

#include <vector>

class CThumbListItem;
class QMimeData;

class CThumbObj;

namespace quillane {

// One selected thumbnail of the browser, as the page tools take it: the
// list's item (owned by the list; valid until the list changes) and the
// size of its cell in the list.
struct CSelectedThumb {
    CThumbListItem* item = nullptr;
    CSize cell;
};

// What the layout side needs of the main window's thumbnail list (the list
// itself lives in the widget layer).
class IBrowserList {
public:
    virtual ~IBrowserList() = default;
    // The picture file of the first selected item; empty when none is
    // selected.
    virtual QString FirstSelectedPath() const = 0;
    // The thumbnail of the first selected item (the image editor edits it);
    // null when none is selected or it has none yet.
    virtual CThumbObj* FirstSelectedThumbObj() const { return nullptr; }
    // The selected thumbnails in list order.
    virtual std::vector<CSelectedThumb> GetSelectedThumbs() const { return {}; }
    // The thumbnails a drag of this list carries (its drag data names
    // them), in list order; none for a drag from anywhere else or whose
    // items the list no longer holds.
    virtual std::vector<CSelectedThumb> DraggedThumbs(const QMimeData* data) const = 0;
};

}  // namespace quillane
