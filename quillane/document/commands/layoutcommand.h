#pragma once
// Base of every undoable change of the pages: an undo command bound to the
// document (its undo target) and to the page layout window, plus the pieces
// of state that the commands keep and trade with the live document.
//
// Ownership: the document owns what lies on its pages. What a command takes
// off the pages (deleted objects, removed page records, text boxes that an
// undone arrangement made) is held by the command in unique_ptrs until it
// goes back; everything else a command keeps about objects is a non-owning
// pointer, which it never follows in its destructor.

#include "quillane/document/docgeometry.h"
#include "quillane/document/undo/undocommand.h"

#include "common/imageeditop.h"
#include "platform/geometry/geometry.h"

#include <memory>
#include <vector>

class CxImage;

namespace quillane {

class CDrawObj;
class CQuillaneDoc;
class IPageWindow;
struct CPageLayout;

// Name ids of the layout commands (string resources without strings).
enum LayoutCommandId : unsigned {
    IDS_CMD_ADD_OBJECTS = 61450,
    IDS_CMD_EDIT_IMAGE = 61451,
    IDS_CMD_EDIT_TEXT = 61452,
    IDS_CMD_RESIZE = 61453,
    IDS_CMD_MOVE = 61454,
    IDS_CMD_IMAGE_PROPERTIES = 61455,
    IDS_CMD_HEADER_FOOTER = 61456,
    IDS_CMD_PAGE_SETUP = 61457,
    IDS_CMD_MOVE_STEP = 61458,
    IDS_CMD_MOVE_TO_END = 61459,
    IDS_CMD_CLEAR_ACTION = 61460,
    IDS_CMD_CHANGE_LAYOUT = 61461,
    IDS_CMD_ADD_PAGE = 61462,
    IDS_CMD_INSERT_PAGE = 61463,
    IDS_CMD_DELETE_PAGE = 61464,
    IDS_CMD_REPLACE_IMAGES = 61465,
    IDS_CMD_MAKE_SAME_SIZE = 61466,
    IDS_CMD_DELETE_OBJECTS = 61473,
    IDS_CMD_ROTATE_IMAGE = 61474,
};

// Where an object lies: page, both page-space rectangles and (pictures) the
// caption switch that arrangement sets from the cell.
struct CObjectPlacement {
    CDrawObj* obj = nullptr;
    int page = 0;
    CRect rcPage;
    CFloatRect rcfPage;
    CFloatRect rcfPlaced;
    int caption = 0;

    static CObjectPlacement Of(CDrawObj* obj);
    // Trades the kept values with the object's.
    void Exchange();
};

// The object's geometry: m_rcPage and m_rcfPage, and m_rcfPlaced, which
// every move through the window sets along with them.
struct CObjectGeometry {
    CRect rcPage;
    CFloatRect rcfPage;
    CFloatRect rcfPlaced;

    static CObjectGeometry Of(const CDrawObj& obj);
    void Exchange(CDrawObj& obj);
};

// The cell marks of one page's record: page number, rows, cols and the
// skipped value of every cell.
struct CPartialLayout {
    int page = 0;
    int rows = 0;
    int cols = 0;
    std::vector<int> skipped;

    static CPartialLayout Of(const CPageLayout& rec);
    // Trades with the first record of the document with the same page number
    // (nothing when there is none).
    void Exchange(CQuillaneDoc& doc);
};

class CLayoutCommand : public CUndoCommand {
public:
    CLayoutCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId);
    ~CLayoutCommand() override;

    // The base operations, then the window gets the keyboard focus.
    void Undo() override;
    void Redo() override;

    CQuillaneDoc* GetDocument() const { return m_pDoc; }

    // --- pieces the commands share ---------------------------------------------
    // A picture copy (pixels, alpha and the full-size header); null for null.
    static std::unique_ptr<CxImage> PictureCopy(const CxImage* image);
    // Trades the contents of two pictures; each keeps its instance.
    static void ExchangePictureContents(CxImage& a, CxImage& b);
    // Trades two picture slots: contents when both hold a picture, else the
    // pointers.
    static void ExchangePictures(std::unique_ptr<CxImage>& live, std::unique_ptr<CxImage>& kept);
    // New records with the same values, in order.
    static ImageEditOpList CopyEditOps(const ImageEditOpList& ops);
    // Drops the cached rendering of a picture or text box; with
    // `clearRendered` a picture is also rendered again from its file.
    static void DropRendering(CDrawObj* obj, bool clearRendered = false);
    // Trades the document's object list (order and membership) with `order`.
    // Objects that `order` names are taken from the document or from `held`;
    // objects of the document that it does not name go to `held` (and leave
    // the window's selection).
    static void ExchangeObjectList(CQuillaneDoc& doc, IPageWindow* wnd, std::vector<CDrawObj*>& order,
                                   std::vector<std::unique_ptr<CDrawObj>>& held);
    // The document's object list as pointers, in order.
    static std::vector<CDrawObj*> ObjectOrder(const CQuillaneDoc& doc);
    // Trades the document's page layout records with full copies, pair by
    // pair in list order; records only one side has move to the other side.
    static void ExchangeLayoutRecords(CQuillaneDoc& doc, std::vector<std::unique_ptr<CPageLayout>>& copies);
    static std::vector<std::unique_ptr<CPageLayout>> CopyLayoutRecords(const CQuillaneDoc& doc);

protected:
    std::vector<CDrawObj*> WindowSelection() const;
    void SetWindowSelection(const std::vector<CDrawObj*>& selection);
    void ExchangeSelection(std::vector<CDrawObj*>& kept);
    void InvalidateWindow();
    // Scrolls to the first selected object; with no selection to the
    // document's current page when `orPage` is set.
    void ScrollToSelection(bool orPage);
    // Recomputes the page view (flushing cached renderings).
    void RecalcView();

    CQuillaneDoc* m_pDoc;
    IPageWindow* m_pWnd;
};

}  // namespace quillane
