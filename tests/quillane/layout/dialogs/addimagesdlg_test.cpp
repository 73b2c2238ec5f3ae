// The Add Images dialog: the remembered folder, Add and Remove between the
// two lists, and OK handing back each chosen file by its full name.

#include "quillane/layout/dialogs/addimagesdlg.h"
#include "quillane/layout/dialogs/framelist.h"
#include "tests/quillane/layout/dialogs/dialogstest.h"
#include "tests/support/testprofile.h"

#include "common/thumbs/thumbcache.h"
#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumblistmodel.h"
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

using namespace quillane;

namespace {

TEST(AddImagesDlg, ChosenFilesComeBackByTheirFullNames) {
    CTestProfile profile;
    QTemporaryDir dir;
    // Names alike in their first eight characters.
    for (const char* name : {"Photo0001.png", "Photo0002.png", "Other.png"})
        ASSERT_TRUE(dialogstest::WritePicture(dir.filePath(name), 40, 30, Qt::darkCyan));
    CProfile::WriteProfileString("TreeFolder", "Folder", dir.path());
    CAddImagesDlg dlg;
    dlg.show();
    QTRY_COMPARE(dlg.AllList()->Count(), 3);
    EXPECT_EQ(dlg.Folder(), dir.path() + "/");

    dlg.AllList()->selectAll();
    dlg.OnAdd();
    ASSERT_EQ(dlg.ChosenList()->Count(), 3);
    // Remove with nothing selected changes nothing; then drop "Other".
    dlg.OnRemove();
    ASSERT_EQ(dlg.ChosenList()->Count(), 3);
    const int other = dlg.ChosenList()->FindPath(dir.filePath("Other.png"));
    dlg.ChosenList()->selectionModel()->select(dlg.ChosenList()->model()->index(other, 0), QItemSelectionModel::Select);
    dlg.OnRemove();
    QTRY_VERIFY([&] {
        for (int row = 0; row < dlg.AllList()->Count(); ++row)
            if (!dlg.AllList()->Model()->ItemAt(row)->IsLoaded()) return false;
        return true;
    }());
    EXPECT_TRUE(dlg.grab().save(dialogstest::GrabPath("quillane-add-images.png")));
    dlg.accept();
    QStringList chosen = dlg.ChosenFiles();
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{dir.filePath("Photo0001.png"), dir.filePath("Photo0002.png")}));
}

// A folder that has its thumbnail cache (the browser's own folder, always):
// every row draws its picture once loaded from the cache, as a row made
// fresh does, and not "Loading..." for good.
TEST(AddImagesDlg, ThumbnailsReadFromTheFolderCacheAreDrawn) {
    CTestProfile profile;
    QTemporaryDir dir;
    for (const char* name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(dialogstest::WritePicture(dir.filePath(name), 40, 30, Qt::darkCyan));
    {
        CThumbListCore browser;
        browser.StartLoader();
        browser.LoadFolder(dir.path());
        browser.ShowThumbnails();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(dir.filePath(kThumbCacheFileName)); }));
    }
    CProfile::WriteProfileString("TreeFolder", "Folder", dir.path());
    CAddImagesDlg dlg;
    dlg.show();
    CFrameList& all = *dlg.AllList();
    QTRY_COMPARE(all.Count(), 3);
    QTRY_VERIFY([&] {
        for (int row = 0; row < all.Count(); ++row)
            if (!all.Model()->ItemAt(row)->IsLoaded()) return false;
        return true;
    }());
    EXPECT_EQ(all.Core().GetCachedCount(), 3);
    all.selectAll();
    // Each cell shows its picture (dark cyan pixels inside it) and the
    // selection's colour under its name.
    const QImage shot = all.viewport()->grab().toImage();
    const QColor highlight = all.palette().color(QPalette::Highlight);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRect cell = all.visualRect(all.model()->index(row, 0)) & shot.rect();
        int picture = 0, selected = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                picture += c == QColor(Qt::darkCyan);
                selected += c == highlight;
            }
        EXPECT_GT(picture, 100);
        EXPECT_GT(selected, 100);
    }
}

TEST(AddImagesDlg, SelectingAFolderRemembersIt) {
    CTestProfile profile;
    QTemporaryDir a, b;
    CProfile::WriteProfileString("TreeFolder", "Folder", a.path());
    CAddImagesDlg dlg;
    ASSERT_TRUE(dlg.SelectFolder(b.path()));
    EXPECT_EQ(CProfile::GetProfileString("TreeFolder", "Folder", QString()), b.path() + "/");
    // A folder that is gone selects nothing.
    EXPECT_FALSE(dlg.SelectFolder(b.path() + "/gone"));
}

// Where the tree starts: the remembered folder while it is there, else the
// browser's folder, else Pictures, else home; never the bare root.
TEST(AddImagesDlg, TreeStartsAtTheFirstFolderThatIsThere) {
    QTemporaryDir remembered, browser;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString fallback = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    struct Case {
        QString remembered, browser, expected;
    };
    const Case cases[] = {{remembered.path(), browser.path(), remembered.path()},
                          {QString(), browser.path(), browser.path()},
                          {remembered.path() + "/gone", browser.path(), browser.path()},
                          {QString(), QString(), fallback},
                          {remembered.path() + "/gone", browser.path() + "/gone", fallback}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.remembered + " | " + c.browser).toStdString());
        CTestProfile profile;
        CProfile::WriteProfileString("TreeFolder", "Folder", c.remembered);
        CAddImagesDlg dlg(nullptr, c.browser);
        dlg.show();
        QTRY_VERIFY(dlg.FolderTree()->currentIndex().isValid());
        EXPECT_EQ(QDir::cleanPath(dlg.Folder()), QDir::cleanPath(c.expected));
    }
}

}  // namespace
