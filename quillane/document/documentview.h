#pragma once
// What the layout document asks of the page view (and, through it, of the
// page layout window and the page dialogs). The view lives in the widget
// layer and implements this interface; the document works without one (no
// main window yet, tests, tools).

#include <QString>

#include <optional>

namespace quillane {

class CQuillaneDoc;
class IPageWindow;

class IDocumentView {
public:
    virtual ~IDocumentView() = default;

    // The page layout window owned by the view (may be null while it is
    // being created).
    virtual IPageWindow* GetPageWindow() = 0;

    // Zoom mode: 0 Fit Width, 1 Fit Page, 2 Actual Width, 3 Two Pages,
    // 4 Three Pages, 5 Four Pages.
    virtual int GetZoomMode() const = 0;
    virtual void SetZoomMode(int mode) = 0;

    // Re-places scroll bars, rulers and the page window and recomputes the
    // zoom; with flush set every picture loses its cached rendering.
    virtual void RecalcPageLayout(bool flush) = 0;
    virtual void UpdateRulers() = 0;

    // The document's page commands that open dialogs of the page view.
    virtual void ShowPageOptions(CQuillaneDoc& doc) = 0;
    virtual void ShowHeaderFooter(CQuillaneDoc& doc, int header) = 0;

    // The save-file dialog for layouts ("qlx"); `proposedName` is the
    // initial file name. Nothing when cancelled.
    virtual std::optional<QString> PromptSaveFileName(const QString& proposedName) = 0;
};

}  // namespace quillane
