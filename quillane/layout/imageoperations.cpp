/*
 * Carries out the page window's picture commands: turns, flips, clearing recorded edits, image
 * info, exact dimensions, and the extend bar's fit and toggle commands. AddCommands registers
 * handlers that each build a fresh CImageOperations over the window, plus enabled or checked tests
 * that read the current selection. Most operations first give the window a command object built
 * over the selection, then change the objects, then mark the document modified and invalidate the
 * window. Picture edits are applied to the shown picture under g_renderMutex and appended to its
 * m_editOps record.
 */
#include "quillane/layout/imageoperations.h"

#include "quillane/document/commandids.h"
#include "quillane/document/commandregistry.h"
#include "quillane/document/commands/clearactioncommand.h"
#include "quillane/document/commands/editimagecommand.h"
#include "quillane/document/commands/imagepropertiescommand.h"
#include "quillane/document/commands/resizeobjectcommand.h"
#include "quillane/document/commands/rotateimagecommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/imageeditorservices.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"
#include "quillane/layout/dialogs/imageinfodlg.h"
#include "quillane/layout/dialogs/setdimensionsdlg.h"
#include "quillane/layout/pagecommandwindow.h"

#include "common/imageeditop.h"
#include "platform/image/ops/transform.h"
#include "platform/image/ximage.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace quillane {

namespace {

// Quarter-turn codes that RotateSelection maps to 90, 180 and 270 degrees. Any other nonzero code
// is treated as a free angle.
constexpr int kTurnRight = 9000, kTurnHalf = 18000, kTurnLeft = 27000, kTurnFull = 36000;

// Appends a record to a picture's edits, after the record of the picture
// as loaded when it is the first.
void AppendEdit(CDrawImage& picture, const ImageEditOp& op) {
    // The first edit appended here is preceded by an OpNone entry, so a list begun here always
    // starts with it.
    if (picture.m_editOps.empty()) picture.m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpNone));
    picture.m_editOps.push_back(std::make_shared<ImageEditOp>(op));
}

// Applies a record to the picture as shown, the way its replay does. The
// picture's own size, which the status bar tells, turns with it until the
// rendering from the file says it again.
void ApplyEdit(CDrawImage& picture, const ImageEditOp& op, int renderMode) {
    // Only a held, valid picture is changed. The edit is recorded either way, so a picture with
    // nothing held still gets it in m_editOps.
    if (CxImage* held = picture.Picture(); held && held->IsValid()) {
        const unsigned long ow = held->GetOrignWidth(), oh = held->GetOrignHeight();
        // The stored own size is replaced only for a rotate that reports Done, and only when both
        // sides are positive and fit the 32-bit arguments RotatedSize takes.
        if (op.Replay(*held, 1.0f, renderMode) == ImageEditOp::Result::Done && op.op == ImageEditOp::OpRotate &&
            ow > 0 && oh > 0 && ow <= UINT32_MAX && oh <= UINT32_MAX) {
            const ImageEditOp::Rotation turn = ImageEditOp::DecodeRotation(op.p1);
            const auto [w, h] = ximage::RotatedSize(uint32_t(ow), uint32_t(oh),
                                                    turn.quarter ? float(turn.quarterTurns * 90) : turn.degrees);
            held->SetOrignWidth(w);
            held->SetOrignHeight(h);
        }
    }
    AppendEdit(picture, op);
}

}  // namespace

CImageOperations::CImageOperations(IPageCommandWindow& wnd) : m_wnd(wnd) {}

CQuillaneDoc& CImageOperations::Doc() const { return *m_wnd.GetLayoutDoc(); }

// Only the first selected object is looked at: a selection that begins with a text box gives null
// even when pictures follow.
CDrawImage* CImageOperations::FirstPicture() const {
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    return sel.empty() ? nullptr : dynamic_cast<CDrawImage*>(sel.front());
}

