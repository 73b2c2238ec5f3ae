#include "quillane/shell/commandtable.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace quillane {

namespace {

// clang-format off
const CommandInfo kCommands[] = {
    // File
    {57600, QT_TRANSLATE_NOOP("CMainFrame", "&New\tCtrl+N"), QT_TRANSLATE_NOOP("CMainFrame", "New layout")},
    {57601, QT_TRANSLATE_NOOP("CMainFrame", "&Open...\tCtrl+O"), QT_TRANSLATE_NOOP("CMainFrame", "Open layout")},
    {57603, QT_TRANSLATE_NOOP("CMainFrame", "&Save\tCtrl+S"), QT_TRANSLATE_NOOP("CMainFrame", "Save layout")},
    {57604, QT_TRANSLATE_NOOP("CMainFrame", "Save &As..."), ""},
    {57616, QT_TRANSLATE_NOOP("CMainFrame", "Open this document"), ""},
    {32771, QT_TRANSLATE_NOOP("CMainFrame", "Open Folder for Image\tF10"), QT_TRANSLATE_NOOP("CMainFrame", "Browse Images")},
    {32892, QT_TRANSLATE_NOOP("CMainFrame", "&Acquire...\tAlt+A"), ""},
    {32851, QT_TRANSLATE_NOOP("CMainFrame", "Page Setu&p..."), QT_TRANSLATE_NOOP("CMainFrame", "Page Setup")},
    {32852, QT_TRANSLATE_NOOP("CMainFrame", "&Header/Footer..."), ""},
    {32853, QT_TRANSLATE_NOOP("CMainFrame", "&Print...\tCtrl+P"), ""},
    {57606, QT_TRANSLATE_NOOP("CMainFrame", "Print Setup"), ""},
    {57665, QT_TRANSLATE_NOOP("CMainFrame", "E&xit"), ""},
    // Edit
    {57643, QT_TRANSLATE_NOOP("CMainFrame", "&Undo\tCtrl+Z"), ""},
    {57644, QT_TRANSLATE_NOOP("CMainFrame", "Redo\tCtrl+Y"), ""},
    {33075, QT_TRANSLATE_NOOP("CMainFrame", "Edit Selected &Image"), ""},
    {33089, QT_TRANSLATE_NOOP("CMainFrame", "Edit &Text"), ""},
    {33090, QT_TRANSLATE_NOOP("CMainFrame", "&Insert Text"), ""},
    {32785, QT_TRANSLATE_NOOP("CMainFrame", "Proper&ties..."), ""},
    {32854, QT_TRANSLATE_NOOP("CMainFrame", "Clear &Action"), ""},
    // View
    {32793, QT_TRANSLATE_NOOP("CMainFrame", "Fit Width"), ""},
    {32794, QT_TRANSLATE_NOOP("CMainFrame", "Fit Page"), ""},
    {32798, QT_TRANSLATE_NOOP("CMainFrame", "Actual Width"), ""},
    {32795, QT_TRANSLATE_NOOP("CMainFrame", "Two Pages"), ""},
    {32796, QT_TRANSLATE_NOOP("CMainFrame", "Three Pages"), ""},
    {32797, QT_TRANSLATE_NOOP("CMainFrame", "Four Pages"), ""},
    {32934, QT_TRANSLATE_NOOP("CMainFrame", "Page Views"), ""},
    {33049, QT_TRANSLATE_NOOP("CMainFrame", "Toggle Ruler\tCtrl+Shift+R"), ""},
    {32928, QT_TRANSLATE_NOOP("CMainFrame", "&Extend ToolBar\tCtrl+Shift+E"), ""},
    {59392, QT_TRANSLATE_NOOP("CMainFrame", "&Toolbar"), ""},
    {59393, QT_TRANSLATE_NOOP("CMainFrame", "&Status Bar"), ""},
    // Page
    {32887, QT_TRANSLATE_NOOP("CMainFrame", "Change page layout"), ""},
    {33024, QT_TRANSLATE_NOOP("CMainFrame", "Other Layout"), ""},
    {32888, QT_TRANSLATE_NOOP("CMainFrame", "Add Page"), ""},
    {32889, QT_TRANSLATE_NOOP("CMainFrame", "Insert Page\tCtrl+Ins"), ""},
    {32890, QT_TRANSLATE_NOOP("CMainFrame", "Delete Page\tCtrl+Del"), ""},
    {33015, QT_TRANSLATE_NOOP("CMainFrame", "Default Layout"), ""},
    {33013, QT_TRANSLATE_NOOP("CMainFrame", "Full Page"), ""},
    {33016, QT_TRANSLATE_NOOP("CMainFrame", "1 Row  ,2 Cols"), ""},
    {33014, QT_TRANSLATE_NOOP("CMainFrame", "2 Rows, 1 Col"), ""},
    {33021, QT_TRANSLATE_NOOP("CMainFrame", "2 Rows ,2 Cols"), ""},
    {33018, QT_TRANSLATE_NOOP("CMainFrame", "2 Rows ,3 Cols"), ""},
    {33017, QT_TRANSLATE_NOOP("CMainFrame", "3 Rows ,2 Cols"), ""},
    {33022, QT_TRANSLATE_NOOP("CMainFrame", "3 Rows ,3 Cols"), ""},
    {33019, QT_TRANSLATE_NOOP("CMainFrame", "3 Rows ,4 Cols"), ""},
    {33023, QT_TRANSLATE_NOOP("CMainFrame", "4 Rows ,4 Cols"), ""},
    {33020, QT_TRANSLATE_NOOP("CMainFrame", "Manual"), ""},
    {33094, QT_TRANSLATE_NOOP("CMainFrame", "Manual Mode"), ""},
    {33060, QT_TRANSLATE_NOOP("CMainFrame", "BySize 3.5\" x 5\""), ""},
    {33061, QT_TRANSLATE_NOOP("CMainFrame", "BySize 4\" x 6\""), ""},
    {33062, QT_TRANSLATE_NOOP("CMainFrame", "BySize 5\" x 7\""), ""},
    {33063, QT_TRANSLATE_NOOP("CMainFrame", "BySize 8\" x 10\""), ""},
    {33095, QT_TRANSLATE_NOOP("CMainFrame", "No Space"), ""},
    {33037, QT_TRANSLATE_NOOP("CMainFrame", "Portrait"), ""},
    {33038, QT_TRANSLATE_NOOP("CMainFrame", "Landscape"), ""},
    {33039, QT_TRANSLATE_NOOP("CMainFrame", "Use Printer Margins"), ""},
    {33064, QT_TRANSLATE_NOOP("CMainFrame", "Use Default Margins"), ""},
    {33065, QT_TRANSLATE_NOOP("CMainFrame", "Customize Margins"), ""},
    // Image
    {33069, QT_TRANSLATE_NOOP("CMainFrame", "Add Image(s) to Page"), ""},
    {33082, QT_TRANSLATE_NOOP("CMainFrame", "Replace Selected Image(s)"), ""},
    {33012, QT_TRANSLATE_NOOP("CMainFrame", "Email to..."), ""},
    {33070, QT_TRANSLATE_NOOP("CMainFrame", "Rotate left"), ""},
    {33071, QT_TRANSLATE_NOOP("CMainFrame", "Rotate 180\""), ""},
    {33072, QT_TRANSLATE_NOOP("CMainFrame", "Rotate Right"), ""},
    {33042, QT_TRANSLATE_NOOP("CMainFrame", "Rotate Left"), ""},
    {33044, QT_TRANSLATE_NOOP("CMainFrame", "Rotate 180"), ""},
    {33043, QT_TRANSLATE_NOOP("CMainFrame", "Rotate Right"), ""},
    {33047, QT_TRANSLATE_NOOP("CMainFrame", "Flip Horizontal"), ""},
    {33048, QT_TRANSLATE_NOOP("CMainFrame", "Flip Vertical"), ""},
    {33050, QT_TRANSLATE_NOOP("CMainFrame", "Rotate &Left\tCtrl + L"), ""},
    {33051, QT_TRANSLATE_NOOP("CMainFrame", "Rotate 180"), ""},
    {33052, QT_TRANSLATE_NOOP("CMainFrame", "Rotate &Right\tCtrl + R"), ""},
    {33053, QT_TRANSLATE_NOOP("CMainFrame", "Flip &Horizontal"), ""},
    {33054, QT_TRANSLATE_NOOP("CMainFrame", "Flip &Vertical"), ""},
    {32839, QT_TRANSLATE_NOOP("CMainFrame", "&Delete Image\tDelete"), ""},
    {32860, QT_TRANSLATE_NOOP("CMainFrame", "R&efresh \tF5"), ""},
    {32861, QT_TRANSLATE_NOOP("CMainFrame", "&Clear Action"), ""},
    {32863, QT_TRANSLATE_NOOP("CMainFrame", "&Edit Image \tEnter"), ""},
    {32787, QT_TRANSLATE_NOOP("CMainFrame", "Edit Selected Image"), ""},
    {32786, QT_TRANSLATE_NOOP("CMainFrame", "Edit image caption/text box"), ""},
    {33076, QT_TRANSLATE_NOOP("CMainFrame", "Crop to fit"), ""},
    {33077, QT_TRANSLATE_NOOP("CMainFrame", "Shrink to fit"), ""},
    {33081, QT_TRANSLATE_NOOP("CMainFrame", "Scroll Image"), ""},
    {33046, QT_TRANSLATE_NOOP("CMainFrame", "Image caption"), ""},
    {33045, QT_TRANSLATE_NOOP("CMainFrame", "Alpha/Transparency"), ""},
    {33086, QT_TRANSLATE_NOOP("CMainFrame", "Add frame to photo"), ""},
    {33087, QT_TRANSLATE_NOOP("CMainFrame", "Remove frame from photo"), ""},
    {33041, QT_TRANSLATE_NOOP("CMainFrame", "Image Info"), ""},
    {33040, QT_TRANSLATE_NOOP("CMainFrame", "Set Dimensions"), ""},
    {32929, QT_TRANSLATE_NOOP("CMainFrame", "Size to &Content\tAlt+S"), ""},
    // Arrange
    {32908, QT_TRANSLATE_NOOP("CMainFrame", "Align Left"), ""},
    {32910, QT_TRANSLATE_NOOP("CMainFrame", "Align Right"), ""},
    {32916, QT_TRANSLATE_NOOP("CMainFrame", "Align Top"), ""},
    {32917, QT_TRANSLATE_NOOP("CMainFrame", "Align Bottom"), ""},
    {32799, QT_TRANSLATE_NOOP("CMainFrame", "Space Across"), ""},
    {32903, QT_TRANSLATE_NOOP("CMainFrame", "Space Down"), ""},
    {32788, QT_TRANSLATE_NOOP("CMainFrame", "Make Same Width"), ""},
    {32789, QT_TRANSLATE_NOOP("CMainFrame", "Make Same Height"), ""},
    {32792, QT_TRANSLATE_NOOP("CMainFrame", "Make Same Size"), ""},
    {32918, QT_TRANSLATE_NOOP("CMainFrame", "Center Horizontal"), ""},
    {32919, QT_TRANSLATE_NOOP("CMainFrame", "Center Vertical"), ""},
    {32779, QT_TRANSLATE_NOOP("CMainFrame", "MoveBack\tCtrl+B"), ""},
    {32780, QT_TRANSLATE_NOOP("CMainFrame", "MoveForward\tCtrl+F"), ""},
    {32781, QT_TRANSLATE_NOOP("CMainFrame", "MoveToBack\tEnd"), ""},
    {32782, QT_TRANSLATE_NOOP("CMainFrame", "MoveToFront\tHome"), ""},
    // Help
    {32977, QT_TRANSLATE_NOOP("CMainFrame", "Help &Contents\tF1"), ""},
    {33057, QT_TRANSLATE_NOOP("CMainFrame", "Tip of the day"), ""},
    {32980, QT_TRANSLATE_NOOP("CMainFrame", "Quillane &HomePage"), ""},
    {57664, QT_TRANSLATE_NOOP("CMainFrame", "&About Quillane..."), ""},
    {33067, QT_TRANSLATE_NOOP("CMainFrame", "Image Folder List"), ""},
};
// clang-format on

QString StripMenuText(QString text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text.truncate(tab);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text.trimmed();
}

}  // namespace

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
    if (*c->tip) return QCoreApplication::translate("CMainFrame", c->tip);
    return StripMenuText(CommandText(id));
}

}  // namespace quillane
