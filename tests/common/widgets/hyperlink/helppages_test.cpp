// A program's help pages are found beside it (a build folder) or where
// `make install` puts them, and open at their topic.

#include "common/widgets/helppages.h"

#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/urlcatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(HelpPages, FoundBesideTheProgramOrInstalledAndOpenedAtTheTopic) {
    // A program name of this run alone: its pages exist only here.
    const QString program = QStringLiteral("ql-help-test-%1").arg(QCoreApplication::applicationPid());
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString shared = QDir::cleanPath(bin.filePath(QStringLiteral("../share/") + program));
    ASSERT_TRUE(QDir().mkpath(shared + QStringLiteral("/help")));
    {
        QFile page(shared + QStringLiteral("/help/index.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    }
    CScriptedMessageBoxes boxes;
    {
        UrlCatcher catcher({QStringLiteral("file")});
        EXPECT_TRUE(CHelpPages::Show(program, QStringLiteral("help/index.html"), QStringLiteral("edittext")));
        QUrl expected = QUrl::fromLocalFile(shared + QStringLiteral("/help/index.html"));
        expected.setFragment(QStringLiteral("edittext"));
        ASSERT_EQ(catcher.urls.size(), 1);
        EXPECT_EQ(catcher.urls.front(), expected);
        EXPECT_EQ(boxes.Count(), 0);

        // A page in neither place: the message names where it belongs
        // beside the program, and nothing opens.
        catcher.urls.clear();
        EXPECT_FALSE(CHelpPages::Show(program, QStringLiteral("help/gone.html")));
        EXPECT_TRUE(catcher.urls.isEmpty());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(
            boxes.Last().text.contains(QDir::toNativeSeparators(bin.filePath(QStringLiteral("help/gone.html")))))
            << boxes.Last().text.toStdString();
    }
    QDir(shared).removeRecursively();
    QDir().rmdir(QFileInfo(shared).path());  // share/, when nothing else is in it
}

}  // namespace
