/*
 * Gives a list item ownership of its thumbnail object, deleting any different one it held.
 */
#include "common/thumbs/thumblistitem.h"

CThumbListItem::~CThumbListItem() = default;

bool CThumbListItem::SetThumbObj(std::unique_ptr<CThumbObj> obj) {
    // Releasing keeps obj from deleting the object m_thumb still owns.
    if (obj.get() == m_thumb.get())
        (void)obj.release();  // already ours
    else
        m_thumb = std::move(obj);
    return true;
}
