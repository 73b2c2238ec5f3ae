#pragma once
// The first selected thumbnail of the main thumbnail list as the image
// editor's source.

#include "quillane/document/editsource.h"

#include <memory>

namespace quillane {

class IBrowserList;

// The first selected thumbnail of `list`; null when none is selected or it
// has no thumbnail.
std::unique_ptr<IEditSource> MakeThumbnailSource(IBrowserList* list);

}  // namespace quillane
