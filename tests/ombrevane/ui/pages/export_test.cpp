// Export in the main dialog stamps the rows of the Select Images page, each
// turned as its row says, with the watermark of the Batch Settings page.

#include "fixture.h"

#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/watermarkstamp.h"
#include "ombrevane/ui/dialogs/exportoptiondlg.h"

#include "common/widgets/uitranslations.h"

#include "platform/fileio/filenames.h"
#include "platform/image/picturesource.h"
#include "platform/profile/profile.h"
#include "tests/support/scratchdir.h"
#include "tests/support/whenchooser.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>

#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace pages_test;

namespace {

QString s_exportFolder;
QString ChooseExportFolder(QWidget*, const QString&, const QString&) { return s_exportFolder; }

struct ScopedBrowser {
    ScopedBrowser() : previous(CExportOptionDlg::InstallFolderBrowser(&ChooseExportFolder)) {}
    ~ScopedBrowser() { CExportOptionDlg::InstallFolderBrowser(previous); }
    CExportOptionDlg::FolderBrowser previous;
};

// Pixels darker than the photo's red and blue inside `area`, and pixels
// outside it that are neither red nor blue.
struct Ink {
    int inside = 0, strayOutside = 0;
};
Ink CountInk(const CxImage& img, const CRect& area) {
    Ink ink;
    for (int y = 0; y < int(img.GetHeight()); ++y)
        for (int x = 0; x < int(img.GetWidth()); ++x) {
            const COLORREF c = ColorAt(img, x, y);
            if (area.PtInRect(CPoint(x, y)))
                ink.inside += GetRValue(c) + GetGValue(c) + GetBValue(c) < 120;
            else
                ink.strayOutside += c != kRed && c != kBlue;
        }
    return ink;
}

// Export in the main dialog, as a user does it: the folder chosen with
// Select Folder (`choose` plays the user in the real folder chooser, else
// `folder` is chosen), numbered names, PNG, Start. The number of runs
// started.
int ExportAsPng(CTessivarDlg& dlg, const QString& folder, const std::function<void(CFileDlg&)>& choose = {}) {
    s_exportFolder = folder;
    std::optional<ScopedBrowser> browser;
    std::optional<CWhenChooser> chooser;
    if (choose)
        chooser.emplace(choose);
    else
        browser.emplace();
    int started = 0;
    const QMetaObject::Connection opened = QObject::connect(
        &dlg, &CTessivarDlg::ExportDialogOpened, &dlg, [&](CExportOptionDlg* d) {
            QTimer::singleShot(0, d, [d, &started] {
                QTest::mouseClick(d->SelectFolderButton(), Qt::LeftButton);
                Tick(d->SpecifyNameRadio());
                QComboBox* format = d->FormatList();
                format->setFocus();
                QTest::keyClick(format, Qt::Key_Home);
                for (int i = 0; i < 5; ++i) QTest::keyClick(format, Qt::Key_Down);  // PNG
                QTest::mouseClick(d->StartButton(), Qt::LeftButton);
                started += d->LastResult().has_value();
                d->reject();
            });
        });
    QTest::mouseClick(dlg.ExportButton(), Qt::LeftButton);
    QObject::disconnect(opened);
    if (chooser) {
        EXPECT_TRUE(chooser->Seen());
    }
    return started;
}

}  // namespace

TEST_F(PagesTest, ExportStampsThePagesRowsTurnedAsTheySay) {
    ShowPhotos({{"a.png", 400, 300}, {"b.png", 500, 300}, {"c.png", 200, 100}});
    AddPhotos({"a.png", "b.png"});
    ASSERT_EQ(Select().RowCount(), 2);

    // The first turned a quarter to the right on the design page.
    ClickRow(0);
    ClickTab(1);
    Tick(Batch().RotateRadio(2));
    ASSERT_EQ(RowTurn(0), QuarterTurn::Right);

    // The watermark: the first text object, in words, opaque.
    ASSERT_EQ(Batch().Canvas()->Objects().size(), 1u);
    const auto* text = dynamic_cast<const CDrawText*>(Batch().Canvas()->Objects().front());
    ASSERT_NE(text, nullptr);
    CTextPropsPanel* panel = Batch().TextPanel();
    panel->TextEdit()->setFocus();
    panel->TextEdit()->selectAll();
    QTest::keyClicks(panel->TextEdit(), QStringLiteral("WMWMWM"));
    panel->TextOpacity()->setFocus();
    QTest::keyClick(panel->TextOpacity(), Qt::Key_End);
    ASSERT_EQ(text->m_strText, QStringLiteral("WMWMWM"));
    ASSERT_EQ(text->m_nOpacity, 255);

    CScratchDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_EQ(ExportAsPng(*dlg, out.path()), 1);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.startsWith(QStringLiteral("2 files saved to [")))
        << m_boxes.Last().text.toStdString();

    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{"Photo0000.PNG", "Photo0001.PNG"}));
    struct Expected {
        int w, h;
        QPoint red, blue;  // far from the watermark
    } expected[] = {
        {300, 400, {290, 10}, {290, 390}},  // turned right: red on top
        {500, 300, {240, 290}, {490, 290}},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CxImage img;
        ASSERT_TRUE(ximage::Load(img, out.filePath(files[i])));
        const Expected& e = expected[i];
        ASSERT_EQ(int(img.GetWidth()), e.w);
        ASSERT_EQ(int(img.GetHeight()), e.h);
        EXPECT_EQ(ColorAt(img, e.red.x(), e.red.y()), kRed);
        EXPECT_EQ(ColorAt(img, e.blue.x(), e.blue.y()), kBlue);
        // The words where the design puts them on a picture of this size,
        // and nothing elsewhere.
        CRect area = OutputRect(*text, e.w, e.h, OutputRounding::Text);
        area.NormalizeRect();
        ASSERT_GT(area.Width(), 10);
        area.InflateRect(2, 2);
        const Ink ink = CountInk(img, area);
        EXPECT_GT(ink.inside, 30);
        EXPECT_EQ(ink.strayOutside, 0);
    }
}

