// The folder tree both programs show: folders only, read when opened, by
// the bytes of their names, each root on its own, following the disk.

#include "platform/widgets/foldertreemodel.h"

#include "platform/fileio/filenames.h"
#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes a folder by its bytes (a name need not be text).
bool MakeFolder(const QByteArray& bytes) { return ::mkdir(bytes.constData(), 0700) == 0; }

}  // namespace

TEST(FolderTreeModel, FoldersOnlyEachRootOnItsOwnAndFollowingTheDisk) {
    CScratchDir tmp;
    QDir root(tmp.path());
    for (const char* p : {"home/b", "home/A", "home/a10", "home/a9/deep", "home/.hidden", "other"})
        ASSERT_TRUE(root.mkpath(QLatin1String(p)));
    QFile file(root.filePath(QStringLiteral("home/file.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString home = QDir::cleanPath(root.filePath(QStringLiteral("home")));
    CFolderTreeModel m(nullptr, {home, tmp.path()});
    // Checks every answer of the model against the rules of item models as
    // the folders are listed and change (a broken rule stops the program).
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("home"));
    auto names = [&m](const QModelIndex& p) {
        QStringList n;
        for (int i = 0; i < m.rowCount(p); ++i) n << m.data(m.index(i, 0, p)).toString();
        n.sort();
        return n;
    };
    auto childNamed = [&m](const QModelIndex& p, const QString& name) {
        for (int i = 0; i < m.rowCount(p); ++i)
            if (m.data(m.index(i, 0, p)).toString() == name) return m.index(i, 0, p);
        return QModelIndex();
    };
    const QModelIndex h = m.index(0, 0);
    if (m.canFetchMore(h)) m.fetchMore(h);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.rowCount(h) == 4; }, 20000)) << m.rowCount(h);
    // Folders only, hidden ones left out, in the order people count them.
    EXPECT_EQ(names(h), (QStringList{"A", "a10", "a9", "b"}));
    QStringList inOrder;
    for (int i = 0; i < m.rowCount(h); ++i) inOrder << m.data(m.index(i, 0, h)).toString();
    EXPECT_EQ(inOrder, (QStringList{"A", "a9", "a10", "b"}));
    EXPECT_EQ(m.parent(m.index(0, 0, h)), h);

    // The second root reaches the same folder at a place of its own.
    const QModelIndex t = m.index(1, 0);
    if (m.canFetchMore(t)) m.fetchMore(t);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.rowCount(t) == 2; }, 20000));
    EXPECT_EQ(names(t), (QStringList{"home", "other"}));
    const QPersistentModelIndex homeUnderRoot = childNamed(t, QStringLiteral("home"));
    ASSERT_TRUE(homeUnderRoot.isValid());
    EXPECT_NE(homeUnderRoot, h);
    EXPECT_EQ(m.parent(homeUnderRoot), t);
    EXPECT_EQ(m.FilePath(homeUnderRoot), home);
    if (m.canFetchMore(homeUnderRoot)) m.fetchMore(homeUnderRoot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.rowCount(homeUnderRoot) == 4; }, 20000));

    // A path is found under the first root that holds it.
    const QModelIndex deep = m.IndexOf(home + QStringLiteral("/a9/deep"));
    ASSERT_TRUE(deep.isValid());
    EXPECT_EQ(m.FilePath(deep), home + QStringLiteral("/a9/deep"));
    EXPECT_EQ(m.parent(m.parent(deep)), h);
    EXPECT_FALSE(m.IndexOf(QStringLiteral("/nowhere/at/all")).isValid());

    // Folders that come and go show in both places by themselves.
    ASSERT_TRUE(root.mkpath(QStringLiteral("home/c")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.rowCount(h) == 5 && m.rowCount(homeUnderRoot) == 5; }, 20000));
    ASSERT_TRUE(root.rmdir(QStringLiteral("home/b")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.rowCount(h) == 4 && m.rowCount(homeUnderRoot) == 4; }, 20000));
    EXPECT_EQ(names(h), (QStringList{"A", "a10", "a9", "c"}));
}

