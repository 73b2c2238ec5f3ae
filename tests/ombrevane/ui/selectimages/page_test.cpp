// The thumbnails and the report list driven through the page's widgets,
// and the export of what was selected.

#include "fixture.h"

#include "ombrevane/core/batchexporter.h"
#include "ombrevane/core/exportoptions.h"
#include "ombrevane/core/exportwindow.h"
#include "ombrevane/ui/selectedrowsmodel.h"
#include "platform/fileio/filenames.h"
#include "platform/image/imagesave.h"
#include "platform/image/ops/depth.h"
#include "platform/image/picturesource.h"
#include "platform/widgets/richtooltip.h"
#include "tests/support/scratchdir.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>

#include <unistd.h>

using ombrevane::CSelectedRowsModel;
using ombrevane::CSelectImagesPage;
using ombrevane::CThumbList;
using ombrevane::QuarterTurn;

// The text file and the file with no extension are not listed, so only the three PNGs are counted
// in the total.
TEST_F(PageTest, ThumbnailsShowTheFolderAndItsStatus) {
    ASSERT_TRUE(WriteAll(m_photos.filePath("notes.txt"), "no picture"));
    ASSERT_TRUE(WriteAll(m_photos.filePath("README"), "no extension"));
    ShowPhotos({"b.png", "a.png", "PICTURE123.png"});
    auto* list = page->ThumbList();
    // A long name's label is cut to its first eight characters, dropping the extension, so
    // "PICTURE123.png" shows as "PICTURE1".
    EXPECT_EQ(list->model()->index(ThumbIndex("PICTURE123.png"), 0).data().toString(), "PICTURE1");
    // Sorted by name after a folder load.
    EXPECT_EQ(list->GetItem(0)->GetFileName(), "a.png");
    EXPECT_EQ(page->StatusText(), "Total:[3] Images");
    // The tooltip starts with the full path on a line of its own and carries the properties text:
    // a 40 x 20 picture made by Fill24 reads 40x20x16M.
    const QString tip = list->model()->index(ThumbIndex("a.png"), 0).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith(m_photos.filePath("a.png") + "\n")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("40x20x16M")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Resolution:")) << tip.toStdString();
    EXPECT_EQ(page->SelectionText(), "Selected:[0] Images");
}

