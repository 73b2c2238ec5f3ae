#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/watermarkstamp.h"
#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/dialogs/exportoptiondlg.h"
#include "ombrevane/ui/examplepicture.h"
#include "ombrevane/ui/pagetabctrl.h"
#include "ombrevane/ui/panels/imagepropspanel.h"
#include "ombrevane/ui/panels/textpropspanel.h"
#include "ombrevane/ui/tessivardlg.h"
#include "ombrevane/ui/tools/canvastool.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "platform/widgets/richtooltip.h"
#include "tests/support/pictures.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/widgetinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ombrevane;

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);

QPoint Q(CPoint p) { return QPoint(p.x, p.y); }

// The main dialog at its smallest, as a user meets it.
class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        CCanvasTool::c_currentKind = ToolSelect;
        m_dlg = std::make_unique<CTessivarDlg>();
        m_dlg->resize(CTessivarDlg::kMinWidth, CTessivarDlg::kMinHeight);
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    }
    void TearDown() override { m_dlg.reset(); }

    CTessivarDlg& Dlg() { return *m_dlg; }
    CBatchSettingsPage& Page() { return *m_dlg->BatchSettingsPage(); }
    CTextPropsPanel& TP() { return *Page().TextPanel(); }
    CImagePropsPanel& IP() { return *Page().ImagePanel(); }

    void ClickTab(int index) {
        QTabBar* bar = Dlg().TabCtrl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void Click(const char* button) {
        auto* b = Page().findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void Move(CPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p.x, p.y), Page().mapToGlobal(QPointF(p.x, p.y)), Qt::NoButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(Page().Canvas(), &e);
    }
    void Drag(CPoint from, CPoint to) {
        QTest::mousePress(Page().Canvas(), Qt::LeftButton, {}, Q(from));
        // In steps, as a hand moves.
        for (int i = 1; i <= 4; ++i)
            Move(CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), Qt::LeftButton);
        QTest::mouseRelease(Page().Canvas(), Qt::LeftButton, {}, Q(to));
    }
    CDrawObj* Obj(size_t i) { return const_cast<CDrawObj*>(Page().Canvas()->Objects().at(i)); }

    std::unique_ptr<CTessivarDlg> m_dlg;
};

QString s_exportFolder;
QString ExportFolder(QWidget*, const QString&, const QString&) { return s_exportFolder; }

