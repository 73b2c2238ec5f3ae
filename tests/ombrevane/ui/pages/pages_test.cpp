// The two pages joined in the main dialog: the current row is the design
// sample, the design page walks and turns the rows, a double click goes to
// the design, a new volume opens the acquire road.

#include "fixture.h"

#include "ombrevane/ui/dialogs/wizcameradlg.h"
#include "ombrevane/ui/volumewatcher.h"
#include "platform/widgets/foldertreemodel.h"

#include "common/widgets/wizpropertysheet.h"

#include "platform/fileio/filenames.h"
#include "tests/support/files.h"
#include "tests/support/scratchdir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

using namespace pages_test;

namespace {

// Which half of the sample is red: the picture as loaded has it on the left.
enum Side { Left, Top, Right, Bottom };

Side RedSide(const QImage& img) {
    const int w = img.width(), h = img.height();
    const auto at = [&img](int x, int y) {
        const QRgb c = img.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    if (at(2, h / 2) == kRed && at(w - 3, h / 2) == kBlue) return Left;
    if (at(2, h / 2) == kBlue && at(w - 3, h / 2) == kRed) return Right;
    if (at(w / 2, 2) == kRed && at(w / 2, h - 3) == kBlue) return Top;
    return Bottom;
}

}  // namespace

TEST_F(PagesTest, SelectingARowShowsItsPictureTurnedAsTheRowSays) {
    ShowPhotos({{"a.png", 60, 40}, {"b.png", 80, 40}, {"c.png", 100, 40}});
    AddPhotos({"a.png", "b.png", "c.png"});
    ASSERT_EQ(Select().RowCount(), 3);
    // The last row added is current: it is the sample already.
    EXPECT_EQ(Select().CurrentRow(), 2);
    EXPECT_EQ(Batch().PreviewPath(), m_photos.filePath("c.png"));
    EXPECT_EQ(Batch().Canvas()->Picture().width(), 100);

    // Each row is made current from another one (`from`).
    struct Case {
        int from, row;
        QuarterTurn turn;
        int width, height;
        Side red;
        int radio;
    } cases[] = {
        {2, 0, QuarterTurn::None, 60, 40, Left, 0},   {0, 1, QuarterTurn::Right, 40, 80, Top, 2},
        {2, 0, QuarterTurn::Left, 40, 60, Bottom, 1}, {0, 1, QuarterTurn::Half, 80, 40, Right, 3},
        {1, 0, QuarterTurn::None, 60, 40, Left, 0},   {0, 2, QuarterTurn::None, 100, 40, Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(TurnDegrees(c.turn)) + " on row " + std::to_string(c.row));
        ClickRow(c.from);
        Select().SetRotated(c.row, c.turn);
        ClickRow(c.row);
        ASSERT_EQ(Select().CurrentRow(), c.row);
        const QImage& sample = Batch().Canvas()->Picture();
        EXPECT_EQ(sample.width(), c.width);
        EXPECT_EQ(sample.height(), c.height);
        EXPECT_EQ(RedSide(sample), c.red);
        EXPECT_EQ(CheckedRadio(), c.radio);
        EXPECT_EQ(Batch().PreviewPath(), Select().Rows()[size_t(c.row)].path);
        // The read-out gives the sample's size as shown, turned as the picture.
        EXPECT_EQ(ResolutionText().toStdString(), QStringLiteral("%1x%2x16M").arg(c.width).arg(c.height).toStdString());
    }
    // The watermark stays one object over every sample.
    EXPECT_EQ(Batch().Canvas()->Objects().size(), 1u);

    // A row whose file has gone leaves the canvas without a sample.
    ASSERT_TRUE(QFile::remove(m_photos.filePath("b.png")));
    ClickRow(1);
    EXPECT_FALSE(Batch().Canvas()->HasPicture());
    ClickRow(0);
    EXPECT_TRUE(Batch().Canvas()->HasPicture());
}

TEST_F(PagesTest, PreviousAndNextWalkTheRows) {
    ShowPhotos({{"a.png", 60, 40}, {"b.png", 80, 40}, {"c.png", 100, 40}});
    AddPhotos({"a.png", "b.png", "c.png"});
    ClickRow(0);
    ClickTab(1);
    const std::pair<const char*, int> steps[] = {{"Next", 1},     {"Next", 2},     {"Next", 2},  // the last stays
                                                 {"Previous", 1}, {"Previous", 0}, {"Previous", 0}};
    for (const auto& [button, row] : steps) {
        ClickButton(&Batch(), QString::fromLatin1(button));
        EXPECT_EQ(Select().CurrentRow(), row) << button;
        EXPECT_EQ(Batch().Canvas()->Picture().width(), 60 + 20 * row) << button;
    }
    EXPECT_EQ(Tab(), 1);
}

TEST_F(PagesTest, RotationRadiosWriteTheCurrentRowsTurn) {
    ShowPhotos({{"a.png", 60, 40}, {"b.png", 80, 40}});
    // Without rows the radios leave the sample alone.
    ClickTab(1);
    const CSize before(Batch().Canvas()->Picture().width(), Batch().Canvas()->Picture().height());
    Tick(Batch().RotateRadio(2));
    EXPECT_EQ(CSize(Batch().Canvas()->Picture().width(), Batch().Canvas()->Picture().height()), before);

    ClickTab(0);
    AddPhotos({"a.png", "b.png"});
    ClickRow(0);
    ClickTab(1);
    struct Case {
        int radio;
        QuarterTurn turn;
        const char* shown;  // the list's Rotated column
        int width;
        Side red;
    } cases[] = {
        {2, QuarterTurn::Right, "90", 40, Top},    {2, QuarterTurn::Right, "90", 40, Top},  // twice turns once
        {1, QuarterTurn::Left, "-90", 40, Bottom}, {3, QuarterTurn::Half, "180", 60, Right},
        {0, QuarterTurn::None, "0", 60, Left},
    };
    for (const Case& c : cases) {
        Tick(Batch().RotateRadio(c.radio));
        EXPECT_EQ(RowTurn(0), c.turn);
        EXPECT_EQ(CellText(0, CSelectedRowsModel::ColRotated), QString::fromLatin1(c.shown));
        EXPECT_EQ(RowTurn(1), QuarterTurn::None);
        EXPECT_EQ(Select().CurrentRow(), 0);
        EXPECT_EQ(Batch().Canvas()->Picture().width(), c.width) << c.shown;
        EXPECT_EQ(RedSide(Batch().Canvas()->Picture()), c.red) << c.shown;
        // The read-out's width and height swap with a quarter turn.
        EXPECT_EQ(ResolutionText().toStdString(),
                  QStringLiteral("%1x%2x16M").arg(c.width).arg(100 - c.width).toStdString())
            << c.shown;
        EXPECT_EQ(CheckedRadio(), c.radio);
    }
    // The turn stays with its row: away and back shows it again.
    Tick(Batch().RotateRadio(2));
    ClickButton(&Batch(), "Next");
    EXPECT_EQ(CheckedRadio(), 0);
    ClickButton(&Batch(), "Previous");
    EXPECT_EQ(CheckedRadio(), 2);
    EXPECT_EQ(RedSide(Batch().Canvas()->Picture()), Top);
}

TEST_F(PagesTest, DoubleClickOnARowShowsBatchSettings) {
    ShowPhotos({{"a.png", 60, 40}});
    AddPhotos({"a.png"});
    ASSERT_EQ(Tab(), 0);
    // A double click: the first press, then the second one.
    QTest::mouseClick(Select().ReportList()->viewport(), Qt::LeftButton, Qt::NoModifier, RowRect(0).center());
    QTest::mouseDClick(Select().ReportList()->viewport(), Qt::LeftButton, Qt::NoModifier, RowRect(0).center());
    EXPECT_EQ(Tab(), 1);
    EXPECT_TRUE(Batch().isVisible());
    EXPECT_EQ(Batch().PreviewPath(), m_photos.filePath("a.png"));
}

TEST_F(PagesTest, ArrivingVolumeOpensTheCardPageAndCopiesItsPictures) {
    CScratchDir card, target;
    ASSERT_TRUE(QDir(card.path()).mkpath("DCIM/100CAM"));
    ASSERT_TRUE(WriteHalves(card.filePath("DCIM/100CAM/IMG_0001.png"), 30, 20));
    ASSERT_TRUE(WriteHalves(card.filePath("DCIM/IMG_0002.png"), 40, 20));
    ASSERT_TRUE(WriteAll(card.filePath("DCIM/notes.txt"), "not a picture"));
    std::vector<RemovableVolume> volumes{{"/media/other", "OTHER", "/dev/sdc1"},
                                         {"/media/third", "THIRD", "/dev/sdd1"},
                                         {card.path(), "CARD", "/dev/sdb1"}};
    Select().enumVolumes = [&volumes] { return volumes; };
    ClickTab(1);

    // The wizard, when it shows: its card page with the new card chosen.
    int tabWhenShown = -1, pageChecks = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<CWizPropertySheet*>(QApplication::activeModalWidget());
        if (!sheet) return;
        poll.stop();
        tabWhenShown = Tab();
        auto* camera = qobject_cast<ombrevane::CWizCameraDlg*>(sheet->currentPage());
        if (camera) {
            pageChecks += camera->RemovableRadio()->isChecked();
            pageChecks += camera->MediaList()->currentIndex() == 2;
            // Another volume goes meanwhile: the page lists the volumes
            // again and keeps the card.
            volumes.erase(volumes.begin());
            emit dlg->VolumeWatcher()->VolumeRemoved(QStringLiteral("/media/other"));
            pageChecks += sheet->currentPage() == camera && camera->MediaList()->count() == 2 &&
                          camera->DriveRoot() == card.path();
            camera->FolderEdit()->setText(target.path());
        }
        QTest::mouseClick(sheet->button(QWizard::FinishButton), Qt::LeftButton);
        if (sheet->isVisible()) sheet->reject();  // refused: end the run anyway
    });
    poll.start();
    emit dlg->VolumeWatcher()->VolumeArrived(card.path());
    poll.stop();

    EXPECT_EQ(tabWhenShown, 0);
    EXPECT_EQ(pageChecks, 3);
    EXPECT_EQ(m_boxes.Texts(), QStringList{QStringLiteral("2 files saved to [%1]!").arg(target.path())});
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files, QDir::Name), (QStringList{"IMG_0001.png", "IMG_0002.png"}));
    // The tree and the thumbnails follow to the target folder.
    EXPECT_EQ(dlg->CurrentFolder(), target.path() + "/");
    EXPECT_EQ(QDir::cleanPath(dlg->FolderModel()->FilePath(dlg->FolderTree()->currentIndex())), target.path());
    WaitLoaded(2);
    EXPECT_EQ(QDir::cleanPath(Select().CurrentFolder()), target.path());
    // The tree shows the folder chosen, once its neighbours are listed.
    QTreeView* tree = dlg->FolderTree();
    auto inView = [tree] {
        const QRect r = tree->visualRect(tree->currentIndex());
        return r.isValid() && r.top() >= 0 && r.bottom() < tree->viewport()->height();
    };
    EXPECT_TRUE(QTest::qWaitFor(inView, 10000));

    // A volume that goes away with no wizard open does nothing.
    m_boxes.Clear();
    emit dlg->VolumeWatcher()->VolumeRemoved(card.path());
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Photos in a folder whose name is not valid UTF-8 (Latin-1 "café", as an
// old disk or a camera card has it): the folder is in the tree, a click
// selects it, its pictures are listed by their exact names, and one added
// to the list shows its size and when it was written, also when its own
// name is not valid UTF-8.
TEST_F(PagesTest, PhotosOfAFolderWhoseNameIsNotTextAreListedAndAdded) {
    const QByteArray folder = QFile::encodeName(m_photos.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_TRUE(WriteHalves(m_photos.filePath("a.png"), 60, 40));
    ASSERT_TRUE(WriteHalves(m_photos.filePath("b.png"), 80, 40));
    ASSERT_EQ(::rename(QFile::encodeName(m_photos.filePath("a.png")).constData(), (folder + "/a.png").constData()), 0);
    ASSERT_EQ(
        ::rename(QFile::encodeName(m_photos.filePath("b.png")).constData(), (folder + "/\xe9t\xe9.png").constData()),
        0);

    // Opened down to its parent, then clicked in the tree as it shows it.
    QTreeView* tree = dlg->FolderTree();
    CFolderTreeModel* model = dlg->FolderModel();
    const QModelIndex parent = model->IndexOf(m_photos.path());
    ASSERT_TRUE(parent.isValid());
    const QModelIndex cafe = ClickTreeRow(tree, parent, QStringLiteral("caf\uFFFD"));
    ASSERT_TRUE(cafe.isValid());
    EXPECT_EQ(tree->currentIndex(), cafe);
    EXPECT_EQ(fileio::EncodeName(dlg->CurrentFolder()), folder + "/");
    WaitLoaded(2);

    const QString latin = fileio::DecodeName("\xe9t\xe9.png");
    AddPhotos({"a.png", latin});
    ASSERT_EQ(Select().RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const BatchRow& r = Select().Rows()[size_t(row)];
        SCOPED_TRACE(fileio::EncodeName(r.path).toStdString());
        EXPECT_TRUE(r.path == fileio::DecodeName(folder + "/a.png") ||
                    r.path == fileio::DecodeName(folder + "/\xe9t\xe9.png"));
        EXPECT_EQ(CellText(row, CSelectedRowsModel::ColModified),
                  fileio::LastModified(r.path).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        EXPECT_FALSE(CellText(row, CSelectedRowsModel::ColModified).isEmpty());
    }
}
