#pragma once
// The ids of Quillane's commands: menus, toolbar buttons, drop-down items
// and shortcuts. The main window's command table gives each its text,
// prompt, icon and places; the windows that handle a command (page layout
// window, view, document, main window, application) name it by these
// constants.

namespace quillane::cmd {

inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kRecentFile = 57616;
inline constexpr int kBrowseImages = 32771;
inline constexpr int kAcquire = 32892;
inline constexpr int kPageSetup = 32851;
inline constexpr int kHeaderFooter = 32852;
inline constexpr int kPrint = 32853;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kExit = 57665;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kEditSelectedImage = 33075;
inline constexpr int kEditText = 33089;
inline constexpr int kInsertText = 33090;
inline constexpr int kProperties = 32785;
inline constexpr int kClearAction = 32854;
inline constexpr int kFitWidth = 32793;
inline constexpr int kFitPage = 32794;
inline constexpr int kActualWidth = 32798;
inline constexpr int kTwoPages = 32795;
inline constexpr int kThreePages = 32796;
inline constexpr int kFourPages = 32797;
inline constexpr int kPageViews = 32934;
inline constexpr int kToggleRuler = 33049;
inline constexpr int kExtendToolBar = 32928;
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kChangeLayout = 32887;
inline constexpr int kOtherLayout = 33024;
inline constexpr int kAddPage = 32888;
inline constexpr int kInsertPage = 32889;
inline constexpr int kDeletePage = 32890;
inline constexpr int kDefaultLayout = 33015;
inline constexpr int kFullPage = 33013;
inline constexpr int kLayout1x2 = 33016;
inline constexpr int kLayout2x1 = 33014;
inline constexpr int kLayout2x2 = 33021;
inline constexpr int kLayout2x3 = 33018;
inline constexpr int kLayout3x2 = 33017;
inline constexpr int kLayout3x3 = 33022;
inline constexpr int kLayout3x4 = 33019;
inline constexpr int kLayout4x4 = 33023;
inline constexpr int kManual = 33020;
inline constexpr int kManualMode = 33094;
inline constexpr int kBySize3x5 = 33060;
inline constexpr int kBySize4x6 = 33061;
inline constexpr int kBySize5x7 = 33062;
inline constexpr int kBySize8x10 = 33063;
inline constexpr int kNoSpace = 33095;
inline constexpr int kPortrait = 33037;
inline constexpr int kLandscape = 33038;
inline constexpr int kUsePrinterMargins = 33039;
inline constexpr int kUseDefaultMargins = 33064;
inline constexpr int kCustomizeMargins = 33065;
inline constexpr int kAddToPage = 33069;
inline constexpr int kReplaceImages = 33082;
inline constexpr int kEmailImages = 33012;
inline constexpr int kRotateLeft = 33070;
inline constexpr int kRotate180 = 33071;
inline constexpr int kRotateRight = 33072;
inline constexpr int kPageRotateLeft = 33042;
inline constexpr int kPageRotate180 = 33044;
inline constexpr int kPageRotateRight = 33043;
inline constexpr int kPageFlipHorizontal = 33047;
inline constexpr int kPageFlipVertical = 33048;
inline constexpr int kViewRotateLeft = 33050;
inline constexpr int kViewRotate180 = 33051;
inline constexpr int kViewRotateRight = 33052;
inline constexpr int kViewFlipHorizontal = 33053;
inline constexpr int kViewFlipVertical = 33054;
inline constexpr int kDeleteImage = 32839;
inline constexpr int kRefresh = 32860;
inline constexpr int kListClearAction = 32861;
inline constexpr int kEditImage = 32863;
inline constexpr int kEditSelected = 32787;
inline constexpr int kEditCaptionText = 32786;
inline constexpr int kCropToFit = 33076;
inline constexpr int kShrinkToFit = 33077;
inline constexpr int kScrollImage = 33081;
inline constexpr int kImageCaption = 33046;
inline constexpr int kAlphaTransparency = 33045;
inline constexpr int kAddFrame = 33086;
inline constexpr int kRemoveFrame = 33087;
inline constexpr int kImageInfo = 33041;
inline constexpr int kSetDimensions = 33040;
inline constexpr int kSizeToContent = 32929;
inline constexpr int kAlignLeft = 32908;
inline constexpr int kAlignRight = 32910;
inline constexpr int kAlignTop = 32916;
inline constexpr int kAlignBottom = 32917;
inline constexpr int kSpaceAcross = 32799;
inline constexpr int kSpaceDown = 32903;
inline constexpr int kMakeSameWidth = 32788;
inline constexpr int kMakeSameHeight = 32789;
inline constexpr int kMakeSameSize = 32792;
inline constexpr int kCenterHorizontal = 32918;
inline constexpr int kCenterVertical = 32919;
inline constexpr int kMoveBack = 32779;
inline constexpr int kMoveForward = 32780;
inline constexpr int kMoveToBack = 32781;
inline constexpr int kMoveToFront = 32782;
inline constexpr int kHorizCenter = 32922;
inline constexpr int kVertCenter = 32923;
inline constexpr int kRearrange = 32791;
inline constexpr int kGoToPage = 32886;
inline constexpr int kHelp = 32977;
inline constexpr int kTipOfTheDay = 33057;
inline constexpr int kHomePage = 32980;
inline constexpr int kAbout = 57664;
inline constexpr int kImageFolderList = 33067;
inline constexpr int kPaperA3 = 33026;
inline constexpr int kPaperA4 = 33027;
inline constexpr int kPaperB5 = 33059;
inline constexpr int kPaperA6 = 33028;
inline constexpr int kPaperLetter = 33032;
inline constexpr int kPaperLegal = 33033;
inline constexpr int kPaperTabloid = 33034;
inline constexpr int kPaperNoteCard = 33035;
inline constexpr int kPaperHagaki = 33036;
inline constexpr int kPaper3x5 = 33058;
inline constexpr int kPaper4x6 = 33029;
inline constexpr int kPaper5x7 = 33030;
inline constexpr int kPaper8x10 = 33031;
// The page layout window's tools and selection.
inline constexpr int kSelectTool = 32784;
inline constexpr int kInsertTextBox = 32840;
inline constexpr int kGrid = 32783;
inline constexpr int kSelectAll = 57642;
inline constexpr int kDelete = 57632;
// The folder drop-down's entries, one per remembered folder.
inline constexpr int kImageFolderFirst = 33001;
inline constexpr int kImageFolderLast = 33010;
// Strip images that belong to no command.
inline constexpr int kNoCommand = 65535;

}  // namespace quillane::cmd
