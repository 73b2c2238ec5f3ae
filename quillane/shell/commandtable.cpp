#include "quillane/shell/commandtable.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <iterator>

namespace quillane {

namespace {

// clang-format off
const CommandInfo kCommands[] = {
    {cmd::kNew, QT_TRANSLATE_NOOP("CMainFrame", "&New\tCtrl+N"), QT_TRANSLATE_NOOP("CMainFrame", "Create a new layout"), 0, CmdGroup::kFileDocument, kStandardBar, 4, true},
    {cmd::kOpen, QT_TRANSLATE_NOOP("CMainFrame", "&Open...\tCtrl+O"), QT_TRANSLATE_NOOP("CMainFrame", "Open an existing layout"), 1, CmdGroup::kFileDocument, kStandardBar, 5, true},
    {cmd::kSave, QT_TRANSLATE_NOOP("CMainFrame", "&Save\tCtrl+S"), QT_TRANSLATE_NOOP("CMainFrame", "Save the layout"), 2, CmdGroup::kFileDocument, kStandardBar, 6, true},
    {cmd::kSaveAs, QT_TRANSLATE_NOOP("CMainFrame", "Save &As..."), QT_TRANSLATE_NOOP("CMainFrame", "Save the layout under a new name"), 15, CmdGroup::kFileDocument, kNoBar, 0, true},
    {cmd::kDocumentProperties, QT_TRANSLATE_NOOP("CMainFrame", "Document Propert&ies..."), QT_TRANSLATE_NOOP("CMainFrame", "Show the layout's title, author and statistics"), -1, CmdGroup::kFileDocument, kNoBar, 0, true},
    {cmd::kRecentFile, QT_TRANSLATE_NOOP("CMainFrame", "Open this document"), "", -1, CmdGroup::kNone, kNoBar, 0, false},
    {cmd::kBrowseImages, QT_TRANSLATE_NOOP("CMainFrame", "Open Folder for Image\tF10"), QT_TRANSLATE_NOOP("CMainFrame", "Browse Images"), 23, CmdGroup::kFileImages, kStandardBar, 1, true},
    {cmd::kAcquire, QT_TRANSLATE_NOOP("CMainFrame", "&Acquire...\tAlt+A"), QT_TRANSLATE_NOOP("CMainFrame", "Acquire pictures from a camera, a memory card or a scanner"), 12, CmdGroup::kFileImages, kStandardBar, 2, true},
    {cmd::kPageSetup, QT_TRANSLATE_NOOP("CMainFrame", "P&ageSetup..."), QT_TRANSLATE_NOOP("CMainFrame", "Changes the page options"), -1, CmdGroup::kFilePrint, kStandardBar, 8, true},
    {cmd::kHeaderFooter, QT_TRANSLATE_NOOP("CMainFrame", "Header/Footer"), QT_TRANSLATE_NOOP("CMainFrame", "Edit the header and footer of every page"), -1, CmdGroup::kFilePrint, kNoBar, 0, true},
    {cmd::kPrint, QT_TRANSLATE_NOOP("CMainFrame", "&Print...\tCtrl+P"), QT_TRANSLATE_NOOP("CMainFrame", "Print layout"), 14, CmdGroup::kFilePrint, kStandardBar, 9, true},
    {cmd::kPrintSetup, QT_TRANSLATE_NOOP("CMainFrame", "Print Setup"), QT_TRANSLATE_NOOP("CMainFrame", "Choose the printer and its paper"), -1, CmdGroup::kFilePrint, kNoBar, 0, true},
    {cmd::kExit, QT_TRANSLATE_NOOP("CMainFrame", "E&xit"), QT_TRANSLATE_NOOP("CMainFrame", "Quit the program"), 18, CmdGroup::kFileExit, kNoBar, 0, true},
    {cmd::kUndo, QT_TRANSLATE_NOOP("CMainFrame", "&Undo\tCtrl+Z"), QT_TRANSLATE_NOOP("CMainFrame", "Undo the last change"), 10, CmdGroup::kEditUndo, kStandardBar, 11, true},
    {cmd::kRedo, QT_TRANSLATE_NOOP("CMainFrame", "Redo\tCtrl+Y"), QT_TRANSLATE_NOOP("CMainFrame", "Redo the change undone last"), 11, CmdGroup::kEditUndo, kStandardBar, 12, true},
    {cmd::kEditSelectedImage, QT_TRANSLATE_NOOP("CMainFrame", "Edit Selected &Image"), "", -1, CmdGroup::kEditText, kExtendBar, 5, true},
    {cmd::kEditText, QT_TRANSLATE_NOOP("CMainFrame", "Edit &Text"), "", -1, CmdGroup::kEditText, kExtendBar, 6, true},
    {cmd::kInsertText, QT_TRANSLATE_NOOP("CMainFrame", "&Insert Text"), QT_TRANSLATE_NOOP("CMainFrame", "Insert a text box on the current page"), -1, CmdGroup::kEditText, kExtendBar, 7, true},
    {cmd::kProperties, QT_TRANSLATE_NOOP("CMainFrame", "Proper&ties...\tAlt+Enter"), "", 49, CmdGroup::kEditObject, kNoBar, 0, true},
    {cmd::kClearAction, QT_TRANSLATE_NOOP("CMainFrame", "Clear &Action"), "", 45, CmdGroup::kEditObject, kNoBar, 0, true},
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
    {cmd::kRefresh, QT_TRANSLATE_NOOP("CMainFrame", "R&efresh \tF5"), "", 22, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListClearAction, QT_TRANSLATE_NOOP("CMainFrame", "&Clear Action"), "", 42, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kEditImage, QT_TRANSLATE_NOOP("CMainFrame", "&Edit Image \tEnter"), "", 57, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListRotateDialog, QT_TRANSLATE_NOOP("CMainFrame", "&Rotate..."), QT_TRANSLATE_NOOP("CMainFrame", "Turn the selected thumbnails by any angle"), -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListFlipDialog, QT_TRANSLATE_NOOP("CMainFrame", "&Flip..."), QT_TRANSLATE_NOOP("CMainFrame", "Flip or mirror the selected thumbnails"), -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListBrowseImages, QT_TRANSLATE_NOOP("CMainFrame", "Browse Images\tF10"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortByName, QT_TRANSLATE_NOOP("CMainFrame", "Sort By File&name"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortByType, QT_TRANSLATE_NOOP("CMainFrame", "Sort By &Type"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortBySize, QT_TRANSLATE_NOOP("CMainFrame", "Sort By File&size"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kSortByTime, QT_TRANSLATE_NOOP("CMainFrame", "Sort By Filet&ime"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListSelectAll, QT_TRANSLATE_NOOP("CMainFrame", "Select &All \tCtrl+A"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListRename, QT_TRANSLATE_NOOP("CMainFrame", "Re&name... \tF2"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
    {cmd::kListMoveToTrash, QT_TRANSLATE_NOOP("CMainFrame", "Move to &Trash\tShift+Del"), "", -1, CmdGroup::kListContext, kNoBar, 0, true},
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

using G = CmdGroup;
constexpr G kFileGroups[] = {G::kFileDocument, G::kFileImages, G::kFilePrint, G::kRecentFilesMenu, G::kFileExit};
constexpr G kEditGroups[] = {G::kEditUndo, G::kEditText, G::kEditObject};
constexpr G kViewGroups[] = {G::kViewOnePage, G::kViewPages, G::kViewBars};
constexpr G kPageGroups[] = {G::kPageLayout, G::kPagePages, G::kLayoutMenu, G::kPageMode};
constexpr G kLayoutGroups[] = {G::kLayoutDefault, G::kLayoutGrid, G::kLayoutBySize, G::kLayoutManual};
constexpr G kImageGroups[] = {G::kImageList, G::kImageRotate, G::kImageFit, G::kImageDecor, G::kImageInfo};
constexpr G kArrangeGroups[] = {G::kArrangeAlign, G::kArrangeCenter, G::kArrangeSpace, G::kArrangeSize, G::kArrangeOrder};
constexpr G kHelpGroups[] = {G::kHelpLocal, G::kHelpWeb, G::kHelpAbout};
constexpr G kPageViewsGroups[] = {G::kViewOnePage, G::kViewPages};
constexpr G kPageSetupGroups[] = {G::kPaperOrientation, G::kPaperSize, G::kPaperMargins};

const MenuPlan kMenuPlans[] = {
    {MenuPlace::kFile, QT_TRANSLATE_NOOP("CMainFrame", "&File"), kFileGroups},
    {MenuPlace::kEdit, QT_TRANSLATE_NOOP("CMainFrame", "&Edit"), kEditGroups},
    {MenuPlace::kView, QT_TRANSLATE_NOOP("CMainFrame", "&View"), kViewGroups},
    {MenuPlace::kPage, QT_TRANSLATE_NOOP("CMainFrame", "&Page"), kPageGroups},
    {MenuPlace::kImage, QT_TRANSLATE_NOOP("CMainFrame", "&Image"), kImageGroups},
    {MenuPlace::kArrange, QT_TRANSLATE_NOOP("CMainFrame", "Arra&nge"), kArrangeGroups},
    {MenuPlace::kHelp, QT_TRANSLATE_NOOP("CMainFrame", "&Help"), kHelpGroups},
    {MenuPlace::kLayout, QT_TRANSLATE_NOOP("CMainFrame", "&Layout"), kLayoutGroups},
    {MenuPlace::kPageViewsDrop, "", kPageViewsGroups},
    {MenuPlace::kChangeLayoutDrop, "", kLayoutGroups},
    {MenuPlace::kPageSetupDrop, "", kPageSetupGroups},
};

// The thumbnail list's context menu, 0 for a separator.
constexpr int kListMenu[] = {cmd::kAddToPage, cmd::kReplaceImages, 0, cmd::kListBrowseImages, 0, cmd::kSortByName,
                             cmd::kSortByType, cmd::kSortBySize, cmd::kSortByTime, 0, cmd::kViewRotateLeft,
                             cmd::kViewRotate180, cmd::kViewRotateRight, 0, cmd::kViewFlipHorizontal,
                             cmd::kViewFlipVertical, cmd::kListRotateDialog, cmd::kListFlipDialog, 0, cmd::kEditImage, cmd::kListClearAction, 0, cmd::kListSelectAll,
                             cmd::kDeleteImage, cmd::kListMoveToTrash, cmd::kListRename, 0, cmd::kListEmail, 0,
                             cmd::kRefresh};

// The page layout window's context menu over an object and over the page,
// 0 for a separator.
constexpr int kPageObjectMenu[] = {cmd::kDelete, cmd::kSelectAll, 0, cmd::kImageInfo, cmd::kProperties, 0,
                                   cmd::kMoveBack, cmd::kMoveForward, cmd::kMoveToBack, cmd::kMoveToFront, 0,
                                   cmd::kPageRotateLeft, cmd::kPageRotate180, cmd::kPageRotateRight,
                                   cmd::kPageFlipHorizontal, cmd::kPageFlipVertical, 0, cmd::kEditSelected,
                                   cmd::kEditCaptionText, cmd::kPageRotateDialog, cmd::kPageFlipDialog,
                                   cmd::kClearAction, cmd::kSetDimensions};
constexpr int kPageMenu[] = {cmd::kSelectAll, 0, kLayoutSubMenu, cmd::kAddPage, cmd::kInsertPage, cmd::kDeletePage};

constexpr MenuPlace kMenuBar[] = {MenuPlace::kFile,  MenuPlace::kEdit,    MenuPlace::kView, MenuPlace::kPage,
                                  MenuPlace::kImage, MenuPlace::kArrange, MenuPlace::kHelp};
// clang-format on

QString StripMenuText(QString text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text.truncate(tab);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text.trimmed();
}

}  // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

const CommandInfo* FindCommand(int id) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandInfo& c) { return c.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

QString CommandText(int id) {
    const CommandInfo* c = FindCommand(id);
    return c ? QCoreApplication::translate("CMainFrame", c->text) : QString();
}

QString CommandTip(int id) {
    const CommandInfo* c = FindCommand(id);
    if (!c) return QString();
    if (*c->prompt) return QCoreApplication::translate("CMainFrame", c->prompt);
    return StripMenuText(CommandText(id));
}

QString CommandShortcut(int id) {
    const QString text = CommandText(id);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) return QString();
    QString keys = text.mid(tab + 1).trimmed();
    keys.remove(QLatin1Char(' '));
    if (keys.startsWith(QStringLiteral("Dbl"))) return QString();
    if (keys.endsWith(QStringLiteral("+Ins"))) keys += QStringLiteral("ert");
    return keys;
}

QList<int> BarButtons(CmdBar bar) {
    QList<int> buttons;
    for (const CommandInfo& c : kCommands) {
        if (c.bar != bar || c.barSlot <= 0) continue;
        if (buttons.size() < c.barSlot) buttons.resize(c.barSlot, 0);
        buttons[c.barSlot - 1] = c.id;
    }
    return buttons;
}

QList<int> MenuIconCommands() {
    QList<int> strip;
    for (const CommandInfo& c : kCommands) {
        if (c.icon < 0) continue;
        if (strip.size() <= c.icon) strip.resize(c.icon + 1, cmd::kNoCommand);
        strip[c.icon] = c.id;
    }
    return strip;
}

std::span<const MenuPlan> MenuPlans() { return kMenuPlans; }

const MenuPlan& FindMenuPlan(MenuPlace place) {
    return *std::find_if(std::begin(kMenuPlans), std::end(kMenuPlans),
                         [place](const MenuPlan& p) { return p.place == place; });
}

std::span<const MenuPlace> MenuBarPlaces() { return kMenuBar; }

std::span<const int> ListContextMenu() { return kListMenu; }

std::span<const int> PageContextMenu(bool onObject) {
    return onObject ? std::span<const int>(kPageObjectMenu) : std::span<const int>(kPageMenu);
}

}  // namespace quillane
