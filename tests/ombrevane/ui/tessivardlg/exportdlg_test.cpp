/*
 * Drives the export option dialog the way a user would and checks its defaults on an empty
 * profile, the enabling rules that tie the resize, aspect-ratio and restrict controls together,
 * the example file names, the JPEG quality sub-dialog, folder choice, Start's validation, and the
 * batch export with its cancel path. Each fixture gets a fresh CTestProfile and records message
 * boxes through CScriptedMessageBoxes. Store and Stored reach the "Export Option" section
 * directly, so tests can seed settings before opening the dialog and check what Start wrote
 * afterwards. Folder browsing goes through FakeBrowser, installed by ScopedBrowser. The last two
 * tests open the dialog from CTessivarDlg's Export button and check that typed values last between
 * openings.
 */
#include "common/progresswindow.h"
#include "common/widgets/progresspopup.h"
#include "common/widgets/qualitydlg.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/dialogs/exportoptiondlg.h"
#include "ombrevane/ui/tessivardlg.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "platform/profile/profile.h"
#include "platform/widgets/richtooltip.h"
#include "tests/support/pictures.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/widgetinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace ombrevane;

namespace {

// Seeds one setting so the next Open reads it as stored. The ASSERT fails the test if the profile
// write fails.
void Store(const char* key, const char* value) {
    ASSERT_TRUE(
        CProfile::WriteProfileString(QStringLiteral("Export Option"), QLatin1String(key), QLatin1String(value)));
}
// Reads one setting back. The tests expect QString() for a key that was never written, which is
// how they show that Cancel or a refused Start saved nothing.
QString Stored(const char* key) {
    return CProfile::GetProfileString(QStringLiteral("Export Option"), QLatin1String(key));
}

// The dialog over a fresh profile, with the pictures and objects a test
// gives it.
struct ExportFixture {
    ExportFixture() = default;
    // The two lambdas capture this and hand the dialog the fixture's current rows and objects, so
    // the fixture must outlive the dialog. In every test, f is declared before dlg and is
    // therefore destroyed after it. Waiting for exposure lets the clicks and key presses that
    // follow reach a mapped window.
    std::unique_ptr<CExportOptionDlg> Open() {
        auto dlg = std::make_unique<CExportOptionDlg>([this] { return rows; }, [this] { return objects; });
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    std::vector<BatchRow> rows;
    // Borrowed pointers: the export test points at a CDrawText on its own stack that lives through
    // the run.
    std::vector<const CDrawObj*> objects;
};

// Moves the selection with keys rather than setCurrentIndex, so the change arrives as user input.
// Home goes to index 0, then one Down per step; index 5 (PNG), for example, is Home followed by
// five Downs.
void SelectFormat(CExportOptionDlg& d, int index) {
    // As a user picks it from the drop-down list.
    QComboBox* list = d.FormatList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), index);
}

}  // namespace

