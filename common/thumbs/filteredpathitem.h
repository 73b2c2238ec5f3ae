#pragma once
// A path item that can be tested against a list of extensions.

#include "common/thumbs/pathitem.h"

class CFilteredPathItem : public CPathItem {
public:
    using CPathItem::CPathItem;
    ~CFilteredPathItem() override = default;

    // MatchExtension of the full path: "bmp;gif;jpg", or "*" for every file.
    bool MatchesFilter(const QString& extensions) const { return MatchExtension(GetFullPath(), extensions); }
};