// The Remove buttons are enabled only while there are rows, and Remove only while a row is
// selected.
TEST_F(PageTest, AddingThroughTheWidgetsFillsTheColumnsOnce) {
    ShowPhotos({"a.png", "b.png", "c.png"});
    // Nothing to remove yet.
    EXPECT_FALSE(ButtonEnabled("Remove"));
    EXPECT_FALSE(ButtonEnabled("Remove All"));
    // a is selected and c added with Ctrl, so Add makes two rows in list order: a, then c.
    ClickThumb("a.png");
    ClickThumb("c.png", Qt::ControlModifier);
    ClickButton("Add");
    ASSERT_EQ(page->RowCount(), 2);
    EXPECT_EQ(page->SelectionText(), "Selected:[2] Images");
    EXPECT_EQ(page->CurrentRow(), 1);  // the last one added

    // The row as typed values, and the list showing them.
    const QFileInfo info(m_photos.filePath("a.png"));
    // The file's size is compared as uint64_t because QFileInfo::size is signed.
    const ombrevane::BatchRow& a = page->Rows()[0];
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.path, info.filePath());
    EXPECT_EQ(a.size, uint64_t(info.size()));
    EXPECT_EQ(a.modified, info.lastModified());
    ASSERT_TRUE(a.dimensions.has_value());
    EXPECT_EQ(a.dimensions->width, 40);
    EXPECT_EQ(a.dimensions->height, 20);
    EXPECT_EQ(a.turn, ombrevane::QuarterTurn::None);
    EXPECT_EQ(page->Rows()[1].name, "c.png");
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColName), "a.png");
    // The Size cell uses the thumbnail list's formatter, so both places show the same digits.
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColSize), CThumbList::SizeText(uint64_t(info.size())));
    EXPECT_FALSE(CellText(0, CSelectedRowsModel::ColType).isEmpty());
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColModified), info.lastModified().toString("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColProperties), "40x20x16M");
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColPath), info.filePath());
    // An unturned row shows 0 degrees.
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColRotated), "0");
    EXPECT_EQ(page->ReportList()->model()->headerData(CSelectedRowsModel::ColRotated, Qt::Horizontal).toString(),
              "Rotated(°)");

    // The same picture again (double click): no second row, its row selected.
    auto* list = page->ThumbList();
    // A click then a double click on a, whose row already exists: the page selects row 0 instead
    // of adding a second a.
    const QRect r = list->visualRect(list->model()->index(ThumbIndex("a.png"), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(page->RowCount(), 2);
    EXPECT_EQ(page->CurrentRow(), 0);

    // Add All adds only b, the one picture not yet listed, so the count goes from 2 to 3, not 5.
    ClickButton("Add All");
    EXPECT_EQ(page->RowCount(), 3);
    EXPECT_EQ(page->SelectionText(), "Selected:[3] Images");

    // Remove the selected row: none stays selected.
    ClickRow(1);
    // With its selected row gone, CurrentRow is -1 and Remove is disabled, while Remove All stays
    // enabled because two rows remain.
    ClickButton("Remove");
    EXPECT_EQ(page->RowCount(), 2);
    EXPECT_EQ(page->CurrentRow(), -1);
    EXPECT_EQ(page->SelectionText(), "Selected:[2] Images");
    EXPECT_FALSE(ButtonEnabled("Remove"));
    EXPECT_TRUE(ButtonEnabled("Remove All"));
    ClickRow(0);
    // The Delete key on the report list removes the selected row, as the Remove button does.
    QTest::keyClick(page->ReportList(), Qt::Key_Delete);
    EXPECT_EQ(page->RowCount(), 1);
    ClickButton("Remove All");
    EXPECT_EQ(page->RowCount(), 0);
    EXPECT_EQ(page->SelectionText(), "Selected:[0] Images");
    EXPECT_FALSE(ButtonEnabled("Remove"));
    EXPECT_FALSE(ButtonEnabled("Remove All"));
}

TEST_F(PageTest, AnotherPictureLeavingKeepsTheSelectionOnItsPicture) {
    ShowPhotos({"a.png", "b.png", "c.png"});
    ClickThumb("b.png");
    // a goes from the folder; F5 finds it gone and the list drops it.
    ASSERT_TRUE(QFile::remove(m_photos.filePath("a.png")));
    auto* list = page->ThumbList();
    QTest::keyClick(list, Qt::Key_F5);
    WaitLoaded(2);
    // b moved from index 1 to index 0 when a left, yet both the selection and the focus still
    // point at b.
    ASSERT_EQ(list->GetSelectedItems().size(), 1u);
    EXPECT_EQ(list->GetItem(list->GetSelectedItems()[0])->GetFileName(), "b.png");
    EXPECT_EQ(list->GetItem(list->GetFocusedItem())->GetFileName(), "b.png");
    ClickButton("Add");
    ASSERT_EQ(page->RowCount(), 1);
    EXPECT_EQ(page->Rows()[0].name, "b.png");

    // New and changed pictures take their places in the sorted list.
    ASSERT_TRUE(WriteHalves(m_photos.filePath("a2.png"), 40, 20));
    ASSERT_TRUE(WriteHalves(m_photos.filePath("b.png"), 30, 20));
    QTest::keyClick(list, Qt::Key_F5);
    WaitLoaded(3);
    QStringList names;
    for (int i = 0; i < list->GetItemCount(); ++i) names << list->GetItem(i)->GetFileName();
    EXPECT_EQ(names.join(','), "a2.png,b.png,c.png");
    EXPECT_EQ(list->GetItem(list->GetSelectedItems()[0])->GetFileName(), "b.png");
}

TEST_F(PageTest, SelectingARowOrChangingItsTurnShowsTheSample) {
    ShowPhotos({"a.png", "b.png"});
    QStringList shown;
    // Each emission is recorded as "name degrees properties", so the checks read what the sample
    // showed last.
    QObject::connect(page.get(), &CSelectImagesPage::sampleSelected,
                     [&](const QString& path, QuarterTurn turn, const QString& props) {
                         shown << QStringLiteral("%1 %2 %3")
                                      .arg(QFileInfo(path).fileName())
                                      .arg(ombrevane::TurnDegrees(turn))
                                      .arg(props);
                     });
    ClickButton("Add All");
    // Add All makes the last row added current, so b becomes the sample.
    EXPECT_EQ(shown.last(), "b.png 0 40x20x16M");
    ClickRow(0);
    EXPECT_EQ(shown.last(), "a.png 0 40x20x16M");
    // Turning the selected row re-emits the signal with the turned size: 40x20 becomes 20x40.
    page->SetRotated(0, QuarterTurn::Right);
    // The sample's size as it is shown, turned.
    EXPECT_EQ(shown.last(), "a.png 90 20x40x16M");
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColRotated), "90");
    const qsizetype before = shown.size();
    // A row that is not selected takes its turn without another emission.
    page->SetRotated(1, QuarterTurn::Half);  // not the selected row
    EXPECT_EQ(shown.size(), before);
}

