/*
 * Collects the page window's command handlers: the page, arrangement and image operations and the
 * picture dialogs each add their commands to one set, and the Layout dialog runs through a
 * page-operations object made for the call.
 */
#include "quillane/layout/pagecommands.h"

#include "quillane/layout/arrangeoperations.h"
#include "quillane/layout/imageoperations.h"
#include "quillane/layout/pageoperations.h"
#include "quillane/layout/picturedialogs.h"

namespace quillane {

void AddPageCommands(IPageCommandWindow& wnd, CCommandSet& commands) {
    CPageOperations::AddCommands(wnd, commands);
    CArrangeOperations::AddCommands(wnd, commands);
    CImageOperations::AddCommands(wnd, commands);
    CPictureDialogs::AddCommands(wnd, commands);
}

bool ChangePageLayout(IPageCommandWindow& wnd, int reason) { return CPageOperations(wnd).ChangePageLayout(reason); }

}  // namespace quillane
