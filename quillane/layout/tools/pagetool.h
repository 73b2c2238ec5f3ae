#pragma once
// The mouse tools of the page layout window. Exactly one tool is current,
// chosen by a shape number (0 select, 3 text box); the window hands its
// mouse and key input to that tool. The base class keeps what every tool
// shares (the press point, the last point, the pressed flag) and its
// button-up is also the road by which pictures come from the thumbnail
// browser onto the pages: it turns the browser's selected thumbnails into
// new pictures, or puts them into the pictures under the drop point, as one
// undoable command.

#include "platform/geometry/geometry.h"

#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace quillane {

class CDrawObj;
class IPageToolHost;
struct CPageLayout;
struct CSelectedThumb;

// Mouse-key flags handed to the tools (the bits of a mouse message).
constexpr unsigned MK_LBUTTON = 0x1;
constexpr unsigned MK_RBUTTON = 0x2;
constexpr unsigned MK_SHIFT = 0x4;
constexpr unsigned MK_CONTROL = 0x8;

// How thumbnails let go on a page are placed: dropped (onto a picture they
// replace its picture), added as new pictures at the point even over a
// picture, or added and spread over a Manual page when there are several.
enum class DropMode { kDropOrReplace, kAddAtPoint, kAddSpread };

// Shape numbers of the tools.
enum PageToolShape : int { kShapeSelect = 0, kShapeTextBox = 3 };

// What the tools of one page window share, kept by that window: which tool
// is current, the press and the last point of the pointer, and the select
// tool's drag. Two windows never see each other's.
struct CPageToolState {
    int currentShape = kShapeSelect;
    unsigned downFlags = 0;
    CPoint downPoint;
    CPoint lastPoint;
    int dragMode = 0;  // CPageSelectTool::DragMode
    int dragHandle = 0;
    int autoScrolling = 0;
};

class CPageTool {
public:
    explicit CPageTool(int shape);
    virtual ~CPageTool();
    CPageTool(const CPageTool&) = delete;
    CPageTool& operator=(const CPageTool&) = delete;

    // Captures the mouse for the window, gives it the focus and remembers
    // the press (point, flags, page under it).
    virtual void OnLButtonDown(IPageToolHost* wnd, unsigned flags, CPoint pt);
    virtual void OnLButtonDblClk(IPageToolHost* wnd, unsigned flags, CPoint pt);
    // Releases the mouse; a click that did not move returns to the select
    // tool.
    virtual void OnLButtonUp(IPageToolHost* wnd, unsigned flags, CPoint pt);
    // Thumbnails of the browser let go at pt: a drop, or the browser's Add
    // and Replace commands at the point the window chooses. Ends a press as
    // a button-up does, then puts them onto the page under pt (above);
    // nothing off the pages.
    void DropThumbnails(IPageToolHost* wnd, CPoint pt, const std::vector<CSelectedThumb>& thumbs,
                        DropMode mode = DropMode::kDropOrReplace);
    // Remembers the point and chooses the cursor.
    virtual void OnMouseMove(IPageToolHost* wnd, unsigned flags, CPoint pt);
    // Keys are Qt::Key values.
    virtual void OnKeyDown(IPageToolHost* wnd, int key, int repeat, unsigned flags);
    virtual void OnKeyUp(IPageToolHost* wnd, int key, int repeat, unsigned flags);
    // Back to the select tool.
    virtual void OnCancel(IPageToolHost* wnd);

    bool IsPressed() const { return m_bPressed != 0; }

    // The page's record becomes the document's default layout (settings
    // and the first two values of each cell, none skipped); the document's
    // all-caption-cells flag says whether every cell of the record holds a
    // caption.
    static void CopyToDefaultLayout(IPageToolHost* wnd, const CPageLayout& record);

    int m_nShape;
    int m_bMoved = 0;
    CPoint m_ptDrag;
    int m_nBandScroll = 0;
    int m_bDeadZone = 0;
    int m_bKeyCommand = 0;
    int m_bPressed = 0;
    int m_bReplaced = 0;
    int m_nDownPage = 0;

protected:
    // The state the tools of `wnd` share.
    static CPageToolState& State(IPageToolHost* wnd);
    // The press itself, what every tool's button-down starts with.
    void Press(IPageToolHost* wnd, unsigned flags, CPoint pt);
    // The mouse released at pt: no capture, and a click that did not move
    // returns to the select tool.
    void ReleasePress(IPageToolHost* wnd, CPoint pt);
    // The thumbnails onto `page` at pt.
    void PlaceThumbnails(IPageToolHost* wnd, CPoint pt, int page, const std::vector<CSelectedThumb>& thumbs,
                         DropMode mode);
    // The end of every button-up: focus back to the window, not pressed.
    void EndButtonUp(IPageToolHost* wnd);
};

}  // namespace quillane
