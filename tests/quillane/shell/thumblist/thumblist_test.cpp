// The thumbnail list window over a real folder, shown offscreen: the load
// order and hand-over through the window, sorting, keys, renaming in place,
// folder changes, the drawn badges, frames and shadows, tooltips, the
// empty list's link and what a drag carries.

#include "quillane/shell/thumblist.h"

#include "common/thumbs/thumbcache.h"
#include "common/thumbs/thumbdraw.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/widgets/browselink.h"
#include "platform/image/qimageconversion.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/shell/thumblistdelegate.h"
#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/support/fakeimageeditorservices.h"
#include "tests/support/files.h"
#include "tests/support/orientationcases.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <utility>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quillane {
namespace {

// Each test gets a fresh temporary folder of its own and at most one list, made by Open; TearDown
// resets m_list before the fixture's members are destroyed, so the widget always goes while its
// folder still exists.
class ThumbListWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder that could not be made would leave every later Path() pointing
        // nowhere, so the test stops here.
        ASSERT_TRUE(m_dir.isValid());
        // The folder is kept with a trailing slash so Path() is plain concatenation, for example
        // "/tmp/x/" + "p00.png"; LoadFolder and WatchFolder are given this same slashed form.
        m_folder = m_dir.path() + QLatin1Char('/');
    }
    void TearDown() override { m_list.reset(); }

    QString Path(const QString& name) const { return m_folder + name; }
    // Literal names are read as UTF-8, so a name such as "my holiday.png" reaches the QString
    // overload unchanged.
    QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }

    // Names run p00, p01 … with two zero-padded digits (i = 7 gives "p07.png"), so the list's name
    // order matches the creation order for up to a hundred pictures.
    void MakePictures(int count, int w = 40, int h = 30) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(
                WritePicture(Path(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'))), w, h, ImageFormat::Png));
    }

    // The list as the browser pane makes it: shown, then given the folder.
    CThumbList& Open(int width = 4 * CThumbList::kIconSpacingX + 40, int height = 300, bool show = true) {
        // Assigning a new list destroys any list an earlier Open made, so a test only ever holds
        // one.
        m_list = std::make_unique<CThumbList>();
        m_list->resize(width, height);
        // The list is shown and its events run before anything is loaded, so it already has its
        // real size when the folder arrives, as in the browser pane.
        m_list->show();
        QApplication::processEvents();
        // With show false the thumbnails stay off, which lets a test check that nothing is decoded
        // before ShowThumbnails.
        if (show) m_list->ShowThumbnails();
        m_list->LoadFolder(m_folder);
        return *m_list;
    }
    // Loaded means both that every item reports IsLoaded and that the core's loaded count is back
    // at zero; an empty list passes once that count is zero.
    bool AllLoaded() const {
        const CThumbListCore& core = m_list->Core();
        for (int i = 0; i < core.GetItemCount(); ++i)
            if (!core.GetItem(i)->IsLoaded()) return false;
        return core.GetLoadedCount() == 0;
    }
    void WaitLoaded() {
        // qWaitFor polls with its default timeout and keeps events running, so the loader's
        // hand-overs reach the list while it waits.
        ASSERT_TRUE(QTest::qWaitFor([&] { return AllLoaded(); }));
        // The short extra wait lets events queued behind the last hand-over, such as repaints and
        // status updates, run before the test reads pixels or rows.
        QTest::qWait(20);
    }
    // EditRole gives the full file name; the display role is the shorter label, so comparisons go
    // by full names.
    QStringList Names() const {
        QStringList out;
        for (int i = 0; i < m_list->Model()->rowCount(); ++i)
            out << m_list->Model()->index(i).data(Qt::EditRole).toString();
        return out;
    }
    // A name that is not in the list gives -1, which the folder-change test uses to see a removed
    // file leave.
    int RowOf(const QString& name) const { return int(Names().indexOf(name)); }
    void Select(const QList<int>& rows) {
        m_list->clearSelection();
        // Every row is added to the selection after it is cleared, so the result is exactly the
        // rows given.
        for (int row : rows) m_list->selectionModel()->select(m_list->Model()->index(row), QItemSelectionModel::Select);
        // The current index moves to the first row with NoUpdate, so setting it does not change
        // the selection; an empty list of rows leaves the current index where it was.
        if (!rows.isEmpty())
            m_list->selectionModel()->setCurrentIndex(m_list->Model()->index(rows.front()),
                                                      QItemSelectionModel::NoUpdate);
    }
    // The viewport is converted to RGB32 so every pixel read through Pixel compares exactly with
    // an RGB() constant.
    QImage Grab() const { return m_list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<CThumbList> m_list;
};

// Turns a grabbed pixel into a COLORREF so it can be compared with the RGB() values and the
// delegate's colours.
COLORREF Pixel(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

TEST_F(ThumbListWidgetTest, LoadsFromTheFirstVisibleItemAndHandsEachThumbnailToItsCell) {
    MakePictures(30);
    // Thumbnails stay off while the list is scrolled, so the loader later starts from wherever the
    // view stands.
    CThumbList& list = Open(4 * CThumbList::kIconSpacingX + 40, 250, false);
    QStringList status;
    QObject::connect(&list, &CThumbList::statusTextChanged, [&](const QString& text) { status << text; });
    std::vector<int> order;
    // Each dataChanged marks a thumbnail handed to its cell; its first row records the order in
    // which the loader delivers them.
    QObject::connect(list.Model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) { order.push_back(from.row()); });
    ASSERT_EQ(list.Model()->rowCount(), 30);
    QTest::qWait(100);
    // The 100 ms wait gives a loader that started too early time to decode something, which this
    // count would catch.
    EXPECT_EQ(list.Core().GetDecodedCount(), 0);  // nothing before the thumbnails are shown

    // Scrolling row 21 to the top puts the first visible item well inside the list, so both a
    // forward and a backward run of loading are seen.
    list.scrollTo(list.Model()->index(21), QAbstractItemView::PositionAtTop);
    const int first = list.FirstVisibleItem();
    ASSERT_GT(first, 10);
    ASSERT_LT(first, 25);
    // The item before the first visible one lies wholly above the viewport, while the first
    // visible one reaches into it.
    EXPECT_LT(list.ItemIconRect(first - 1).bottom(), 0);
    EXPECT_GE(list.ItemIconRect(first).bottom(), 0);

    // ShowThumbnails returns true only when it turns them on; the second call reports that they
    // were already on.
    EXPECT_TRUE(list.ShowThumbnails());
    EXPECT_FALSE(list.ShowThumbnails());
    WaitLoaded();
    std::vector<int> want;
    // Expected order: forward from the first visible item to the end, then backward to the start;
    // with first = 20 that is 20 … 29, then 19 … 0.
    for (int i = first; i < 30; ++i) want.push_back(i);
    for (int i = first - 1; i >= 0; --i) want.push_back(i);
    EXPECT_EQ(order, want);
    for (int i = 0; i < 30; ++i) {
        const CThumbListItem* item = list.Model()->ItemAt(i);
        ASSERT_NE(item->GetThumbObj(), nullptr);
        // Each thumbnail object carries its item's own path, so no thumbnail was handed to the
        // wrong cell.
        EXPECT_EQ(item->GetThumbObj()->GetPath(), item->GetFullPath());
    }
    // The progress text counts pictures loaded out of the total while the load runs; the last text
    // is the idle summary.
    EXPECT_TRUE(status.contains(QStringLiteral("Loading [3/30] Images...")));
    EXPECT_EQ(status.last(), QStringLiteral("Total:[30] Selected:[0]"));
    // The label the list itself keeps is the name's first eight characters.
    EXPECT_EQ(list.Model()->index(0).data().toString(), QStringLiteral("p00.png"));
}

TEST_F(ThumbListWidgetTest, DraggingAScrollThumbPausesTheLoader) {
    MakePictures(40);
    CThumbList& list = Open(4 * CThumbList::kIconSpacingX + 40, 200, false);
    QScrollBar* bar = list.verticalScrollBar();
    // The list must be taller than the viewport, or there would be no scroll thumb to press.
    ASSERT_GT(bar->maximum(), 0);
    list.ShowThumbnails();
    // Pressing the slider stands for the user grabbing the scroll thumb, which is expected to
    // suspend the loader at once.
    bar->setSliderDown(true);
    EXPECT_TRUE(list.Core().IsLoaderSuspended());
    QTest::qWait(200);
    // At most the jobs queued before the press come back: those the workers
    // had begun, or on a quick machine had already finished.
    EXPECT_LE(list.Core().GetDecodedCount(), list.Core().GetQueueLimit());
    // Releasing the thumb resumes the loader, and every one of the 40 pictures is then decoded.
    bar->setSliderDown(false);
    EXPECT_FALSE(list.Core().IsLoaderSuspended());
    WaitLoaded();
    EXPECT_EQ(list.Core().GetDecodedCount(), 40);
}

TEST_F(ThumbListWidgetTest, SortCommandsOrderTheCellsAndKeepTheSelection) {
    // Sizes and times that disagree with the names.
    const struct {
        const char* name;
        int side;
        int age;  // seconds before now
    } files[] = {{"b.png", 60, 300}, {"A.jpg", 10, 100}, {"c.bmp", 30, 200}};
    for (const auto& f : files) {
        ASSERT_TRUE(WritePicture(Path(f.name), f.side, f.side,
                                 f.name[2] == 'j'   ? ImageFormat::Jpg
                                 : f.name[2] == 'b' ? ImageFormat::Bmp
                                                    : ImageFormat::Png));
        QFile file(Path(f.name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The modification time is set on the opened file, placing each one the given number of
        // seconds before now for the time sort.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-f.age), QFileDevice::FileModificationTime));
    }
    CThumbList& list = Open();
    WaitLoaded();
    // The first order ignores case, which puts "A.jpg" before "b.png".
    EXPECT_EQ(Names().join(','), QStringLiteral("A.jpg,b.png,c.bmp"));
    Select({RowOf("c.bmp")});

    // By size: the expected order from the files themselves.
    QStringList bySize{"A.jpg", "b.png", "c.bmp"};
    // The expected size order is read from the written files, since the encoders decide the byte
    // counts, and is sorted largest first.
    std::sort(bySize.begin(), bySize.end(), [&](const QString& a, const QString& b) {
        return QFileInfo(Path(a)).size() > QFileInfo(Path(b)).size();
    });
    // Distinct sizes guarantee that only one size order is correct.
    ASSERT_NE(QFileInfo(Path(bySize[0])).size(), QFileInfo(Path(bySize[1])).size());
    ASSERT_NE(QFileInfo(Path(bySize[1])).size(), QFileInfo(Path(bySize[2])).size());
    const QString sizeDown = bySize.join(','), sizeUp = QStringList{bySize[2], bySize[1], bySize[0]}.join(',');

    // A new column starts descending; asking for the order shown reverses it.
    const struct {
        int column;
        bool byType;
        QString order;
    } steps[] = {
        {CThumbListCore::kSortSize, false, sizeDown},
        {CThumbListCore::kSortSize, false, sizeUp},
        {CThumbListCore::kSortName, true, "b.png,A.jpg,c.bmp"},  // by type: png, jpg, bmp
        {CThumbListCore::kSortName, true, "c.bmp,A.jpg,b.png"},
        {CThumbListCore::kSortTime, false, "A.jpg,c.bmp,b.png"},  // newest first
        {CThumbListCore::kSortName, false, "c.bmp,b.png,A.jpg"},
        {CThumbListCore::kSortName, false, "A.jpg,b.png,c.bmp"},
        {CThumbListCore::kSortName, true, "c.bmp,A.jpg,b.png"},  // names to types: from A again
    };
    // After each step the only selected row, and the current row, must be wherever c.bmp has
    // moved, so sorting keeps the selection on the picture rather than on the row number.
    for (const auto& step : steps) {
        list.SortBy(step.column, step.byType);
        EXPECT_EQ(Names().join(','), step.order) << step.column << step.byType;
        ASSERT_EQ(list.GetSelectedRows(), QList<int>{RowOf("c.bmp")});
        EXPECT_EQ(list.currentIndex().row(), RowOf("c.bmp"));
    }
}

TEST_F(ThumbListWidgetTest, KeysSelectRemoveAndBringBackItems) {
    MakePictures(5);
    CThumbList& list = Open();
    WaitLoaded();
    QStringList status;
    QObject::connect(&list, &CThumbList::statusTextChanged, [&](const QString& text) { status << text; });

    // Ctrl+A selects all five items.
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedCount(), 5);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.Model()->rowCount(), 0);
    EXPECT_EQ(list.Core().GetItemCount(), 0);
    EXPECT_TRUE(status.contains(QStringLiteral("Total 0 Images")));
    EXPECT_TRUE(QFileInfo::exists(Path("p00.png")));
    // With no items left the list shows its browse link instead of cells.
    EXPECT_TRUE(list.BrowseLink()->isVisible());

    // F5 reads the folder again and brings back every item Delete had removed.
    QTest::keyClick(&list, Qt::Key_F5);
    EXPECT_EQ(list.Model()->rowCount(), 5);
    WaitLoaded();
    EXPECT_FALSE(list.BrowseLink()->isVisible());

    // Delete takes the selected items only.
    Select({1, 3});
    const QStringList before = Names();
    QTest::keyClick(&list, Qt::Key_Delete);
    // With rows 1 and 3 deleted, the rows that were 0, 2 and 4 remain in their old order.
    EXPECT_EQ(Names(), (QStringList{before[0], before[2], before[4]}));

    // F5 on a folder that is gone stops watching it.
    list.WatchFolder(m_folder);
    ASSERT_TRUE(list.Core().Watcher().IsWatching(m_folder));
    // With the temporary folder removed, F5 finds it gone and stops watching it.
    ASSERT_TRUE(m_dir.remove());
    QTest::keyClick(&list, Qt::Key_F5);
    EXPECT_FALSE(list.Core().Watcher().IsWatching(m_folder));
}

TEST_F(ThumbListWidgetTest, TurnsFlipsAndEditsTheSelectedThumbnails) {
    // Wide 60×20 pictures make a quarter turn visible as a swap to 20 wide and 60 high.
    MakePictures(3, 60, 20);
    CThumbList& list = Open();
    WaitLoaded();
    auto image = [&](int row) { return list.Model()->ItemAt(row)->GetThumbObj()->GetImage(); };
    // The edit ops are copied by value so whole lists can be compared with a single EXPECT_EQ.
    auto ops = [&](int row) {
        std::vector<ImageEditOp> out;
        for (const auto& op : list.Model()->ItemAt(row)->GetThumbObj()->m_editOps) out.push_back(*op);
        return out;
    };
    ASSERT_EQ(image(0)->GetWidth(), 60u);
    Select({0, 2});
    // Ctrl+L turns only the selected rows 0 and 2.
    QTest::keyClick(&list, Qt::Key_L, Qt::ControlModifier);
    for (int row : {0, 2}) {
        EXPECT_EQ(image(row)->GetWidth(), 20u);
        EXPECT_EQ(image(row)->GetHeight(), 60u);
        // Each turned item's list starts with a default-constructed op, followed by one op holding
        // the values the list stores for this turn.
        EXPECT_EQ(ops(row), (std::vector<ImageEditOp>{ImageEditOp(), ImageEditOp(2, 27000, 255, 255, 255)}));
    }
    // Row 1 was not selected, so its size and its empty op list are unchanged.
    EXPECT_EQ(image(1)->GetWidth(), 60u);
    EXPECT_TRUE(ops(1).empty());

    Select({1});
    QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
    list.FlipSelected(false, true);
    // The pixel at (19, 59), the bottom-right corner of the turned 20×60 thumbnail, is recorded
    // before the half turn.
    const RGBQUAD corner = image(1)->GetPixelColor(19, 59);
    list.FlipSelected(true, true);  // both at once: a half turn
    // A half turn moves that corner pixel to (0, 0).
    EXPECT_EQ(image(1)->GetPixelColor(0, 0), corner);
    // The ops list the Ctrl+R turn and then one op for each FlipSelected call, in the order they
    // were made.
    EXPECT_EQ(ops(1), (std::vector<ImageEditOp>{ImageEditOp(), ImageEditOp(2, 9000, 255, 255, 255),
                                                ImageEditOp(3, 0, 1), ImageEditOp(3, 1, 1)}));
    // Turned thumbnails stay out of the cache file.
    EXPECT_EQ(list.Core().CollectCacheObjects().size(), 0u);

    // Enter opens the editor on the selected thumbnail.
    CFakeImageEditorServices editor;
    // The fake editor is installed in the seam only while this scope lasts.
    ScopedInstall<IImageEditorServices> installed(InstallImageEditorServices, &editor);
    QTest::keyClick(&list, Qt::Key_Return);
    // Return opens the editor exactly once, with the thumbnail as its source.
    EXPECT_EQ(editor.m_editorSources, std::vector<int>{EDITOR_SOURCE_THUMBNAIL});
    // Opening the editor leaves the selection on p01.png.
    EXPECT_EQ(list.FirstSelectedPath(), Path("p01.png"));
}

// A photo a camera stored on its side shows upright with its upright size
// in the tooltip; a turn in the list comes after the turn of the file.
TEST_F(ThumbListWidgetTest, CameraPhotosShowUprightAndTurnFromThere) {
    ASSERT_TRUE(orientation::WritePhoto(Path("portrait.jpg"), 6));
    CThumbList& list = Open();
    WaitLoaded();
    CThumbListItem* item = list.Model()->ItemAt(0);
    ASSERT_TRUE(item && item->GetThumbObj()->HasImage());
    // The thumbnail is checked against the upright expectation at index 5 of the shared
    // orientation cases.
    orientation::ExpectUpright(*item->GetThumbObj()->GetImage(), orientation::Cases()[5]);
    QString size, dims;
    CThumbListDelegate::ComposeTip(*item, &size, &dims);
    // The tooltip's dimensions give the picture's upright size, 32×64, rather than the size stored
    // in the file.
    EXPECT_TRUE(dims.startsWith(QStringLiteral("32x64x"))) << dims.toStdString();

    Select({0});
    QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
    std::vector<ImageEditOp> ops;
    for (const auto& op : item->GetThumbObj()->m_editOps) ops.push_back(*op);
    // The list's turn op comes after the op that turns the file's own orientation upright, so the
    // quarter turn applies to the upright picture.
    EXPECT_EQ(ops,
              (std::vector<ImageEditOp>{ImageEditOp(), ImageEditOp(2, 9000), ImageEditOp(2, 9000, 255, 255, 255)}));
    // The upright 32×64 thumbnail becomes 64 wide after the turn.
    EXPECT_EQ(item->GetThumbObj()->GetImage()->GetWidth(), 64u);
}

TEST_F(ThumbListWidgetTest, EditingTheLabelRenamesTheFileButNeverOverAnother) {
    ASSERT_TRUE(WritePicture(Path("a.png"), 20, 20, ImageFormat::Png));
    ASSERT_TRUE(WritePicture(Path("b.png"), 30, 20, ImageFormat::Png));
    // b.png's bytes are kept so the refused rename can be shown to have left that file exactly as
    // it was.
    const QByteArray bBytes = ReadAll(Path("b.png"));
    CThumbList& list = Open();
    WaitLoaded();
    // Messages the list shows are recorded here rather than shown, so the test can read their text
    // and icon.
    CScriptedMessageBoxes boxes;
    // The Enter that commits a name must not open the image editor too.
    CFakeImageEditorServices editors;
    ScopedInstall<IImageEditorServices> installed(InstallImageEditorServices, &editors);

    // The open name editor (a closed one may linger until deleted).
    auto editor = [&]() -> QLineEdit* {
        // The first visible line edit under the viewport is the open name editor; a hidden one is
        // a closed editor not yet deleted.
        for (QLineEdit* edit : list.viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible()) return edit;
        return nullptr;
    };
    // Selects the item, starts the edit with the given key, replaces the whole name and commits
    // it; it returns true only when an editor opened and then closed, so a key that opens nothing
    // fails the ASSERT_TRUE around it.
    auto editTo = [&](const QString& from, const QString& to, Qt::Key key = Qt::Key_F2,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Select({RowOf(from)});
        QTest::keyClick(&list, key, mods);
        QLineEdit* edit = editor();
        if (!edit) return false;
        EXPECT_EQ(edit->text(), from);
        // Each name editor must start with the item's full name and allow at most 280 characters.
        EXPECT_EQ(edit->maxLength(), 280);
        edit->selectAll();
        QTest::keyClicks(edit, to);
        QTest::keyClick(edit, Qt::Key_Return);  // commits through a queued call
        // The wait lets the queued commit run before the test checks the files.
        QTest::qWait(20);
        return editor() == nullptr;
    };

    // Over an existing file: refused, both files as they were.
    ASSERT_TRUE(editTo("a.png", "b.png"));
    // The refused rename shows exactly one message, naming the source path and the name already
    // taken.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Could not rename '%1'.\nA file named 'b.png' already exists in its folder.")
                  .arg(Path("a.png")));
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(QFileInfo::exists(Path("a.png")));
    EXPECT_EQ(ReadAll(Path("b.png")), bBytes);
    EXPECT_EQ(Names().join(','), QStringLiteral("a.png,b.png"));

    // A name that would move the file elsewhere is refused as well.
    ASSERT_TRUE(editTo("a.png", "../a.png"));
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(QFileInfo::exists(Path("a.png")));

    // A free name with spaces (Alt+R starts the edit too); the tooltip
    // composed before names the file by its new name after.
    ASSERT_TRUE(list.Model()->index(RowOf("a.png")).data(Qt::ToolTipRole).toString().startsWith(Path("a.png")));
    ASSERT_TRUE(editTo("a.png", "my holiday.png", Qt::Key_R, Qt::AltModifier));
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_FALSE(QFileInfo::exists(Path("a.png")));
    EXPECT_TRUE(QFileInfo::exists(Path("my holiday.png")));
    const CThumbListItem* item = list.Model()->ItemAt(RowOf("my holiday.png"));
    ASSERT_NE(item, nullptr);
    // The item, its thumbnail object's path and its file name all follow the rename.
    EXPECT_EQ(item->GetFullPath(), Path("my holiday.png"));
    EXPECT_EQ(item->GetThumbObj()->GetPath(), Path("my holiday.png"));
    EXPECT_EQ(item->GetThumbObj()->GetFileName(), QStringLiteral("my holiday.png"));
    EXPECT_TRUE(list.Model()
                    ->index(RowOf("my holiday.png"))
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(Path("my holiday.png") + "\r\n"));

    // F2 needs exactly one selected item.
    Select({0, 1});
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(editors.m_editorSources.empty());
}

TEST_F(ThumbListWidgetTest, FolderChangesReachTheListInItsOrderAndKeepTheSelection) {
    MakePictures(3);
    CThumbList& list = Open();
    // Watching the folder is what brings the file changes below into the list.
    list.WatchFolder(m_folder);
    WaitLoaded();
    // Each change below gets up to three seconds to arrive.
    const int timeout = 3000;
    Select({1});
    auto selectedNames = [&] {
        QStringList out;
        for (int row : list.GetSelectedRows()) out << Names().at(row);
        return out.join(QLatin1Char(','));
    };

    // A new file takes its place in the sorted list.
    ASSERT_TRUE(WritePicture(Path("p005.png"), 12, 12, ImageFormat::Png));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf("p005.png") >= 0 && AllLoaded(); }, timeout));
    // p005.png sorts between p00.png and p01.png because '.' comes before '5', so the new item
    // lands at row 1.
    EXPECT_EQ(Names().join(','), QStringLiteral("p00.png,p005.png,p01.png,p02.png"));
    // The selection stays on p01.png even though that file moved from row 1 to row 2.
    EXPECT_EQ(selectedNames(), QStringLiteral("p01.png"));

    // A changed file gets a thumbnail of its new contents where it is.
    ASSERT_TRUE(WritePicture(Path("p02.png"), 160, 40, ImageFormat::Png));
    {
        QFile f(Path("p02.png"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The modification time is moved a minute ahead so the rewrite counts as a change even
        // when the old time could match.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const CThumbListItem* item = list.Model()->ItemAt(RowOf("p02.png"));
            // The new width tells the new contents apart from the old 40×30 picture's thumbnail.
            return item && item->IsLoaded() && item->GetThumbObj()->GetImage()->GetWidth() == 85;
        },
        timeout));
    // The changed item stays at its sorted place, the last of four rows.
    EXPECT_EQ(RowOf("p02.png"), 3);

    // Another item leaves: the selection stays on its picture.
    ASSERT_TRUE(QFile::remove(Path("p00.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf("p00.png") < 0; }, timeout));
    EXPECT_EQ(list.Model()->rowCount(), 3);
    // The model's rows and the core's items must stay equal in number after a removal.
    EXPECT_EQ(list.Model()->rowCount(), list.Core().GetItemCount());
    EXPECT_EQ(selectedNames(), QStringLiteral("p01.png"));
    EXPECT_EQ(list.FirstSelectedPath(), Path("p01.png"));
}

TEST_F(ThumbListWidgetTest, BadgesFramesAndShadowsAsDrawn) {
    const struct {
        const char* name;
        ImageFormat format;
        COLORREF badge;
    } files[] = {
        {"a.png", ImageFormat::Png, RGB(231, 223, 214)},
        {"b.jpg", ImageFormat::Jpg, RGB(239, 235, 206)},
        {"c.bmp", ImageFormat::Bmp, RGB(231, 231, 255)},
        {"d.gif", ImageFormat::Gif, RGB(214, 235, 214)},
        {"e.tga", ImageFormat::Tga, RGB(231, 255, 255)},
        {"f.wbmp", ImageFormat::Wbmp, RGB(255, 255, 255)},  // not in the table: white
    };
    for (const auto& f : files) ASSERT_TRUE(WritePicture(Path(f.name), 60, 40, f.format)) << f.name;
    CThumbList& list = Open(4 * CThumbList::kIconSpacingX + 40, 260);
    WaitLoaded();
    ASSERT_EQ(Names().join(','), QStringLiteral("a.png,b.jpg,c.bmp,d.gif,e.tga,f.wbmp"));

    // A point of the badge left of the centred name.
    auto badgeAt = [&](const QImage& image, int row) {
        const QRect label = list.ItemLabelRect(row);
        return Pixel(image, label.x() + 3, label.center().y());
    };
    // This grab has no selection, so every badge shows its type's own colour.
    const QImage plain = Grab();
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const int row = RowOf(QString::fromLatin1(f.name));
        EXPECT_EQ(badgeAt(plain, row), f.badge);
        // Frame over the picture's edge, shadow right of and below it.
        const CRect d = list.Model()->ItemAt(row)->GetThumbObj()->GetDrawRect();
        ASSERT_GT(d.Width(), 0);
        // The frame is sampled one pixel inside the draw rectangle at the top-left and two inside
        // at the bottom-right.
        EXPECT_EQ(Pixel(plain, d.left + 1, d.top + 1), RGB(204, 204, 204));
        EXPECT_EQ(Pixel(plain, d.right - 2, d.bottom - 2), RGB(204, 204, 204));
        const COLORREF base = CThumbListDelegate::kBackground;
        // The shadow right of the picture is darkened by 120 at the edge and by 30 three pixels
        // out, but does not reach two pixels below the top.
        EXPECT_EQ(Pixel(plain, d.right, d.top + 10), DarkenColor(base, 120));
        EXPECT_EQ(Pixel(plain, d.right + 3, d.top + 10), DarkenColor(base, 30));
        EXPECT_EQ(Pixel(plain, d.right, d.top + 2), base);
        // Below the picture the shadow has the same two strengths at the same distances.
        EXPECT_EQ(Pixel(plain, d.left + 20, d.bottom), DarkenColor(base, 120));
        EXPECT_EQ(Pixel(plain, d.left + 20, d.bottom + 3), DarkenColor(base, 30));
        // The sunken edge around the badge row.
        const QRect label = list.ItemLabelRect(row), icon = list.ItemIconRect(row);
        // The badge row sits in a sunken edge: grey just above the label and white just below it.
        EXPECT_EQ(Pixel(plain, icon.x() + 5, label.y() - 1), RGB(128, 128, 128));
        EXPECT_EQ(Pixel(plain, icon.x() + 5, label.bottom() + 1), RGB(255, 255, 255));
    }
    // Between the cells: the list's grey.
    EXPECT_EQ(Pixel(plain, 0, 0), RGB(235, 235, 235));

    // Selected: blue with the focus, grey without.
    Select({0});
    // Focus is given and events run so the selected cell is drawn in its focused colours.
    list.activateWindow();
    list.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(list.hasFocus());
    {
        const QImage focused = Grab();
        // With focus, the selected badge and frame are blue, while row 1, not selected, keeps its
        // JPG badge colour.
        EXPECT_EQ(badgeAt(focused, 0), RGB(119, 152, 234));
        const CRect d = list.Model()->ItemAt(0)->GetThumbObj()->GetDrawRect();
        EXPECT_EQ(Pixel(focused, d.left + 1, d.top + 1), RGB(119, 152, 234));
        EXPECT_EQ(badgeAt(focused, 1), RGB(239, 235, 206));
    }
    list.clearFocus();
    QApplication::processEvents();
    ASSERT_FALSE(list.hasFocus());
    const QImage unfocused = Grab();
    // Without focus the selected badge turns to a dark grey.
    EXPECT_EQ(badgeAt(unfocused, 0), RGB(100, 100, 100));
    // The editor shows the texts of the selected picture.
    EXPECT_EQ(list.GetSelectedDimText(), QStringLiteral("60x40x16M"));
    EXPECT_EQ(list.GetSelectedSizeText(), CThumbListDelegate::GroupDigits(QFileInfo(Path("a.png")).size()));
}

TEST_F(ThumbListWidgetTest, FileIconsUntilThumbnailsArriveAndNothingBeforeTheyAreShown) {
    MakePictures(2);
    // The thumbnails are not yet shown, so the first grab is taken before anything is drawn in the
    // cells.
    CThumbList& list = Open(400, 300, false);
    const QImage hidden = Grab();
    const QRect label = list.ItemLabelRect(0);
    // Nothing is drawn in the cells before the thumbnails are shown.
    for (int x = label.x(); x < label.right(); x += 5)
        ASSERT_EQ(Pixel(hidden, x, label.center().y()), RGB(235, 235, 235));
    // The loader is suspended on both sides of ShowThumbnails so that the grab below finds every
    // cell still waiting for its thumbnail.
    list.Core().SuspendLoader();  // keep the cells waiting
    list.ShowThumbnails();
    list.Core().SuspendLoader();
    const QImage waiting = Grab();
    // The name is written in the label, without a badge.
    bool text = false;
    // Any pixel across the label's middle line that is not the background counts as the file name
    // being written there.
    for (int x = label.x(); x < label.right(); ++x)
        if (Pixel(waiting, x, label.center().y()) != RGB(235, 235, 235)) text = true;
    EXPECT_TRUE(text);
    // The point where a badge would be is still background, so a waiting cell shows its name
    // without a badge.
    EXPECT_EQ(Pixel(waiting, label.x() + 3, label.center().y()), RGB(235, 235, 235));
    // Resuming lets the loads finish before the test ends.
    list.Core().ResumeLoader();
    WaitLoaded();
}

TEST_F(ThumbListWidgetTest, TooltipsTellPathSizePictureAndPrintSize) {
    // 300×200 pixels at 300 DPI makes a picture exactly one inch wide.
    ASSERT_TRUE(WritePicture(Path("scan.tif"), 300, 200, ImageFormat::Tif, 300));
    CThumbList& list = Open();
    WaitLoaded();
    const QString tip = list.Model()->index(0).data(Qt::ToolTipRole).toString();
    const QStringList lines = tip.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7) << tip.toStdString();
    EXPECT_EQ(lines[0], Path("scan.tif"));
    EXPECT_EQ(lines[1], CThumbListDelegate::GroupDigits(QFileInfo(Path("scan.tif")).size()) + " bytes");
    EXPECT_EQ(lines[2], QStringLiteral("300x200x16M"));
    EXPECT_EQ(lines[3], QStringLiteral("Resolution:300 DPI"));
    // The print size follows from the resolution: 300 / 300 in × 25.4 = 25.40 mm and 200 / 300 in
    // × 25.4 = 16.93 mm.
    EXPECT_EQ(lines[4], QStringLiteral("25.40x16.93 mm"));
    EXPECT_FALSE(lines[5].isEmpty());
    EXPECT_EQ(lines[6], QFileInfo(Path("scan.tif")).lastModified().toString("yyyy-MM-dd HH:mm:ss"));

    // Hovering the picture shows it; the space between cells shows nothing.
    const QPoint onPicture = list.ItemIconRect(0).center();
    QHelpEvent over(QEvent::ToolTip, onPicture, list.viewport()->mapToGlobal(onPicture));
    QApplication::sendEvent(list.viewport(), &over);
    EXPECT_TRUE(QToolTip::isVisible());
    // The shown tooltip is the model's text with each "\r\n" turned into "\n".
    EXPECT_EQ(QToolTip::text(), QString(tip).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Three pixels in from the viewport's bottom-right corner there is no cell, so hovering there
    // should hide the tooltip.
    const QPoint empty(list.viewport()->width() - 3, list.viewport()->height() - 3);
    QHelpEvent away(QEvent::ToolTip, empty, list.viewport()->mapToGlobal(empty));
    QApplication::sendEvent(list.viewport(), &away);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

// Files under a picture's name that hold no readable picture stay in the
// list with the reason as their tooltip, and the editor refuses them with
// it instead of opening on nothing.
TEST_F(ThumbListWidgetTest, PicturesThatCannotBeReadStayWithTheirReason) {
    MakePictures(1);
    ASSERT_TRUE(WriteAll(Path("notes.png"), "just some notes\n"));
    ASSERT_TRUE(WriteAll(Path("empty.jpg"), {}));
    // A .txt file is not listed at all, while files with picture extensions stay even when they
    // cannot be read.
    ASSERT_TRUE(WriteAll(Path("notes.txt"), "not listed\n"));
    CThumbList& list = Open();
    WaitLoaded();
    EXPECT_EQ(Names().join(','), QStringLiteral("empty.jpg,notes.png,p00.png"));
    const QString why = QStringLiteral("The file is not a picture in a format this program reads.");
    for (const auto& [name, reason] :
         {std::pair{"empty.jpg", QStringLiteral("The file is empty.")}, std::pair{"notes.png", why}}) {
        SCOPED_TRACE(name);
        const QString tip = list.Model()->index(RowOf(name)).data(Qt::ToolTipRole).toString();
        // An unreadable file's tooltip is its path and its reason joined by "\n", not the "\r\n"
        // lines of a readable picture.
        EXPECT_EQ(tip, Path(name) + QLatin1Char('\n') + reason);
    }
    const QPoint onMark = list.ItemIconRect(RowOf("notes.png")).center();
    QHelpEvent over(QEvent::ToolTip, onMark, list.viewport()->mapToGlobal(onMark));
    QApplication::sendEvent(list.viewport(), &over);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().endsWith(why)) << QToolTip::text().toStdString();

    CFakeImageEditorServices editor;
    // The fake editor is installed so that an open would be recorded; none is expected for an
    // unreadable picture.
    ScopedInstall<IImageEditorServices> installed(InstallImageEditorServices, &editor);
    CScriptedMessageBoxes boxes;
    Select({RowOf("notes.png")});
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_TRUE(editor.m_editorSources.empty());
    ASSERT_EQ(boxes.Count(), 1);
    // Instead of opening, Return shows one message with the file's path and the same reason as its
    // tooltip.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("The picture \"%1\" cannot be edited: %2").arg(Path("notes.png"), why));
}

TEST(ThumbListTipText, SizesAreGroupedInThousands) {
    const struct {
        uint64_t value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {5000000, "5,000,000"}, {123456789012, "123,456,789,012"}};
    for (const auto& c : cases) EXPECT_EQ(CThumbListDelegate::GroupDigits(c.value), QString::fromLatin1(c.text));
}

TEST_F(ThumbListWidgetTest, EmptyListShowsTheBrowseLinkAndDoubleClicksAsk) {
    CThumbList& list = Open();
    QSignalSpy browse(&list, &CThumbList::browseImagesRequested);
    QSignalSpy add(&list, &CThumbList::addToPageRequested);
    CBrowseLink* link = list.BrowseLink();
    ASSERT_TRUE(link->isVisible());
    // The link spans the viewport's whole width, 14 pixels high, starting 100 pixels down.
    EXPECT_EQ(link->geometry(), QRect(0, 100, list.viewport()->width(), 14));
    // Only the text is the link.
    const QRect text = link->GetTextRect();
    ASSERT_FALSE(text.isEmpty());
    // A click at (2, 7) is on the link's strip but outside its text, so it must not request
    // browsing.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 7));
    EXPECT_EQ(browse.count(), 0);
    QTest::mouseClick(link, Qt::LeftButton, {}, text.center());
    EXPECT_EQ(browse.count(), 1);
    // A double-click on the empty list asks to browse as well, giving the second request.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(browse.count(), 2);

    // An upper-case extension is still listed, while notes.txt is not.
    ASSERT_TRUE(WritePicture(Path("x.JPG"), 20, 20, ImageFormat::Jpg));  // the filter ignores case
    ASSERT_TRUE(WriteAll(Path("notes.txt"), "not a picture"));
    // RefreshKey(0) makes the list pick up the files written after it opened.
    list.RefreshKey(0);
    WaitLoaded();
    EXPECT_EQ(Names(), QStringList{QStringLiteral("x.JPG")});
    EXPECT_FALSE(link->isVisible());
    const QPoint cell = list.ItemIconRect(0).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell);
    // A double-click on a picture's cell asks for it to be added to the page instead of browsing.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(add.count(), 1);
}