// Pixels of `area` (clipped to the picture) that differ from the grey
// ground by more than `threshold` (channel sum), and their extent.
struct Ink {
    long count = 0;
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
};
Ink InkIn(const CxImage& img, const CRect& area, int threshold) {
    Ink ink;
    for (int y = std::max(0, area.top); y < std::min(int(img.GetHeight()), area.bottom); ++y)
        for (int x = std::max(0, area.left); x < std::min(int(img.GetWidth()), area.right); ++x) {
            const COLORREF c = ColorAt(img, x, y);
            const int d = std::abs(GetRValue(c) - 128) + std::abs(GetGValue(c) - 128) + std::abs(GetBValue(c) - 128);
            if (d <= threshold) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

}  // namespace

TEST_F(EndToEnd, DesignedWithTheMouseAndExportedThroughTheOptionsDialog) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;

    // The Batch Settings tab, clicked; the example picture is the sample.
    ClickTab(1);
    ASSERT_EQ(Dlg().TabCtrl()->GetCurSel(), 1);
    ASSERT_TRUE(Page().isVisible());
    ASSERT_TRUE(Page().Canvas()->HasPicture());
    const CRect pic = Page().Canvas()->GetPictureRect();
    ASSERT_GT(pic.Width(), 200);
    // Its buttons carry the rich tooltips.
    auto* previous = Page().findChild<QPushButton*>(QStringLiteral("previous"));
    ASSERT_NE(previous, nullptr);
    EXPECT_TRUE(Page().ToolTip()->ToolHtml(previous).contains(QStringLiteral("Previous image")));
    auto* rotate = Page().findChild<QRadioButton*>(QStringLiteral("rotate0"));
    ASSERT_NE(rotate, nullptr);
    EXPECT_TRUE(Page().ToolTip()->ToolHtml(rotate).contains(QStringLiteral("Restore original image.")));

    // A text of our own: added, worded, opaque.
    const size_t before = Page().Canvas()->Objects().size();
    Click("addText");
    ASSERT_EQ(Page().Canvas()->Objects().size(), before + 1);
    auto* text = dynamic_cast<CDrawText*>(Obj(before));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(Page().Canvas()->IsSelected(text));
    TP().TextEdit()->setFocus();
    TP().TextEdit()->selectAll();
    QTest::keyClicks(TP().TextEdit(), QStringLiteral("MARK"));
    EXPECT_EQ(text->m_strText, QStringLiteral("MARK"));
    TP().TextOpacity()->setFocus();
    QTest::keyClick(TP().TextOpacity(), Qt::Key_End);
    ASSERT_EQ(text->m_nOpacity, 255);

    // Dragged to the middle of the picture, then turned a quarter with the
    // rotate handle (60 pixels above the top centre).
    const CPoint middle = pic.CenterPoint();
    Drag(text->m_position.CenterPoint(), middle);
    EXPECT_EQ(text->m_position.CenterPoint().x, middle.x);
    EXPECT_EQ(text->m_position.CenterPoint().y, middle.y);
    const CPoint c = text->m_position.CenterPoint();
    Drag(CPoint(c.x, text->m_position.top - 60), CPoint(c.x + 100, c.y + 2));
    EXPECT_FLOAT_EQ(text->m_fAngle, 90.f);

    // Its shadow, in the panel.
    QTest::mouseClick(TP().ShadowCheck(), Qt::LeftButton);
    EXPECT_EQ(text->m_bShadow, 1);
    TP().ShadowDistance()->setFocus();
    QTest::keyClick(TP().ShadowDistance(), Qt::Key_PageUp);
    EXPECT_GT(text->m_fShadowDistance, 2.f);

    // A picture, 40 % transparent, moved near the bottom left corner.
    Click("addImage");
    ASSERT_EQ(Page().Canvas()->Objects().size(), before + 2);
    auto* image = dynamic_cast<CDrawImage*>(Obj(before + 1));
    ASSERT_NE(image, nullptr);
    Drag(image->m_position.CenterPoint(), CPoint(pic.left + pic.Width() / 6, pic.bottom - pic.Height() / 6));
    ASSERT_TRUE(Page().Canvas()->IsSelected(image));
    IP().Transparency()->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(IP().Transparency(), Qt::Key_PageUp);
    EXPECT_EQ(image->m_nTransparency, 40);

    // The pictures to export. The one stand-in of this test: the Select
    // Images page keeps no list yet, so Export takes its rows from here.
    QTemporaryDir src, out;
    std::vector<BatchRow> rows;
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("grey%1.bmp").arg(i);
        CxImage img = Make24(800, 600, [](int, int) { return kGrey; });
        ASSERT_TRUE(ximage::SaveFormat(img, src.filePath(name), ImageFormat::Bmp));
        rows.push_back(BatchRow{name, src.filePath(name), i == 1 ? QuarterTurn::Right : QuarterTurn::None});
    }
    Dlg().SetExportRows([rows] { return rows; });

    // Export: the output folder, a prefix, PNG, 400 x 300 pixels; Start.
    s_exportFolder = out.path();
    const auto previousBrowser = CExportOptionDlg::InstallFolderBrowser(&ExportFolder);
    bool started = false;
    QObject::connect(&Dlg(), &CTessivarDlg::ExportDialogOpened, &Dlg(), [&started](CExportOptionDlg* d) {
        QTimer::singleShot(0, d, [d, &started] {
            QTest::mouseClick(d->SelectFolderButton(), Qt::LeftButton);
            Tick(d->SpecifyNameRadio());
            Retype(d->PrefixEdit(), QStringLiteral("Mark"));
            QComboBox* format = d->FormatList();
            format->setFocus();
            QTest::keyClick(format, Qt::Key_Home);
            for (int i = 0; i < 5; ++i) QTest::keyClick(format, Qt::Key_Down);  // PNG
            Tick(d->ResizeCheck());
            Retype(d->WidthEdit(), QStringLiteral("400"));
            Retype(d->HeightEdit(), QStringLiteral("300"));
            QTest::mouseClick(d->StartButton(), Qt::LeftButton);
            started = d->LastResult().has_value();
            d->reject();
        });
    });
    QTest::mouseClick(Dlg().ExportButton(), Qt::LeftButton);
    CExportOptionDlg::InstallFolderBrowser(previousBrowser);
    ASSERT_TRUE(started);

    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{"Mark0000.PNG", "Mark0001.PNG"}));
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("2 files saved to [")));

    // Each picture is turned, stamped at its own size, then reduced to
    // 400 x 300: the objects lie where they lie on the turned source, scaled.
    const CSize sources[2] = {CSize(800, 600), CSize(600, 800)};
    for (int i = 0; i < 2; ++i) {
        CxImage img;
        ASSERT_TRUE(ximage::Load(img, out.filePath(files[i]))) << i;
        ASSERT_EQ(img.GetWidth(), 400u) << i;
        ASSERT_EQ(img.GetHeight(), 300u) << i;
        const double sx = 400.0 / sources[i].cx, sy = 300.0 / sources[i].cy;
        auto onOutput = [&](const CDrawObj& obj, OutputRounding rounding) {
            const CRect r = OutputRect(obj, sources[i].cx, sources[i].cy, rounding);
            return CRect(int(r.left * sx), int(r.top * sy), int(r.right * sx), int(r.bottom * sy));
        };

        // The turned text: its words run down a column about its centre.
        const CRect t = onOutput(*text, OutputRounding::Text);
        const CPoint tc = t.CenterPoint();
        const int hw = int(t.Width() / 2.0 * sy / sx), hh = int(t.Height() / 2.0 * sx / sy);
        const Ink words = InkIn(img, CRect(tc.x - hh - 4, tc.y - hw - 4, tc.x + hh + 4, tc.y + hw + 4), 120);
        EXPECT_GT(words.count, 20) << i;
        if (i == 0) {
            EXPECT_GT(words.maxY - words.minY, 2 * (words.maxX - words.minX));
        }

        // The picture, paler for its transparency but there.
        const CRect p = onOutput(*image, OutputRounding::Image);
        const Ink picture = InkIn(img, p, 30);
        EXPECT_GT(picture.count, p.Width() * p.Height() * 2 / 3) << i;
        // Its sky, 60 % of the example's over the grey.
        const QColor sky = ExamplePicture().pixelColor(320, 4);
        const COLORREF stamped = ColorAt(img, (picture.minX + picture.maxX) / 2, picture.minY + 1);
        EXPECT_NEAR(GetRValue(stamped), 0.6 * sky.red() + 0.4 * 128, 20) << i;
        EXPECT_NEAR(GetBValue(stamped), 0.6 * sky.blue() + 0.4 * 128, 20) << i;

        // Far from every object the picture stays grey.
        EXPECT_EQ(ColorAt(img, 396, 296), kGrey) << i;
        EXPECT_EQ(ColorAt(img, 396, 4), kGrey) << i;
    }
}

// The main dialog on both pages at its smallest size, for a look.
TEST_F(EndToEnd, GrabsOfBothPagesAtTheSmallestSize) {
    const QString dir = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(dir);
    EXPECT_EQ(Dlg().size(), QSize(CTessivarDlg::kMinWidth, CTessivarDlg::kMinHeight));
    ClickTab(0);
    EXPECT_TRUE(Dlg().grab().save(dir + QStringLiteral("/ombrevane_select_min.png")));
    ClickTab(1);
    ASSERT_EQ(Dlg().TabCtrl()->GetCurSel(), 1);
    EXPECT_TRUE(Dlg().grab().save(dir + QStringLiteral("/ombrevane_batch_min.png")));
    // The image panel on show too.
    Click("addImage");
    EXPECT_TRUE(Dlg().grab().save(dir + QStringLiteral("/ombrevane_batch_image_min.png")));
}