TEST_F(PageTest, PhotosAddedThroughTheWidgetsAreExportedTurned) {
    // c's name is not valid UTF-8: its row keeps the bytes.
    const QString c = fileio::DecodeName(QByteArray("c\xe9.png"));
    ShowPhotos({"a.png", "b.png", c});
    ClickButton("Add All");
    ASSERT_EQ(page->RowCount(), 3);
    EXPECT_EQ(fileio::EncodeName(page->Rows()[2].path), fileio::EncodeName(m_photos.path()) + "/c\xe9.png");
    page->SetRotated(0, QuarterTurn::Right);
    page->SetRotated(1, QuarterTurn::Half);

    CScratchDir out;
    ombrevane::CExportOptions options;
    // Saved options are loaded first; the folder is then pointed at the scratch folder so all
    // three files land there.
    options.Load();
    options.OnSpecifyFolder();
    options.m_strFolder = out.path();
    options.m_nFormat = 5;  // PNG keeps the colours exact
    ombrevane::CBatchExporter exporter(options);
    ombrevane::CExportWindow window;
    // Run writes one file per row; its message is printed if fewer than three are written.
    const auto result = exporter.Run(page->Rows(), window);
    ASSERT_EQ(result.written, 3) << result.message.toStdString();

    auto load = [&](const QString& name) {
        CxImage img;
        EXPECT_TRUE(ximage::Load(img, out.filePath(name))) << name.toStdString();
        return img;
    };
    // Sorted, the names come as a, b, c; c's written name keeps its raw byte, but its extension is
    // written in upper case.
    QStringList files = fileio::ListFiles(out.path());
    files.sort();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(fileio::EncodeName(files[2]), QByteArray("c\xe9.PNG"));
    // a: turned right, so the left (red) half is now on top.
    CxImage a = load(files[0]);
    // A quarter turn swaps the sides, 40 x 20 to 20 x 40; y 2 and y 37 sample the top and the
    // bottom half.
    EXPECT_EQ(a.GetWidth(), 20u);
    EXPECT_EQ(a.GetHeight(), 40u);
    EXPECT_EQ(ColorAt(a, 10, 2), RGB(255, 0, 0));
    EXPECT_EQ(ColorAt(a, 10, 37), RGB(0, 0, 255));
    // b: half a turn, red on the right.
    CxImage b = load(files[1]);
    // Half a turn keeps the width at 40, and x 37, near the right edge, now falls in the red half.
    EXPECT_EQ(b.GetWidth(), 40u);
    EXPECT_EQ(ColorAt(b, 37, 10), RGB(255, 0, 0));
    // c: as it was.
    CxImage unturned = load(files[2]);
    // With no turn, red stays at the left, at x 2.
    EXPECT_EQ(ColorAt(unturned, 2, 10), RGB(255, 0, 0));
}