TEST_F(ThumbListWidgetTest, ADragCarriesTheSelectedFiles) {
    MakePictures(3);
    CThumbList& list = Open();
    WaitLoaded();
    // The indexes are given as 2 then 0, yet the URLs come out in row order, p00 then p02.
    std::unique_ptr<QMimeData> mime(list.Model()->mimeData({list.Model()->index(2), list.Model()->index(0)}));
    ASSERT_NE(mime, nullptr);
    ASSERT_EQ(mime->urls().size(), 2);
    EXPECT_EQ(mime->urls()[0].toLocalFile(), Path("p00.png"));
    EXPECT_EQ(mime->urls()[1].toLocalFile(), Path("p02.png"));
    // The plain text holds the same paths, one per line.
    EXPECT_EQ(mime->text(), Path("p00.png") + "\n" + Path("p02.png"));
    EXPECT_TRUE(list.Model()->flags(list.Model()->index(0)) & Qt::ItemIsDragEnabled);
    // The list knows its own drag by what it carries, whatever is selected
    // now; a drag of files alone, or of another list, is none of its own.
    Select({1});
    // The dragged thumbnails are read from the data itself, so selecting row 1 now does not change
    // them.
    std::vector<CSelectedThumb> dragged = list.DraggedThumbs(mime.get());
    ASSERT_EQ(dragged.size(), 2u);
    EXPECT_EQ(dragged[0].item->GetFullPath(), Path("p00.png"));
    EXPECT_EQ(dragged[1].item->GetFullPath(), Path("p02.png"));
    // Each dragged thumbnail reports a cell as wide as the list's icon spacing.
    EXPECT_EQ(dragged[0].cell.cx, CThumbList::kIconSpacingX);
    QMimeData files;
    files.setUrls(mime->urls());
    // The same URLs without the list's own data are not taken as the list's drag.
    EXPECT_TRUE(list.DraggedThumbs(&files).empty());
    QMimeData foreign;
    // Data under the list's own drag type but naming another list is refused too.
    foreign.setData(QString::fromLatin1(CThumbListModel::kDragMimeType),
                    QByteArray("1:feed") + '\0' + QFile::encodeName(Path("p00.png")) + '\0');
    EXPECT_TRUE(list.DraggedThumbs(&foreign).empty());
}