void CImageOperations::AddCommands(IPageCommandWindow& wnd, CCommandSet& commands) {
    IPageCommandWindow* w = &wnd;
    // Every test reads the selection afresh and gets an empty one while the window has no
    // document.
    const auto selection = [w] { return w->GetLayoutDoc() ? w->GetSelection() : std::vector<CDrawObj*>(); };
    const auto firstPicture = [selection]() -> const CDrawImage* {
        const std::vector<CDrawObj*> sel = selection();
        return sel.empty() ? nullptr : dynamic_cast<const CDrawImage*>(sel.front());
    };
    const auto add = [&](int id, void (CImageOperations::*op)(), std::function<bool()> enabled) {
        // The handler captures the window, not this object, so each run builds its own
        // CImageOperations for the call.
        commands.Add(id, [w, op] { (CImageOperations(*w).*op)(); }, std::move(enabled), {});
    };
    const auto anySelected = [selection] { return !selection().empty(); };
    const auto pictureFirst = [firstPicture] { return firstPicture() != nullptr; };
    // Turns are enabled for any selection because Rotate also turns text boxes. Flips and the
    // dialogs need a picture at the front of the selection.
    commands.Add(cmd::kPageRotateLeft, [w] { CImageOperations(*w).RotateSelection(kTurnLeft, 0); }, anySelected, {});
    commands.Add(cmd::kPageRotate180, [w] { CImageOperations(*w).RotateSelection(kTurnHalf, 0); }, anySelected, {});
    commands.Add(cmd::kPageRotateRight, [w] { CImageOperations(*w).RotateSelection(kTurnRight, 0); }, anySelected, {});
    commands.Add(cmd::kPageFlipHorizontal, [w] { CImageOperations(*w).FlipSelection(true, false); }, pictureFirst, {});
    commands.Add(cmd::kPageFlipVertical, [w] { CImageOperations(*w).FlipSelection(false, true); }, pictureFirst, {});
    add(cmd::kPageRotateDialog, &CImageOperations::RotateByDialog, pictureFirst);
    add(cmd::kPageFlipDialog, &CImageOperations::FlipByDialog, pictureFirst);
    add(cmd::kImageInfo, &CImageOperations::ShowImageInfo, pictureFirst);
    add(cmd::kClearAction, &CImageOperations::ClearActions, [firstPicture] {
        const CDrawImage* first = firstPicture();
        return first && !first->m_editOps.empty();
    });
    // Exact dimensions for one object on a Manual page.
    add(cmd::kSetDimensions, &CImageOperations::SetDimensions, [w, selection] {
        // The size check comes first: with no document the selection is empty, so doc is never
        // read. The command also needs a current page whose layout is Manual.
        if (selection().size() != 1) return false;
        const CQuillaneDoc* doc = w->GetLayoutDoc();
        const CPageLayout* rec = FindExactPageLayoutIn(doc->PageLayouts(), doc->m_nCurrentPage);
        return rec && rec->m_nArrangeMode == ARRANGE_MANUAL;
    });

    // The extend bar's commands on the selected pictures are always offered:
    // without a fitting selection they say what to select. The fit modes,
    // the caption, transparency and scrolling show a check mark for the
    // first selected picture.
    struct PictureCommand {
        int id;
        void (*run)(CImageOperations&);
        const char* selectFirst;  // said when the selection does not fit
        bool exactlyOne;
        std::optional<bool> (*checked)(const IPageCommandWindow&, const CDrawImage* first);
    };
    // Static because each handler below keeps a reference to its entry after AddCommands returns.
    static const PictureCommand kPictureCommands[] = {
        {cmd::kCropToFit, [](CImageOperations& ops) { ops.CropSelectionToFit(); },
         QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image to crop to fit image in preview pane!"),
         false,
         [](const IPageCommandWindow&, const CDrawImage* first) -> std::optional<bool> {
             return first && first->m_nFitMode == FIT_CROP;
         }},
        {cmd::kShrinkToFit, [](CImageOperations& ops) { ops.ShrinkSelectionToFit(); },
         QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image to shink to fit image in preview pane!"),
         false,
         [](const IPageCommandWindow&, const CDrawImage* first) -> std::optional<bool> {
             return first && first->m_nFitMode == FIT_SHRINK;
         }},
        {cmd::kRemoveFrame, [](CImageOperations& ops) { ops.RemoveFrameFromSelection(); },
         QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image in preview pane!"), false,
         [](const IPageCommandWindow&, const CDrawImage*) -> std::optional<bool> { return std::nullopt; }},
        {cmd::kImageCaption, [](CImageOperations& ops) { ops.ToggleImageCaption(); },
         QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image in preview pane!"), false,
         [](const IPageCommandWindow&, const CDrawImage* first) -> std::optional<bool> {
             return first && first->m_bHasCaption;
         }},
        {cmd::kAlphaTransparency, [](CImageOperations& ops) { ops.ToggleAlphaOfSelection(); },
         QT_TRANSLATE_NOOP("CMainFrame", "Please select at least one image in preview pane!"), false,
         [](const IPageCommandWindow&, const CDrawImage* first) -> std::optional<bool> {
             return first && first->m_bUseAlpha;
         }},
        {cmd::kScrollImage, [](CImageOperations& ops) { ops.ToggleScrollImageMode(); },
         QT_TRANSLATE_NOOP("CMainFrame", "Please only select one image to scroll image!"), true,
         [](const IPageCommandWindow& wnd, const CDrawImage*) -> std::optional<bool> {
             return wnd.GetScrollImageMode() != 0;
         }},
    };
    // Each command is registered as always enabled. The handler instead checks the selection
    // count: exactly one for scrolling, at least one otherwise. When the count is wrong it shows a
    // message, and points to adding images when the document has no objects.
    for (const PictureCommand& c : kPictureCommands)
        commands.Add(
            c.id,
            [w, &c] {
                const size_t selected = w->GetSelection().size();
                if (c.exactlyOne ? selected != 1 : selected == 0) {
                    const CQuillaneDoc* doc = w->GetLayoutDoc();
                    AfxMessageBox(!doc || doc->GetObjects().empty()
                                      ? QCoreApplication::translate(
                                            "CMainFrame",
                                            "Please add one or more images to preview pane from image list at "
                                            "first!\r\nTo add images to preview pane,you should click Add images to "
                                            "page button in extend toolbar.")
                                      : QCoreApplication::translate("CMainFrame", c.selectFirst),
                                  MB_OK | MB_ICONEXCLAMATION);
                    return;
                }
                CImageOperations ops(*w);
                c.run(ops);
            },
            [w, &c, firstPicture] {
                // The check mark comes from the first selected picture, or from the window's
                // scroll mode. Remove Frame gives no check state.
                return CommandState{true, c.checked(*w, firstPicture())};
            });
}

