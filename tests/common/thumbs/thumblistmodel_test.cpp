// The item model both thumbnail lists show: its rows follow the core, and
// the selection and the current row stay on the same pictures when others
// leave, arrive or move.

#include "common/thumbs/thumblistmodel.h"

#include "common/thumbs/thumblistcore.h"

#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/support/files.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The core outlives the model in these tests and reports to its host as it
// stops: a model already gone hears nothing.
class CModelHost : public CRecordingHost {
public:
    QPointer<CThumbListModel> model;
    void ItemsChanged() override {
        if (model) model->Sync();
    }
    void ItemRemoved(int index) override {
        if (model) model->RemoveRow(index);
    }
};

// A model over a folder of a.png, b.png and c.png.
class ThumbListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        for (const char* name : {"a.png", "b.png", "c.png"}) ASSERT_TRUE(WriteAll(folder + name, QByteArray(10, 'x')));
        host.model = &model;
    }

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    CModelHost host;
    CThumbListCore core{&host};
    CThumbListModel model{core};
};

TEST_F(ThumbListModelTest, SelectionStaysWithItsItem) {
    QItemSelectionModel selection(&model);
    core.LoadFolder(folder);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1).data().toString(), QStringLiteral("b.png"));
    EXPECT_EQ(model.index(1).data(CThumbListModel::kPathRole).toString(), folder + "b.png");
    selection.setCurrentIndex(model.index(1), QItemSelectionModel::ClearAndSelect);

    auto selected = [&] {
        QStringList out;
        for (const QModelIndex& i : selection.selectedIndexes()) out << i.data(Qt::EditRole).toString();
        return out.join(QLatin1Char(','));
    };
    // a leaves: b, now row 0, stays selected and current.
    ASSERT_TRUE(core.DeleteItem(0));
    EXPECT_EQ(selected(), QStringLiteral("b.png"));
    EXPECT_EQ(selection.currentIndex().data(Qt::EditRole).toString(), QStringLiteral("b.png"));

    // Another order, and new files among the old.
    ASSERT_TRUE(WriteAll(folder + "a0.png", QByteArray(10, 'x')));
    ASSERT_TRUE(WriteAll(folder + "bb.png", QByteArray(10, 'x')));
    core.Sort(CThumbListCore::kSortSize);
    core.Refresh();
    ASSERT_EQ(model.rowCount(), core.GetItemCount());
    for (int i = 0; i < model.rowCount(); ++i) EXPECT_EQ(model.ItemAt(i), core.GetItem(i));
    EXPECT_EQ(selected(), QStringLiteral("b.png"));
    EXPECT_EQ(selection.currentIndex().data(Qt::EditRole).toString(), QStringLiteral("b.png"));

    // The selected item itself leaves: nothing is selected in its place.
    core.DeleteItem(selection.currentIndex().row());
    EXPECT_EQ(selected(), QString());
    core.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// The tooltip and the two text roles come from one composition per item,
// kept until the item's row changes or the rows follow the core again; an
// item without a tooltip is asked again next time.
TEST_F(ThumbListModelTest, TextsAreComposedOnceUntilTheirRowChanges) {
    core.LoadFolder(folder);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(model.index(0).data(Qt::ToolTipRole).isValid());  // no texts before a list asks for them

    QStringList composed;
    model.SetItemTexts([&](CThumbListItem& item) {
        composed << item.GetFileName();
        if (item.GetFileName() == QLatin1String("c.png")) return CThumbListModel::ItemTexts{};
        return CThumbListModel::ItemTexts{"tip " + item.GetFileName(), "size " + item.GetFileName(),
                                          "dim " + item.GetFileName()};
    });
    auto texts = [&](int row) {
        const QModelIndex i = model.index(row);
        return QStringList{i.data(Qt::ToolTipRole).toString(), i.data(CThumbListModel::kSizeTextRole).toString(),
                           i.data(CThumbListModel::kDimensionTextRole).toString()}
            .join(QLatin1Char('|'));
    };
    const struct {
        const char* step;
        std::function<void()> change;
        int row;
        const char* texts;
        const char* composedSince;  // names composed for this step
    } steps[] = {
        {"first ask", [] {}, 0, "tip a.png|size a.png|dim a.png", "a.png"},
        {"kept", [] {}, 0, "tip a.png|size a.png|dim a.png", ""},
        {"no tip: asked each time", [] {}, 2, "||", "c.png,c.png,c.png"},
        {"row changed", [&] { model.RowChanged(0); }, 0, "tip a.png|size a.png|dim a.png", "a.png"},
        {"another row unchanged", [&] { model.RowChanged(1); }, 0, "tip a.png|size a.png|dim a.png", ""},
        {"rows follow the core", [&] { core.Sort(CThumbListCore::kSortName); }, 0, "tip a.png|size a.png|dim a.png",
         "a.png"},
        {"a row leaves", [&] { core.DeleteItem(0); }, 0, "tip b.png|size b.png|dim b.png", "b.png"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        composed.clear();
        EXPECT_EQ(texts(step.row), QString::fromLatin1(step.texts));
        EXPECT_EQ(composed.join(QLatin1Char(',')), QString::fromLatin1(step.composedSince));
    }
}

}  // namespace
