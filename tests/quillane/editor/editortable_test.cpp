// The editor's menus, canvas menu and toolbar come from its command table:
// every command sits in a menu, the toolbar shows the labelled ones with
// their icons, and every effect of the effect table opens its dialog from
// its menu item.

#include "quillane/editor/dialogs/effectdlg.h"
#include "quillane/editor/editorcommands.h"
#include "quillane/editor/editoricons.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/imageeditwnd.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/whenmodal.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <optional>
#include <set>

using namespace quillane;
using namespace editortest;
namespace ec = quillane::editorcmd;

namespace {

// The actions of `menu` and its submenus.
void Collect(const QMenu& menu, std::vector<QAction*>* out) {
    for (QAction* a : menu.actions()) {
        // An entry with a submenu is walked, not added, so only leaf commands land in `out`;
        // separators never do.
        if (a->menu())
            Collect(*a->menu(), out);
        else if (!a->isSeparator())
            out->push_back(a);
    }
}

// An editor shown on the fixture picture, with its saved edits replayed, for reading its actions
// and menus.
struct TableEditor {
    TableEditor() : dlg(std::make_unique<CTestSource>(files.Picture(), &records)) {
        dlg.resize(800, 600);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // Waits only for the replay of the source, so the picture is in and the commands that need
        // it can be enabled.
        EXPECT_TRUE(QTest::qWaitFor([this] { return dlg.HasReplayedSource(); }));
    }
    std::vector<QAction*> MenuBarActions() {
        std::vector<QAction*> all;
        // Only the bar's direct child menus are taken; Collect walks their submenus itself.
        for (QMenu* m : dlg.findChild<QMenuBar*>()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
            Collect(*m, &all);
        return all;
    }
    // Declared before `dlg`, so `files` and `records` already exist when the constructor's
    // initializer hands them to the editor's source.
    EditorFiles files;
    ImageEditOpList records;
    CImageEditorDlg dlg;
};

TEST(EditorTable, EveryCommandSitsInAMenuAndTheLabelledOnesOnTheToolBar) {
    TableEditor e;
    std::vector<QAction*> reached = e.MenuBarActions();
    QMenu canvas, selection;
    e.dlg.FillCanvasMenu(&canvas);
    Collect(canvas, &reached);
    // The selection menu is filled once a crop has begun on the canvas, so its actions join the
    // reached set as well.
    e.dlg.Canvas()->BeginCrop();
    e.dlg.FillSelectionMenu(&selection);
    Collect(selection, &reached);
    // A set, so each command's action can be looked up by membership however many menus hold it.
    const std::set<QAction*> inMenus(reached.begin(), reached.end());

    std::set<int> ids;
    std::vector<const ec::Command*> labelled;
    for (const ec::Command& c : ec::Commands()) {
        SCOPED_TRACE(c.text);
        // insert gives false for an id already seen, so a repeated id fails here with its text
        // traced.
        EXPECT_TRUE(ids.insert(c.id).second) << "two commands share the id " << c.id;
        QAction* action = e.dlg.Action(c.id);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(inMenus.count(action));
        // A labelled command must have an icon and is kept for the toolbar check below.
        if (c.label) {
            EXPECT_NE(c.icon, EditorIconKind::None);
            labelled.push_back(&c);
        }
    }
    // The toolbar: one button with an icon per labelled command.
    std::multiset<QString> labels, shown;
    // Labels are translated in the editor's context, as the toolbar shows them; multisets keep
    // duplicates, so two buttons with one label count twice.
    for (const ec::Command* c : labelled) labels.insert(QCoreApplication::translate("CImageEditorDlg", c->label));
    for (QAction* a : e.dlg.ToolBar()->actions()) {
        if (a->isSeparator()) continue;
        shown.insert(a->text());
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
    // Equal multisets: one button per labelled command and no other non-separator action on the
    // toolbar.
    EXPECT_EQ(shown, labels);
}

// Each named effect is the row of its own command: a row put anywhere in
// the table keeps every other effect where it was.
TEST(EditorTable, EachNamedEffectIsTheRowOfItsCommand) {
    const struct {
        EffectKind kind;
        int command;
        int op;
        const char* caption;
    } kNamed[] = {
        {EffectKind::Colorize, ec::kColorize, ImageEditOp::OpColorize, "Colorize"},
        {EffectKind::Levels, ec::kLevels, ImageEditOp::OpLevels, "Color Levels"},
        {EffectKind::Balance, ec::kBalance, ImageEditOp::OpColorBalance, "Color Balance"},
        {EffectKind::Noise, ec::kNoise, ImageEditOp::OpNoise, "Add Noise"},
        {EffectKind::Median, ec::kMedian, ImageEditOp::OpMedian, "Median"},
        {EffectKind::Blur, ec::kBlur, ImageEditOp::OpBlur, "Blur"},
        {EffectKind::Soften, ec::kSoften, ImageEditOp::OpSoften, "Soften"},
        {EffectKind::Sharpen, ec::kSharpen, ImageEditOp::OpSharpen, "Sharpen"},
        {EffectKind::Edge, ec::kEdge, ImageEditOp::OpEdge, "Edge"},
        {EffectKind::Emboss, ec::kEmboss, ImageEditOp::OpEmboss, "Emboss"},
    };
    for (const auto& n : kNamed) {
        SCOPED_TRACE(n.caption);
        const EffectParams& row = GetEffectParams(n.kind);
        EXPECT_EQ(row.command.id, n.command);
        EXPECT_EQ(row.op, n.op);
        EXPECT_STREQ(row.caption, n.caption);
        // EffectOfCommand must return true and set the kind for the command's own effect.
        EffectKind opened{};
        ASSERT_TRUE(EffectOfCommand(n.command, &opened));
        EXPECT_EQ(opened, n.kind);
    }
    // Every row is an effect of its own command.
    std::set<int> commands;
    // Each row's command id goes in once; a second row on the same command fails, naming its
    // caption.
    for (const EffectParams& row : Effects()) EXPECT_TRUE(commands.insert(row.command.id).second) << row.caption;
    // With ten named rows all found above, this holds the table to exactly those ten effects.
    EXPECT_EQ(commands.size(), std::size(kNamed));
}

TEST(EditorTable, EveryEffectOpensItsDialogFromItsMenuItem) {
    TableEditor e;
    const std::vector<QAction*> menus = e.MenuBarActions();
    ASSERT_FALSE(Effects().empty());
    for (const EffectParams& params : Effects()) {
        SCOPED_TRACE(params.caption);
        QAction* item = e.dlg.Action(params.command.id);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(std::find(menus.begin(), menus.end(), item), menus.end());
        std::optional<EffectKind> opened;
        // When the effect dialog is modal, the handler notes its kind and rejects it, so trigger
        // returns with no operation run.
        CWhenModal<CEffectDlg> user([&](CEffectDlg& dlg) {
            opened = dlg.Kind();
            dlg.reject();
        });
        // Command states are refreshed first, as BusyEditor::Trigger does, so isEnabled reflects
        // the loaded picture.
        e.dlg.UpdateCommandStates();
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_TRUE(opened.has_value());
        // The kind, taken as an int, must equal the row's command id.
        EXPECT_EQ(int(*opened), params.command.id);
    }
    // Cancelled dialogs run nothing.
    EXPECT_FALSE(e.dlg.Canvas()->CanUndo());
}

}  // namespace
