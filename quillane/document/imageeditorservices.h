#pragma once
// What the layout side asks of the image editor and its Rotate and Flip
// dialogs: the page layout window's picture commands, the thumbnail list and
// the page tools run them and act on their answers. The editor lives in the
// widget layer, which installs its services at start-up; until then (and
// in headless programs) every request is answered as cancelled.
//
// Fitting a picture into a frame without enlarging it, which the editor
// offers to the page options preview as well, is FitImageRect in
// common/fitimagerect.h.

#include "platform/geometry/geometry.h"

#include <QString>

#include <optional>
#include <vector>

class CThumbListItem;

class CThumbObj;

namespace quillane {

// One selected thumbnail of the browser, as the page tools take it: the
// list's item (owned by the list; valid until the list changes) and the
// size of its cell in the list.
struct CSelectedThumb {
    CThumbListItem* item = nullptr;
    CSize cell;
};

// What the layout side needs of the main window's thumbnail list (the list
// itself lives in the widget layer).
class IThumbList {
public:
    virtual ~IThumbList() = default;
    // The picture file of the first selected item; empty when none is
    // selected.
    virtual QString FirstSelectedPath() const = 0;
    // The thumbnail of the first selected item (the image editor edits it);
    // null when none is selected or it has none yet.
    virtual CThumbObj* FirstSelectedThumbObj() const { return nullptr; }
    // A thumbnail drag is on its way to the page: set by the list, cleared
    // by the list or by the page window once the drag lands.
    virtual bool IsDropPending() const = 0;
    virtual void SetDropPending(bool pending) = 0;
    // The selected thumbnails in list order.
    virtual std::vector<CSelectedThumb> GetSelectedThumbs() const { return {}; }
};

// Where the image editor takes its picture from.
enum ImageEditorSource {
    EDITOR_SOURCE_PAGE_PICTURE = 0,  // the first selected picture of the page layout window
    EDITOR_SOURCE_THUMBNAIL = 1,     // the first selected item of the main thumbnail list
};

// Where the Rotate and Flip dialogs take their picture from.
enum ImageDialogSource {
    DIALOG_SOURCE_PAGE_PICTURE = 1,  // the selected page picture
    DIALOG_SOURCE_THUMBNAIL = 2,     // the first selected thumbnail (previewed)
};

// What the Rotate dialog answers on OK.
struct CRotateChoice {
    int angle = 0;            // an op-2 value: thousandths of a degree (collision-free, ImageEditOp)
    COLORREF background = 0;  // colour of the uncovered corners
    bool operator==(const CRotateChoice&) const = default;
};

// What the Flip dialog answers on OK.
struct CFlipChoice {
    bool flip = false;    // upside down
    bool mirror = false;  // left to right
    bool operator==(const CFlipChoice&) const = default;
};

class IImageEditorServices {
public:
    virtual ~IImageEditorServices() = default;

    // Runs the modal image editor on `source` (ImageEditorSource). True when
    // the user applied the edits: the editor has then given the source its
    // new picture and edit records (a page picture is reloaded in the exact
    // render mode), and the caller only repaints.
    virtual bool RunImageEditor(int source) = 0;
    // The modal Rotate dialog on `source` (ImageDialogSource); nothing when
    // cancelled.
    virtual std::optional<CRotateChoice> RunRotateDialog(int source) = 0;
    // The modal Flip dialog on `source` (ImageDialogSource); nothing when
    // cancelled.
    virtual std::optional<CFlipChoice> RunFlipDialog(int source) = 0;
    // The thumbnail list of the main window, null while there is none.
    virtual IThumbList* GetMainThumbList() = 0;
};

// The installed services, or a default that cancels every request and has no
// thumbnail list.
IImageEditorServices& ImageEditorServices();
// Installs `services` (not owned; null puts the default back) and returns
// what was installed before (null for the default).
IImageEditorServices* InstallImageEditorServices(IImageEditorServices* services);

}  // namespace quillane