TEST_F(ThumbListWidgetTest, ThumbnailsAreDrawnAsMadeNeverSqueezed) {
    // The widest landscape and the tallest portrait thumbnails.
    ASSERT_TRUE(WritePicture(Path("land.png"), 340, 160, ImageFormat::Png));
    ASSERT_TRUE(WritePicture(Path("port.png"), 120, 240, ImageFormat::Png));
    CThumbList& list = Open();
    WaitLoaded();
    const QImage grabbed = Grab();
    for (const char* name : {"land.png", "port.png"}) {
        SCOPED_TRACE(name);
        const CThumbObj* obj = list.Model()->ItemAt(RowOf(QString::fromLatin1(name)))->GetThumbObj();
        const QImage thumb = ximage::ToQImage(*obj->GetImage()).convertToFormat(QImage::Format_RGB32);
        const CRect d = obj->GetDrawRect();
        // The draw rectangle is exactly the thumbnail's size, so it is drawn without scaling.
        ASSERT_EQ(d.Width(), thumb.width());
        ASSERT_EQ(d.Height(), thumb.height());
        // Every column and row inside the three-pixel frame, pixel for pixel.
        for (int y = 3; y < thumb.height() - 3; ++y)
            for (int x = 3; x < thumb.width() - 3; ++x)
                ASSERT_EQ(Pixel(grabbed, d.left + x, d.top + y), FromQColor(thumb.pixelColor(x, y))) << x << "," << y;
    }
    // The widest landscape thumbnail is 85 wide and the tallest portrait one is 80 high.
    EXPECT_EQ(list.Model()->ItemAt(RowOf("land.png"))->GetThumbObj()->GetImage()->GetWidth(), 85u);
    EXPECT_EQ(list.Model()->ItemAt(RowOf("port.png"))->GetThumbObj()->GetImage()->GetHeight(), 80u);
}

