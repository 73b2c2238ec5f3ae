// The program as main starts it, with nothing installed by the test: every
// window that headless code asks for through a seam is the real one. A
// message that start-up shows meanwhile is answered as a user would, by
// pressing its default button on screen.

#include "quillane/document/drawimage.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/addimagesdlg.h"
#include "quillane/layout/dialogs/framelist.h"
#include "quillane/layout/dialogs/layoutdlg.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/pictureplacement.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/pageviewfactory.h"
#include "quillane/shell/quillaneapp.h"
#include "quillane/shell/splashwnd.h"
#include "quillane/shell/thumblist.h"
#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/quillane/shell/app/shelltest.h"
#include "tests/support/scratchdir.h"
#include "tests/support/whenmodal.h"
#include "tests/support/widgetinput.h"

#include "common/acquire/sourcechooser.h"
#include "common/fontchooser.h"
#include "common/progresswindow.h"
#include "common/widgets/progresspopup.h"
#include "common/widgets/qtfontchooser.h"
#include "common/widgets/qtsourcechooser.h"
#include "platform/fileio/filenames.h"
#include "platform/print/printerservice.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/foldertreemodel.h"
#include "platform/widgets/qtmessagebox.h"
#include "platform/widgets/qtprinterservice.h"
#include "quillane/document/imagepropertiesdialog.h"
#include "quillane/editor/qtimageeditorservices.h"
#include "quillane/layout/dialogs/qtdocpropertiesdialog.h"
#include "quillane/layout/dialogs/qtimagepropertiesdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;

namespace {

// What is installed in a slot, put back as it was.
template <class I>
I* Installed(I* (*install)(I*)) {
    I* current = install(nullptr);
    install(current);
    return current;
}

// The user's settings stay untouched: the program's profile lives in a
// scratch folder while it lives.
class ScratchSettings {
public:
    ScratchSettings() {
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
    }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    // Starts `app` as main does with no arguments, with no tip to show.
    void Start(CQuillaneApp& app) const {
        app.SetTipsPath(FilePath(QStringLiteral("none.tip")));
        ASSERT_TRUE(app.ParseCommandLine({QStringLiteral("quillane")}));
        ASSERT_TRUE(app.InitInstance());
    }

private:
    CScratchDir m_dir{shelltest::TempRoot() + QStringLiteral("/configXXXXXX")};
};

// Answers every message as a user would, with its default button, and
// records each as "text|over the window" (its owner is the main frame and
// shown) or "text|elsewhere", plus "|under the splash" while a splash lives.
class MessageAnswerer {
public:
    MessageAnswerer() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QWidget* owner = box->parentWidget();
                const bool frameShown = owner && owner->objectName() == "MainFrame" && owner->isVisible();
                seen << box->text() + (frameShown ? "|over the window" : "|elsewhere") +
                            (CSplashWnd::Instance() ? "|under the splash" : "");
                box->defaultButton() ? box->defaultButton()->click() : box->reject();
            }
        });
        m_timer.start();
    }
    QStringList seen;

private:
    QTimer m_timer;
};

TEST(Wiring, StartedAsMainStartsItEverySeamHoldsItsRealWindow) {
    ScratchSettings config;
    // Messages of start-up (no printer on a test machine) each have the main
    // window as their parent, shown, with no splash left over it.
    MessageAnswerer answers;

    CQuillaneApp app(PageViewOfDocument());
    ASSERT_NO_FATAL_FAILURE(config.Start(app));

    EXPECT_NE(dynamic_cast<CQtMessageBoxes*>(Installed(&InstallMessageBoxes)), nullptr);
    EXPECT_NE(dynamic_cast<CQtPrinterService*>(Installed(&InstallPrinterService)), nullptr);
    EXPECT_NE(dynamic_cast<CQtFontChooser*>(Installed(&InstallFontChooser)), nullptr);
    EXPECT_NE(dynamic_cast<CProgressPopup*>(Installed(&InstallProgressWindow)), nullptr);
    EXPECT_NE(dynamic_cast<CQtSourceChooser*>(Installed(&InstallSourceChooser)), nullptr);
    // The image editor finds the main window's thumbnail list.
    auto* editor = dynamic_cast<CQtImageEditorServices*>(Installed(&InstallImageEditorServices));
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->GetMainThumbList(), nullptr);
    EXPECT_NE(dynamic_cast<CQtImagePropertiesDialog*>(Installed(&InstallImagePropertiesDialog)), nullptr);
    EXPECT_NE(dynamic_cast<CQtDocPropertiesDialog*>(Installed(&InstallDocPropertiesDialog)), nullptr);
    for (const QString& m : answers.seen) {
        EXPECT_TRUE(m.endsWith("|over the window")) << m.toStdString();
    }
    // The page view is the program's own, and its tools reach the
    // browser's list (what a drag from it carries).
    EXPECT_NE(app.MainFrame()->GetLayoutView(), nullptr);
    const auto* view = qobject_cast<CQuillaneView*>(app.MainFrame()->GetLayoutViewWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLayoutWnd()->ThumbList(), app.MainFrame()->GetListContainer()->m_pThumbList);

    app.ExitInstance();
    // What start-up installed is taken down with it.
    EXPECT_EQ(Installed(&InstallMessageBoxes), nullptr);
    EXPECT_EQ(Installed(&InstallFontChooser), nullptr);
    EXPECT_EQ(Installed(&InstallSourceChooser), nullptr);
    EXPECT_EQ(Installed(&InstallImageEditorServices), nullptr);
    EXPECT_EQ(Installed(&InstallImagePropertiesDialog), nullptr);
    EXPECT_EQ(Installed(&InstallDocPropertiesDialog), nullptr);
}