// With nothing stored, the dialog starts with the specify-folder choice and an empty read-only
// folder, kept names with "Photo" greyed, the first of eight formats with "###" in the example,
// and resize off.
TEST(ExportOptionDlg, FirstStartWithAnEmptyProfile) {
    ExportFixture f;
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Export option"));
    EXPECT_TRUE(d.SpecifyFolderRadio()->isChecked());
    EXPECT_TRUE(d.FolderEdit()->text().isEmpty());
    EXPECT_TRUE(d.FolderEdit()->isReadOnly());
    EXPECT_TRUE(d.SelectFolderButton()->isEnabled());
    EXPECT_TRUE(d.KeepNameRadio()->isChecked());
    EXPECT_EQ(d.PrefixEdit()->text(), QStringLiteral("Photo"));
    EXPECT_FALSE(d.PrefixEdit()->isEnabled());
    EXPECT_EQ(d.FormatList()->currentIndex(), 0);
    EXPECT_EQ(d.FormatList()->count(), 8);
    EXPECT_EQ(d.FormatList()->itemText(4), QStringLiteral("TIFF(Tagged Image File Format)"));
    EXPECT_EQ(d.ExampleLabel()->text(), QStringLiteral("Example:Photo0000.###,Photo0001.###,Photo0002.###,..."));
    EXPECT_FALSE(d.OptionButton()->isEnabled());
    EXPECT_FALSE(d.ResizeCheck()->isChecked());
    EXPECT_EQ(d.WidthEdit()->text(), QStringLiteral("800"));
    EXPECT_EQ(d.HeightEdit()->text(), QStringLiteral("600"));
    EXPECT_EQ(d.UnitList()->currentIndex(), 0);
    EXPECT_TRUE(d.AllowStretchCheck()->isChecked());
    EXPECT_FALSE(d.AspectRatioCheck()->isChecked());
    EXPECT_TRUE(d.RestrictWidthCheck()->isChecked());
    EXPECT_FALSE(d.RestrictHeightCheck()->isChecked());
    EXPECT_EQ(d.QualityList()->currentIndex(), 1);
    EXPECT_EQ(d.QualityList()->currentText(), QStringLiteral("Middle(Normal)"));
    EXPECT_TRUE(d.UprightCheck()->isChecked());
    EXPECT_TRUE(d.UprightCheck()->isEnabled());
    // Resize off: everything that depends on it is greyed.
    for (QWidget* w : std::initializer_list<QWidget*>{
             d.WidthEdit(), d.HeightEdit(), d.UnitList(), d.AllowStretchCheck(), d.AspectRatioCheck(),
             d.RestrictWidthCheck(), d.RestrictHeightCheck(), d.QualityList(), d.QualityLabel()})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // The JPEG options hold 90 and 72 by 72 even while the Option button is greyed.
    EXPECT_EQ(d.Options().m_nJpegQuality, 90);
    EXPECT_EQ(d.Options().m_nXResolution, 72);
    EXPECT_EQ(d.Options().m_nYResolution, 72);
    // The restrict checks carry their rich tooltips.
    EXPECT_TRUE(d.ToolTip()->ToolHtml(d.RestrictWidthCheck()).contains(QStringLiteral("Ignore image width.")));
    EXPECT_TRUE(d.ToolTip()->ToolHtml(d.RestrictHeightCheck()).contains(QStringLiteral("Ignore image height.")));
}

// With resize, aspect ratio and restrict width stored as on, the width edit opens closed: the
// restricted side's edit is disabled, and the other side's edit stays open.
TEST(ExportOptionDlg, StoredSettingsAndTheEnablingRulesOfClicks) {
    ExportFixture f;
    Store("ResizeImage", "1");
    Store("AspectRatio", "1");
    Store("RestrictWidth", "1");
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    EXPECT_TRUE(d.ResizeCheck()->isChecked());
    EXPECT_TRUE(d.AspectRatioCheck()->isChecked());
    EXPECT_FALSE(d.WidthEdit()->isEnabled());
    EXPECT_TRUE(d.HeightEdit()->isEnabled());
    EXPECT_TRUE(d.RestrictWidthCheck()->isEnabled());
    EXPECT_TRUE(d.RestrictHeightCheck()->isEnabled());
    EXPECT_TRUE(d.QualityList()->isEnabled());

    // "Restrict height": the pair flips and the typed height... stays; the
    // width edit opens, the height edit closes.
    Retype(d.HeightEdit(), QStringLiteral("480"));
    // The two restrict checks behave as a pair of radio choices: ticking one clears the other and
    // swaps which edit is disabled, and the value already typed in the edit that closes is kept.
    Tick(d.RestrictHeightCheck());
    EXPECT_TRUE(d.RestrictHeightCheck()->isChecked());
    EXPECT_FALSE(d.RestrictWidthCheck()->isChecked());
    EXPECT_TRUE(d.WidthEdit()->isEnabled());
    EXPECT_FALSE(d.HeightEdit()->isEnabled());
    EXPECT_EQ(d.HeightEdit()->text(), QStringLiteral("480"));
    // Typing a width and then clicking "Restrict width" keeps the width.
    Retype(d.WidthEdit(), QStringLiteral("1024"));
    Tick(d.RestrictWidthCheck());
    EXPECT_TRUE(d.RestrictWidthCheck()->isChecked());
    EXPECT_FALSE(d.RestrictHeightCheck()->isChecked());
    EXPECT_EQ(d.WidthEdit()->text(), QStringLiteral("1024"));
    // A click on the set box leaves it set.
    Tick(d.RestrictWidthCheck());
    EXPECT_TRUE(d.RestrictWidthCheck()->isChecked());

    // Aspect ratio off: restrict checks grey, both edits open.
    Tick(d.AspectRatioCheck());
    EXPECT_FALSE(d.AspectRatioCheck()->isChecked());
    EXPECT_FALSE(d.RestrictWidthCheck()->isEnabled());
    EXPECT_TRUE(d.WidthEdit()->isEnabled());
    EXPECT_TRUE(d.HeightEdit()->isEnabled());
    // Resize off: all of it greys.
    Tick(d.ResizeCheck());
    EXPECT_FALSE(d.ResizeCheck()->isChecked());
    EXPECT_FALSE(d.WidthEdit()->isEnabled());
    EXPECT_FALSE(d.QualityLabel()->isEnabled());
    EXPECT_FALSE(d.AspectRatioCheck()->isEnabled());

    // Names and folders.
    Tick(d.SpecifyNameRadio());
    EXPECT_TRUE(d.PrefixEdit()->isEnabled());
    Tick(d.KeepFolderRadio());
    EXPECT_FALSE(d.FolderEdit()->isEnabled());
    EXPECT_FALSE(d.SelectFolderButton()->isEnabled());
    Tick(d.SpecifyFolderRadio());
    EXPECT_TRUE(d.SelectFolderButton()->isEnabled());
    // Cancel saves nothing.
    QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    // Cancel rejects the dialog. ResizeWidth stays unstored even though ResizeImage was stored
    // before opening.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(Stored("ResizeWidth"), QString());
}