// Pictures arriving in a listed folder leave the tree alone; folders that
// come in a burst are read in once the burst has been gathered.
TEST(FolderTreeModel, ChangesAreGatheredAndFilesAloneReadNothing) {
    CScratchDir tmp;
    QDir root(tmp.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("shown/sub")));
    const QString shown = QDir::cleanPath(root.filePath(QStringLiteral("shown")));
    CFolderTreeModel m(nullptr, {tmp.path()});
    QStringList loaded;
    QObject::connect(&m, &CFolderTreeModel::FolderLoaded, [&loaded](const QString& p) { loaded << p; });
    const QModelIndex top = m.index(0, 0);
    if (m.canFetchMore(top)) m.fetchMore(top);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.IndexOf(shown).isValid() && m.rowCount(top) == 1; }, 20000));
    const QModelIndex s = m.IndexOf(shown);
    if (m.canFetchMore(s)) m.fetchMore(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.contains(shown); }, 20000));
    QTest::qWait(CFolderTreeModel::kRefreshDelayMs + 200);

    loaded.clear();
    for (int i = 0; i < 20; ++i) {
        QFile f(root.filePath(QStringLiteral("shown/IMG_%1.jpg").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("photo");
        f.close();
        QTest::qWait(20);
    }
    QTest::qWait(CFolderTreeModel::kRefreshDelayMs * 2 + 300);
    EXPECT_TRUE(loaded.isEmpty()) << loaded.join(u' ').toStdString();

    for (const char* name : {"shown/x", "shown/y", "shown/z"}) ASSERT_TRUE(root.mkpath(QLatin1String(name)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.rowCount(m.IndexOf(shown)) == 4; }, 20000));
    EXPECT_EQ(loaded.count(shown), 1) << loaded.join(u' ').toStdString();
}

// A folder whose name is not valid UTF-8 (Latin-1 "café", as an old disk or
// a camera card has it) is listed, opened and handed back by its bytes in a
// real tree view; its name shows with U+FFFD for the stray byte, and one
// made later shows up by itself.
TEST(FolderTreeModel, AFolderWhoseNameIsNotTextIsListedEnteredAndReturnedByItsBytes) {
    CScratchDir tmp;
    const QByteArray top = QFile::encodeName(tmp.path());
    ASSERT_TRUE(MakeFolder(top + "/caf\xe9"));
    ASSERT_TRUE(MakeFolder(top + "/caf\xe9/d\xe9j\xe0"));
    ASSERT_TRUE(MakeFolder(top + "/plain"));
    CFolderTreeModel m(nullptr, {tmp.path()});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTreeView view;
    m.ShowIn(&view);
    view.resize(300, 400);
    view.show();
    const QModelIndex root = m.index(0, 0);
    view.expand(root);
    ASSERT_EQ(m.rowCount(root), 2);
    const QModelIndex cafe = m.index(0, 0, root);
    EXPECT_EQ(m.data(cafe).toString(), QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(fileio::EncodeName(m.FilePath(cafe)), top + "/caf\xe9");
    EXPECT_EQ(fileio::EncodeName(m.data(cafe, CFolderTreeModel::kPathRole).toString()), top + "/caf\xe9");
    EXPECT_EQ(m.data(m.index(1, 0, root)).toString(), QStringLiteral("plain"));

    // Entered as the user opens it: the folder inside is read from its bytes.
    ASSERT_TRUE(m.hasChildren(cafe));
    view.expand(cafe);
    EXPECT_TRUE(view.isExpanded(cafe));
    ASSERT_EQ(m.rowCount(cafe), 1);
    const QModelIndex deja = m.index(0, 0, cafe);
    EXPECT_EQ(m.data(deja).toString(), QStringLiteral("d\uFFFDj\uFFFD"));
    view.setCurrentIndex(deja);
    EXPECT_EQ(fileio::EncodeName(m.FilePath(view.currentIndex())), top + "/caf\xe9/d\xe9j\xe0");
    // And found again by its exact path.
    EXPECT_EQ(m.IndexOf(fileio::DecodeName(top + "/caf\xe9/d\xe9j\xe0")), deja);
    EXPECT_FALSE(m.IndexOf(QString::fromUtf8(top + "/caf\xc3\xa9")).isValid());

    // A folder made later by its bytes is followed into the tree.
    ASSERT_TRUE(MakeFolder(top + "/caf\xe9/\xff"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.rowCount(cafe) == 2; }, 20000));
    EXPECT_EQ(fileio::EncodeName(m.FilePath(m.index(1, 0, cafe))), top + "/caf\xe9/\xff");
}
