// Quillane under a Simplified Chinese locale: its menus and their commands
// read in Chinese, with the shortcuts of the English texts.

#include "quillane/shell/mainframe.h"

#include "common/widgets/uitranslations.h"
#include "platform/widgets/qtprinterservice.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/imageeditwnd.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/mnemonics.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/translationcatalog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace quillane;

namespace {

TEST(QuillaneLanguage, MenusReadInChineseUnderASimplifiedChineseLocale) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    UndoManager undo;
    g_pUndoManager = &undo;
    {
        const CUiTranslations chinese(QStringLiteral("quillane"), QLocale(QStringLiteral("zh_CN")));
        ASSERT_TRUE(chinese.IsInstalled());
        CQuillaneDoc doc;
        {
            CMainFrame frame(doc);
            ASSERT_TRUE(frame.Create());
            const QList<QAction*> menus = frame.menuBar()->actions();
            ASSERT_FALSE(menus.isEmpty());
            EXPECT_EQ(menus.first()->text(), QStringLiteral("文件(&F)"));
            QAction* newLayout = nullptr;
            for (QAction* a : menus.first()->menu()->actions())
                if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+N"))) newLayout = a;
            ASSERT_NE(newLayout, nullptr);
            EXPECT_TRUE(newLayout->text().startsWith(QStringLiteral("新建(&N)")));
            // The window's own texts (messages, dialog titles) as well.
            EXPECT_EQ(CMainFrame::tr("Save changes to %1?"), QStringLiteral("是否保存对 %1 的更改？"));
            // The PDF printer reads in Chinese; the name stored in layouts stays.
            EXPECT_EQ(CQtPrinterService::DisplayName(CQtPrinterService::kPdfPrinterName),
                      QStringLiteral("打印到文件 (PDF)"));
            EXPECT_EQ(CQtPrinterService::kPdfPrinterName, QStringLiteral("Print to File (PDF)"));
        }
        undo.Unregister(&doc);
    }
    g_pUndoManager = nullptr;
}

// In either language every menu reaches each of its entries by a letter of
// its own: the menu bar, each menu and submenu, the page's context menus
// (over an object and over the page) and the image editor's menus (the
// browser's menu is checked with pictures in it, beside its commands).
TEST(QuillaneLanguage, EachMenuReachesEachEntryByALetterOfItsOwn) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    UndoManager undo;
    g_pUndoManager = &undo;
    for (const char* language : {"en_US", "zh_CN"}) {
        SCOPED_TRACE(language);
        const CUiTranslations texts(QStringLiteral("quillane"), QLocale(QString::fromLatin1(language)));
        CQuillaneDoc doc;
        {
            CMainFrame frame(doc);
            ASSERT_TRUE(frame.Create());
            QStringList clashes;
            for (QAction* a : frame.menuBar()->actions()) emit a->menu()->aboutToShow();
            clashes << DuplicateMnemonics(frame.menuBar()->actions(), QStringLiteral("menu bar"));
            for (const bool onObject : {true, false}) {
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    QWidget* menu = QApplication::activePopupWidget();
                    if (!menu) return;
                    poll.stop();
                    clashes << DuplicateMnemonics(
                        menu->actions(), onObject ? QStringLiteral("object's menu") : QStringLiteral("page's menu"));
                    menu->close();
                });
                poll.start(10);
                frame.ShowPageContextMenu(QPoint(10, 10), onObject);
            }

            // The image editor: its menus, its canvas and selection menus
            // and the labels of its toolbar.
            editortest::EditorFiles files;
            ImageEditOpList records;
            CImageEditorDlg editor(std::make_unique<editortest::CTestSource>(files.Picture(), &records));
            ASSERT_NE(editor.findChild<QMenuBar*>(), nullptr);
            ASSERT_NE(editor.ToolBar(), nullptr);
            clashes << DuplicateMnemonics(editor.findChild<QMenuBar*>()->actions(), QStringLiteral("editor"));
            clashes << DuplicateMnemonics(editor.ToolBar()->actions(), QStringLiteral("editor's toolbar"));
            QMenu canvas, selection;
            editor.FillCanvasMenu(&canvas);
            clashes << DuplicateMnemonics(canvas.actions(), QStringLiteral("editor's canvas menu"));
            editor.Canvas()->BeginCrop();
            editor.FillSelectionMenu(&selection);
            clashes << DuplicateMnemonics(selection.actions(), QStringLiteral("editor's selection menu"));
            EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
        }
        undo.Unregister(&doc);
    }
    g_pUndoManager = nullptr;
}

TEST(QuillaneLanguage, EveryTextOfTheProgramHasAChineseTranslationWithItsPlaceholders) {
    const QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    QTemporaryDir scratch(root + QStringLiteral("/catalogXXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    const TranslationCatalog catalog = RefreshedTranslationCatalog(
        QStringLiteral("quillane_zh_CN"),
        QStringLiteral(QL_TEST_DATA_DIR "/../../quillane/res/translations/quillane_zh_CN.ts"), scratch.path());
    ASSERT_TRUE(catalog.error.isEmpty()) << catalog.error.toStdString();
    EXPECT_GT(catalog.messages, 500);
    EXPECT_TRUE(catalog.unfinished.isEmpty()) << "run `make translations` and translate:\n"
                                              << catalog.unfinished.join(u'\n').toStdString();
    EXPECT_TRUE(catalog.placeholderMismatch.isEmpty()) << catalog.placeholderMismatch.join(u'\n').toStdString();
}

}  // namespace