// ----------------------------------------------------------------- turns and flips

void CImageOperations::Rotate(int opValue, COLORREF background, int degrees) {
    // Shared by every turn. opValue is the picture edit's encoded angle; degrees is the
    // whole-degree turn given to text boxes.
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    // The command object is given the selection before any object is changed.
    m_wnd.RunCommand(std::make_unique<CRotateImageCommand>(&doc, &m_wnd, sel));
    // The background's red, green and blue travel in the edit as its three extra values.
    const ImageEditOp op(ImageEditOp::OpRotate, opValue, GetRValue(background), GetGValue(background),
                         GetBValue(background));
    {
        CRenderLock lock(g_renderMutex);
        for (CDrawObj* o : sel) {
            if (auto* picture = dynamic_cast<CDrawImage*>(o)) {
                // A code of 0 or a full turn leaves pictures alone. Text boxes are still visited,
                // with degrees then 0.
                if (opValue == 0 || opValue == kTurnFull) continue;
                ApplyEdit(*picture, op, m_wnd.GetRenderMode());
            } else if (auto* text = dynamic_cast<CDrawText*>(o)) {
                // The text rotation is truncated to whole degrees and added to the turn modulo
                // 360: 45.7 plus 90 gives 135. Because % keeps the sign, -100 plus 90 gives -10.
                text->m_fRotation = float((degrees + int(std::trunc(text->m_fRotation))) % 360);
                text->ClearRenderCache();
            }
        }
    }
    m_wnd.InvalidateAll();
    doc.SetModifiedFlag(true);
}

// Known quarter codes map to degrees, and 0 or a full turn gives 0 degrees. Any other code goes to
// RotateSelectionBy as thousandths of a degree.
void CImageOperations::RotateSelection(int code, COLORREF background) {
    int degrees = 0;
    switch (code) {
    case kTurnRight: degrees = 90; break;
    case kTurnHalf: degrees = 180; break;
    case kTurnLeft: degrees = 270; break;
    case 0:
    case kTurnFull: break;
    default: RotateSelectionBy(code, background); return;
    }
    Rotate(code, background, degrees);
}

