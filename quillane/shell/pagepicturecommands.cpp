/*
 * Runs the page window's picture commands and reports their check marks. Each command has a Rule
 * that says whether exactly one item must be selected and what to say when the selection does not
 * fit. Run checks the selection against that rule before handing the command to a CImageOperations
 * on the window. IsChecked reads the first selected object when it is a picture, and the window's
 * scroll mode for scrolling.
 */
#include "quillane/shell/pagepicturecommands.h"

#include "platform/ui/messagebox.h"
#include "quillane/document/commandids.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/imageoperations.h"
#include "quillane/layout/pagelayoutwnd.h"

#include <QCoreApplication>

#include <array>

namespace quillane {

namespace {

struct Rule {
    int id;
    const char* selectFirst;  // said when the selection does not fit
    bool exactlyOne;
};

// These texts are only marked for translation here. Run translates them under the same CMainFrame
// context.
const Rule kRules[] = {
    {cmd::kCropToFit,
     QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image to crop to fit image in preview pane!"), false},
    {cmd::kShrinkToFit,
     QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image to shink to fit image in preview pane!"), false},
    {cmd::kRemoveFrame, QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image in preview pane!"), false},
    {cmd::kImageCaption, QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image in preview pane!"), false},
    {cmd::kAlphaTransparency, QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image in preview pane!"),
     false},
    {cmd::kScrollImage, QT_TRANSLATE_NOOP("CMainFrame", "Please only select one image to scroll image!"), true},
};

// This lists the same six ids as kRules, in the same order. An id that is in kIds but not in
// kRules gets no rule, so Run ignores it.
constexpr std::array<int, 6> kIds = {cmd::kCropToFit,    cmd::kShrinkToFit,       cmd::kRemoveFrame,
                                     cmd::kImageCaption, cmd::kAlphaTransparency, cmd::kScrollImage};

const Rule* FindRule(int id) {
    for (const Rule& r : kRules)
        if (r.id == id) return &r;
    return nullptr;
}

const CDrawImage* FirstPicture(const CPageLayoutWnd* wnd) {
    if (!wnd) return nullptr;
    const std::vector<CDrawObj*> selection = wnd->GetSelection();
    // If the first selected object is not a CDrawImage, the result is null, so every picture check
    // mark reads false.
    return selection.empty() ? nullptr : dynamic_cast<const CDrawImage*>(selection.front());
}

}  // namespace

std::span<const int> CPagePictureCommands::Ids() { return kIds; }

void CPagePictureCommands::Run(CPageLayoutWnd* wnd, const CQuillaneDoc& doc, int id) {
    const Rule* rule = FindRule(id);
    if (!rule || !wnd) return;
    const size_t selected = wnd->GetSelection().size();
    // For example, scrolling with two items selected fails because 2 != 1, and cropping with none
    // selected fails because 0 == 0. Either way a message is shown and nothing runs.
    if (rule->exactlyOne ? selected != 1 : selected == 0) {
        // When the document holds no objects at all, the message asks for images to be added first
        // rather than selected.
        AfxMessageBox(doc.GetObjects().empty()
                          ? QCoreApplication::translate(
                                "CMainFrame",
                                "Please add one or more images to preview pane from image list at first!\r\nTo add "
                                "images to preview pane,you should click Add images to page button in extend toolbar.")
                          : QCoreApplication::translate("CMainFrame", rule->selectFirst),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CImageOperations ops(*wnd);
    switch (id) {
    case cmd::kCropToFit: ops.CropSelectionToFit(); break;
    case cmd::kShrinkToFit: ops.ShrinkSelectionToFit(); break;
    case cmd::kRemoveFrame: ops.RemoveFrameFromSelection(); break;
    case cmd::kImageCaption: ops.ToggleImageCaption(); break;
    case cmd::kAlphaTransparency: ops.ToggleAlphaOfSelection(); break;
    case cmd::kScrollImage: ops.ToggleScrollImageMode(); break;
    default: break;
    }
}

std::optional<bool> CPagePictureCommands::IsChecked(const CPageLayoutWnd* wnd, int id) {
    const CDrawImage* first = FirstPicture(wnd);
    switch (id) {
    case cmd::kCropToFit: return first && first->m_nFitMode == FIT_CROP;
    case cmd::kShrinkToFit: return first && first->m_nFitMode == FIT_SHRINK;
    case cmd::kAlphaTransparency: return first && first->m_bUseAlpha;
    case cmd::kImageCaption: return first && first->m_bHasCaption;
    // Scrolling is a mode of the window, so its check mark needs no selection.
    case cmd::kScrollImage: return wnd && wnd->GetScrollImageMode() != 0;
    // Remove-frame and ids outside the group have no check mark.
    default: return std::nullopt;
    }
}

}  // namespace quillane