// Destroying the first page leaves the cache file quillane.brw in the folder, and a new page
// showing the same folder reads it.
TEST_F(PageTest, AFolderSeenBeforeDrawsItsThumbnailsFromTheCacheFile) {
    ShowPhotos({"a.png", "b.png"});
    page.reset();
    ASSERT_TRUE(QFileInfo::exists(m_photos.filePath("quillane.brw")));
    page = std::make_unique<CSelectImagesPage>();
    page->resize(900, 700);
    page->show();
    page->SetFolder(m_photos.path());
    WaitLoaded(2);
    auto* list = page->ThumbList();
    // A decoded count of 0 shows every thumbnail came from the cache file, none from decoding its
    // picture.
    EXPECT_EQ(list->Core().GetDecodedCount(), 0);  // nothing decoded again
    const QImage shot = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    // The picture's red left half, drawn in the middle of the picture box.
    const QPoint centre(cell.x() + cell.width() / 2, cell.y() + 2 + 47 - 2);
    EXPECT_EQ(shot.pixelColor(centre - QPoint(10, 0)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(centre + QPoint(10, 0)), QColor(0, 0, 255));
}

// Add and Add All act on the pictures listed while their thumbnails are
// still to come; the sample is described at once from its file's header, a
// picture whose format has no header reader when its thumbnail comes, and
// every row takes its picture's size when its thumbnail comes.
TEST_F(PageTest, PicturesCanBeAddedBeforeTheirThumbnailsAreMade) {
    // The GIF is reduced to 8 bits before saving, so its properties read 30x10x256 once it is
    // decoded.
    ASSERT_TRUE(WriteHalves(m_photos.filePath("a.png"), 40, 20));
    CxImage gif;
    ASSERT_TRUE(Fill24(gif, 30, 10, [](int, int) { return RGB(0, 128, 0); }));
    ASSERT_TRUE(ximage::DecreaseBpp(gif, 8, false) &&
                ximage::SaveFormat(gif, m_photos.filePath("b.gif"), ImageFormat::Gif));
    auto* list = page->ThumbList();
    list->Core().SuspendLoader();  // no thumbnail is made meanwhile
    page->SetFolder(m_photos.path());
    // The listing alone reaches two items while the loader is suspended, so the list still counts
    // as loading and has no thumbnail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->GetItemCount() == 2; }, 20000));
    QApplication::processEvents();
    EXPECT_TRUE(list->IsLoading());
    EXPECT_FALSE(list->GetItem(0)->HasThumbnail());
    // Add is enabled while thumbnails are still to come.
    EXPECT_TRUE(ButtonEnabled("Add"));
    QSignalSpy selected(page.get(), &CSelectImagesPage::sampleSelected);
    ClickButton("Add All");
    ASSERT_EQ(page->RowCount(), 2);
    // Row 0, the PNG, has no properties yet because it has not been the sample.
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColProperties), "");

    // The last row added is the sample: a GIF, which only its decode
    // describes.
    ASSERT_EQ(page->CurrentRow(), 1);
    ASSERT_FALSE(selected.isEmpty());
    // The signal's third argument, the properties, is empty for the GIF sample.
    EXPECT_EQ(selected.back()[2].toString(), "");
    // The PNG chosen as the sample is described at once.
    ClickRow(0);
    // Selecting the PNG row describes it from its header, filling both its cell and the signal.
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColProperties), "40x20x16M");
    EXPECT_EQ(selected.back()[0].toString(), page->Rows()[0].path);
    EXPECT_EQ(selected.back()[2].toString(), "40x20x16M");
    ClickRow(1);
    // Selecting the GIF row leaves its cell empty until its thumbnail decode.
    EXPECT_EQ(CellText(1, CSelectedRowsModel::ColProperties), "");

    QSignalSpy described(page.get(), &CSelectImagesPage::sampleDescribed);
    list->Core().ResumeLoader();
    WaitLoaded(2);
    EXPECT_EQ(CellText(0, CSelectedRowsModel::ColProperties), "40x20x16M");
    EXPECT_EQ(CellText(1, CSelectedRowsModel::ColProperties), "30x10x256");
    // Only one sampleDescribed comes, for the GIF row, the current sample, which its decode
    // describes; the PNG row was described earlier.
    ASSERT_EQ(described.size(), 1);
    EXPECT_EQ(described[0][0].toString(), page->Rows()[1].path);
    EXPECT_EQ(described[0][1].toString(), "30x10x256");
}