void CImageOperations::RotateSelectionBy(int thousandths, COLORREF background) {
    // Whole turns become 0 so pictures are left alone. Example: 45500 is encoded as a free
    // rotation, and text turns by 45500 / 1000 = 45 degrees.
    const int value = thousandths % 360000 == 0 ? 0 : ImageEditOp::EncodeFreeRotation(thousandths);
    Rotate(value, background, thousandths / 1000);
}

void CImageOperations::RotateByDialog() {
    const std::optional<CRotateChoice> choice = ImageEditorServices().RunRotateDialog(DIALOG_SOURCE_PAGE_PICTURE);
    if (!choice) return;
    // Pictures get the dialog's angle as chosen; text boxes get its decoded whole degrees.
    const ImageEditOp::Rotation turn = ImageEditOp::DecodeRotation(choice->angle);
    Rotate(choice->angle, choice->background, turn.quarter ? turn.quarterTurns * 90 : int(turn.degrees));
}

void CImageOperations::FlipByDialog() {
    // A cancelled dialog changes nothing.
    if (const std::optional<CFlipChoice> choice = ImageEditorServices().RunFlipDialog(DIALOG_SOURCE_PAGE_PICTURE))
        FlipSelection(choice->flip, choice->mirror);
}

void CImageOperations::FlipSelection(bool upsideDown, bool mirror) {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    // The command is built over the whole selection, but only pictures are flipped; text boxes are
    // skipped.
    m_wnd.RunCommand(std::make_unique<CEditImageCommand>(&doc, &m_wnd, sel));
    {
        CRenderLock lock(g_renderMutex);
        for (CDrawObj* o : sel) {
            auto* picture = dynamic_cast<CDrawImage*>(o);
            if (!picture) continue;
            // The first value marks upside down and the second mirror, each 1 or 0.
            ApplyEdit(*picture, ImageEditOp(ImageEditOp::OpFlip, upsideDown ? 1 : 0, mirror ? 1 : 0),
                      m_wnd.GetRenderMode());
        }
    }
    m_wnd.InvalidateAll();
    doc.SetModifiedFlag(true);
}

void CImageOperations::ClearActions() {
    CQuillaneDoc& doc = Doc();
    // Builds the clear command over the whole selection and runs it through the window, then
    // repaints and marks the document modified.
    m_wnd.RunCommand(std::make_unique<CClearActionCommand>(&doc, &m_wnd, m_wnd.GetSelection()));
    m_wnd.InvalidateAll();
    doc.SetModifiedFlag(true);
}

// ----------------------------------------------------------------- dialogs

void CImageOperations::ShowImageInfo() {
    const CDrawImage* picture = FirstPicture();
    // Only a picture at the front of the selection is shown; the dialog gets just its path.
    if (!picture) return;
    CImageInfoDlg dlg(m_wnd.DialogParent());
    dlg.m_strPath = picture->m_strPath;
    dlg.exec();
}

