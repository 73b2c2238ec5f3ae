/*
 * Opens the picture and text dialogs of the page layout window and registers them as commands.
 * Each run builds a CPictureDialogs over the window and reads the layout document and selection
 * from it. It fills a dialog from the first selected object and, on acceptance, applies the result
 * to the selection inside one undoable command run by the window. It then repaints the window and
 * marks the document modified. Edit Text and Add Frame are enabled whenever a layout is open and
 * explain an unusable selection in a message box.
 */
#include "quillane/layout/picturedialogs.h"

#include "platform/ui/messagebox.h"
#include "quillane/document/commandids.h"
#include "quillane/document/commandregistry.h"
#include "quillane/document/commands/edittextcommand.h"
#include "quillane/document/commands/imagepropertiescommand.h"
#include "quillane/document/datetimefields.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/edittextdlg.h"
#include "quillane/layout/dialogs/framedlg.h"
#include "quillane/layout/pagecommandwindow.h"

#include <QCoreApplication>
#include <QDateTime>

#include <functional>

namespace quillane {

namespace {

// Translates in the same context the texts below are marked with, so the marked strings are found
// at run time.
QString Tr(const char* text) { return QCoreApplication::translate("CMainFrame", text); }

// Only marked for translation here; Tr translates it when the message is shown.
const char* const kAddFirst = QT_TRANSLATE_NOOP(
    "CMainFrame", "Please add one or more images to preview pane from image list at first!\r\nTo add images to preview "
                  "pane,you should click Add images to page button in extend toolbar.");
// Edit Text edits a text box as well as a picture's caption.
const char* const kAddTextFirst = QT_TRANSLATE_NOOP(
    "CMainFrame",
    "Please add one or more images or texts to preview pane from image list at first!\r\nTo add images to "
    "preview pane,you should click Add images to page button in extend toolbar.");

}  // namespace

// Each command keeps the window pointer and a pointer to a dialog method, and runs that method on
// a fresh CPictureDialogs, so the window must outlive the command set. No checked state is given.
void CPictureDialogs::AddCommands(IPageCommandWindow& wnd, CCommandSet& commands) {
    IPageCommandWindow* w = &wnd;
    const auto add = [&](int id, void (CPictureDialogs::*open)(), std::function<bool()> enabled) {
        commands.Add(id, [w, open] { (CPictureDialogs(*w).*open)(); }, std::move(enabled), {});
    };
    // Properties: a picture selected first on a layout with pages.
    add(cmd::kProperties, &CPictureDialogs::EditProperties, [w] {
        const CQuillaneDoc* doc = w->GetLayoutDoc();
        if (!doc || doc->PageLayouts().empty()) return false;
        const std::vector<CDrawObj*> sel = w->GetSelection();
        return !sel.empty() && dynamic_cast<const CDrawImage*>(sel.front()) != nullptr;
    });
    // These say in words why they cannot run.
    add(cmd::kEditText, &CPictureDialogs::EditText, [w] { return w->GetLayoutDoc() != nullptr; });
    add(cmd::kAddFrame, &CPictureDialogs::AddFrameToSelection, [w] { return w->GetLayoutDoc() != nullptr; });
    // Any selection will do; EditCaption returns by itself when the first object is not a
    // CDrawRect.
    add(cmd::kEditCaptionText, &CPictureDialogs::EditCaption,
        [w] { return w->GetLayoutDoc() && !w->GetSelection().empty(); });
}

// Dialog values come from the first selected picture. They are applied only when the user accepted
// and changed something.
void CPictureDialogs::EditProperties() {
    CQuillaneDoc* doc = m_wnd.GetLayoutDoc();
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    auto* first = sel.empty() ? nullptr : dynamic_cast<CDrawImage*>(sel.front());
    if (!doc || !first) return;
    CImagePropertiesExchange values = first->GetPropertiesExchange();
    // "Fit to Image" resizes the object: only where objects are placed by hand.
    const CPageLayout* page = doc->FindPageLayout(first->m_nPage);
    // For example, a picture on an automatically arranged page gets 0, while a page that is not
    // found counts as manual and gets 1.
    values.allowFitToImage = !page || page->m_nArrangeMode == ARRANGE_MANUAL ? 1 : 0;
    const CImagePropertiesExchange given = values;
    if (!ImagePropertiesDialog().Run(values, &m_wnd) || values.SameValues(given)) return;
    if (values.fitMode != 0) m_wnd.SetScrollImageMode(0);
    m_wnd.RunCommand(std::make_unique<CImagePropertiesCommand>(doc, &m_wnd, sel), [&] {
        for (CDrawObj* obj : sel) {
            auto* picture = dynamic_cast<CDrawImage*>(obj);
            // The loop stops at the first object that is not a picture, and objects after it keep
            // their values.
            if (!picture) break;
            picture->ApplyPropertiesExchange(values);
        }
    });
    m_wnd.InvalidateAll();
    doc->SetModifiedFlag();
}

void CPictureDialogs::EditText() {
    CQuillaneDoc* doc = m_wnd.GetLayoutDoc();
    if (!doc) return;
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    // Needs exactly one object. The message asks to add objects when the layout has none and to
    // select one otherwise.
    if (sel.size() != 1) {
        AfxMessageBox(
            doc->GetObjects().empty()
                ? Tr(kAddTextFirst)
                : QCoreApplication::translate("CMainFrame", "Please select one image or text to edit in preview pane!"),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EditCaption();
}

void CPictureDialogs::EditCaption() {
    CQuillaneDoc* doc = m_wnd.GetLayoutDoc();
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    // The first selected object must carry text (a CDrawRect); its values fill the dialog for the
    // whole selection.
    auto* first = doc && !sel.empty() ? dynamic_cast<CDrawRect*>(sel.front()) : nullptr;
    if (!first) return;
    CEditTextValues values;
    values.font = first->m_font;
    values.font.SetTextColor(first->m_crText);
    values.text = first->m_strRtf;
    values.alignment = first->m_nTextAlign;
    values.background = first->m_crTextBack;
    values.lineStyle = first->m_nFrameStyle;
    values.lineWidth = first->m_nFrameWidth;
    values.lineColor = first->m_crFrame;
    values.lineBreak = first->m_nFrameOption;
    values.borderSides = first->m_nFrameSides;
    values.rotation = first->m_fRotation;
    const bool textBox = dynamic_cast<CDrawText*>(first) != nullptr;
    // The first object decides the mode for every object changed below.
    values.captionMode = textBox ? 0 : 1;
    CEditTextDlg dlg(values, m_wnd.DialogParent());
    if (dlg.exec() != QDialog::Accepted) return;
    const CEditTextValues& out = dlg.Values();
    // Taken once, so every object gets the same date and time in its fields.
    const QDateTime now = QDateTime::currentDateTime();
    m_wnd.RunCommand(std::make_unique<CEditTextCommand>(doc, &m_wnd, sel), [&] {
        for (CDrawObj* obj : sel) {
            auto* d = dynamic_cast<CDrawRect*>(obj);
            // Objects without text are skipped, and the loop goes on.
            if (!d) continue;
            d->m_font = out.font;
            d->m_crText = out.font.GetTextColor();
            d->m_nTextAlign = out.alignment;
            d->m_crTextBack = out.background;
            d->m_strRtf = out.text;
            SetDateTimeFields(d->m_fieldTokens, now);
            if (textBox) {
                // When the first object is a text box, field slots 8 and 9 get the layout's page
                // count and the object's own page number.
                d->m_fieldTokens[8] = {QStringLiteral("#tp"), QString::number(doc->m_nPageCount)};
                d->m_fieldTokens[9] = {QStringLiteral("#pn"), QString::number(d->m_nPage)};
            }
            d->m_nFrameStyle = out.lineStyle;
            d->m_nFrameWidth = out.lineWidth;
            d->m_crFrame = out.lineColor;
            d->m_nFrameOption = out.lineBreak;
            d->m_nFrameSides = out.borderSides;
            d->m_fRotation = out.rotation;
            // Drops the cached rendering, so the next paint uses the new text and frame.
            d->ClearRenderCache();
        }
    });
    m_wnd.InvalidateAll();
    doc->SetModifiedFlag();
}

void CPictureDialogs::AddFrameToSelection() {
    CQuillaneDoc* doc = m_wnd.GetLayoutDoc();
    if (!doc) return;
    const std::vector<CDrawObj*> sel = m_wnd.GetSelection();
    if (sel.empty()) {
        AfxMessageBox(
            doc->GetObjects().empty()
                ? Tr(kAddFirst)
                : QCoreApplication::translate(
                      "CMainFrame", "Please select at least one image to add frame to image in preview pane!"),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    auto* first = dynamic_cast<CDrawImage*>(sel.front());
    CImagePropertiesExchange values;
    // The dialog gets the first picture's values, or only the first object's page rectangle when
    // it is not a picture.
    if (first)
        values = first->GetPropertiesExchange();
    else
        values.object = sel.front()->m_rcPage;
    CFrameDlg dlg(values, m_wnd.DialogParent());
    // A cancelled choice leaves nothing to undo.
    if (dlg.exec() != QDialog::Accepted) return;
    const QString path = dlg.FramePath();
    // The frame path goes to every picture in the selection; other objects are left out.
    m_wnd.RunCommand(std::make_unique<CImagePropertiesCommand>(doc, &m_wnd, sel), [&] {
        for (CDrawObj* obj : sel)
            if (auto* picture = dynamic_cast<CDrawImage*>(obj)) picture->SetFramePath(path);
    });
    m_wnd.InvalidateAll();
    doc->SetModifiedFlag();
}

}  // namespace quillane