TEST_F(PagesTest, ATurnGivenOnTheDesignPageReachesTheExportInChineseWhateverTheListShows) {
    // The program in Chinese, as a Simplified Chinese desktop starts it.
    dlg.reset();
    const CUiTranslations chinese(QStringLiteral("ombrevane"), QLocale(QStringLiteral("zh_CN")));
    ASSERT_TRUE(chinese.IsInstalled());
    dlg = std::make_unique<CTessivarDlg>();
    dlg->resize(CTessivarDlg::kMinWidth, CTessivarDlg::kMinHeight);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    ASSERT_NE(dlg->ExportButton()->text(), QStringLiteral("Export"));

    ShowPhotos({{"a.png", 400, 300}, {"b.png", 500, 300}});
    ClickThumb("a.png");
    ClickThumb("b.png", Qt::ControlModifier);
    ClickButton(&Select(), QStringLiteral("添加"));  // Add
    ASSERT_EQ(Select().RowCount(), 2);
    // b turned a quarter to the left with its radio on the design page.
    ClickRow(1);
    ClickTab(1);
    Tick(Batch().RotateRadio(1));
    ASSERT_EQ(RowTurn(1), QuarterTurn::Left);
    ClickTab(0);

    // What the list shows of a row is not the row: its texts can't be
    // written from the list, and the export does not read them.
    QAbstractItemModel* shown = Select().ReportList()->model();
    const QModelIndex turnCell = shown->index(1, CSelectedRowsModel::ColRotated);
    EXPECT_EQ(turnCell.data().toString(), QStringLiteral("-90"));
    EXPECT_FALSE(shown->setData(turnCell, QStringLiteral("0")));
    EXPECT_FALSE(shown->setData(shown->index(1, CSelectedRowsModel::ColPath), m_photos.filePath("a.png")));
    EXPECT_EQ(turnCell.data().toString(), QStringLiteral("-90"));

    CScratchDir out;
    ASSERT_TRUE(out.isValid());
    ASSERT_EQ(ExportAsPng(*dlg, out.path()), 1);
    ASSERT_EQ(m_boxes.Count(), 1);  // the closing message alone
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{"Photo0000.PNG", "Photo0001.PNG"}));
    CxImage a, b;
    ASSERT_TRUE(ximage::Load(a, out.filePath(files[0])));
    ASSERT_TRUE(ximage::Load(b, out.filePath(files[1])));
    EXPECT_EQ(int(a.GetWidth()), 400);
    EXPECT_EQ(int(a.GetHeight()), 300);
    // b, 500 x 300 with red on the left, turned left: 300 x 500, red below.
    ASSERT_EQ(int(b.GetWidth()), 300);
    ASSERT_EQ(int(b.GetHeight()), 500);
    EXPECT_EQ(ColorAt(b, 150, 10), kBlue);
    EXPECT_EQ(ColorAt(b, 150, 490), kRed);
}

// The output folder chosen in the folder chooser by its bytes: a folder
// whose name is not valid UTF-8 gets the pictures, and the next export
// starts with it.
TEST_F(PagesTest, ExportWritesIntoAChosenFolderWhoseNameIsNotText) {
    ShowPhotos({{"a.png", 40, 30}});
    AddPhotos({"a.png"});
    CScratchDir out;
    const QByteArray folder = QFile::encodeName(out.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const int started = ExportAsPng(*dlg, QString(), [&](CFileDlg& files) {
        files.SetFolder(out.path());
        if (CWhenChooser::Enter(files, "caf" + QString(QChar(0xFFFD))))
            QTest::mouseClick(files.AcceptButton(), Qt::LeftButton);
    });
    EXPECT_EQ(started, 1);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.startsWith(QStringLiteral("1 file saved to [")))
        << m_boxes.Last().text.toStdString();
    EXPECT_EQ(fileio::ListFiles(fileio::DecodeName(folder)), QStringList{"Photo0000.PNG"});
    // Kept in the form the settings file can hold.
    EXPECT_EQ(CProfile::GetProfileString(QStringLiteral("Export Option"), QStringLiteral("SaveFolder")),
              fileio::StoredTextOfName(fileio::DecodeName(folder)));
    CExportOptions kept;
    kept.Load();
    EXPECT_EQ(fileio::EncodeName(kept.m_strFolder), folder);
}
