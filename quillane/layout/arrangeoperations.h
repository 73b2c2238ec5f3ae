#pragma once
// The page layout window's arrangement commands for objects placed by hand:
// align to the object selected last, space evenly, make the same size,
// centre on the page, fit a picture object to its picture and the stacking
// order. They work on the objects' page-space rectangles; each first
// records the objects with an undoable command.

#include <vector>

namespace quillane {

class CCommandSet;
class CDrawObj;
class IPageCommandWindow;
class CQuillaneDoc;

class CArrangeOperations {
public:
    explicit CArrangeOperations(IPageCommandWindow& wnd);

    // The arrangement commands of `wnd`, each enabled by the selection it
    // works on.
    static void AddCommands(IPageCommandWindow& wnd, CCommandSet& commands);

    void Align(int id);
    void Space(bool across);
    void MakeSame(bool width, bool height);
    void CenterGroup(bool horizontal);
    void CenterEach(bool horizontal);
    void SizeToContent();
    void MoveStep(bool forward);
    void MoveToEnd(bool toFront);
    // Resizes a picture object so that it shows its picture in `mode`
    // (2 actual size, 3 fit to image), caption band kept.
    void FitObjectToPicture(CDrawObj* obj, int mode);

private:
    CQuillaneDoc& Doc() const;
    std::vector<CDrawObj*> Selection() const;
    // The rectangle's derived forms follow its float rectangle.
    static void Sync(CDrawObj& obj);

    IPageCommandWindow& m_wnd;
};

}  // namespace quillane
