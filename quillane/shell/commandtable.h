#pragma once
// The commands of Quillane's menus and toolbars: id, menu text (with its
// "\t" shortcut, as the menus show it) and tooltip. One table serves the
// menus, both toolbars and the drop-down menus, so a command reads the same
// everywhere.

#include <QString>

namespace quillane {

struct CommandInfo {
    int id = 0;
    const char* text = "";  // menu text, "&" marks the mnemonic, "\t" the shortcut
    const char* tip = "";   // tooltip; empty means the menu text without "&" and shortcut
};

// The command, or null for an unknown id.
const CommandInfo* FindCommand(int id);
// Menu text through tr() (context "CMainFrame").
QString CommandText(int id);
// Tooltip through tr().
QString CommandTip(int id);

// Command ids used by the shell itself.
namespace cmd {
constexpr int kNew = 57600;
constexpr int kOpen = 57601;
constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kPrintSetup = 57606;
constexpr int kRecentFile = 57616;
constexpr int kUndo = 57643;
constexpr int kRedo = 57644;
constexpr int kAbout = 57664;
constexpr int kExit = 57665;
constexpr int kBrowseImages = 32771;
constexpr int kAcquire = 32892;
constexpr int kPageSetup = 32851;
constexpr int kHeaderFooter = 32852;
constexpr int kPrint = 32853;
constexpr int kInsertPage = 32889;
constexpr int kAddPage = 32888;
constexpr int kDeletePage = 32890;
constexpr int kManualMode = 33094;
constexpr int kChangeLayout = 32887;
constexpr int kPageViews = 32934;
constexpr int kHelp = 32977;
constexpr int kHomePage = 32980;
constexpr int kExtendToolBar = 32928;
constexpr int kToggleRuler = 33049;
constexpr int kTipOfTheDay = 33057;
constexpr int kImageFolderList = 33067;
constexpr int kImageFolderFirst = 33001;  // .. 33010
constexpr int kViewToolBar = 59392;
constexpr int kViewStatusBar = 59393;
}  // namespace cmd

}  // namespace quillane