// A new layout starts with the wizard, as a first-time user meets it: the
// Layout dialog, then Add Images, whose chosen pictures the browser shows
// selected and, once they are loaded, puts on the page; the page says how
// far it is meanwhile. Another folder clicked in the tree after the choice
// (a folder without a cache file) loses nothing.
TEST(Wiring, TheStartUpWizardAsksForTheLayoutThenForPictures) {
    ScratchSettings config;
    MessageAnswerer answers;
    const QString pics = config.FilePath(QStringLiteral("pics"));
    const QString other = config.FilePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(pics));
    ASSERT_TRUE(QDir().mkpath(other));
    for (int i = 0; i < 3; ++i) {
        QImage img(48, 32, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 100, 200, 200));
        ASSERT_TRUE(img.save(pics + QStringLiteral("/Photo000%1.png").arg(i)));
    }
    CWhenModal<CLayoutDlg> layout([](CLayoutDlg& dlg) { dlg.accept(); });
    CWhenModal<CAddImagesDlg> add([&](CAddImagesDlg& dlg) {
        EXPECT_TRUE(dlg.SelectFolder(pics));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.AllList()->Count() == 3; }));
        // Names that share their first eight characters stay apart.
        for (int row = 0; row < 3; ++row)
            if (!dlg.AllList()->PathAt(row).endsWith(QStringLiteral("1.png")))
                dlg.AllList()->selectionModel()->select(dlg.AllList()->model()->index(row, 0),
                                                        QItemSelectionModel::Select);
        dlg.OnAdd();
        EXPECT_TRUE(dlg.SelectFolder(other));
        dlg.accept();
    });

    CQuillaneApp app(PageViewOfDocument());
    ASSERT_NO_FATAL_FAILURE(config.Start(app));
    const CQuillaneDoc& doc = *app.Document();
    // Right after OK: the pictures are on the page, or on their way with the
    // count said.
    auto* view = qobject_cast<CQuillaneView*>(app.MainFrame()->GetLayoutViewWidget());
    ASSERT_NE(view, nullptr);
    CPageLayoutWnd* wnd = view->GetLayoutWnd();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return add.Seen(); }, 10000));
    if (doc.GetObjects().empty()) {
        ASSERT_EQ(wnd->Placements().size(), 1u);
        EXPECT_TRUE(wnd->Placements().front()->ProgressText().startsWith("Placing pictures: "));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.GetObjects().size() == 2; }, 10000)) << doc.GetObjects().size();
    EXPECT_TRUE(wnd->Placements().empty() || wnd->Placements().front()->IsDone());
    EXPECT_EQ(app.MainFrame()->GetListContainer()->GetFolder(), pics + "/");
    EXPECT_TRUE(layout.Seen());
    EXPECT_TRUE(add.Seen());
    QStringList placed;
    for (const auto& obj : doc.GetObjects()) placed << static_cast<const CDrawImage*>(obj.get())->m_strPath;
    placed.sort();
    EXPECT_EQ(placed, QStringList({pics + "/Photo0000.png", pics + "/Photo0002.png"}));
    EXPECT_EQ(app.MainFrame()->GetListContainer()->m_pThumbList->GetSelectedRows().size(), 2);
    app.ExitInstance();
}

