#include "quillane/editor/editorcommands.h"

#include <QtGlobal>

#include <iterator>

namespace quillane::editorcmd {

namespace {

#define T(s) QT_TRANSLATE_NOOP("CImageEditorDlg", s)
const Command kCommands[] = {
    {kExport, T("&Export"), "Ctrl+S", T("Export the edited image"), nullptr},
    {kApply, T("&Apply"), "", T("Aplly Image Change"), T("&Apply")},
    {kCancel, T("&Cancel"), "Esc", "", T("Ca&ncel")},
    {kUndo, T("&Undo"), "Ctrl+Z", T("Undo (Ctrl+Z)"), T("&Undo")},
    {kRedo, T("&Redo"), "Ctrl+Y", T("Redo (Ctrl+Y)"), T("&Redo")},
    {kScroll, T("S&croll"), "", T("Scroll"), T("&Scroll")},
    {kCrop, T("&Crop..."), "", T("Crop Image"), T("&Crop")},
    {kRedEye, T("Fix Red Eye"), "", T("Fix Red Eye"), T("&Red eye")},
    {kRotate, T("R&otate"), "Ctrl+R", T("Rotate"), T("R&otate")},
    {kFlip, T("&Flip"), "Ctrl+F", T("Flip"), T("&Flip")},
    {kSetTransparency, T("&Set Transparency"), "", T("Pick the transparent colour"), nullptr},
    {kRemoveTransparency, T("Re&move Transparency"), "", T("Remove the transparent colour"), nullptr},
    {kOpacity, T("Opacity..."), "", T("Opacity"), nullptr},
    {kAlphaRemove, T("Remove"), "", T("Remove the alpha channel"), nullptr},
    {kAlphaStrip, T("Strip"), "", T("Blend the alpha channel into the picture"), nullptr},
    {kAlphaInvert, T("Invert"), "", T("Invert the alpha channel"), nullptr},
    {kAlphaFromLightness, T("Create from lightness"), "", T("Alpha channel from the lightness"), nullptr},
    {kZoomIn, T("Zoom &In"), "+", T("Zoom In (+)"), T("Zoom &In")},
    {kZoomOut, T("Zoom &Out"), "-", T("Zoom Out (-)"), T("Zoom &Out")},
    {kFitWindow, T("Fit &Window"), "", T("Fit Window"), nullptr},
    {kActualSize, T("&Actual Size"), "", T("Actual Size"), nullptr},
    {kFullScreen, T("Full Screen"), "", T("Full Screen"), nullptr},
    {kBlue, T("Blue"), "", T("Blue background"), nullptr},
    {kGrid, T("Grid"), "", T("Grid background"), nullptr},
    {kColorize, T("&Colorize"), "", T("Colorize"), T("Colo&rize")},
    {kLevels, T("&Levels"), "", T("Color Levels"), T("&Levels")},
    {kBalance, T("Color &Balance"), "", T("Color Balance"), T("&Balance")},
    {kGrays, T("256 &Grays"), "", T("256 Grays"), nullptr},
    {kTwoColors, T("2 Colors"), "", T("2 Colors"), nullptr},
    {kSixteenColors, T("16 Colors"), "", T("16 Colors"), nullptr},
    {kColors256, T("256 Colors"), "", T("256 Colors"), nullptr},
    {kTrueColor, T("24 Bits True Color"), "", T("24 Bits True Color"), nullptr},
    {kNoise, T("&Noise"), "", T("Add Noise"), nullptr},
    {kMedian, T("&Median"), "", T("Median"), nullptr},
    {kErode, T("&Erode"), "", T("Erode"), nullptr},
    {kDilate, T("&Dilate"), "", T("Dilate"), nullptr},
    {kBlur, T("&Blur..."), "", T("Blur"), nullptr},
    {kSoften, T("&Soften"), "", T("Soften"), nullptr},
    {kSharpen, T("&Sharpen"), "", T("Sharpen"), nullptr},
    {kEdge, T("&Edge..."), "", T("Edge"), nullptr},
    {kEmboss, T("&Emboss"), "", T("Emboss"), nullptr},
    {kHelp, T("Help Content"), "F1", T("Help Content"), nullptr},
    {kPresetFree, T("Free"), "", "", nullptr},
    {kPresetHorz, T("Hriz. Center"), "", "", nullptr},
    {kPresetVert, T("Vert. Center"), "", "", nullptr},
    {kPresetBoth, T("Both Center"), "", "", nullptr},
    {kCustomize, T("Customize"), "", T("A fixed crop size or ratio"), nullptr},
};
#undef T

}  // namespace

const Command* Commands(int* count) {
    if (count) *count = int(std::size(kCommands));
    return kCommands;
}

const Command* FindCommand(int id) {
    for (const Command& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace quillane::editorcmd
