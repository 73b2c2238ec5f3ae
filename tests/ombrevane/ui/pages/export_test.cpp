// Export in the main dialog stamps the rows of the Select Images page, each
// turned as its row says, with the watermark of the Batch Settings page.

#include "fixture.h"

#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/watermarkstamp.h"
#include "ombrevane/ui/dialogs/exportoptiondlg.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>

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
    ASSERT_EQ(Batch().Objects().size(), 1u);
    const auto* text = dynamic_cast<const CDrawText*>(Batch().Objects().front());
    ASSERT_NE(text, nullptr);
    CTextPropsPanel* panel = Batch().TextPanel();
    panel->TextEdit()->setFocus();
    panel->TextEdit()->selectAll();
    QTest::keyClicks(panel->TextEdit(), QStringLiteral("WMWMWM"));
    panel->TextOpacity()->setFocus();
    QTest::keyClick(panel->TextOpacity(), Qt::Key_End);
    ASSERT_EQ(text->m_strText, QStringLiteral("WMWMWM"));
    ASSERT_EQ(text->m_nOpacity, 255);

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    s_exportFolder = out.path();
    ScopedBrowser browser;
    int started = 0;
    QObject::connect(dlg.get(), &CTessivarDlg::ExportDialogOpened, dlg.get(), [&](CExportOptionDlg* d) {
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
    QTest::mouseClick(dlg->ExportButton(), Qt::LeftButton);
    ASSERT_EQ(started, 1);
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
        ASSERT_TRUE(img.LoadFormat(out.filePath(files[i]), ImageFormat::Png));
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