// The same road for photos in a folder whose name is not valid UTF-8
// (Latin-1 "café", as an old disk or a camera card has it): the Add Images
// tree shows the folder, a click in it lists its pictures by their exact
// names, and the one chosen lands on the page by the bytes of its name;
// the folder is remembered by its bytes too.
TEST(Wiring, AddImagesTakesPicturesFromAFolderWhoseNameIsNotText) {
    ScratchSettings config;
    MessageAnswerer answers;
    const QString pics = config.FilePath(QStringLiteral("pics"));
    ASSERT_TRUE(QDir().mkpath(pics));
    const QByteArray folder = QFile::encodeName(pics) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    for (const char* name : {"/Photo0001.png", "/Photo0002.png"}) {
        QImage img(48, 32, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(pics + "/plain.png"));
        ASSERT_EQ(::rename(QFile::encodeName(pics + "/plain.png").constData(), (folder + name).constData()), 0);
    }
    const QString exactFolder = fileio::DecodeName(folder);
    CWhenModal<CLayoutDlg> layout([](CLayoutDlg& dlg) { dlg.accept(); });
    CWhenModal<CAddImagesDlg> add([&](CAddImagesDlg& dlg) {
        QTreeView* tree = dlg.FolderTree();
        // Once it has opened at its start folder.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->currentIndex().isValid(); }));
        auto* model = qobject_cast<CFolderTreeModel*>(tree->model());
        ASSERT_NE(model, nullptr);
        const QModelIndex parent = model->IndexOf(pics);
        ASSERT_TRUE(parent.isValid());
        ASSERT_TRUE(ClickTreeRow(tree, parent, QStringLiteral("caf\uFFFD")).isValid());
        EXPECT_EQ(dlg.Folder(), exactFolder + "/");
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.AllList()->Count() == 2; }));
        const int second = dlg.AllList()->FindPath(exactFolder + "/Photo0002.png");
        ASSERT_GE(second, 0);
        dlg.AllList()->selectionModel()->select(dlg.AllList()->model()->index(second, 0), QItemSelectionModel::Select);
        dlg.OnAdd();
        dlg.accept();
    });

    CQuillaneApp app(PageViewOfDocument());
    ASSERT_NO_FATAL_FAILURE(config.Start(app));
    const CQuillaneDoc& doc = *app.Document();
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.GetObjects().size() == 1; }, 10000)) << doc.GetObjects().size();
    EXPECT_TRUE(add.Seen());
    EXPECT_EQ(fileio::EncodeName(static_cast<const CDrawImage*>(doc.GetObjects().front().get())->m_strPath),
              folder + "/Photo0002.png");
    // The next Add Images opens there again.
    {
        CAddImagesDlg again;
        again.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return again.Folder() == exactFolder + "/"; }));
    }
    app.ExitInstance();
}

TEST(Wiring, DamagedLayoutAndBadArgumentOnTheCommandLineAreSaidOverTheShownWindow) {
    ScratchSettings config;
    const QString layout = config.FilePath(QStringLiteral("broken.qlx"));
    ASSERT_TRUE(shelltest::WriteText(layout, QByteArray("not a layout at all")));
    MessageAnswerer answers;
    QStringList& messages = answers.seen;

    CQuillaneApp app(PageViewOfDocument());
    app.SetTipsPath(config.FilePath(QStringLiteral("none.tip")));
    EXPECT_FALSE(app.ParseCommandLine({QStringLiteral("quillane"), QStringLiteral("--bogus"), layout}));
    ASSERT_TRUE(app.InitInstance());
    ASSERT_FALSE(messages.filter("bogus").isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages.filter("bogus").front().endsWith("|over the window"));
    app.ExitInstance();

    messages.clear();
    CQuillaneApp again(PageViewOfDocument());
    again.SetTipsPath(config.FilePath(QStringLiteral("none.tip")));
    ASSERT_TRUE(again.ParseCommandLine({QStringLiteral("quillane"), layout}));
    ASSERT_TRUE(again.InitInstance());
    const QStringList invalid = messages.filter("Invalid file format.");
    ASSERT_EQ(invalid.size(), 1) << messages.join("\n").toStdString();
    EXPECT_TRUE(invalid.front().endsWith("|over the window")) << invalid.front().toStdString();
    again.ExitInstance();
}

}  // namespace