// Not a check: a folder of photos drawn to a picture to look at
// (QL_GRAB_DIR=<folder>: thumblist*.png there).
TEST_F(ThumbListWidgetTest, GrabForLooking) {
    const QString dir = qEnvironmentVariable("QL_GRAB_DIR");
    // Without QL_GRAB_DIR the test is skipped rather than counted as a pass.
    if (dir.isEmpty()) GTEST_SKIP();
    const QString out = dir + QStringLiteral("/thumblist.png");
    for (int i = 0; i < 20; ++i) {
        // Sizes cycle through five widths from 200 to 360 and three heights from 150 to 210, so
        // the cells hold many shapes.
        const int w = 200 + 40 * (i % 5), h = 150 + 30 * (i % 3);
        // Names run from IMG_1000 upward, taking png when i % 4 is 0, bmp when it is 1, and jpg
        // otherwise.
        const QString name = QStringLiteral("IMG_%1.%2")
                                 .arg(1000 + i)
                                 .arg(i % 4 == 0   ? "png"
                                      : i % 4 == 1 ? "bmp"
                                                   : "jpg");
        ASSERT_TRUE(WritePicture(Path(name), w, h,
                                 name.endsWith("png")   ? ImageFormat::Png
                                 : name.endsWith("bmp") ? ImageFormat::Bmp
                                                        : ImageFormat::Jpg));
    }
    // A long name shows how a label too short for its name is drawn.
    ASSERT_TRUE(WritePicture(Path("a_really_long_picture_name.gif"), 120, 90, ImageFormat::Gif));
    CThumbList& list = Open(4 * CThumbList::kIconSpacingX + 30, 460);
    WaitLoaded();
    // Two selected cells with focus show the selected colours in the first picture.
    Select({1, 2});
    list.setFocus();
    QApplication::processEvents();
    list.grab().save(out);

    // Cells waiting for their thumbnails.
    {
        CThumbList waiting;
        waiting.resize(4 * CThumbList::kIconSpacingX + 30, 240);
        waiting.show();
        waiting.LoadFolder(m_folder);
        // Caching is cleared and the loader suspended after ShowThumbnails, so this second grab
        // catches cells still waiting for their thumbnails.
        waiting.Core().m_bCaching = false;
        waiting.ShowThumbnails();
        waiting.Core().SuspendLoader();
        QApplication::processEvents();
        waiting.grab().save(dir + QStringLiteral("/thumblist-waiting.png"));
    }

    // A list over an empty folder shows the browse link for the third picture.
    QTemporaryDir empty;
    CThumbList blank;
    blank.resize(4 * CThumbList::kIconSpacingX + 30, 200);
    blank.show();
    blank.ShowThumbnails();
    blank.LoadFolder(empty.path());
    QApplication::processEvents();
    blank.grab().save(dir + QStringLiteral("/thumblist-empty.png"));
}

