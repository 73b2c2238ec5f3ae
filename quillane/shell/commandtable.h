#pragma once
// Quillane's one table of commands. Each row names a command (its id from
// commandids.h), its menu text with the "\t" shortcut, its status-bar
// prompt (also its tooltip), its image in the menu icon strip, the group
// that places it in menus and drop-downs, its toolbar slot, and whether it
// is built: a command that is not built yet stays in the table, shown and
// disabled. The main window builds its menus, toolbars, drop-downs,
// shortcuts and prompts from this table alone.

#include "quillane/document/commandids.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <span>

namespace quillane {

// Groups of commands that stand together; a menu is a list of groups with a
// separator between two groups, so the same group (the zoom modes, the
// layout presets) can appear in a menu and in a toolbar drop-down.
enum class CmdGroup : uint8_t {
    kNone,  // only on a toolbar, or a string of the program
    kFileDocument,
    kFileImages,
    kFilePrint,
    kFileExit,
    kEditUndo,
    kEditText,
    kEditObject,
    kViewOnePage,
    kViewPages,
    kViewBars,
    kPageLayout,
    kPagePages,
    kPageMode,
    kLayoutDefault,
    kLayoutGrid,
    kLayoutBySize,
    kLayoutManual,
    kPaperOrientation,
    kPaperSize,
    kPaperMargins,
    kImageList,
    kImageRotate,
    kImageFit,
    kImageDecor,
    kImageInfo,
    kArrangeAlign,
    kArrangeCenter,
    kArrangeSpace,
    kArrangeSize,
    kArrangeOrder,
    kHelpLocal,
    kHelpWeb,
    kHelpAbout,
    kListContext,  // the thumbnail list's context menu
    kPageContext,  // the page layout window's context menu
    // Markers in menu plans: the Recent Files and the Layout sub-menus.
    kRecentFilesMenu,
    kLayoutMenu,
};

enum CmdBar : uint8_t { kNoBar, kStandardBar, kExtendBar };

struct CommandInfo {
    int id = 0;
    const char* text = "";    // menu text: "&" marks the mnemonic, "\t" starts the shortcut
    const char* prompt = "";  // status-bar prompt and tooltip; empty: the menu text without "&" and shortcut
    int icon = -1;            // image of the menu icon strip, -1 none
    CmdGroup group = CmdGroup::kNone;
    CmdBar bar = kNoBar;
    int barSlot = 0;  // 1-based place on its bar; a slot left out is a separator
    bool built = false;
};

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

}  // namespace quillane
