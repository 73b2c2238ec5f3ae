#pragma once
// The path item the thumbnail list's items are made from.

#include "common/thumbs/pathitem.h"

class CFilteredPathItem : public CPathItem {
public:
    using CPathItem::CPathItem;
    ~CFilteredPathItem() override = default;
};
