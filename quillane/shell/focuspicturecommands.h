#pragma once
// The extend bar's picture commands that follow the keyboard focus: a turn
// or Edit Selected Image works on the thumbnail list's selection while the
// list has the focus, on the page's selected pictures while the page has
// it; and Email to... sends the list's selected pictures.

namespace quillane {

class CMainFrame;

class CFocusPictureCommands {
public:
    explicit CFocusPictureCommands(CMainFrame& frame) : m_frame(frame) {}

    // `value`: 27000 left, 18000 half, 9000 right.
    void OnRotate(int value);
    void OnEditSelectedImage();
    void OnEmailImages();

private:
    // `edit`: one picture is needed, else at least one. `pageCommand` runs
    // it on the page's selection.
    void FollowFocus(bool edit, int value, int pageCommand);

    CMainFrame& m_frame;
};

}  // namespace quillane
