/*
 * Gives every command an id in quillane::cmd, then describes each command once in kCommandRows, a
 * constexpr array of CommandInfo. Each row ties an id to its menu text, prompt, icon strip index,
 * CmdGroup and bar slot. A group's items keep the order their rows have in the array, not the
 * order of their ids; a toolbar button goes to the barSlot of its row. Every text and prompt is
 * wrapped in QT_TRANSLATE_NOOP under the context "CMainFrame", which keeps the source string in
 * the array and only marks it for extraction, so whatever shows it must translate it under that
 * same context. Ids must not repeat, since rows and handlers meet only through the id.
 */
#pragma once
// Quillane's commands: menus, toolbar buttons, drop-down items and
// shortcuts. Each has an id constant, and a row that gives its text, prompt,
// icon and places; the main window's command table (shell/commandtable.h)
// builds the menus and bars from the rows, and the owners that handle a
// command (page window, view, document, main window, application) name it
// by its id. A new command is an id and a row here, the registration of its
// handler beside the owner's method, its translation and its test.

#include <QtGlobal>

#include <cstdint>

namespace quillane::cmd {

// The File commands take ids in the 57600s, while most others lie between 32771 and 33096. New is
// image 0 of the strip and slot 4 of the standard bar, after Browse and Acquire at 1 and 2, with
// slot 3 left out as a separator.
inline constexpr int kNew = 57600;
// Slot 5 of the standard bar; its menu text carries Ctrl+O, with O as mnemonic.
inline constexpr int kOpen = 57601;
// Slot 6 ends the New/Open/Save run; slot 7 is left out, so a separator stands before Page Setup
// at 8.
inline constexpr int kSave = 57603;
// Has icon 15 but no bar, so it appears only in the document group of the File menu, after Save.
inline constexpr int kSaveAs = 57604;
inline constexpr int kRecentFile = 57616;
// Its menu text carries F10, the same key text as kListBrowseImages in the thumbnail list's menu;
// on the standard bar it takes slot 1, the leftmost.
inline constexpr int kBrowseImages = 32771;
// Alt+A in its menu text, slot 2 of the standard bar, icon 12.
inline constexpr int kAcquire = 32892;
// Standard-bar slot 8 with icon -1, so its row names no image of the menu icon strip; the text
// "Pa&geSetup..." makes g the mnemonic.
inline constexpr int kPageSetup = 32851;
// Menu-only; its row places it between Page Setup and Print in kFilePrint.
inline constexpr int kHeaderFooter = 32852;
// Ctrl+P, icon 14, slot 9; slot 10 is left out, which puts a separator between the print buttons
// and Undo and Redo at 11 and 12.
inline constexpr int kPrint = 32853;
// The last row of kFilePrint, with no bar and no icon.
inline constexpr int kPrintSetup = 57606;
// Its id sits beside kDocumentProperties, but its row puts it in kPageLayout after Change page
// layout, not in the File menu.
inline constexpr int kPageBackground = 32777;
// Ends kFileDocument, because its row follows Save As in the array; it has no icon.
inline constexpr int kDocumentProperties = 32778;
// The only row of kFileExit, so group separators set it apart in its menu.
inline constexpr int kExit = 57665;
// Ctrl+Z, icon 10, standard-bar slot 11.
inline constexpr int kUndo = 57643;
// Ctrl+Y; its text has no "&", so it has no mnemonic.
inline constexpr int kRedo = 57644;
// With an empty prompt, its status text is "Edit Selected Image", the menu text without "&". It is
// extend-bar slot 5, after the separator at 4.
inline constexpr int kEditSelectedImage = 33075;
inline constexpr int kEditText = 33089;
// Extend-bar slot 7; slot 8 is left out, so a separator follows before the rotate buttons at 9.
inline constexpr int kInsertText = 33090;
// Its prompt is empty, so "Pr&operties...\tAlt+Enter" yields the status text "Properties...",
// without the "&" and the shortcut.
inline constexpr int kProperties = 32785;
// Icon 45 in kEditObject; the thumbnail list's Clear Action is a separate id, kListClearAction,
// with icon 42.
inline constexpr int kClearAction = 32854;
// Fit Width, Fit Page and Actual Width make up kViewOnePage, all menu-only and in that order.
inline constexpr int kFitWidth = 32793;
inline constexpr int kFitPage = 32794;
inline constexpr int kActualWidth = 32798;
// Two, Three and Four Pages form kViewPages, a group of their own, so a separator splits them from
// the one-page modes.
inline constexpr int kTwoPages = 32795;
inline constexpr int kThreePages = 32796;
inline constexpr int kFourPages = 32797;
// Group kNone with standard-bar slot 20 puts it only on the toolbar; slots 19 and 21 are left out,
// so separators stand on both sides of it.
inline constexpr int kPageViews = 32934;
// Ctrl+Shift+R; the first row of kViewBars.
inline constexpr int kToggleRuler = 33049;
// Its prompt ties it to the extend toolbar, the bar of every kExtendBar row; Ctrl+Shift+E.
inline constexpr int kExtendToolBar = 32928;
// kViewToolBar and kViewStatusBar use the consecutive ids 59392 and 59393, apart from every other
// range here.
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;
// Icon 28 at standard-bar slot 18, between Manual Mode at 17 and the separator at 19.
inline constexpr int kChangeLayout = 32887;
// Shares kLayoutManual with kManual and comes above it, since its row comes first in the array.
inline constexpr int kOtherLayout = 33024;
// Standard-bar slot 15, while Insert Page at 14 comes before it on the bar; in the kPagePages menu
// the rows give Add, Insert, Delete, Go to Page, Rearrange All.
inline constexpr int kAddPage = 32888;
// Ctrl+Ins; icon 26.
inline constexpr int kInsertPage = 32889;
// Ctrl+Del, icon 27, slot 16, the last of the page buttons before Manual Mode.
inline constexpr int kDeletePage = 32890;
// The only row of kLayoutDefault.
inline constexpr int kDefaultLayout = 33015;
// Heads kLayoutGrid, before the eight grid presets.
inline constexpr int kFullPage = 33013;
// In the grid names the first number counts rows and the second columns: 1x2 reads "1 Row, 2 Cols"
// and 2x1 "2 Rows, 1 Col". The ids are out of menu order (2x1 is 33014, 1x2 is 33016), and the
// menu follows the rows.
inline constexpr int kLayout1x2 = 33016;
inline constexpr int kLayout2x1 = 33014;
inline constexpr int kLayout2x2 = 33021;
inline constexpr int kLayout2x3 = 33018;
inline constexpr int kLayout3x2 = 33017;
inline constexpr int kLayout3x3 = 33022;
inline constexpr int kLayout3x4 = 33019;
// The last grid row, "4 Rows, 4 Cols".
inline constexpr int kLayout4x4 = 33023;
inline constexpr int kManual = 33020;
// Standard-bar slot 17 in kPageMode with No Space, a group apart from the Manual layout in
// kLayoutManual.
inline constexpr int kManualMode = 33094;
// The four By Size presets form kLayoutBySize. This one's menu text gives 3.5" x 5", not the 3 x 5
// of its name.
inline constexpr int kBySize3x5 = 33060;
inline constexpr int kBySize4x6 = 33061;
inline constexpr int kBySize5x7 = 33062;
inline constexpr int kBySize8x10 = 33063;
// Menu-only in kPageMode, after Manual Mode.
inline constexpr int kNoSpace = 33095;
// Portrait and Landscape are the two rows of kPaperOrientation.
inline constexpr int kPortrait = 33037;
inline constexpr int kLandscape = 33038;
// The three margin choices form kPaperMargins, in the order Printer, Default, Customize.
inline constexpr int kUsePrinterMargins = 33039;
inline constexpr int kUseDefaultMargins = 33064;
inline constexpr int kCustomizeMargins = 33065;
// Extend-bar slot 1, the first button of kImageList; Replace and Email follow at 2 and 3.
inline constexpr int kAddToPage = 33069;
inline constexpr int kReplaceImages = 33082;
// Icon 21, extend-bar slot 3; the thumbnail list's menu has its own id, kListEmail.
inline constexpr int kEmailImages = 33012;
// The three rotations have group kNone and extend-bar slots 9 to 11, so they are toolbar buttons
// only; menus rotate through the kPageRotate ids.
inline constexpr int kRotateLeft = 33070;
inline constexpr int kRotate180 = 33071;
inline constexpr int kRotateRight = 33072;
// In kImageRotate with icons 43, 46 and 44; the ids 33042, 33044, 33043 don't follow the menu
// order Left, 180, Right.
inline constexpr int kPageRotateLeft = 33042;
inline constexpr int kPageRotate180 = 33044;
inline constexpr int kPageRotateRight = 33043;
// The flips use icons 47 and 48 and come after the three turns in kImageRotate.
inline constexpr int kPageFlipHorizontal = 33047;
inline constexpr int kPageFlipVertical = 33048;
// The two dialogs end kImageRotate, after the five fixed turns and flips; neither has an icon.
inline constexpr int kPageRotateDialog = 32834;
inline constexpr int kPageFlipDialog = 32835;
// The list's own rotate and flip dialogs sit in kListContext, not kImageRotate.
inline constexpr int kListRotateDialog = 32836;
inline constexpr int kListFlipDialog = 32837;
// These five rows are in kPageContext with built false, so they show disabled there; their texts
// carry "Ctrl + L" and "Ctrl + R".
inline constexpr int kViewRotateLeft = 33050;
inline constexpr int kViewRotate180 = 33051;
inline constexpr int kViewRotateRight = 33052;
inline constexpr int kViewFlipHorizontal = 33053;
inline constexpr int kViewFlipVertical = 33054;
// First row of kListContext, icon 24, with "Delete" as its key text.
inline constexpr int kDeleteImage = 32839;
// F5 in its menu text, icon 22.
inline constexpr int kRefresh = 32860;
inline constexpr int kListClearAction = 32861;
// Enter as key text, icon 57; kEditSelected also shows Enter, but in the page context menu.
inline constexpr int kEditImage = 32863;
// The thumbnail list's context menu.
inline constexpr int kListBrowseImages = 33084;
// The four sort commands are menu-only rows of kListContext, without icons.
inline constexpr int kSortByName = 32855;
inline constexpr int kSortByType = 32856;
inline constexpr int kSortBySize = 32857;
inline constexpr int kSortByTime = 32859;
// Ctrl+A, the same key text as kSelectAll, whose row is in kEditObject.
inline constexpr int kListSelectAll = 32838;
// F2 as key text.
inline constexpr int kListRename = 32862;
inline constexpr int kListEmail = 33093;
// Its row comes before kListEmail, so the list menu shows Move to Trash first, though its id is
// larger; Shift+Del.
inline constexpr int kListMoveToTrash = 33096;
// Page context rows: Edit Selected (Enter, icon 55), then the caption editor at icon 56.
inline constexpr int kEditSelected = 32787;
inline constexpr int kEditCaptionText = 32786;
// kImageFit takes extend-bar slots 13 to 15; slot 12 is left out, so a separator stands before
// Crop to fit.
inline constexpr int kCropToFit = 33076;
inline constexpr int kShrinkToFit = 33077;
inline constexpr int kScrollImage = 33081;
// Caption and Alpha take slots 16 and 17; slot 18 is left out, so the bar splits kImageDecor from
// the frame buttons at 19 and 20.
inline constexpr int kImageCaption = 33046;
inline constexpr int kAlphaTransparency = 33045;
inline constexpr int kAddFrame = 33086;
inline constexpr int kRemoveFrame = 33087;
// Icon 58, menu-only, first of kImageInfo.
inline constexpr int kImageInfo = 33041;
// Extend-bar slot 22; slot 21 is left out, so a separator stands before it.
inline constexpr int kSetDimensions = 33040;
// Alt+S, icon 60, menu-only; the last of kImageInfo.
inline constexpr int kSizeToContent = 32929;
// The aligns take extend-bar slots 23 to 26, with icons 29 to 32 in the same order; slot 27 is
// left out.
inline constexpr int kAlignLeft = 32908;
inline constexpr int kAlignRight = 32910;
inline constexpr int kAlignTop = 32916;
inline constexpr int kAlignBottom = 32917;
// Slots 31 and 32, icons 35 and 36; slots 30 and 33 are left out, so separators stand on both
// sides.
inline constexpr int kSpaceAcross = 32799;
inline constexpr int kSpaceDown = 32903;
// Slots 34 to 36 with icons 37 to 39, the last buttons of the extend bar.
inline constexpr int kMakeSameWidth = 32788;
inline constexpr int kMakeSameHeight = 32789;
inline constexpr int kMakeSameSize = 32792;
// Center Horizontal is slot 29 and Center Vertical slot 28, so the bar shows vertical first while
// the menu lists horizontal first; their icons are 34 and 33.
inline constexpr int kCenterHorizontal = 32918;
inline constexpr int kCenterVertical = 32919;
// Ctrl+B, Ctrl+F, End and Home; the icons run 53, 52, 51, 50, opposite to the ids.
inline constexpr int kMoveBack = 32779;
inline constexpr int kMoveForward = 32780;
inline constexpr int kMoveToBack = 32781;
inline constexpr int kMoveToFront = 32782;
// Menu-only rows of kArrangeCenter, after the two centre buttons; their prompts act on each object
// within its page.
inline constexpr int kHorizCenter = 32922;
inline constexpr int kVertCenter = 32923;
// Last of kPagePages, since its row follows Go to Page.
inline constexpr int kRearrange = 32791;
// Ctrl+G, icon 59, in kPagePages rather than in a view group.
inline constexpr int kGoToPage = 32886;
// F1, icon 7, standard-bar slot 22, the bar's last; slot 21 is left out, so a separator comes
// before it.
inline constexpr int kHelp = 32977;
// Icon 61; follows Help in kHelpLocal.
inline constexpr int kTipOfTheDay = 33057;
// The only row of kHelpWeb, icon 64.
inline constexpr int kHomePage = 32980;
// The only row of kHelpAbout, icon 62; its id 57664 is next to kExit's 57665.
inline constexpr int kAbout = 57664;
// Group kNone, no bar and built false, so it places nothing in any menu or bar.
inline constexpr int kImageFolderList = 33067;
// The thirteen rows of kPaperSize show in array order, A3 first; the ids of B5 (33059) and 3.5 x 5
// (33058) lie outside the run 33026 to 33036.
inline constexpr int kPaperA3 = 33026;
inline constexpr int kPaperA4 = 33027;
// Shown between A4 and A6 because its row stands there, though its id is 33059.
inline constexpr int kPaperB5 = 33059;
inline constexpr int kPaperA6 = 33028;
inline constexpr int kPaperLetter = 33032;
inline constexpr int kPaperLegal = 33033;
inline constexpr int kPaperTabloid = 33034;
inline constexpr int kPaperNoteCard = 33035;
inline constexpr int kPaperHagaki = 33036;
// Its menu text gives 3.5 x 5 in, like the By Size preset kBySize3x5.
inline constexpr int kPaper3x5 = 33058;
inline constexpr int kPaper4x6 = 33029;
inline constexpr int kPaper5x7 = 33030;
inline constexpr int kPaper8x10 = 33031;
// The page layout window's tools and selection.
inline constexpr int kSelectTool = 32784;
// Icon 54, in kEditText after Select Tool; these two rows end the array's block of tools, so they
// come last in that group.
inline constexpr int kInsertTextBox = 32840;
// Its row is the array's last, so Grid ends kViewBars after Status Bar.
inline constexpr int kGrid = 32783;
// Ctrl+A in kEditObject, after Properties and Clear Action.
inline constexpr int kSelectAll = 57642;
// Key text Del, icon 20; the last row of kEditObject.
inline constexpr int kDelete = 57632;
// The folder drop-down's entries, one per remembered folder.
inline constexpr int kImageFolderFirst = 33001;
// Together with kImageFolderFirst this spans the ten ids 33001 to 33010. Only 33011 stays free
// before kEmailImages at 33012, and none of these ids has a row in kCommandRows.
inline constexpr int kImageFolderLast = 33010;
// Strip images that belong to no command.
inline constexpr int kNoCommand = 65535;

}  // namespace quillane::cmd