// A folder holding no picture finishes its load with zero items, and Add and Add All are disabled
// with nothing to add.
TEST_F(PageTest, AnEmptyFolderEndsItsPassWithAddDisabled) {
    ASSERT_TRUE(WriteAll(m_photos.filePath("notes.txt"), "no picture"));
    page->SetFolder(m_photos.path());
    WaitLoaded(0);
    EXPECT_EQ(page->StatusText(), "Total:[0] Images");
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->text() == "Add" || b->text() == "Add All") {
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        }
}

TEST_F(PageTest, SplitterBarKeepsToItsRange) {
    // Handle 1 is the bar between the first two panes; each drag sends press, move and release
    // straight to it.
    auto* splitter = page->findChild<QSplitter*>();
    ASSERT_TRUE(splitter);
    const int start = splitter->sizes().value(0);
    QSplitterHandle* handle = splitter->handle(1);
    auto drag = [&](int dy) {
        const QPointF from(handle->width() / 2.0, handle->height() / 2.0);
        const QPointF to = from + QPointF(0, dy);
        QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        QApplication::sendEvent(handle, &move);
        QApplication::sendEvent(handle, &release);
        // The first pane's size after the drag; drags add up from wherever the last one left the
        // bar.
        return splitter->sizes().value(0);
    };
    // 30 down is taken whole, 300 down is capped at 200 past the start, and 400 up stops 50 above
    // the start.
    EXPECT_EQ(drag(30), start + 30);
    EXPECT_LE(drag(300), start + 200);  // the lower list may stop it first
    EXPECT_EQ(drag(-400), start - 50);
}

TEST_F(PageTest, NoFolderOrAMissingOneLeavesTheListEmptyAndIdle) {
    ShowPhotos({"a.png"});
    // Both an empty path and a folder that does not exist clear the list, leave it idle and blank
    // the status.
    for (const QString& folder : {QString(), m_photos.filePath("gone")}) {
        page->SetFolder(folder);
        EXPECT_EQ(page->ThumbList()->GetItemCount(), 0);
        EXPECT_FALSE(page->ThumbList()->IsLoading());
        EXPECT_EQ(page->StatusText(), "");
    }
}

// The page's buttons carry the program's rich tips, not plain ones.
TEST_F(PageTest, ButtonsShowRichTips) {
    // Each button's text is paired with a phrase its rich tip must contain.
    const std::pair<const char*, const char*> tips[] = {
        {"Acquire", "Retrieve photos from digital camera"},
        {"View", "View the image with full screen mode in the image list."},
        {"Add", "Add one or more images"},
        {"Add All", "Add all images"},
        {"Remove", "Remove one or more images from the below image list."},
        {"Remove All", "Remove all images from the below image list."},
    };
    ASSERT_NE(page->ToolTip(), nullptr);
    for (const auto& [text, body] : tips) {
        QPushButton* button = nullptr;
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text().remove(u'&') == QLatin1String(text)) button = b;
        ASSERT_NE(button, nullptr) << text;
        const QString html = page->ToolTip()->ToolHtml(button);
        EXPECT_TRUE(html.contains(QLatin1String(body))) << text;
        EXPECT_TRUE(html.contains(QStringLiteral("<hr"))) << text;
        // The plain toolTip stays empty, so Qt's own tooltip does not show on top of the rich one.
        EXPECT_TRUE(button->toolTip().isEmpty()) << text;
    }
    // The rich tip's timings are fixed values.
    EXPECT_EQ(page->ToolTip()->InitialDelay(), 50);
    EXPECT_EQ(page->ToolTip()->DisplayTime(), 50000);
}
