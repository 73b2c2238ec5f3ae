#pragma once
// The page layout window's commands that open the picture and text
// dialogs: Properties (Image Properties), Edit Text (and the context menu's
// Edit image caption/text box) and Add frame to photo.
// Each change the user confirms is one undoable command over the
// selection; a cancelled dialog changes nothing.

namespace quillane {

class CCommandSet;
class IPageCommandWindow;

class CPictureDialogs {
public:
    explicit CPictureDialogs(IPageCommandWindow& wnd) : m_wnd(wnd) {}

    // The dialog commands of `wnd`, each enabled as the selection allows.
    static void AddCommands(IPageCommandWindow& wnd, CCommandSet& commands);

    // The first selected picture's properties in the Image Properties
    // dialog, given to every selected picture up to the first other object.
    void EditProperties();
    // Edit Text of the Edit menu: with exactly one object selected, its
    // caption or text; otherwise a message says what to select.
    void EditText();
    // The first selected object's text and box in the Edit Text dialog,
    // given to every selected object.
    void EditCaption();
    // The Frame dialog for the first selected picture; its frame goes to
    // every selected picture.
    void AddFrameToSelection();

private:
    IPageCommandWindow& m_wnd;
};

}  // namespace quillane