TEST_F(ThumbListWidgetTest, SelectedThumbnailsDroppedOnAPageBecomePictures) {
    MakePictures(3);
    CThumbList& list = Open();
    WaitLoaded();
    Select({0, 2});
    UndoManager manager;
    // The document's undo goes through this global manager; it is cleared at the end so it never
    // points at the destroyed local.
    g_pUndoManager = &manager;
    CQuillaneDoc doc;
    doc.CreateDefaultLayouts();
    manager.Register(&doc, 100, &CQuillaneDoc::OnUndoNotify);
    for (CPageLayout* rec : {doc.GetDefaultLayout(), doc.FindPageLayout(1)}) {
        // Manual arrangement is set on the default layout and on page 1's layout before the view
        // is shown.
        rec->m_nArrangeMode = ARRANGE_MANUAL;
        rec->m_bNotChosen = 0;
    }
    {
        CQuillaneView view(doc);
        view.resize(600, 800);
        view.show();
        QApplication::processEvents();
        // The page layout is recalculated so GetPageRect(1) gives page 1's placed rectangle.
        view.RecalcPageLayout(true);
        CPageLayoutWnd& wnd = *view.GetLayoutWnd();
        // The layout window is given this list so it can recognise the list's own drags.
        wnd.SetThumbList(&list);
        const CRect page = wnd.GetPageRect(1);
        // The drop point lies 150 pixels right of and 200 below page 1's top-left corner, inside
        // the page.
        const QPoint at(page.left + 150, page.top + 200);
        // What the list's drag delivers: the thumbnails dragged, though the
        // selection changes before they land.
        std::unique_ptr<QMimeData> mime(list.Model()->mimeData(list.selectionModel()->selectedIndexes()));
        // The selection changes after the drag data is made, so the drop must go by what the data
        // carries, rows 0 and 2.
        Select({1});
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wnd, &enter);
        // Enter, move and drop are each sent directly and must each be accepted.
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wnd, &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wnd, &drop);
        EXPECT_TRUE(drop.isAccepted());
        // The drop is handled completely within the drop event, leaving nothing pending.
        EXPECT_FALSE(wnd.IsDropPending());
        // Both dragged thumbnails became picture objects, in the order they were dragged.
        ASSERT_EQ(doc.GetObjects().size(), 2u);
        const auto* first = dynamic_cast<const CDrawImage*>(doc.GetObjects()[0].get());
        const auto* second = dynamic_cast<const CDrawImage*>(doc.GetObjects()[1].get());
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->m_strPath, Path("p00.png"));
        EXPECT_EQ(second->m_strPath, Path("p02.png"));
        EXPECT_EQ(first->m_fieldTokens[3].second, QStringLiteral("40"));
        // The dropped pictures are placed on page 1, the page under the drop point.
        EXPECT_EQ(first->m_nPage, 1);
        // A single undo removes both pictures, so the drop counts as one undo step.
        manager.Undo(&doc, 1);
        EXPECT_TRUE(doc.GetObjects().empty());
    }
    g_pUndoManager = nullptr;
}

}  // namespace
}  // namespace quillane

int main(int argc, char** argv) {
    // Runs offscreen unless QT_QPA_PLATFORM is already set, so the tests need no display; a value
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The thumbnail size is set once before any test runs, so every test measures thumbnails of
    // the same size.
    SetThumbnailSize(70, 65);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
