#pragma once
// What the page window's command handlers (the page, arrangement and picture
// operations and the picture dialogs) ask of it beyond IPageWindow: its
// document, page lookup, the one way to run an undoable command, and the
// parent of the dialogs they open. They see the window only through this.

#include "quillane/document/pagewindow.h"

#include <functional>
#include <memory>

class QWidget;

namespace quillane {

class CLayoutCommand;
class CQuillaneDoc;
struct CPageLayout;

class IPageCommandWindow : public IPageWindow {
public:
    virtual CQuillaneDoc* GetLayoutDoc() const = 0;
    // The record of the page, else the last record, null without records.
    virtual CPageLayout* GetPageLayout(int page) const = 0;
    // The page's rectangle in window client coordinates.
    virtual CRect GetPageRect(int page) const = 0;
    // Makes `page` the current page.
    virtual void MakePageCurrent(int page) = 0;
    // Closes the pending command, makes `command` pending, lets `change`
    // make the change it records, and hands it to the undo history.
    virtual void RunCommand(std::unique_ptr<CLayoutCommand> command, const std::function<void()>& change = {}) = 0;
    virtual QWidget* DialogParent() = 0;
};

}  // namespace quillane