TEST(ExportOptionDlg, ExampleLabelFollowsFormatAndPrefix) {
    ExportFixture f;
    // The stored index 9 falls outside the eight entries, so the list shows no selection (-1) and
    // the example is blank.
    Store("SaveFormat", "9");  // outside the list: no selection, no example
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    EXPECT_EQ(d.FormatList()->currentIndex(), -1);
    EXPECT_TRUE(d.ExampleLabel()->text().isEmpty());
    // The expected extension per index; index 0 shows "###" instead of an extension. Only index 1
    // (JPG) enables the Option button.
    const char* ext[] = {"###", "JPG", "GIF", "BMP", "TIF", "PNG", "PCX", "TGA"};
    for (int i = 0; i < 8; ++i) {
        SelectFormat(d, i);
        EXPECT_EQ(d.ExampleLabel()->text(),
                  QStringLiteral("Example:Photo0000.%1,Photo0001.%1,Photo0002.%1,...").arg(QLatin1String(ext[i])));
        EXPECT_EQ(d.OptionButton()->isEnabled(), i == 1) << i;
    }
    // Every change of the prefix text shows at once, kept names or not.
    Tick(d.SpecifyNameRadio());
    // The prefix is put into the example as typed: "%1" in it is not replaced by the extension.
    // The format is still TGA, from the last pass of the loop.
    Retype(d.PrefixEdit(), QStringLiteral("Trip%1_"));
    EXPECT_EQ(d.ExampleLabel()->text(), QStringLiteral("Example:Trip%1_0000.TGA,Trip%1_0001.TGA,Trip%1_0002.TGA,..."));
}

