#pragma once
// The page's own edit command: the image editor on the page's first
// selected picture ("Edit Selected Image", which follows the keyboard focus,
// comes here for the page).

namespace quillane {

class CPageLayoutWnd;

// Whether the page window can edit: its first selected object is a picture.
bool CanEditPagePicture(const CPageLayoutWnd* wnd);
// Opens the editor on the page window's first selected picture and
// repaints the window when the edits were applied.
void EditPagePicture(CPageLayoutWnd* wnd);

}  // namespace quillane
