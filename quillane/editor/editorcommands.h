#pragma once
// The image editor's commands: ids, menu texts, shortcuts, tooltips, the
// run of the menus each sits in and its icon. The menu bar, the canvas
// menu, the selection menu and the toolbar are all built from these rows.
// An effect's command is a row of the effect table
// (dialogs/effectparams.cpp), beside its dialog's values.

#include <QString>

#include <vector>

namespace quillane {
enum class EditorIconKind;
}

namespace quillane::editorcmd {

inline constexpr int kExport = 32772;
inline constexpr int kCancel = 32774;
inline constexpr int kColorize = 32775;
inline constexpr int kLevels = 32776;
inline constexpr int kGrid = 32783;
inline constexpr int kUndo = 32804;
inline constexpr int kRedo = 32805;
inline constexpr int kScroll = 32807;
inline constexpr int kZoomIn = 32808;
inline constexpr int kZoomOut = 32809;
inline constexpr int kFitWindow = 32810;
inline constexpr int kActualSize = 32811;
inline constexpr int kFlip = 32812;
inline constexpr int kRotate = 32813;
inline constexpr int kCrop = 32814;
inline constexpr int kNoise = 32815;
inline constexpr int kMedian = 32816;
inline constexpr int kErode = 32817;
inline constexpr int kDilate = 32818;
inline constexpr int kBlur = 32819;
inline constexpr int kSoften = 32820;
inline constexpr int kSharpen = 32821;
inline constexpr int kEdge = 32822;
inline constexpr int kEmboss = 32823;
inline constexpr int kGrays = 32824;
inline constexpr int kTwoColors = 32825;
inline constexpr int kSixteenColors = 32826;
inline constexpr int kTrueColor = 32827;
inline constexpr int kHelp = 32828;
inline constexpr int kBalance = 32829;
inline constexpr int kApply = 32830;
inline constexpr int kColors256 = 32831;
inline constexpr int kAlphaRemove = 32858;
inline constexpr int kOpacity = 32864;
inline constexpr int kAlphaInvert = 32865;
inline constexpr int kAlphaStrip = 32867;
inline constexpr int kAlphaFromLightness = 32869;
inline constexpr int kSetTransparency = 32973;
inline constexpr int kRemoveTransparency = 32975;
inline constexpr int kBlue = 32985;
inline constexpr int kPresetFree = 32988;
inline constexpr int kPresetHorz = 32993;
inline constexpr int kPresetVert = 32994;
inline constexpr int kCustomize = 32995;
inline constexpr int kPresetBoth = 32996;
inline constexpr int kFullScreen = 33085;
inline constexpr int kRedEye = 33088;

// The runs of items between separators in the editor's menu bar and its
// selection menu, in the order they show. Runs() says which menu (and
// submenu) each fills; the canvas menu and the toolbar show some of them.
enum class Place {
    FileExport,
    FileApply,
    EditHistory,
    EditMode,
    EditRedEye,
    EditTurn,
    EditTransparency,
    EditAlpha,
    ViewZoom,
    ViewFit,
    ViewBackground,
    AdjustColour,
    AdjustDepth,
    FilterNeighbour,
    FilterSmooth,
    Help,
    SelectionPreset,  // the selection's context menu
    SelectionCrop,    // ... in crop mode only
};

struct Command {
    int id;
    const char* text;      // menu text (translated in context "CImageEditorDlg")
    const char* shortcut;  // key sequence, "" for none
    const char* tip;       // tooltip and status prompt, "" for none
    const char* label;     // toolbar label, nullptr when not on the toolbar
    Place place;
    EditorIconKind icon{};  // drawn on the toolbar button (rows with a label)
};

// Every command: the effects' first, in the effect table's order, then the
// others; within a run of a menu the items show in this order.
const std::vector<Command>& Commands();
const Command* FindCommand(int id);
// The commands of one run, in order.
std::vector<const Command*> CommandsAt(Place place);

// The editor's menus: those of the menu bar, their submenus, and the
// selection's context menu.
enum class Menu { File, Edit, View, Adjust, Filter, Help, Alpha, Background, Selection, None };
// A menu's title (translated in context "quillane::CImageEditorDlg"); null
// for the selection menu and None.
const char* MenuTitle(Menu menu);

// Where a run shows: in its menu bar menu (or a submenu at the end of it).
// Consecutive runs of one menu or submenu are parted by a separator.
struct Run {
    Place place;
    Menu menu;
    Menu submenu = Menu::None;
};
const std::vector<Run>& Runs();

// The canvas's context menu: runs of the menu bar, each in a submenu or
// not, parted by separators where `separated` says (consecutive runs of
// one submenu share it).
struct CanvasRun {
    Place place;
    Menu submenu;    // None: in the menu itself
    bool separated;  // a separator before it
};
const std::vector<CanvasRun>& CanvasRuns();

// The toolbar: the rows with a label of these runs, a separator between
// runs.
const std::vector<Place>& ToolBarRuns();

}  // namespace quillane::editorcmd
