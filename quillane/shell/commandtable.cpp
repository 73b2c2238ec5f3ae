/*
 * Holds the static menu, toolbar and context-menu layouts and answers lookups on kCommandRows. A
 * command's text is a translatable menu string that may end in a tab and a key name. Tips,
 * shortcuts and plain labels are all derived from that text. Toolbar buttons and menu-icon
 * positions come from each row's slot and icon index, so the order of rows does not matter.
 */
#include "quillane/shell/commandtable.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <iterator>

namespace quillane {

namespace {

// clang-format off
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

// The Layout menu and the change-layout drop-down share kLayoutGroups, so both list the same
// groups; drop-downs have no title.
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
// kLayoutSubMenu marks where the Layout submenu is placed among the command ids.
constexpr int kPageMenu[] = {cmd::kSelectAll, 0, kLayoutSubMenu, cmd::kAddPage, cmd::kInsertPage, cmd::kDeletePage};

// The Layout menu and the drop-downs have plans but are not on the menu bar.
constexpr MenuPlace kMenuBar[] = {MenuPlace::kFile,  MenuPlace::kEdit,    MenuPlace::kView, MenuPlace::kPage,
                                  MenuPlace::kImage, MenuPlace::kArrange, MenuPlace::kHelp};
// clang-format on

QString StripMenuText(QString text) {
    // Turns menu text into a plain label: "&Open...\tCtrl+O" becomes "Open" by cutting the key
    // part, dropping mnemonics and removing a trailing ellipsis.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text.truncate(tab);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text.trimmed();
}

}  // namespace

std::span<const CommandInfo> Commands() { return kCommandRows; }

const CommandInfo* FindCommand(int id) {
    // Linear search; the first row with a matching id wins, and the result is null when there is
    // none.
    const auto it = std::find_if(std::begin(kCommandRows), std::end(kCommandRows),
                                 [id](const CommandInfo& c) { return c.id == id; });
    return it == std::end(kCommandRows) ? nullptr : &*it;
}

QString CommandText(int id) {
    const CommandInfo* c = FindCommand(id);
    return c ? QCoreApplication::translate("CMainFrame", c->text) : QString();
}

QString CommandTip(int id) {
    const CommandInfo* c = FindCommand(id);
    if (!c) return QString();
    // An empty prompt falls back to the stripped menu text.
    if (*c->prompt) return QCoreApplication::translate("CMainFrame", c->prompt);
    return StripMenuText(CommandText(id));
}

// Returns the key name after the tab with its spaces removed, so "Ctrl + Ins" becomes
// "Ctrl+Insert"; double-click hints starting with Dbl give no shortcut.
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
    for (const CommandInfo& c : kCommandRows) {
        if (c.bar != bar || c.barSlot <= 0) continue;
        // Slots are 1-based and gaps stay 0: rows with slots 1 and 3 give {id1, 0, id3}, and a
        // later row with the same slot replaces an earlier one.
        if (buttons.size() < c.barSlot) buttons.resize(c.barSlot, 0);
        buttons[c.barSlot - 1] = c.id;
    }
    return buttons;
}

QList<int> MenuIconCommands() {
    QList<int> strip;
    for (const CommandInfo& c : kCommandRows) {
        if (c.icon < 0) continue;
        // Icon indexes are 0-based positions in the strip and unused positions hold kNoCommand:
        // icons 0 and 2 give {idA, kNoCommand, idB}.
        if (strip.size() <= c.icon) strip.resize(c.icon + 1, cmd::kNoCommand);
        strip[c.icon] = c.id;
    }
    return strip;
}

std::span<const MenuPlan> MenuPlans() { return kMenuPlans; }

const MenuPlan& FindMenuPlan(MenuPlace place) {
    // The place must appear in kMenuPlans, because there is no not-found result.
    return *std::find_if(std::begin(kMenuPlans), std::end(kMenuPlans),
                         [place](const MenuPlan& p) { return p.place == place; });
}

std::span<const MenuPlace> MenuBarPlaces() { return kMenuBar; }

std::span<const int> ListContextMenu() { return kListMenu; }

std::span<const int> PageContextMenu(bool onObject) {
    // Over an object the menu acts on the selection; over the bare page it offers page commands
    // and the Layout submenu.
    return onObject ? std::span<const int>(kPageObjectMenu) : std::span<const int>(kPageMenu);
}

}  // namespace quillane