void CImageOperations::SetDimensions() {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    // Sizes come from the first selected object. The command is enabled only when exactly one is
    // selected.
    if (sel.empty()) return;
    CDrawObj* e = sel.front();
    // Page units are hundredths of an inch here: 100 units is 25.4 mm.
    const auto mm = [](float units) { return float(double(units) * 0.01 * 25.4); };
    CSetDimensionsDlg dlg(m_wnd.DialogParent());
    dlg.m_fLeft = mm(e->m_rcfPage.left);
    dlg.m_fTop = mm(e->m_rcfPage.top);
    dlg.m_fWidth = mm(e->m_rcfPage.Width());
    dlg.m_fHeight = mm(e->m_rcfPage.Height());
    dlg.m_fPageWidth = mm(doc.m_fPageWidth);
    dlg.m_fPageHeight = mm(doc.m_fPageHeight);
    if (dlg.exec() != QDialog::Accepted) return;
    // The resize command is built only after OK, and before the object is changed.
    m_wnd.RunCommand(std::make_unique<CResizeObjectCommand>(&doc, &m_wnd, e));
    const auto units = [](float v) { return float(double(v) * kPageUnitsPerMm); };
    // The object starts on the page, ends at the page's edge at the latest
    // and keeps at least one unit of width and height.
    const float W = std::max(doc.m_fPageWidth, 1.0f), H = std::max(doc.m_fPageHeight, 1.0f);
    CFloatRect f;
    f.left = std::clamp(units(dlg.m_fLeft), 0.0f, W - 1.0f);
    f.top = std::clamp(units(dlg.m_fTop), 0.0f, H - 1.0f);
    // Example on an 850-unit page: left 845 with width 20 gives a right edge clamped to 850, and a
    // width of 0.2 is raised to 1.
    f.right = std::clamp(f.left + units(dlg.m_fWidth), f.left + 1.0f, W);
    f.bottom = std::clamp(f.top + units(dlg.m_fHeight), f.top + 1.0f, H);
    e->m_rcfPage = f;
    e->m_rcfPlaced = f;
    // The integer rectangle truncates each edge.
    e->m_rcPage = CRect(int(f.left), int(f.top), int(f.right), int(f.bottom));
    if (auto* rect = dynamic_cast<CDrawRect*>(e)) {
        rect->ClearRenderCache();
        // An object whose chosen fit is Actual size switches to Shrink to fit, in both fit fields,
        // once its box is set by hand.
        if (rect->m_nChosenFitMode == FIT_ACTUAL) rect->m_nFitMode = rect->m_nChosenFitMode = FIT_SHRINK;
    }
    if (auto* picture = dynamic_cast<CDrawImage*>(e)) picture->m_bRendered = 0;
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

// ----------------------------------------------------------------- properties

template <class Fn>
void CImageOperations::ChangePictures(Fn&& change) {
    // Runs the properties command over the whole selection. If the first selected object is not a
    // picture, nothing more happens: no change, no modified flag, no repaint. Otherwise change
    // runs on every picture in the selection, and each one then has m_bRendered reset and its
    // render cache cleared.
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    m_wnd.RunCommand(std::make_unique<CImagePropertiesCommand>(&doc, &m_wnd, sel));
    if (!FirstPicture()) return;
    for (CDrawObj* o : sel) {
        auto* picture = dynamic_cast<CDrawImage*>(o);
        if (!picture) continue;
        change(*picture);
        picture->m_bRendered = 0;
        picture->ClearRenderCache();
    }
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

void CImageOperations::CropSelectionToFit() {
    ChangePictures([](CDrawImage& p) { p.m_nFitMode = p.m_nChosenFitMode = FIT_CROP; });
}

void CImageOperations::ShrinkSelectionToFit() {
    ChangePictures([](CDrawImage& p) { p.m_nFitMode = p.m_nChosenFitMode = FIT_SHRINK; });
    // Shrinking also turns the window's scroll mode off, but only when a picture leads the
    // selection.
    if (FirstPicture()) m_wnd.SetScrollImageMode(0);
}

void CImageOperations::ToggleImageCaption() {
    const CDrawImage* first = FirstPicture();
    // The toggle follows the first picture. If it has no caption, every selected picture gets one;
    // otherwise all lose theirs. With the first lacking a caption and the second having one, both
    // end with a caption.
    const int caption = first && !first->m_bHasCaption ? 1 : 0;
    ChangePictures([caption](CDrawImage& p) { p.m_bHasCaption = caption; });
}

void CImageOperations::ToggleAlphaOfSelection() {
    const CDrawImage* first = FirstPicture();
    // Same rule as the caption: the first picture's state decides the value set on all.
    const int alpha = first && !first->m_bUseAlpha ? 1 : 0;
    ChangePictures([alpha](CDrawImage& p) { p.m_bUseAlpha = alpha; });
}

void CImageOperations::RemoveFrameFromSelection() {
    ChangePictures([](CDrawImage& p) {
        // The frame path and frame image are cleared under the render lock, since ChangePictures
        // itself holds none.
        CRenderLock lock(g_renderMutex);
        p.m_strFramePath.clear();
        p.m_pFrameImage.reset();
    });
}

bool CImageOperations::ToggleScrollImageMode() {
    // Switches the window's scroll mode between 0 and 1 and returns the mode read back from the
    // window.
    m_wnd.SetScrollImageMode(m_wnd.GetScrollImageMode() ? 0 : 1);
    return m_wnd.GetScrollImageMode() != 0;
}

}  // namespace quillane
