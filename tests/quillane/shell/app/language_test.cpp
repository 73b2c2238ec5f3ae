// Quillane under a Simplified Chinese locale: its menus and their commands
// read in Chinese, with the shortcuts of the English texts.

#include "quillane/shell/mainframe.h"

#include "common/widgets/uitranslations.h"
#include "platform/widgets/qtprinterservice.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/translationcatalog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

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
