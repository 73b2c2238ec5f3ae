#pragma once
// The item of a thumbnail list (and of the frame list): the file's path
// item and, once the loader delivered it, the thumbnail object it owns.

#include "common/thumbs/filteredpathitem.h"
#include "common/thumbs/thumbobj.h"

#include <cstdint>
#include <memory>

class QPainter;

class CThumbListItem : public CFilteredPathItem {
public:
    explicit CThumbListItem(const QString& path) : CFilteredPathItem(path, false) {}
    CThumbListItem(const QString& path, bool expand, bool parseArguments)
        : CFilteredPathItem(path, expand, parseArguments) {}
    ~CThumbListItem() override;

    CThumbObj* GetThumbObj() const { return m_thumb.get(); }
    // Takes the object; a different previous one is deleted.
    bool SetThumbObj(std::unique_ptr<CThumbObj> obj);
    bool IsLoaded() const { return m_thumb && m_thumb->m_bLoaded; }
    bool HasThumbnail() const { return m_thumb && m_thumb->m_bHasThumbnail; }
    long Draw(QPainter* painter, int left, int top, int right, int bottom) {
        return m_thumb ? m_thumb->Draw(painter, left, top, right, bottom) : 0;
    }

    // The loading pass that last found the file still there (the list's
    // bookkeeping, so each pass looks at every file once).
    uint32_t m_nCheckedPass = 0;

private:
    std::unique_ptr<CThumbObj> m_thumb;
};
