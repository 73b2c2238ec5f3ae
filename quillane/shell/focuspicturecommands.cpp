/*
 * Sends the extend bar's turn and edit commands to whichever of the thumbnail list or the page
 * layout window holds the keyboard focus, and sends the mail, add and replace commands to the
 * list's selection. AddCommands registers one handler per command on the frame's command set. The
 * turn and edit handlers go through FollowFocus, which either acts on the list directly or runs
 * the matching page command through the frame's OnCommand. The list-based commands first pass
 * ListWithSelection, which shows a message and yields null when the list is empty or has no
 * selection. The frame is held by reference, so it must outlive this object.
 */
#include "quillane/shell/focuspicturecommands.h"

#include "common/imageeditop.h"
#include "platform/ui/messagebox.h"
#include "quillane/document/commandids.h"
#include "quillane/document/commandregistry.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/thumblist.h"
#include "quillane/shell/thumblistcommands.h"

#include <QCoreApplication>

namespace quillane {

namespace {

// Maps a turn value to the page's rotate command. Any value other than left or half, the right
// turn included, gives the right rotation.
int PageCommandOf(int value) {
    switch (value) {
    case ImageEditOp::kTurnLeft: return cmd::kPageRotateLeft;
    case ImageEditOp::kTurnHalf: return cmd::kPageRotate180;
    default: return cmd::kPageRotateRight;
    }
}

}  // namespace

void CFocusPictureCommands::AddCommands(CCommandSet& commands) {
    commands.Add(cmd::kRotateLeft, [this] { OnRotate(ImageEditOp::kTurnLeft); });
    commands.Add(cmd::kRotate180, [this] { OnRotate(ImageEditOp::kTurnHalf); });
    commands.Add(cmd::kRotateRight, [this] { OnRotate(ImageEditOp::kTurnRight); });
    // The image editor runs once the menu that chose it has closed and the
    // command has returned to whoever invoked it.
    commands.Add(cmd::kEditSelectedImage, [this] {
        // Queued on the frame as context object, so the lambda runs later from the event loop and
        // is dropped if the frame is destroyed first.
        QMetaObject::invokeMethod(
            &m_frame, [this] { OnEditSelectedImage(); }, Qt::QueuedConnection);
    });
    commands.Add(cmd::kEmailImages, [this] { OnEmailImages(); });
    commands.Add(cmd::kAddToPage, [this] { OnAddToPage(); });
    commands.Add(cmd::kReplaceImages, [this] { OnReplaceImages(); });
}

// A turn needs at least one selected item. It carries its angle to the list as is, and to the page
// as the command PageCommandOf picks.
void CFocusPictureCommands::OnRotate(int value) { FollowFocus(false, value, PageCommandOf(value)); }

// An edit needs exactly one selected item. The value is unused, and on the page the frame's Edit
// Selected command opens the editor.
void CFocusPictureCommands::OnEditSelectedImage() { FollowFocus(true, 0, cmd::kEditSelected); }

void CFocusPictureCommands::FollowFocus(bool edit, int value, int pageCommand) {
    // Null when the frame has no browser pane; then only the page window is tried.
    CThumbList* list = m_frame.GetListContainer() ? m_frame.GetListContainer()->m_pThumbList : nullptr;
    // The list wins only while it has the focus itself. When neither the list nor the page window
    // has it, the command does nothing and shows no message.
    if (list && list->hasFocus()) {
        const auto selected = list->GetSelectedRows().size();
        // For example, two selected rows pass for a turn but fail for an edit, which wants exactly
        // one; zero rows fail both.
        if (edit ? selected != 1 : selected == 0) {
            AfxMessageBox(QCoreApplication::translate("CMainFrame",
                                                      "Please select one image to edit in image list or preview pane!"),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (edit)
            list->EditSelected();
        else
            list->RotateSelected(value, RGB(0, 0, 0));
        // Repaints the visible thumbnails so a turned or edited picture shows at once.
        list->viewport()->update();
        return;
    }
    CPageLayoutWnd* wnd = PageWnd();
    if (!wnd || !wnd->hasFocus()) return;
    const std::vector<CDrawObj*> selection = wnd->GetSelection();
    const bool fits = edit ? selection.size() == 1 : !selection.empty();
    // fits is tested first, so front() is never called on an empty selection. Only the first
    // selected object must be a picture: a picture followed by a text box passes, a text box first
    // does not.
    if (!fits || !dynamic_cast<CDrawImage*>(selection.front())) {
        // With no objects in the document, the message tells the user to add pictures first rather
        // than to select one.
        if (!m_frame.GetDocument().GetObjects().empty())
            AfxMessageBox(QCoreApplication::translate("CMainFrame", "Please select one image to edit in preview pane!"),
                          MB_OK | MB_ICONEXCLAMATION);
        else
            AfxMessageBox(
                QCoreApplication::translate(
                    "CMainFrame", "Please add one or more images to preview pane from image list at first!\r\nTo add "
                                  "images to preview,you should click Add images to page button in extend toolbar."),
                MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The page's own picture commands turn or edit its selection.
    m_frame.OnCommand(pageCommand);
}

// The shared gate of Email, Add and Replace. noSelection is an untranslated source string,
// translated here in the CMainFrame context, which is why callers mark it with QT_TRANSLATE_NOOP.
CThumbList* CFocusPictureCommands::ListWithSelection(const char* noSelection) const {
    CThumbList* list = m_frame.GetListContainer() ? m_frame.GetListContainer()->m_pThumbList : nullptr;
    if (!list || list->Core().GetItemCount() == 0) {
        AfxMessageBox(
            QCoreApplication::translate("CMainFrame", "Please add images to image list by browse image folder!"),
            MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (list->GetSelectedRows().isEmpty()) {
        AfxMessageBox(QCoreApplication::translate("CMainFrame", noSelection), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return list;
}

// Sending is left to the list's own command object.
void CFocusPictureCommands::OnEmailImages() {
    if (CThumbList* list = ListWithSelection(
            QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one email images to the others!")))
        list->Commands()->SendByMail();
}

void CFocusPictureCommands::OnAddToPage() {
    CThumbList* list = ListWithSelection(QT_TRANSLATE_NOOP(
        "CMainFrame", "Please select at least one image to add images from image list to preview pane!"));
    // When the list passes but no page window exists, nothing happens and no message is shown.
    if (CPageLayoutWnd* wnd = list ? PageWnd() : nullptr) list->AddToPage(*wnd);
}

void CFocusPictureCommands::OnReplaceImages() {
    CThumbList* list = ListWithSelection(
        QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image to replace in image list!"));
    // A null list has already shown its message in ListWithSelection, so returning here adds none.
    CPageLayoutWnd* wnd = list ? PageWnd() : nullptr;
    if (!wnd) return;
    // Both sides need a selection: the list's pictures go into the page's selected objects. The
    // wording depends on whether the page holds any objects at all.
    if (wnd->GetSelection().empty()) {
        AfxMessageBox(m_frame.GetDocument().GetObjects().empty()
                          ? QCoreApplication::translate(
                                "CMainFrame", "Please add one or more images to preview pane from image list at first!")
                          : QCoreApplication::translate("CMainFrame",
                                                        "Please select at least one image to replace in preview pane!"),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    list->ReplaceSelected(*wnd);
}

// Null unless the frame's layout view widget is a CQuillaneView that has a layout window.
CPageLayoutWnd* CFocusPictureCommands::PageWnd() const {
    auto* view = qobject_cast<CQuillaneView*>(m_frame.GetLayoutViewWidget());
    return view ? view->GetLayoutWnd() : nullptr;
}

}  // namespace quillane