namespace quillane {

// Groups of commands that stand together; a menu is a list of groups with a
// separator between two groups, so the same group (the zoom modes, the
// layout presets) can appear in a menu and in a toolbar drop-down.
enum class CmdGroup : uint8_t {
    // Also the default group of CommandInfo; the rows using it are Recent File, Page Views, the
    // three toolbar rotations and Image Folder List.
    kNone,  // only on a toolbar, or a string of the program
    // New, Open, Save, Save As and Document Properties, in that order.
    kFileDocument,
    // Browse Images and Acquire.
    kFileImages,
    // Page Setup, Header/Footer, Print, Print Setup.
    kFilePrint,
    kFileExit,
    // Undo and Redo.
    kEditUndo,
    // Five rows: three at the top of the array, then Select Tool and Insert text box at its end,
    // which come last.
    kEditText,
    // Properties, Clear Action, Select All, Delete.
    kEditObject,
    kViewOnePage,
    kViewPages,
    // Toggle Ruler, Extend ToolBar, Toolbar, Status Bar, then Grid.
    kViewBars,
    // Change page layout and Page Background Color.
    kPageLayout,
    // Add, Insert, Delete, Go to Page, Rearrange All.
    kPagePages,
    // Manual Mode and No Space.
    kPageMode,
    // The four layout groups hold Default alone, Full Page with eight grids, four By Size presets,
    // and Other Layout then Manual.
    kLayoutDefault,
    kLayoutGrid,
    kLayoutBySize,
    kLayoutManual,
    kPaperOrientation,
    // Thirteen paper sizes.
    kPaperSize,
    kPaperMargins,
    // The same three rows are extend-bar slots 1 to 3.
    kImageList,
    // Seven rows: three turns, two flips, then the two dialogs.
    kImageRotate,
    kImageFit,
    // Four rows, split on the bar by the gap at slot 18.
    kImageDecor,
    kImageInfo,
    // Four aligns, four centre commands, two spacings, three sizes and four stacking moves, one
    // group each.
    kArrangeAlign,
    kArrangeCenter,
    kArrangeSpace,
    kArrangeSize,
    kArrangeOrder,
    kHelpLocal,
    kHelpWeb,
    kHelpAbout,
    // Fifteen rows, including the sorts, Rename and Move to Trash.
    kListContext,  // the thumbnail list's context menu
    // Seven rows, the first five not built.
    kPageContext,  // the page layout window's context menu
    // Markers in menu plans: the Recent Files and the Layout sub-menus.
    kRecentFilesMenu,
    // No row of kCommandRows carries either marker, so neither places a command itself.
    kLayoutMenu,
};

// kNoBar is the default; every kNoBar row in the table has barSlot 0.
enum CmdBar : uint8_t { kNoBar, kStandardBar, kExtendBar };

// An aggregate filled by position: id, text, prompt, icon, group, bar, barSlot, built. Swapping
// text and prompt, or two int fields, would still compile and would move every row's values into
// the wrong field.
struct CommandInfo {
    // No command constant uses the default 0.
    int id = 0;
    // For example, "&Open...\tCtrl+O" gives O as mnemonic and Ctrl+O as shortcut.
    const char* text = "";    // menu text: "&" marks the mnemonic, "\t" starts the shortcut
    const char* prompt = "";  // status-bar prompt and tooltip; empty: the menu text without "&" and shortcut
    // The table uses indices 0 to 64; New, Open and Save are 0, 1 and 2.
    int icon = -1;            // image of the menu icon strip, -1 none
    // A row left at kNone is in no menu group.
    CmdGroup group = CmdGroup::kNone;
    CmdBar bar = kNoBar;
    // Example: standard slots 1, 2, 4 leave out 3, so a separator splits Browse and Acquire from
    // New; within a bar no slot repeats in the table.
    int barSlot = 0;  // 1-based place on its bar; a slot left out is a separator
    // Defaults to false, so a row that leaves out its last value counts as not built; seven rows
    // set it false.
    bool built = false;
};

// Every command, in menu order within each group. Each row names a command,
// its menu text with the "\t" shortcut, its status-bar prompt (also its
// tooltip), its image in the menu icon strip, the group that places it in
// menus and drop-downs, its toolbar slot, and whether it is built: a command
// that is not built yet stays in the table, shown and disabled.
// clang-format off
inline constexpr CommandInfo kCommandRows[] = {
    {cmd::kNew, QT_TRANSLATE_NOOP("CMainFrame", "&New\tCtrl+N"), QT_TRANSLATE_NOOP("CMainFrame", "Create a new layout"), 0, CmdGroup::kFileDocument, kStandardBar, 4, true},
    {cmd::kOpen, QT_TRANSLATE_NOOP("CMainFrame", "&Open...\tCtrl+O"), QT_TRANSLATE_NOOP("CMainFrame", "Open an existing layout"), 1, CmdGroup::kFileDocument, kStandardBar, 5, true},
    {cmd::kSave, QT_TRANSLATE_NOOP("CMainFrame", "&Save\tCtrl+S"), QT_TRANSLATE_NOOP("CMainFrame", "Save the layout"), 2, CmdGroup::kFileDocument, kStandardBar, 6, true},
    {cmd::kSaveAs, QT_TRANSLATE_NOOP("CMainFrame", "Save &As..."), QT_TRANSLATE_NOOP("CMainFrame", "Save the layout under a new name"), 15, CmdGroup::kFileDocument, kNoBar, 0, true},
    {cmd::kDocumentProperties, QT_TRANSLATE_NOOP("CMainFrame", "Document Propert&ies..."), QT_TRANSLATE_NOOP("CMainFrame", "Show the layout's title, author and statistics"), -1, CmdGroup::kFileDocument, kNoBar, 0, true},
    {cmd::kRecentFile, QT_TRANSLATE_NOOP("CMainFrame", "Open this document"), "", -1, CmdGroup::kNone, kNoBar, 0, false},
    {cmd::kBrowseImages, QT_TRANSLATE_NOOP("CMainFrame", "Open Folder for Image\tF10"), QT_TRANSLATE_NOOP("CMainFrame", "Browse Images"), 23, CmdGroup::kFileImages, kStandardBar, 1, true},
    {cmd::kAcquire, QT_TRANSLATE_NOOP("CMainFrame", "Ac&quire...\tAlt+A"), QT_TRANSLATE_NOOP("CMainFrame", "Acquire pictures from a camera, a memory card or a scanner"), 12, CmdGroup::kFileImages, kStandardBar, 2, true},
    {cmd::kPageSetup, QT_TRANSLATE_NOOP("CMainFrame", "Pa&geSetup..."), QT_TRANSLATE_NOOP("CMainFrame", "Changes the page options"), -1, CmdGroup::kFilePrint, kStandardBar, 8, true},
    {cmd::kHeaderFooter, QT_TRANSLATE_NOOP("CMainFrame", "Header/Footer"), QT_TRANSLATE_NOOP("CMainFrame", "Edit the header and footer of every page"), -1, CmdGroup::kFilePrint, kNoBar, 0, true},
    {cmd::kPrint, QT_TRANSLATE_NOOP("CMainFrame", "&Print...\tCtrl+P"), QT_TRANSLATE_NOOP("CMainFrame", "Print layout"), 14, CmdGroup::kFilePrint, kStandardBar, 9, true},
    {cmd::kPrintSetup, QT_TRANSLATE_NOOP("CMainFrame", "Print Setup"), QT_TRANSLATE_NOOP("CMainFrame", "Choose the printer and its paper"), -1, CmdGroup::kFilePrint, kNoBar, 0, true},
    {cmd::kExit, QT_TRANSLATE_NOOP("CMainFrame", "E&xit"), QT_TRANSLATE_NOOP("CMainFrame", "Quit the program"), 18, CmdGroup::kFileExit, kNoBar, 0, true},
    {cmd::kUndo, QT_TRANSLATE_NOOP("CMainFrame", "&Undo\tCtrl+Z"), QT_TRANSLATE_NOOP("CMainFrame", "Undo the last change"), 10, CmdGroup::kEditUndo, kStandardBar, 11, true},
    {cmd::kRedo, QT_TRANSLATE_NOOP("CMainFrame", "Redo\tCtrl+Y"), QT_TRANSLATE_NOOP("CMainFrame", "Redo the change undone last"), 11, CmdGroup::kEditUndo, kStandardBar, 12, true},
    {cmd::kEditSelectedImage, QT_TRANSLATE_NOOP("CMainFrame", "Edit Selected &Image"), "", -1, CmdGroup::kEditText, kExtendBar, 5, true},
    {cmd::kEditText, QT_TRANSLATE_NOOP("CMainFrame", "Edit &Text"), "", -1, CmdGroup::kEditText, kExtendBar, 6, true},
    {cmd::kInsertText, QT_TRANSLATE_NOOP("CMainFrame", "I&nsert Text"), QT_TRANSLATE_NOOP("CMainFrame", "Insert a text box on the current page"), -1, CmdGroup::kEditText, kExtendBar, 7, true},
    {cmd::kProperties, QT_TRANSLATE_NOOP("CMainFrame", "Pr&operties...\tAlt+Enter"), "", 49, CmdGroup::kEditObject, kNoBar, 0, true},
    {cmd::kClearAction, QT_TRANSLATE_NOOP("CMainFrame", "C&lear Action"), "", 45, CmdGroup::kEditObject, kNoBar, 0, true},
    {cmd::kFitWidth, QT_TRANSLATE_NOOP("CMainFrame", "Fit Width"), QT_TRANSLATE_NOOP("CMainFrame", "Show one page across the full width"), -1, CmdGroup::kViewOnePage, kNoBar, 0, true},
    {cmd::kFitPage, QT_TRANSLATE_NOOP("CMainFrame", "Fit Page"), QT_TRANSLATE_NOOP("CMainFrame", "Show one whole page"), -1, CmdGroup::kViewOnePage, kNoBar, 0, true},
    {cmd::kActualWidth, QT_TRANSLATE_NOOP("CMainFrame", "Actual Width"), QT_TRANSLATE_NOOP("CMainFrame", "Show the pages at their actual size"), -1, CmdGroup::kViewOnePage, kNoBar, 0, true},
    {cmd::kTwoPages, QT_TRANSLATE_NOOP("CMainFrame", "Two Pages"), QT_TRANSLATE_NOOP("CMainFrame", "Show two pages in a row"), -1, CmdGroup::kViewPages, kNoBar, 0, true},
    {cmd::kThreePages, QT_TRANSLATE_NOOP("CMainFrame", "Three Pages"), QT_TRANSLATE_NOOP("CMainFrame", "Show three pages in a row"), -1, CmdGroup::kViewPages, kNoBar, 0, true},
    {cmd::kFourPages, QT_TRANSLATE_NOOP("CMainFrame", "Four Pages"), QT_TRANSLATE_NOOP("CMainFrame", "Show four pages in a row"), -1, CmdGroup::kViewPages, kNoBar, 0, true},
    {cmd::kPageViews, QT_TRANSLATE_NOOP("CMainFrame", "Page Views"), QT_TRANSLATE_NOOP("CMainFrame", "Switch to the next page view"), -1, CmdGroup::kNone, kStandardBar, 20, true},
    {cmd::kToggleRuler, QT_TRANSLATE_NOOP("CMainFrame", "Toggle Ruler\tCtrl+Shift+R"), QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the rulers"), -1, CmdGroup::kViewBars, kNoBar, 0, true},
    {cmd::kExtendToolBar, QT_TRANSLATE_NOOP("CMainFrame", "&Extend ToolBar\tCtrl+Shift+E"), QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the extend toolbar"), -1, CmdGroup::kViewBars, kNoBar, 0, true},
    {cmd::kViewToolBar, QT_TRANSLATE_NOOP("CMainFrame", "&Toolbar"), QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the standard toolbar"), -1, CmdGroup::kViewBars, kNoBar, 0, true},
    {cmd::kViewStatusBar, QT_TRANSLATE_NOOP("CMainFrame", "&Status Bar"), QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the status bar"), -1, CmdGroup::kViewBars, kNoBar, 0, true},
    {cmd::kChangeLayout, QT_TRANSLATE_NOOP("CMainFrame", "Change page layout"), "", 28, CmdGroup::kPageLayout, kStandardBar, 18, true},
    {cmd::kPageBackground, QT_TRANSLATE_NOOP("CMainFrame", "Page &Background Color..."), QT_TRANSLATE_NOOP("CMainFrame", "Choose the colour of the pages"), -1, CmdGroup::kPageLayout, kNoBar, 0, true},
    {cmd::kOtherLayout, QT_TRANSLATE_NOOP("CMainFrame", "Other Layout"), "", -1, CmdGroup::kLayoutManual, kNoBar, 0, true},
    {cmd::kAddPage, QT_TRANSLATE_NOOP("CMainFrame", "Add Page"), "", 25, CmdGroup::kPagePages, kStandardBar, 15, true},
    {cmd::kInsertPage, QT_TRANSLATE_NOOP("CMainFrame", "Insert Page\tCtrl+Ins"), "", 26, CmdGroup::kPagePages, kStandardBar, 14, true},
    {cmd::kDeletePage, QT_TRANSLATE_NOOP("CMainFrame", "Delete Page\tCtrl+Del"), "", 27, CmdGroup::kPagePages, kStandardBar, 16, true},
    {cmd::kGoToPage, QT_TRANSLATE_NOOP("CMainFrame", "&Go to Page \tCtrl+G"), QT_TRANSLATE_NOOP("CMainFrame", "Scroll to a page"), 59, CmdGroup::kPagePages, kNoBar, 0, true},
    {cmd::kRearrange, QT_TRANSLATE_NOOP("CMainFrame", "Re&arrange All"), QT_TRANSLATE_NOOP("CMainFrame", "Arrange every object again in the cells of its page"), -1, CmdGroup::kPagePages, kNoBar, 0, true},
    {cmd::kDefaultLayout, QT_TRANSLATE_NOOP("CMainFrame", "Default Layout"), "", -1, CmdGroup::kLayoutDefault, kNoBar, 0, true},
    {cmd::kFullPage, QT_TRANSLATE_NOOP("CMainFrame", "Full Page"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout1x2, QT_TRANSLATE_NOOP("CMainFrame", "1 Row  ,2 Cols"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout2x1, QT_TRANSLATE_NOOP("CMainFrame", "2 Rows, 1 Col"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout2x2, QT_TRANSLATE_NOOP("CMainFrame", "2 Rows ,2 Cols"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout2x3, QT_TRANSLATE_NOOP("CMainFrame", "2 Rows ,3 Cols"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout3x2, QT_TRANSLATE_NOOP("CMainFrame", "3 Rows ,2 Cols"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout3x3, QT_TRANSLATE_NOOP("CMainFrame", "3 Rows ,3 Cols"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout3x4, QT_TRANSLATE_NOOP("CMainFrame", "3 Rows ,4 Cols"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kLayout4x4, QT_TRANSLATE_NOOP("CMainFrame", "4 Rows ,4 Cols"), "", -1, CmdGroup::kLayoutGrid, kNoBar, 0, true},
    {cmd::kManual, QT_TRANSLATE_NOOP("CMainFrame", "Manual"), "", -1, CmdGroup::kLayoutManual, kNoBar, 0, true},
    {cmd::kManualMode, QT_TRANSLATE_NOOP("CMainFrame", "Manual Mode"), "", -1, CmdGroup::kPageMode, kStandardBar, 17, true},
    {cmd::kBySize3x5, QT_TRANSLATE_NOOP("CMainFrame", "BySize 3.5\" x 5\""), "", -1, CmdGroup::kLayoutBySize, kNoBar, 0, true},
    {cmd::kBySize4x6, QT_TRANSLATE_NOOP("CMainFrame", "BySize 4\" x 6\""), "", -1, CmdGroup::kLayoutBySize, kNoBar, 0, true},
    {cmd::kBySize5x7, QT_TRANSLATE_NOOP("CMainFrame", "BySize 5\" x 7\""), "", -1, CmdGroup::kLayoutBySize, kNoBar, 0, true},
    {cmd::kBySize8x10, QT_TRANSLATE_NOOP("CMainFrame", "BySize 8\" x 10\""), "", -1, CmdGroup::kLayoutBySize, kNoBar, 0, true},
    {cmd::kNoSpace, QT_TRANSLATE_NOOP("CMainFrame", "No Space"), QT_TRANSLATE_NOOP("CMainFrame", "Arrange the pictures of the page without gaps"), -1, CmdGroup::kPageMode, kNoBar, 0, true},
    {cmd::kPortrait, QT_TRANSLATE_NOOP("CMainFrame", "Portrait"), "", -1, CmdGroup::kPaperOrientation, kNoBar, 0, true},
    {cmd::kLandscape, QT_TRANSLATE_NOOP("CMainFrame", "Landscape"), "", -1, CmdGroup::kPaperOrientation, kNoBar, 0, true},
    {cmd::kUsePrinterMargins, QT_TRANSLATE_NOOP("CMainFrame", "Use Printer Margins"), "", -1, CmdGroup::kPaperMargins, kNoBar, 0, true},
    {cmd::kUseDefaultMargins, QT_TRANSLATE_NOOP("CMainFrame", "Use Default Margins"), "", -1, CmdGroup::kPaperMargins, kNoBar, 0, true},
    {cmd::kCustomizeMargins, QT_TRANSLATE_NOOP("CMainFrame", "Customize Margins"), "", -1, CmdGroup::kPaperMargins, kNoBar, 0, true},
    {cmd::kAddToPage, QT_TRANSLATE_NOOP("CMainFrame", "Add Image(s) to Page"), QT_TRANSLATE_NOOP("CMainFrame", "Put the pictures selected in the browser on the current page"), -1, CmdGroup::kImageList, kExtendBar, 1, true},
    {cmd::kReplaceImages, QT_TRANSLATE_NOOP("CMainFrame", "Replace Selected Image(s)"), QT_TRANSLATE_NOOP("CMainFrame", "Put the pictures selected in the browser into the selected pictures of the page"), -1, CmdGroup::kImageList, kExtendBar, 2, true},
    {cmd::kEmailImages, QT_TRANSLATE_NOOP("CMainFrame", "Email to..."), QT_TRANSLATE_NOOP("CMainFrame", "Send the selected pictures by e-mail"), 21, CmdGroup::kImageList, kExtendBar, 3, true},
    {cmd::kRotateLeft, QT_TRANSLATE_NOOP("CMainFrame", "Rotate left"), "", -1, CmdGroup::kNone, kExtendBar, 9, true},
    {cmd::kRotate180, QT_TRANSLATE_NOOP("CMainFrame", "Rotate 180\""), "", -1, CmdGroup::kNone, kExtendBar, 10, true},
    {cmd::kRotateRight, QT_TRANSLATE_NOOP("CMainFrame", "Rotate Right"), "", -1, CmdGroup::kNone, kExtendBar, 11, true},
    {cmd::kPageRotateLeft, QT_TRANSLATE_NOOP("CMainFrame", "Rotate Left"), "", 43, CmdGroup::kImageRotate, kNoBar, 0, true},
    {cmd::kPageRotate180, QT_TRANSLATE_NOOP("CMainFrame", "Rotate 180"), "", 46, CmdGroup::kImageRotate, kNoBar, 0, true},
    {cmd::kPageRotateRight, QT_TRANSLATE_NOOP("CMainFrame", "Rotate Right"), "", 44, CmdGroup::kImageRotate, kNoBar, 0, true},
    {cmd::kPageFlipHorizontal, QT_TRANSLATE_NOOP("CMainFrame", "Flip Horizontal"), "", 47, CmdGroup::kImageRotate, kNoBar, 0, true},
    {cmd::kPageFlipVertical, QT_TRANSLATE_NOOP("CMainFrame", "Flip Vertical"), "", 48, CmdGroup::kImageRotate, kNoBar, 0, true},
    {cmd::kPageRotateDialog, QT_TRANSLATE_NOOP("CMainFrame", "&Rotate "), QT_TRANSLATE_NOOP("CMainFrame", "Turn the selected pictures by any angle"), -1, CmdGroup::kImageRotate, kNoBar, 0, true},
    {cmd::kPageFlipDialog, QT_TRANSLATE_NOOP("CMainFrame", "&Flip"), QT_TRANSLATE_NOOP("CMainFrame", "Flip or mirror the selected pictures"), -1, CmdGroup::kImageRotate, kNoBar, 0, true},
    {cmd::kViewRotateLeft, QT_TRANSLATE_NOOP("CMainFrame", "Rotate &Left\tCtrl + L"), "", 16, CmdGroup::kPageContext, kNoBar, 0, false},
    {cmd::kViewRotate180, QT_TRANSLATE_NOOP("CMainFrame", "Rotate 180"), "", 19, CmdGroup::kPageContext, kNoBar, 0, false},
    {cmd::kViewRotateRight, QT_TRANSLATE_NOOP("CMainFrame", "Rotate &Right\tCtrl + R"), "", 17, CmdGroup::kPageContext, kNoBar, 0, false},
    {cmd::kViewFlipHorizontal, QT_TRANSLATE_NOOP("CMainFrame", "Flip &Horizontal"), "", 41, CmdGroup::kPageContext, kNoBar, 0, false},
    {cmd::kViewFlipVertical, QT_TRANSLATE_NOOP("CMainFrame", "Flip &Vertical"), "", 40, CmdGroup::kPageContext, kNoBar, 0, false},
    {cmd::kDeleteImage, QT_TRANSLATE_NOOP("CMainFrame", "&Delete Image\tDelete"), "", 24, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kRefresh, QT_TRANSLATE_NOOP("CMainFrame", "Refre&sh \tF5"), "", 22, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListClearAction, QT_TRANSLATE_NOOP("CMainFrame", "&Clear Action"), "", 42, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kEditImage, QT_TRANSLATE_NOOP("CMainFrame", "&Edit Image \tEnter"), "", 57, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListRotateDialog, QT_TRANSLATE_NOOP("CMainFrame", "R&otate..."), QT_TRANSLATE_NOOP("CMainFrame", "Turn the selected thumbnails by any angle"), -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListFlipDialog, QT_TRANSLATE_NOOP("CMainFrame", "&Flip..."), QT_TRANSLATE_NOOP("CMainFrame", "Flip or mirror the selected thumbnails"), -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListBrowseImages, QT_TRANSLATE_NOOP("CMainFrame", "Browse Images\tF10"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortByName, QT_TRANSLATE_NOOP("CMainFrame", "Sort &By Filename"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortByType, QT_TRANSLATE_NOOP("CMainFrame", "Sort By &Type"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortBySize, QT_TRANSLATE_NOOP("CMainFrame", "Sort By Filesi&ze"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortByTime, QT_TRANSLATE_NOOP("CMainFrame", "Sort By Filet&ime"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListSelectAll, QT_TRANSLATE_NOOP("CMainFrame", "Select &All \tCtrl+A"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListRename, QT_TRANSLATE_NOOP("CMainFrame", "Re&name... \tF2"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListMoveToTrash, QT_TRANSLATE_NOOP("CMainFrame", "&Move to Trash\tShift+Del"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListEmail, QT_TRANSLATE_NOOP("CMainFrame", "Email to ..."), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kEditSelected, QT_TRANSLATE_NOOP("CMainFrame", "Edit Selected Image\tEnter"), "", 55, CmdGroup::kPageContext, kNoBar, 0, true},
    {cmd::kEditCaptionText, QT_TRANSLATE_NOOP("CMainFrame", "Edit image caption/text box"), "", 56, CmdGroup::kPageContext, kNoBar, 0, true},
    {cmd::kCropToFit, QT_TRANSLATE_NOOP("CMainFrame", "Crop to fit"), "", -1, CmdGroup::kImageFit, kExtendBar, 13, true},
    {cmd::kShrinkToFit, QT_TRANSLATE_NOOP("CMainFrame", "Shrink to fit"), "", -1, CmdGroup::kImageFit, kExtendBar, 14, true},
    {cmd::kScrollImage, QT_TRANSLATE_NOOP("CMainFrame", "Scroll Image"), "", -1, CmdGroup::kImageFit, kExtendBar, 15, true},
    {cmd::kImageCaption, QT_TRANSLATE_NOOP("CMainFrame", "Image caption"), "", -1, CmdGroup::kImageDecor, kExtendBar, 16, true},
    {cmd::kAlphaTransparency, QT_TRANSLATE_NOOP("CMainFrame", "Alpha/Transparency"), "", -1, CmdGroup::kImageDecor, kExtendBar, 17, true},
    {cmd::kAddFrame, QT_TRANSLATE_NOOP("CMainFrame", "Add frame to photo"), "", -1, CmdGroup::kImageDecor, kExtendBar, 19, true},
    {cmd::kRemoveFrame, QT_TRANSLATE_NOOP("CMainFrame", "Remove frame from photo"), "", -1, CmdGroup::kImageDecor, kExtendBar, 20, true},
    {cmd::kImageInfo, QT_TRANSLATE_NOOP("CMainFrame", "Image Info"), "", 58, CmdGroup::kImageInfo, kNoBar, 0, true},
    {cmd::kSetDimensions, QT_TRANSLATE_NOOP("CMainFrame", "Set Dimensions"), "", -1, CmdGroup::kImageInfo, kExtendBar, 22, true},
    {cmd::kSizeToContent, QT_TRANSLATE_NOOP("CMainFrame", "Size to &Content\tAlt+S"), "", 60, CmdGroup::kImageInfo, kNoBar, 0, true},
    {cmd::kAlignLeft, QT_TRANSLATE_NOOP("CMainFrame", "Align Left"), "", 29, CmdGroup::kArrangeAlign, kExtendBar, 23, true},
    {cmd::kAlignRight, QT_TRANSLATE_NOOP("CMainFrame", "Align Right"), "", 30, CmdGroup::kArrangeAlign, kExtendBar, 24, true},
    {cmd::kAlignTop, QT_TRANSLATE_NOOP("CMainFrame", "Align Top"), "", 31, CmdGroup::kArrangeAlign, kExtendBar, 25, true},
    {cmd::kAlignBottom, QT_TRANSLATE_NOOP("CMainFrame", "Align Bottom"), "", 32, CmdGroup::kArrangeAlign, kExtendBar, 26, true},
    {cmd::kSpaceAcross, QT_TRANSLATE_NOOP("CMainFrame", "Space Across"), "", 35, CmdGroup::kArrangeSpace, kExtendBar, 31, true},
    {cmd::kSpaceDown, QT_TRANSLATE_NOOP("CMainFrame", "Space Down"), "", 36, CmdGroup::kArrangeSpace, kExtendBar, 32, true},
    {cmd::kMakeSameWidth, QT_TRANSLATE_NOOP("CMainFrame", "Make Same Width"), "", 37, CmdGroup::kArrangeSize, kExtendBar, 34, true},
    {cmd::kMakeSameHeight, QT_TRANSLATE_NOOP("CMainFrame", "Make Same Height"), "", 38, CmdGroup::kArrangeSize, kExtendBar, 35, true},
    {cmd::kMakeSameSize, QT_TRANSLATE_NOOP("CMainFrame", "Make Same Size"), "", 39, CmdGroup::kArrangeSize, kExtendBar, 36, true},
    {cmd::kCenterHorizontal, QT_TRANSLATE_NOOP("CMainFrame", "Center Horizontal"), "", 34, CmdGroup::kArrangeCenter, kExtendBar, 29, true},
    {cmd::kCenterVertical, QT_TRANSLATE_NOOP("CMainFrame", "Center Vertical"), "", 33, CmdGroup::kArrangeCenter, kExtendBar, 28, true},
    {cmd::kHorizCenter, QT_TRANSLATE_NOOP("CMainFrame", "&Horiz. Center"), QT_TRANSLATE_NOOP("CMainFrame", "Centre each object across its page"), -1, CmdGroup::kArrangeCenter, kNoBar, 0, true},
    {cmd::kVertCenter, QT_TRANSLATE_NOOP("CMainFrame", "&Vert. Center"), QT_TRANSLATE_NOOP("CMainFrame", "Centre each object down its page"), -1, CmdGroup::kArrangeCenter, kNoBar, 0, true},
    {cmd::kMoveBack, QT_TRANSLATE_NOOP("CMainFrame", "MoveBack\tCtrl+B"), "", 53, CmdGroup::kArrangeOrder, kNoBar, 0, true},
    {cmd::kMoveForward, QT_TRANSLATE_NOOP("CMainFrame", "MoveForward\tCtrl+F"), "", 52, CmdGroup::kArrangeOrder, kNoBar, 0, true},
    {cmd::kMoveToBack, QT_TRANSLATE_NOOP("CMainFrame", "MoveToBack\tEnd"), "", 51, CmdGroup::kArrangeOrder, kNoBar, 0, true},
    {cmd::kMoveToFront, QT_TRANSLATE_NOOP("CMainFrame", "MoveToFront\tHome"), "", 50, CmdGroup::kArrangeOrder, kNoBar, 0, true},
    {cmd::kHelp, QT_TRANSLATE_NOOP("CMainFrame", "Help &Contents\tF1"), QT_TRANSLATE_NOOP("CMainFrame", "Show the help pages"), 7, CmdGroup::kHelpLocal, kStandardBar, 22, true},
    {cmd::kTipOfTheDay, QT_TRANSLATE_NOOP("CMainFrame", "Tip of the day"), QT_TRANSLATE_NOOP("CMainFrame", "Show the tip of the day"), 61, CmdGroup::kHelpLocal, kNoBar, 0, true},
    {cmd::kHomePage, QT_TRANSLATE_NOOP("CMainFrame", "Quillane &HomePage"), QT_TRANSLATE_NOOP("CMainFrame", "Visit the home page of Quillane"), 64, CmdGroup::kHelpWeb, kNoBar, 0, true},
    {cmd::kAbout, QT_TRANSLATE_NOOP("CMainFrame", "&About Quillane..."), QT_TRANSLATE_NOOP("CMainFrame", "Show the program, its version and copyright"), 62, CmdGroup::kHelpAbout, kNoBar, 0, true},
    {cmd::kImageFolderList, QT_TRANSLATE_NOOP("CMainFrame", "Image Folder List"), "", -1, CmdGroup::kNone, kNoBar, 0, false},
    {cmd::kPaperA3, QT_TRANSLATE_NOOP("CMainFrame", "A3 297 x 420 mm"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperA4, QT_TRANSLATE_NOOP("CMainFrame", "A4 210 x 297 mm"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperB5, QT_TRANSLATE_NOOP("CMainFrame", "B5 182 x 257 mm"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperA6, QT_TRANSLATE_NOOP("CMainFrame", "A6 105 x 148.5 mm"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperLetter, QT_TRANSLATE_NOOP("CMainFrame", "Letter 8.5 x 11 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperLegal, QT_TRANSLATE_NOOP("CMainFrame", "Legal 8.5 x 14 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperTabloid, QT_TRANSLATE_NOOP("CMainFrame", "Tabloid 11 x 17 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperNoteCard, QT_TRANSLATE_NOOP("CMainFrame", "Note Card 5.5 x 8.5 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaperHagaki, QT_TRANSLATE_NOOP("CMainFrame", "Hagaki 100 x 148 mm"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaper3x5, QT_TRANSLATE_NOOP("CMainFrame", "3.5 x 5 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaper4x6, QT_TRANSLATE_NOOP("CMainFrame", "4 x 6 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaper5x7, QT_TRANSLATE_NOOP("CMainFrame", "5 x 7 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    {cmd::kPaper8x10, QT_TRANSLATE_NOOP("CMainFrame", "8 x 10 in"), "", -1, CmdGroup::kPaperSize, kNoBar, 0, true},
    // The page layout window's tools and selection (its keys: Del, Ctrl+A, Esc;
    // the window handles them itself).
    {cmd::kSelectTool, QT_TRANSLATE_NOOP("CMainFrame", "Select Tool"), QT_TRANSLATE_NOOP("CMainFrame", "Select, move and size objects on the pages"), -1, CmdGroup::kEditText, kNoBar, 0, true},
    {cmd::kInsertTextBox, QT_TRANSLATE_NOOP("CMainFrame", "Insert text box to page"), QT_TRANSLATE_NOOP("CMainFrame", "Draw a text box on a Manual page"), 54, CmdGroup::kEditText, kNoBar, 0, true},
    {cmd::kSelectAll, QT_TRANSLATE_NOOP("CMainFrame", "Select &All\tCtrl+A"), QT_TRANSLATE_NOOP("CMainFrame", "Select every object of the layout"), -1, CmdGroup::kEditObject, kNoBar, 0, true},
    {cmd::kDelete, QT_TRANSLATE_NOOP("CMainFrame", "&Delete\tDel"), QT_TRANSLATE_NOOP("CMainFrame", "Delete the selected objects"), 20, CmdGroup::kEditObject, kNoBar, 0, true},
    {cmd::kGrid, QT_TRANSLATE_NOOP("CMainFrame", "Grid"), QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the grid"), -1, CmdGroup::kViewBars, kNoBar, 0, true},
};
// clang-format on

}  // namespace quillane
