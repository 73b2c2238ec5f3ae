#pragma once
// Quillane's one table of commands: its rows (in commandids.h, each beside
// its command's id), the menus of the menu bar and the drop-downs as lists of
// groups, and the context menus. The main window builds its menus, toolbars,
// drop-downs, shortcuts and prompts from this table alone.

#include "quillane/document/commandids.h"

#include <QList>
#include <QString>

#include <span>

namespace quillane {

// Every command, in menu order within each group.
std::span<const CommandInfo> Commands();
// The command, or null for an unknown id.
const CommandInfo* FindCommand(int id);
// Menu text through tr() (context "CMainFrame").
QString CommandText(int id);
// The prompt through tr().
QString CommandTip(int id);
// The shortcut part of a menu text ("Ctrl+Ins" reads as Ctrl+Insert); empty
// when it has none.
QString CommandShortcut(int id);

// The buttons of a bar in slot order, 0 where a separator stands.
QList<int> BarButtons(CmdBar bar);
// The command of each image of the menu icon strip (cmd::kNoCommand for an
// image of no command).
QList<int> MenuIconCommands();
constexpr int kStandardImageWidth = 24;
constexpr int kExtendImageWidth = 16;
constexpr int kMenuImageWidth = 16;

// The menus of the menu bar and the drop-downs of the standard bar, as lists
// of groups.
enum class MenuPlace : uint8_t {
    kFile,
    kEdit,
    kView,
    kPage,
    kImage,
    kArrange,
    kHelp,
    kLayout,  // sub-menu of Page
    kPageViewsDrop,
    kChangeLayoutDrop,
    kPageSetupDrop,
};
struct MenuPlan {
    MenuPlace place;
    const char* title;  // through tr() (context "CMainFrame"); empty for drop-downs
    std::span<const CmdGroup> groups;
};
std::span<const MenuPlan> MenuPlans();
const MenuPlan& FindMenuPlan(MenuPlace place);
// The menu bar's menus, left to right.
std::span<const MenuPlace> MenuBarPlaces();
// The commands of the thumbnail list's context menu in order, 0 where a
// separator stands.
std::span<const int> ListContextMenu();
// The page layout window's context menu over an object or over the page,
// 0 where a separator stands and kLayoutSubMenu where the Layout sub-menu
// does.
inline constexpr int kLayoutSubMenu = -1;
std::span<const int> PageContextMenu(bool onObject);

}  // namespace quillane
