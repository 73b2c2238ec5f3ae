#pragma once
// The page layout window's picture and text box commands: quarter turns,
// typed rotations and flips recorded as image edits, dropping the recorded
// edits, the fit modes, the caption switch, removing the frame, picture
// information and exact dimensions. Each change is one undoable command.

#include "platform/geometry/geometry.h"

#include <vector>

namespace quillane {

class CCommandSet;
class CDrawImage;
class CDrawObj;
class IPageCommandWindow;
class CQuillaneDoc;

class CImageOperations {
public:
    explicit CImageOperations(IPageCommandWindow& wnd);

    // The picture and text box commands of `wnd` with their enabled and
    // checked states; the extend bar's picture commands say what to select
    // when the selection does not fit them.
    static void AddCommands(IPageCommandWindow& wnd, CCommandSet& commands);

    // A quarter-turn code: 9000 right, 18000 half, 27000 left; 0 and 36000
    // turn nothing. Text boxes turn by the same whole degrees.
    void RotateSelection(int code, COLORREF background);
    // A rotation typed in thousandths of a degree (clockwise), recorded so
    // that it never reads back as a quarter-turn code: 9000 turns by nine
    // degrees, not by a quarter.
    void RotateSelectionBy(int thousandths, COLORREF background);
    void FlipSelection(bool upsideDown, bool mirror);
    // The Rotate and Flip dialogs on the first selected picture; what they
    // answer goes to the whole selection.
    void RotateByDialog();
    void FlipByDialog();
    void ClearActions();
    void ShowImageInfo();
    void SetDimensions();
    void CropSelectionToFit();
    void ShrinkSelectionToFit();
    void ToggleImageCaption();
    // Every selected picture takes the opposite of the first one's
    // transparency.
    void ToggleAlphaOfSelection();
    void RemoveFrameFromSelection();
    // The new scroll-image mode.
    bool ToggleScrollImageMode();

private:
    CQuillaneDoc& Doc() const;
    CDrawImage* FirstPicture() const;
    // Turns every selected object: pictures by a rotation record of value
    // `opValue` (none for 0 or a full turn), text boxes by `degrees`.
    void Rotate(int opValue, COLORREF background, int degrees);
    // One property change of the selected pictures, recorded first; nothing
    // but the record when the first selected object is not a picture.
    template <class Fn>
    void ChangePictures(Fn&& change);

    IPageCommandWindow& m_wnd;
};

}  // namespace quillane