// Option for JPEG opens CQualityDlg modally. The first pass rejects and the second accepts, each
// after changing quality to 75 and X resolution to 300. Reject keeps 90 and 72; accept takes 75
// and 300. Y stays at 72 because it is never edited.
TEST(ExportOptionDlg, OptionRunsTheQualityDialogForJpeg) {
    ExportFixture f;
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    SelectFormat(d, 1);
    for (bool ok : {false, true}) {
        bool seen = false;
        // The timer is queued before the click and runs inside the modal dialog's event loop.
        // mouseClick returns only after that dialog has closed, so the checks of seen and Options
        // follow the answer.
        QTimer::singleShot(0, &d, [&seen, ok] {
            auto* q = qobject_cast<CQualityDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(q, nullptr);
            seen = true;
            EXPECT_EQ(q->QualityEdit()->value(), 90);
            EXPECT_EQ(q->XResolutionEdit()->value(), 72);
            q->QualityEdit()->setValue(75);
            q->XResolutionEdit()->setValue(300);
            if (ok)
                q->accept();
            else
                q->reject();
        });
        QTest::mouseClick(d.OptionButton(), Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_EQ(d.Options().m_nJpegQuality, ok ? 75 : 90);
        EXPECT_EQ(d.Options().m_nXResolution, ok ? 300 : 72);
        EXPECT_EQ(d.Options().m_nYResolution, 72);
    }
}

namespace {

// FakeBrowser is a free function, so what it was called with and what it should return live in
// these file-scope strings. Each test sets s_browserAnswer before the click.
QString s_browserTitle, s_browserStart, s_browserAnswer;
// Records the title and start folder of the call and returns the prepared answer. An empty answer
// is the cancel case, which leaves the folder edit unchanged.
QString FakeBrowser(QWidget*, const QString& title, const QString& start) {
    s_browserTitle = title;
    s_browserStart = start;
    return s_browserAnswer;
}

// Installs FakeBrowser and puts the previous browser back on destruction, which also happens when
// an ASSERT ends a test early.
struct ScopedBrowser {
    ScopedBrowser() : previous(CExportOptionDlg::InstallFolderBrowser(&FakeBrowser)) {}
    ~ScopedBrowser() { CExportOptionDlg::InstallFolderBrowser(previous); }
    CExportOptionDlg::FolderBrowser previous;
};

}  // namespace

// The first browse starts in Documents with the export title, and its empty answer leaves the edit
// blank. A real answer fills the edit, and the next browse starts from that folder.
TEST(ExportOptionDlg, SelectFolderStartsInDocumentsAndCancelChangesNothing) {
    ExportFixture f;
    ScopedBrowser browser;
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    s_browserAnswer.clear();
    QTest::mouseClick(d.SelectFolderButton(), Qt::LeftButton);
    EXPECT_EQ(s_browserTitle, QStringLiteral("Select export folder for images."));
    EXPECT_EQ(s_browserStart, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_TRUE(d.FolderEdit()->text().isEmpty());

    QTemporaryDir out;
    s_browserAnswer = out.path();
    QTest::mouseClick(d.SelectFolderButton(), Qt::LeftButton);
    EXPECT_EQ(d.FolderEdit()->text(), out.path());
    QTest::mouseClick(d.SelectFolderButton(), Qt::LeftButton);
    EXPECT_EQ(s_browserStart, out.path());  // the remembered folder
}

TEST(ExportOptionDlg, EnterStartsEscCancelsAndStartValidates) {
    ExportFixture f;
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    // Enter in an edit is Start: the empty output folder is refused, and the
    // dialog stays.
    Tick(d.ResizeCheck());
    d.HeightEdit()->setFocus();
    QTest::keyClick(d.HeightEdit(), Qt::Key_Return);
    ASSERT_EQ(f.boxes.Count(), 1);
    EXPECT_EQ(f.boxes.Last().text, QStringLiteral("You must specify output folder!"));
    EXPECT_TRUE(d.isVisible());

    ScopedBrowser browser;
    QTemporaryDir out;
    s_browserAnswer = out.path();
    QTest::mouseClick(d.SelectFolderButton(), Qt::LeftButton);
    // Start checks in order: folder, then prefix (with "specify name"), then pictures. Each
    // failure adds a box, three in all, and keeps the dialog open without writing a file.
    Tick(d.SpecifyNameRadio());
    Retype(d.PrefixEdit(), QString());
    QTest::mouseClick(d.StartButton(), Qt::LeftButton);
    EXPECT_EQ(f.boxes.Last().text, QStringLiteral("You must specify filename prefix!"));
    Retype(d.PrefixEdit(), QStringLiteral("Mark"));
    QTest::mouseClick(d.StartButton(), Qt::LeftButton);
    EXPECT_EQ(f.boxes.Last().text, QStringLiteral("You must select image file at first!"));
    EXPECT_EQ(f.boxes.Count(), 3);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    // Escape rejects the dialog and hides it.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// A prefix that names another folder is refused before the run, and the
// prefix is the field left to mend.
TEST(ExportOptionDlg, StartRefusesAPrefixThatNamesAFolder) {
    ExportFixture f;
    QTemporaryDir out;
    // One row whose file would go to the chosen folder, so only the prefix can stop the run.
    f.rows = {BatchRow{QStringLiteral("a.png"), out.filePath(QStringLiteral("a.png"))}};
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    ScopedBrowser browser;
    s_browserAnswer = out.path();
    QTest::mouseClick(d.SelectFolderButton(), Qt::LeftButton);
    Tick(d.SpecifyNameRadio());
    // "../Mark" contains "/", so Start refuses it with a box. LastResult is still set, with stop
    // NotStarted. Focus goes to the prefix edit, and no SavePrifix value is stored.
    Retype(d.PrefixEdit(), QStringLiteral("../Mark"));
    QTest::mouseClick(d.StartButton(), Qt::LeftButton);
    ASSERT_EQ(f.boxes.Count(), 1);
    EXPECT_TRUE(f.boxes.Last().text.startsWith(QStringLiteral("The filename prefix can't contain \"/\"")));
    ASSERT_TRUE(d.LastResult().has_value());
    EXPECT_EQ(d.LastResult()->stop, CBatchExporter::Stop::NotStarted);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.PrefixEdit()->hasFocus());
    EXPECT_TRUE(Stored("SavePrifix").isEmpty());  // nothing stored
}

// The dialog's size does not follow its texts: a long prefix typed or read
// back from the profile leaves it as wide as with the default prefix.
TEST(ExportOptionDlg, ALongPrefixLeavesTheDialogItsSize) {
    // The same 300-character prefix is used twice: typed into the dialog, then stored and read
    // back at the next opening.
    const QString longPrefix(300, u'W');
    QSize normal;
    {
        ExportFixture f;
        auto dlg = f.Open();
        normal = dlg->size();
        Tick(dlg->SpecifyNameRadio());
        Retype(dlg->PrefixEdit(), longPrefix);
        QApplication::processEvents();
        EXPECT_EQ(dlg->size(), normal);
        // The full prefix stays reachable through the example label's tooltip while the dialog
        // keeps its size.
        EXPECT_TRUE(dlg->ExampleLabel()->toolTip().contains(longPrefix));
    }
    ExportFixture f;
    Store("SavePrifix", longPrefix.toLatin1().constData());
    auto dlg = f.Open();
    EXPECT_EQ(dlg->size(), normal);
    // The Start button's top-right corner is mapped into dialog coordinates; an x no greater than
    // the dialog's width means the button is not cut off on the right.
    EXPECT_LE(dlg->StartButton()->mapTo(dlg.get(), QPoint(dlg->StartButton()->width(), 0)).x(), dlg->width());
}

TEST(ExportOptionDlg, StartExportsStampedPicturesAndSavesTheSettings) {
    ExportFixture f;
    QTemporaryDir src, out;
    // Three grey pictures, one of them turned.
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("pic%1.bmp").arg(i);
        CxImage img = Make24(200, 100, [](int, int) { return RGB(128, 128, 128); });
        ASSERT_TRUE(ximage::SaveFormat(img, src.filePath(name), ImageFormat::Bmp));
        f.rows.push_back(BatchRow{name, src.filePath(name), i == 2 ? QuarterTurn::Right : QuarterTurn::None});
    }
    // A text watermark on a blue box in the top-left corner.
    CDrawText text;
    text.m_strText = QStringLiteral("W");
    // The box is placed in pixel units on both axes and is fully opaque (opacity 255), so its
    // colour is clear in the output.
    text.m_rcAnchored = {10, 10, 60, 40};
    text.m_nHUnit = text.m_nVUnit = UnitPixels;
    text.m_crBack = RGB(0, 0, 255);
    text.m_crText = RGB(255, 255, 255);
    text.m_nOpacity = 255;
    f.objects.push_back(&text);

    ScopedBrowser browser;
    s_browserAnswer = out.path();
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    QTest::mouseClick(d.SelectFolderButton(), Qt::LeftButton);
    Tick(d.SpecifyNameRadio());
    // PNG at 100 by 50, with Upright unticked from its default of on, which makes the later
    // Upright value "0".
    SelectFormat(d, 5);  // PNG
    Tick(d.ResizeCheck());
    Retype(d.WidthEdit(), QStringLiteral("100"));
    Retype(d.HeightEdit(), QStringLiteral("50"));
    Tick(d.UprightCheck());
    QTest::mouseClick(d.StartButton(), Qt::LeftButton);

    ASSERT_TRUE(d.LastResult().has_value());
    EXPECT_EQ(d.LastResult()->written, 3);
    // After a successful run the dialog stays open and enabled and reports one box that starts
    // with the count and folder.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isEnabled());
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    // Names come from the default "Photo" prefix, numbered from 0000.
    EXPECT_EQ(files, (QStringList{"Photo0000.PNG", "Photo0001.PNG", "Photo0002.PNG"}));
    ASSERT_EQ(f.boxes.Count(), 1);
    EXPECT_TRUE(f.boxes.Last().text.startsWith(QStringLiteral("3 files saved to [")));
    for (int i = 0; i < 3; ++i) {
        CxImage img;
        ASSERT_TRUE(ximage::Load(img, out.filePath(files[i]))) << i;
        // Resized to 100 x 50 (the turned one too); stamped where the box
        // lies, grey elsewhere.
        EXPECT_EQ(img.GetWidth(), 100u) << i;
        EXPECT_EQ(img.GetHeight(), 50u) << i;
        // The pixel at (15, 7) is expected inside the stamped blue box and is checked with
        // thresholds. The pixel at (80, 40) is expected outside it and must match the grey
        // exactly.
        const COLORREF box = ColorAt(img, 15, 7);
        EXPECT_GT(GetBValue(box), 150) << i;
        EXPECT_LT(GetRValue(box), 100) << i;
        EXPECT_EQ(ColorAt(img, 80, 40), RGB(128, 128, 128)) << i;
    }
    // Start wrote the settings.
    EXPECT_EQ(Stored("SaveFormat"), QStringLiteral("5"));
    EXPECT_EQ(Stored("SaveFolder"), out.path());
    EXPECT_EQ(Stored("SavePrifix"), QStringLiteral("Photo"));
    EXPECT_EQ(Stored("ResizeImage"), QStringLiteral("1"));
    EXPECT_EQ(Stored("ResizeWidth"), QStringLiteral("100"));
    EXPECT_EQ(Stored("Upright"), QStringLiteral("0"));

    // A second Start numbers on.
    QTest::mouseClick(d.StartButton(), Qt::LeftButton);
    // Six files after the second run shows that the numbering went on past 0002 and did not
    // overwrite the first three.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 6);
}

// Cancel in the program's own progress window: the pictures in preparation
// take a moment to stop, and meanwhile the window stays up, its Cancel
// disabled, saying so; then it goes and the closing message says the run
// was cancelled.
TEST(ExportOptionDlg, CancelKeepsTheWindowUpSayingTheExportStops) {
    ExportFixture f;
    QTemporaryDir src, out;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("pic%1.bmp").arg(i);
        CxImage img = Make24(64, 48, [](int, int) { return RGB(90, 90, 90); });
        ASSERT_TRUE(ximage::SaveFormat(img, src.filePath(name), ImageFormat::Bmp));
        f.rows.push_back(BatchRow{name, src.filePath(name)});
    }
    // The popup is installed as the program's progress window for the scope of the test, so the
    // export reports to it and the test can press its Cancel.
    CProgressPopup popup(nullptr, QStringLiteral("Progress"), false, false);
    const ScopedInstall<IProgressWindow> install(InstallProgressWindow, &popup);
    ScopedBrowser browser;
    s_browserAnswer = out.path();
    auto dlg = f.Open();
    CExportOptionDlg& d = *dlg;
    QTest::mouseClick(d.SelectFolderButton(), Qt::LeftButton);

    // What the window shows each time its text is drawn.
    struct Seen {
        QString text;
        bool shown, cancelEnabled;
    };
    // An application-wide filter that sees Paint events for QLabels whose window is the popup. It
    // returns false, so painting goes on as usual; the destructor removes the filter.
    struct PaintWatch : QObject {
        PaintWatch(CProgressPopup& p) : popup(p) { qApp->installEventFilter(this); }
        ~PaintWatch() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* label = qobject_cast<QLabel*>(watched);
            if (event->type() == QEvent::Paint && label && label->window() == &popup)
                seen.push_back({label->text(), popup.isVisible(), popup.CancelButton()->isEnabled()});
            return false;
        }
        CProgressPopup& popup;
        std::vector<Seen> seen;
    } watch(popup);
    const std::vector<Seen>& seen = watch.seen;
    // Pressed at the run's first pump.
    QTimer::singleShot(0, &popup, [&] {
        ASSERT_TRUE(popup.isVisible());
        QTest::mouseClick(popup.CancelButton(), Qt::LeftButton);
        EXPECT_TRUE(popup.isVisible());
        EXPECT_FALSE(popup.CancelButton()->isEnabled());
    });
    QTest::mouseClick(d.StartButton(), Qt::LeftButton);

    ASSERT_TRUE(d.LastResult().has_value());
    EXPECT_EQ(d.LastResult()->stop, CBatchExporter::Stop::Cancelled);
    // The stopping text must have been painted at least once while the popup was shown and Cancel
    // was disabled. The failure message prints how many paints were recorded.
    const auto stopping = std::find_if(
        seen.begin(), seen.end(), [](const Seen& s) { return s.text == QStringLiteral("Stopping the export..."); });
    ASSERT_NE(stopping, seen.end()) << seen.size();
    EXPECT_TRUE(stopping->shown);
    EXPECT_FALSE(stopping->cancelEnabled);
    // When the run ends, the popup is gone, the dialog is usable again, and a single box starts
    // with the cancellation line followed by CRLF.
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(d.isEnabled());
    ASSERT_EQ(f.boxes.Count(), 1);
    EXPECT_TRUE(f.boxes.Last().text.startsWith(QStringLiteral("The export was cancelled.\r\n")));
    // The next run starts with Cancel to press.
    EXPECT_TRUE(popup.GoModal(QStringLiteral("Export Progress")));
    EXPECT_TRUE(popup.CancelButton()->isEnabled());
    popup.EndTask();
}

