#pragma once
// The first selected picture of a page layout window as the image editor's
// source: Apply is one undoable edit of the picture.

#include "quillane/document/editsource.h"

#include <memory>

namespace quillane {

class IPageWindow;

// The first selected page picture of `wnd` (a page layout window), as one
// undoable edit; null when the first selected object is no picture.
std::unique_ptr<IEditSource> MakePagePictureSource(IPageWindow* wnd);

}  // namespace quillane
