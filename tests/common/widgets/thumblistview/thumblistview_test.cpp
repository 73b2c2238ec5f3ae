// The thumbnail list view both programs' lists are made of, over a real
// folder offscreen: the rows follow the core's reports with the selection on
// its pictures, the view answers the core's questions, the loader waits
// while a scroll thumb is dragged, and the view may go while the loader
// works.

#include "common/widgets/thumblistview.h"

#include "common/thumbs/thumblistmodel.h"
#include "tests/common/thumbs/thumbtestutil.h"

#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Cells that fill the grid, as the programs' delegates draw them.
class CCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(86, 96); }
};

// A list as a program makes one: cells of a grid, the tooltips it composes.
class CTestList : public CThumbListView {
public:
    explicit CTestList(Qt::Orientations pause = {}) {
        setItemDelegate(new CCellDelegate(this));
        setGridSize(QSize(90, 100));
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        Model()->SetItemTexts([](CThumbListItem& item) {
            return CThumbListModel::ItemTexts{item.HasThumbnail() ? "made " + item.GetFileName() : QString(), {}, {}};
        });
        PauseLoaderWhileDragging(pause);
    }
};

class ThumbListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QLatin1Char('/');
        SetThumbnailSize(70, 65);
    }
    void MakePictures(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(WritePicture(m_folder + QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')), 16, 12,
                                     ImageFormat::Png));
    }
    QString NameAt(const CThumbListView& list, int row) const {
        return list.Model()->index(row).data(Qt::EditRole).toString();
    }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(ThumbListViewTest, RowsFollowTheCoreAndTheViewAnswersItsQuestions) {
    MakePictures(24);
    CTestList list;
    list.resize(4 * 90 + 30, 220);
    list.show();
    QApplication::processEvents();
    std::set<int> redrawn;
    QObject::connect(list.Model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) { redrawn.insert(from.row()); });
    list.Core().LoadFolder(m_folder);
    QApplication::processEvents();
    ASSERT_EQ(list.Model()->rowCount(), 24);
    EXPECT_EQ(list.ItemAt(3), list.Core().GetItem(3));
    EXPECT_EQ(list.ItemAt(24), nullptr);

    // The first visible item is the one in the first cell; the last one
    // ends the row the viewport's bottom cuts.
    EXPECT_EQ(list.FirstVisibleItem(), 0);
    EXPECT_EQ(list.LastVisibleItem(), 11);
    list.scrollTo(list.Model()->index(8), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(list.FirstVisibleItem(), 8);
    EXPECT_EQ(list.LastVisibleItem(), 19);

    // Each thumbnail redraws its row and brings its tooltip.
    EXPECT_EQ(list.Model()->index(8).data(Qt::ToolTipRole).toString(), QString());
    list.Core().ShowThumbnails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(redrawn.size()) == 24 && list.Core().GetLoadedCount() == 0; }));
    EXPECT_EQ(list.Model()->index(8).data(Qt::ToolTipRole).toString(), QStringLiteral("made p08.png"));

    // The selection stays on its pictures when others leave or move.
    list.selectionModel()->select(list.Model()->index(2), QItemSelectionModel::Select);
    list.selectionModel()->select(list.Model()->index(5), QItemSelectionModel::Select);
    EXPECT_EQ(list.SelectedCount(), 2);
    ASSERT_TRUE(list.Core().DeleteItem(0));
    EXPECT_EQ(list.Model()->rowCount(), 23);
    EXPECT_EQ(list.SelectedRows(), (QList<int>{1, 4}));
    list.Core().Sort(CThumbListCore::kSortSize);
    list.Core().Sort(CThumbListCore::kSortName);  // a new column starts descending
    QStringList selected;
    for (int row : list.SelectedRows()) selected << NameAt(list, row);
    EXPECT_EQ(selected.join(','), QStringLiteral("p05.png,p02.png"));
    list.hide();
    EXPECT_EQ(list.LastVisibleItem(), -1);
    list.Core().Clear();
    EXPECT_EQ(list.Model()->rowCount(), 0);
    EXPECT_EQ(list.SelectedCount(), 0);
}

TEST_F(ThumbListViewTest, TheLoaderWaitsWhileAChosenScrollThumbIsDragged) {
    const struct {
        Qt::Orientations pause;
        Qt::Orientation dragged;
        bool waits;
    } cases[] = {
        {Qt::Vertical, Qt::Vertical, true},
        {Qt::Vertical, Qt::Horizontal, false},
        {Qt::Horizontal | Qt::Vertical, Qt::Horizontal, true},
        {{}, Qt::Vertical, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.pause) << " " << int(c.dragged));
        CTestList list(c.pause);
        list.Core().ShowThumbnails();  // the loader waits until then
        ASSERT_FALSE(list.Core().IsLoaderSuspended());
        QScrollBar* bar = c.dragged == Qt::Vertical ? list.verticalScrollBar() : list.horizontalScrollBar();
        bar->setSliderDown(true);
        EXPECT_EQ(list.Core().IsLoaderSuspended(), c.waits);
        bar->setSliderDown(false);
        EXPECT_FALSE(list.Core().IsLoaderSuspended());
    }
}

// A list closed while its loader works: the workers stop before the items
// and the rows go.
TEST_F(ThumbListViewTest, AListMayGoWhileItsLoaderWorks) {
    MakePictures(20);
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto list = std::make_unique<CTestList>();
        list->resize(200, 200);
        list->show();
        list->Core().LoadFolder(m_folder);
        list->Core().ShowThumbnails();
        QApplication::processEvents();
        QPointer<CThumbListModel> model = list->Model();
        list.reset();
        EXPECT_TRUE(model.isNull());
    }
}

}  // namespace
