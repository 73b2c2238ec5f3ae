/*
 * Holds the editor's command rows and the layout tables that place them in menus and on the
 * toolbar. Commands() joins the effect table's rows and kCommands once into a function-local
 * static vector that is never changed afterwards, so the pointers FindCommand and CommandsAt
 * return stay valid for the rest of the program. A builder takes a Place from Runs(), CanvasRuns()
 * or ToolBarRuns(), gets that run's rows from CommandsAt and gets a menu's title from MenuTitle.
 * No kCommands row has Place::AdjustColour or Place::FilterSmooth, so every row of those runs
 * comes from Effects().
 */
#include "quillane/editor/editorcommands.h"

#include "quillane/editor/dialogs/effectparams.h"
#include "quillane/editor/editoricons.h"

#include <QtGlobal>

#include <iterator>

namespace quillane::editorcmd {

namespace {

// The commands that are no effect, menus in order.
const Command kCommands[] = {
    {kExport, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Export"), "Ctrl+S",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Export the edited image"), nullptr, Place::FileExport},
    {kApply, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Apply"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Aplly Image Change"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Apply"),
     Place::FileApply, EditorIconKind::Apply},
    {kCancel, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Cancel"), "Esc", "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Ca&ncel"), Place::FileApply, EditorIconKind::Cancel},
    {kUndo, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Undo"), "Ctrl+Z",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Undo (Ctrl+Z)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Undo"),
     Place::EditHistory, EditorIconKind::Undo},
    {kRedo, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Redo"), "Ctrl+Y",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Redo (Ctrl+Y)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Redo"),
     Place::EditHistory, EditorIconKind::Redo},
    {kScroll, QT_TRANSLATE_NOOP("CImageEditorDlg", "Scro&ll"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Scroll"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "&Scroll"), Place::EditMode, EditorIconKind::Scroll},
    {kCrop, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Crop..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Crop Image"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "&Crop"), Place::EditMode, EditorIconKind::Crop},
    {kRedEye, QT_TRANSLATE_NOOP("CImageEditorDlg", "Fix Red Eye"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Fix Red Eye"), QT_TRANSLATE_NOOP("CImageEditorDlg", "Red &eye"),
     Place::EditRedEye, EditorIconKind::RedEye},
    {kRotate, QT_TRANSLATE_NOOP("CImageEditorDlg", "R&otate"), "Ctrl+R", QT_TRANSLATE_NOOP("CImageEditorDlg", "Rotate"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Ro&tate"), Place::EditTurn, EditorIconKind::Rotate},
    {kFlip, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Flip"), "Ctrl+F", QT_TRANSLATE_NOOP("CImageEditorDlg", "Flip"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "&Flip"), Place::EditTurn, EditorIconKind::Flip},
    {kSetTransparency, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Set Transparency"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Pick the transparent colour"), nullptr, Place::EditTransparency},
    {kRemoveTransparency, QT_TRANSLATE_NOOP("CImageEditorDlg", "Re&move Transparency"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Remove the transparent colour"), nullptr, Place::EditTransparency},
    {kOpacity, QT_TRANSLATE_NOOP("CImageEditorDlg", "Opacity..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Opacity"),
     nullptr, Place::EditAlpha},
    {kAlphaRemove, QT_TRANSLATE_NOOP("CImageEditorDlg", "Remove"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Remove the alpha channel"), nullptr, Place::EditAlpha},
    {kAlphaStrip, QT_TRANSLATE_NOOP("CImageEditorDlg", "Strip"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Blend the alpha channel into the picture"), nullptr, Place::EditAlpha},
    {kAlphaInvert, QT_TRANSLATE_NOOP("CImageEditorDlg", "Invert"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Invert the alpha channel"), nullptr, Place::EditAlpha},
    {kAlphaFromLightness, QT_TRANSLATE_NOOP("CImageEditorDlg", "Create from lightness"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Alpha channel from the lightness"), nullptr, Place::EditAlpha},
    {kZoomIn, QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &In"), "+",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom In (+)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &In"),
     Place::ViewZoom, EditorIconKind::ZoomIn},
    {kZoomOut, QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &Out"), "-",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom Out (-)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &Out"),
     Place::ViewZoom, EditorIconKind::ZoomOut},
    {kFitWindow, QT_TRANSLATE_NOOP("CImageEditorDlg", "Fit &Window"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Fit Window"), nullptr, Place::ViewFit},
    {kActualSize, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Actual Size"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Actual Size"), nullptr, Place::ViewFit},
    {kFullScreen, QT_TRANSLATE_NOOP("CImageEditorDlg", "Full Screen"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Full Screen"), nullptr, Place::ViewFit},
    {kBlue, QT_TRANSLATE_NOOP("CImageEditorDlg", "Blue"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Blue background"),
     nullptr, Place::ViewBackground},
    {kGrid, QT_TRANSLATE_NOOP("CImageEditorDlg", "Grid"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Grid background"),
     nullptr, Place::ViewBackground},
    {kGrays, QT_TRANSLATE_NOOP("CImageEditorDlg", "256 &Grays"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "256 Grays"),
     nullptr, Place::AdjustDepth},
    {kTwoColors, QT_TRANSLATE_NOOP("CImageEditorDlg", "2 Colors"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "2 Colors"),
     nullptr, Place::AdjustDepth},
    {kSixteenColors, QT_TRANSLATE_NOOP("CImageEditorDlg", "16 Colors"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "16 Colors"), nullptr, Place::AdjustDepth},
    {kColors256, QT_TRANSLATE_NOOP("CImageEditorDlg", "256 Colors"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "256 Colors"), nullptr, Place::AdjustDepth},
    {kTrueColor, QT_TRANSLATE_NOOP("CImageEditorDlg", "24 Bits True Color"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "24 Bits True Color"), nullptr, Place::AdjustDepth},
    {kErode, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Erode"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Erode"), nullptr,
     Place::FilterNeighbour},
    {kDilate, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Dilate"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Dilate"),
     nullptr, Place::FilterNeighbour},
    {kHelp, QT_TRANSLATE_NOOP("CImageEditorDlg", "Help Content"), "F1",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Help Content"), nullptr, Place::Help},
    {kPresetFree, QT_TRANSLATE_NOOP("CImageEditorDlg", "Free"), "", "", nullptr, Place::SelectionPreset},
    {kPresetHorz, QT_TRANSLATE_NOOP("CImageEditorDlg", "Hriz. Center"), "", "", nullptr, Place::SelectionPreset},
    {kPresetVert, QT_TRANSLATE_NOOP("CImageEditorDlg", "Vert. Center"), "", "", nullptr, Place::SelectionPreset},
    {kPresetBoth, QT_TRANSLATE_NOOP("CImageEditorDlg", "Both Center"), "", "", nullptr, Place::SelectionPreset},
    {kCustomize, QT_TRANSLATE_NOOP("CImageEditorDlg", "Customize"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "A fixed crop size or ratio"), nullptr, Place::SelectionCrop},
};

// The menus' titles, in Menu's order (the dialog's own texts).
const char* const kMenuTitles[] = {
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "&File"),
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "&Edit"),
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "&View"),
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "&Adjust"),
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "F&ilter"),
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "&Help"),
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "Alpha Channel"),
    QT_TRANSLATE_NOOP("quillane::CImageEditorDlg", "Background &Type"),
};

// Has one entry per Place, each exactly once and in the enum's order, so the menu bar shows runs
// in Place order. EditAlpha goes to the Alpha submenu under Edit and ViewBackground to the
// Background submenu under View. Both selection runs go to Menu::Selection, which has no title.
const std::vector<Run> kRuns = {
    {Place::FileExport, Menu::File},
    {Place::FileApply, Menu::File},
    {Place::EditHistory, Menu::Edit},
    {Place::EditMode, Menu::Edit},
    {Place::EditRedEye, Menu::Edit},
    {Place::EditTurn, Menu::Edit},
    {Place::EditTransparency, Menu::Edit},
    {Place::EditAlpha, Menu::Edit, Menu::Alpha},
    {Place::ViewZoom, Menu::View},
    {Place::ViewFit, Menu::View},
    {Place::ViewBackground, Menu::View, Menu::Background},
    {Place::AdjustColour, Menu::Adjust},
    {Place::AdjustDepth, Menu::Adjust},
    {Place::FilterNeighbour, Menu::Filter},
    {Place::FilterSmooth, Menu::Filter},
    {Place::Help, Menu::Help},
    {Place::SelectionPreset, Menu::Selection},
    {Place::SelectionCrop, Menu::Selection},
};

// Follows its own order, not the menu bar's. Colour adjustments come first with nothing before
// them, then separated runs for turning, depth, the Filter submenu and transparency. FilterSmooth
// joins the Filter submenu that FilterNeighbour opened, and EditAlpha's Alpha submenu follows the
// transparency items with no separator.
const std::vector<CanvasRun> kCanvasRuns = {
    {Place::AdjustColour, Menu::None, false},   {Place::EditTurn, Menu::None, true},
    {Place::AdjustDepth, Menu::None, true},     {Place::FilterNeighbour, Menu::Filter, true},
    {Place::FilterSmooth, Menu::Filter, false}, {Place::EditTransparency, Menu::None, true},
    {Place::EditAlpha, Menu::Alpha, false},
};

// ViewZoom comes before EditTurn here, unlike the menu order. Only rows with a label show:
// FileApply gives Apply and Cancel, and EditTurn gives Rotate and Flip. Export has no label and no
// run in this list, so it stays off the toolbar.
const std::vector<Place> kToolBarRuns = {Place::FileApply, Place::EditHistory, Place::EditMode,    Place::EditRedEye,
                                         Place::ViewZoom,  Place::EditTurn,    Place::AdjustColour};

}  // namespace

const std::vector<Command>& Commands() {
    // A function-local static is built on the first call only, and C++ guarantees that this build
    // runs once even if threads race to it.
    static const std::vector<Command> all = [] {
        std::vector<Command> commands;
        // Effects go first, so within a Place that both tables use, the effect rows show before
        // the kCommands rows.
        for (const EffectParams& e : Effects()) commands.push_back(e.command);
        commands.insert(commands.end(), std::begin(kCommands), std::end(kCommands));
        return commands;
    }();
    return all;
}

// A linear scan: on duplicate ids the earlier row wins, and an unknown id gives nullptr.
const Command* FindCommand(int id) {
    for (const Command& c : Commands())
        if (c.id == id) return &c;
    return nullptr;
}

// Returns an empty vector for a Place that no row uses. For Place::FileApply, the kCommands rows
// come back as Apply then Cancel.
std::vector<const Command*> CommandsAt(Place place) {
    std::vector<const Command*> at;
    for (const Command& c : Commands())
        if (c.place == place) at.push_back(&c);
    return at;
}

const char* MenuTitle(Menu menu) {
    const int i = int(menu);
    // The check makes the two Menu values past the eight titles, Selection (8) and None (9),
    // return null.
    return i >= 0 && i < int(std::size(kMenuTitles)) ? kMenuTitles[i] : nullptr;
}

// Each returns a reference to a namespace-scope table built during static initialisation.
const std::vector<Run>& Runs() { return kRuns; }
const std::vector<CanvasRun>& CanvasRuns() { return kCanvasRuns; }
const std::vector<Place>& ToolBarRuns() { return kToolBarRuns; }

}  // namespace quillane::editorcmd
