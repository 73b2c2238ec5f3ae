#pragma once
// The main frame's commands that open the image editor: "Edit Selected
// Image" follows the keyboard focus (the thumbnail list or the page layout
// window); the page's own edit command takes the page's first selected
// picture.

namespace quillane {

class CPageLayoutWnd;
class CQuillaneDoc;
class CThumbList;

// Whether the page window can edit: its first selected object is a picture.
bool CanEditPagePicture(const CPageLayoutWnd* wnd);
// Opens the editor on the page window's first selected picture and
// repaints the window when the edits were applied.
void EditPagePicture(CPageLayoutWnd* wnd);
// "Edit Selected Image": the list or the page window, whichever has the
// focus, with one item or object selected; otherwise a message says what
// to select.
void EditSelectedImage(CThumbList* list, CPageLayoutWnd* wnd, const CQuillaneDoc& doc);

}  // namespace quillane
