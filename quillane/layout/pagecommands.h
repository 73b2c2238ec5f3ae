#pragma once
// The page window's command handlers in one place: the page, arrangement and
// picture operations and the picture dialogs each add their commands to the
// window's set, and the Layout dialog is reached from here for the window's
// own start-up wizard and drops.

namespace quillane {

class CCommandSet;
class IPageCommandWindow;

// Every handler set's commands for `wnd`, with their enabled and checked
// rules.
void AddPageCommands(IPageCommandWindow& wnd, CCommandSet& commands);
// The Layout dialog for the current page (`reason` as the page operations
// take it); true when it was confirmed.
bool ChangePageLayout(IPageCommandWindow& wnd, int reason);

}  // namespace quillane