// CTessivarDlg emits ExportDialogOpened with the option dialog. The queued lambda runs once that
// dialog is up, tries Start, and closes the dialog.
TEST(TessivarDlg, ExportButtonOpensTheOptionsOverThePages) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    CTessivarDlg dlg;
    dlg.show();
    bool opened = false;
    QObject::connect(&dlg, &CTessivarDlg::ExportDialogOpened, &dlg, [&opened](CExportOptionDlg* d) {
        opened = true;
        // Start with the pages' (still empty) list of pictures, then close.
        QTimer::singleShot(0, d, [d] {
            // With "keep folder" chosen, Start does not ask for an output folder, so the first
            // refusal is the empty picture list.
            d->SpecifyFolderRadio()->click();
            Tick(d->KeepFolderRadio());
            QTest::mouseClick(d->StartButton(), Qt::LeftButton);
            d->reject();
        });
    });
    QTest::mouseClick(dlg.ExportButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("You must select image file at first!"));
}

// What the user typed survives Cancel and Esc while the program runs: the
// dialog opens again with it; only Start stores it in the profile.
TEST(TessivarDlg, TheExportDialogKeepsWhatWasTypedUntilTheProgramCloses) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    ScopedBrowser browser;
    QTemporaryDir out;
    s_browserAnswer = out.path();
    CTessivarDlg dlg;
    dlg.show();
    // One lambda per opening, in order: the first types and cancels, the second checks what was
    // typed and leaves with Escape, and the third checks the value typed on the second visit.
    std::vector<std::function<void(CExportOptionDlg*)>> visits = {
        [](CExportOptionDlg* d) {
            Tick(d->SpecifyNameRadio());
            Retype(d->PrefixEdit(), QStringLiteral("Trip"));
            QTest::mouseClick(d->SelectFolderButton(), Qt::LeftButton);
            QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
        },
        [](CExportOptionDlg* d) {
            EXPECT_TRUE(d->SpecifyNameRadio()->isChecked());
            EXPECT_TRUE(d->PrefixEdit()->isEnabled());
            EXPECT_EQ(d->PrefixEdit()->text(), QStringLiteral("Trip"));
            EXPECT_EQ(d->FolderEdit()->text(), s_browserAnswer);
            Retype(d->PrefixEdit(), QStringLiteral("Trip2"));
            QTest::keyClick(d, Qt::Key_Escape);
        },
        [](CExportOptionDlg* d) {
            EXPECT_EQ(d->PrefixEdit()->text(), QStringLiteral("Trip2"));
            QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
        },
    };
    size_t visit = 0;
    QObject::connect(&dlg, &CTessivarDlg::ExportDialogOpened, &dlg,
                     [&](CExportOptionDlg* d) { QTimer::singleShot(0, d, [&, d] { visits[visit++](d); }); });
    // Each click returns once that visit has closed the dialog, so three clicks run the three
    // visits in order.
    for (size_t i = 0; i < visits.size(); ++i) QTest::mouseClick(dlg.ExportButton(), Qt::LeftButton);
    EXPECT_EQ(visit, visits.size());
    // Nothing reached the profile.
    EXPECT_EQ(Stored("SavePrifix"), QString());
    EXPECT_EQ(Stored("SaveFolder"), QString());
}
