#include "quillane/editor/editorcommands.h"

#include <QtGlobal>

#include <iterator>

namespace quillane::editorcmd {

namespace {

const Command kCommands[] = {
    {kExport, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Export"), "Ctrl+S",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Export the edited image"), nullptr},
    {kApply, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Apply"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Aplly Image Change"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Apply")},
    {kCancel, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Cancel"), "Esc", "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Ca&ncel")},
    {kUndo, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Undo"), "Ctrl+Z",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Undo (Ctrl+Z)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Undo")},
    {kRedo, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Redo"), "Ctrl+Y",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Redo (Ctrl+Y)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Redo")},
    {kScroll, QT_TRANSLATE_NOOP("CImageEditorDlg", "S&croll"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Scroll"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "&Scroll")},
    {kCrop, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Crop..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Crop Image"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "&Crop")},
    {kRedEye, QT_TRANSLATE_NOOP("CImageEditorDlg", "Fix Red Eye"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Fix Red Eye"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Red eye")},
    {kRotate, QT_TRANSLATE_NOOP("CImageEditorDlg", "R&otate"), "Ctrl+R", QT_TRANSLATE_NOOP("CImageEditorDlg", "Rotate"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "R&otate")},
    {kFlip, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Flip"), "Ctrl+F", QT_TRANSLATE_NOOP("CImageEditorDlg", "Flip"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "&Flip")},
    {kSetTransparency, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Set Transparency"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Pick the transparent colour"), nullptr},
    {kRemoveTransparency, QT_TRANSLATE_NOOP("CImageEditorDlg", "Re&move Transparency"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Remove the transparent colour"), nullptr},
    {kOpacity, QT_TRANSLATE_NOOP("CImageEditorDlg", "Opacity..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Opacity"),
     nullptr},
    {kAlphaRemove, QT_TRANSLATE_NOOP("CImageEditorDlg", "Remove"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Remove the alpha channel"), nullptr},
    {kAlphaStrip, QT_TRANSLATE_NOOP("CImageEditorDlg", "Strip"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Blend the alpha channel into the picture"), nullptr},
    {kAlphaInvert, QT_TRANSLATE_NOOP("CImageEditorDlg", "Invert"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Invert the alpha channel"), nullptr},
    {kAlphaFromLightness, QT_TRANSLATE_NOOP("CImageEditorDlg", "Create from lightness"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Alpha channel from the lightness"), nullptr},
    {kZoomIn, QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &In"), "+",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom In (+)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &In")},
    {kZoomOut, QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &Out"), "-",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom Out (-)"), QT_TRANSLATE_NOOP("CImageEditorDlg", "Zoom &Out")},
    {kFitWindow, QT_TRANSLATE_NOOP("CImageEditorDlg", "Fit &Window"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Fit Window"), nullptr},
    {kActualSize, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Actual Size"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Actual Size"), nullptr},
    {kFullScreen, QT_TRANSLATE_NOOP("CImageEditorDlg", "Full Screen"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Full Screen"), nullptr},
    {kBlue, QT_TRANSLATE_NOOP("CImageEditorDlg", "Blue"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Blue background"),
     nullptr},
    {kGrid, QT_TRANSLATE_NOOP("CImageEditorDlg", "Grid"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Grid background"),
     nullptr},
    {kColorize, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Colorize"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Colorize"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Colo&rize")},
    {kLevels, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Levels"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Color Levels"),
     QT_TRANSLATE_NOOP("CImageEditorDlg", "&Levels")},
    {kBalance, QT_TRANSLATE_NOOP("CImageEditorDlg", "Color &Balance"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Color Balance"), QT_TRANSLATE_NOOP("CImageEditorDlg", "&Balance")},
    {kGrays, QT_TRANSLATE_NOOP("CImageEditorDlg", "256 &Grays"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "256 Grays"),
     nullptr},
    {kTwoColors, QT_TRANSLATE_NOOP("CImageEditorDlg", "2 Colors"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "2 Colors"),
     nullptr},
    {kSixteenColors, QT_TRANSLATE_NOOP("CImageEditorDlg", "16 Colors"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "16 Colors"), nullptr},
    {kColors256, QT_TRANSLATE_NOOP("CImageEditorDlg", "256 Colors"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "256 Colors"), nullptr},
    {kTrueColor, QT_TRANSLATE_NOOP("CImageEditorDlg", "24 Bits True Color"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "24 Bits True Color"), nullptr},
    {kNoise, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Noise"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Add Noise"),
     nullptr},
    {kMedian, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Median"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Median"),
     nullptr},
    {kErode, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Erode"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Erode"),
     nullptr},
    {kDilate, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Dilate"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Dilate"),
     nullptr},
    {kBlur, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Blur..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Blur"),
     nullptr},
    {kSoften, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Soften"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Soften"),
     nullptr},
    {kSharpen, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Sharpen"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Sharpen"),
     nullptr},
    {kEdge, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Edge..."), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Edge"),
     nullptr},
    {kEmboss, QT_TRANSLATE_NOOP("CImageEditorDlg", "&Emboss"), "", QT_TRANSLATE_NOOP("CImageEditorDlg", "Emboss"),
     nullptr},
    {kHelp, QT_TRANSLATE_NOOP("CImageEditorDlg", "Help Content"), "F1",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "Help Content"), nullptr},
    {kPresetFree, QT_TRANSLATE_NOOP("CImageEditorDlg", "Free"), "", "", nullptr},
    {kPresetHorz, QT_TRANSLATE_NOOP("CImageEditorDlg", "Hriz. Center"), "", "", nullptr},
    {kPresetVert, QT_TRANSLATE_NOOP("CImageEditorDlg", "Vert. Center"), "", "", nullptr},
    {kPresetBoth, QT_TRANSLATE_NOOP("CImageEditorDlg", "Both Center"), "", "", nullptr},
    {kCustomize, QT_TRANSLATE_NOOP("CImageEditorDlg", "Customize"), "",
     QT_TRANSLATE_NOOP("CImageEditorDlg", "A fixed crop size or ratio"), nullptr},
};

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
