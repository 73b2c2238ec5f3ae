#pragma once
// The extend bar's picture commands that follow the keyboard focus: a turn
// or Edit Selected Image works on the thumbnail list's selection while the
// list has the focus, on the page's selected pictures while the page has
// it; Email to... sends the list's selected pictures, and Add Image(s) to
// Page and Replace Selected Image(s) take them to the page.

namespace quillane {

class CCommandSet;
class CMainFrame;
class CPageLayoutWnd;
class CThumbList;

class CFocusPictureCommands {
public:
    explicit CFocusPictureCommands(CMainFrame& frame) : m_frame(frame) {}

    // The turns, Edit Selected Image, Email to..., Add Image(s) to Page and
    // Replace Selected Image(s), always offered: each says what it misses.
    void AddCommands(CCommandSet& commands);

    // `value`: 27000 left, 18000 half, 9000 right.
    void OnRotate(int value);
    void OnEditSelectedImage();
    void OnEmailImages();
    // Add Image(s) to Page and Replace Selected Image(s): the browser's
    // selected pictures onto the page, or into its selected pictures.
    void OnAddToPage();
    void OnReplaceImages();

private:
    // The browser's list when it has items and a selection; otherwise the
    // message that says what is missing (`noSelection` when nothing is
    // selected) and null.
    CThumbList* ListWithSelection(const char* noSelection) const;
    CPageLayoutWnd* PageWnd() const;
    // `edit`: one picture is needed, else at least one. `pageCommand` runs
    // it on the page's selection.
    void FollowFocus(bool edit, int value, int pageCommand);

    CMainFrame& m_frame;
};

}  // namespace quillane
