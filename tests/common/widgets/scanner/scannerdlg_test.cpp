// The scanner's own settings window, driven as a user does through the
// virtual test scanner: fields built from its options, scans that come out
// as set, feeders, failures with the scanner's reason, and Cancel.

#include "common/widgets/scannerdlg.h"

#include "common/acquire/twainacquirer.h"
#include "common/widgets/progresspopup.h"
#include "common/widgets/qtsourcechooser.h"
#include "platform/image/ximage.h"
#include "platform/scanner/scannerdevice.h"

#include "tests/support/sanetestconfig.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/whenmodal.h"
#include "tests/support/widgetinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

#include <signal.h>

namespace {

// Keeps what each page looked like.
class CPageKeeper : public CTwainAcquirer {
public:
    CPageKeeper() : CTwainAcquirer(true) {}
    // One record per kept page: pixel width and height, bits per pixel, and the horizontal
    // resolution that the acquirer reports with the image.
    struct Kept {
        int width, height, bpp;
        double dpi;
    };
    std::vector<Kept> pages;
    std::function<void(int)> onPage;  // after page n (from 1) was kept
    // Returned by ShouldClose, and no test here changes it.
    bool closeWhenDone = true;

protected:
    bool ShouldClose() override { return closeWhenDone; }
    // Called once per scanned page. The page is stored before onPage runs, so onPage(2) fires with
    // two pages already kept, which the driver-stopping test depends on.
    void CopyImage(const CxImage& image, const TwainImageInfo& info) override {
        pages.push_back({int(image.GetWidth()), int(image.GetHeight()), int(image.GetBpp()), info.xResolution});
        if (onPage) onPage(int(pages.size()));
    }
};

// Chooses the entry `text` of a closed combo box with the keyboard.
void Choose(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    // findText gives -1 for a missing entry; the fatal assert then ends this helper with a named
    // failure instead of stepping forever.
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    combo->setFocus();
    // Home moves to the first entry, and each Down moves one entry at a time, so every
    // intermediate choice reaches the window as it would from a user's keys.
    QTest::keyClick(combo, Qt::Key_Home);
    while (combo->currentIndex() < target) QTest::keyClick(combo, Qt::Key_Down);
    // Confirms that the stepping landed exactly on the entry, not past it.
    ASSERT_EQ(combo->currentText(), text);
}

// Types a number into a spin box and confirms it.
template <class Spin>
void Type(Spin* spin, const QString& text) {
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    // Selecting all first makes the typed text replace the old value instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, text);
    // Return commits the typed value, which the tests expect to reach the device straight away.
    QTest::keyClick(spin, Qt::Key_Return);
}

// Members are built in declaration order and destroyed in reverse, so each install guard
// uninstalls its chooser or progress window before that object goes.
class ScannerDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // When the virtual scanner setup is unavailable, the whole test is skipped before any
        // configuration is written.
        if (const QString why = CSaneTestConfig::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        // The configuration is built here, not in a member initialiser, so that a derived
        // fixture's constructor can first replace m_extra.
        m_config = std::make_unique<CSaneTestConfig>(m_extra);
    }
    // Runs `Acquire` with `user` acting on the scanner window it shows.
    static bool AcquireWith(CPageKeeper& acq, const std::function<void(CScannerDlg&)>& user, int count = -1) {
        // The watcher is set up before Acquire, because the scanner window only shows inside
        // Acquire and `user` must act on it then.
        CWhenModal<CScannerDlg> window(user);
        const bool started = acq.Acquire(count);
        EXPECT_TRUE(window.Seen()) << "the scanner window did not show";
        return started;
    }
    static void Scan(CScannerDlg& dlg) { QTest::mouseClick(dlg.ScanButton(), Qt::LeftButton); }

    // The default extra configuration line, which slows reads once a test ticks the read-delay
    // option; this makes room to cancel a scan or stop its driver partway through.
    QByteArray m_extra = "read-delay-duration 20000\n";
    std::unique_ptr<CSaneTestConfig> m_config;
    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CQtSourceChooser m_chooser;
    ScopedInstall<ISourceChooser> m_chooserGuard{InstallSourceChooser, &m_chooser};
    CProgressPopup m_progress{nullptr, "Progress", false, false};
    ScopedInstall<IProgressWindow> m_progressGuard{InstallProgressWindow, &m_progress};
};

TEST_F(ScannerDlgTest, FieldsComeFromTheOptionsAndFollowAChange) {
    CScannerDevice dev;
    ASSERT_TRUE(dev.Open("test:0"));
    ASSERT_TRUE(dev.SetMode("Gray"));
    // The window is given the open device and a four-part description; the title is taken from its
    // second and third parts.
    CScannerDlg dlg(dev, {"test:0", "Noname", "frontend-tester", "virtual device"});
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Scan from Noname frontend-tester");

    auto* mode = qobject_cast<QComboBox*>(dlg.Field("mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->currentText(), "Gray");
    auto* resolution = qobject_cast<QDoubleSpinBox*>(dlg.Field("resolution"));
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->suffix(), " dpi");
    // The field limits shown by the window follow the test scanner's option ranges, for example a
    // maximum of 1200 dpi and 200 mm for each edge.
    EXPECT_DOUBLE_EQ(resolution->maximum(), 1200.0);
    auto* depth = qobject_cast<QComboBox*>(dlg.Field("depth"));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->currentText(), "8");
    auto* source = qobject_cast<QComboBox*>(dlg.Field("source"));
    ASSERT_NE(source, nullptr);
    EXPECT_GE(source->findText("Automatic Document Feeder"), 0);
    for (const char* edge : {"tl-x", "tl-y", "br-x", "br-y"}) {
        auto* spin = qobject_cast<QDoubleSpinBox*>(dlg.Field(edge));
        ASSERT_NE(spin, nullptr) << edge;
        EXPECT_TRUE(spin->isVisible()) << edge;
        EXPECT_EQ(spin->suffix(), " mm");
        EXPECT_DOUBLE_EQ(spin->maximum(), 200.0);
    }
    // An option that does not apply now is hidden, and comes with the
    // change that makes it apply.
    QWidget* threePass = dlg.Field("three-pass");
    ASSERT_NE(threePass, nullptr);
    EXPECT_FALSE(threePass->isVisible());
    // A choice in the window is sent to the device at once, which is why the hidden three-pass
    // option shows right after it.
    Choose(mode, "Color");
    EXPECT_EQ(dev.GetString("mode").value_or(""), "Color");
    EXPECT_TRUE(threePass->isVisible());

    // The wheel over a field without the focus leaves it as it is.
    resolution->clearFocus();
    const double before = resolution->value();
    // A vertical delta of 120 is one wheel notch; since the field does not have the focus, it must
    // not change.
    QWheelEvent wheel(QPointF(5, 5), resolution->mapToGlobal(QPointF(5, 5)), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(resolution, &wheel);
    EXPECT_DOUBLE_EQ(resolution->value(), before);

    Type(resolution, "150");
    EXPECT_DOUBLE_EQ(dev.GetNumber("resolution").value_or(0), 150.0);
    Choose(depth, "16");
    EXPECT_DOUBLE_EQ(dev.GetNumber("depth").value_or(0), 16.0);
    auto* brx = qobject_cast<QDoubleSpinBox*>(dlg.Field("br-x"));
    Type(brx, "120");
    EXPECT_DOUBLE_EQ(dev.GetNumber("br-x").value_or(0), 120.0);
    // Changing fields must never raise a message box.
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(ScannerDlgTest, AScanComesOutAsSetInTheWindow) {
    struct Case {
        const char* mode;
        const char* depth;
        const char* dpi;
        int bpp;
    } cases[] = {{"Color", "8", "100", 24}, {"Gray", "8", "50", 8}, {"Gray", "1", "72", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.depth + " " + c.dpi);
        CPageKeeper acq;
        ASSERT_TRUE(acq.OpenSource("test:0"));
        const bool started = AcquireWith(acq, [&](CScannerDlg& dlg) {
            Choose(qobject_cast<QComboBox*>(dlg.Field("mode")), c.mode);
            Choose(qobject_cast<QComboBox*>(dlg.Field("depth")), c.depth);
            Type(qobject_cast<QDoubleSpinBox*>(dlg.Field("resolution")), c.dpi);
            Scan(dlg);
        });
        // The scan ran under the progress window and has ended.
        EXPECT_TRUE(started);
        EXPECT_FALSE(acq.IsSourceEnabled());
        ASSERT_EQ(acq.pages.size(), 1u);
        // The dpi is typed as text, so it is converted here to compare it with the reported
        // resolution.
        const double dpi = QString(c.dpi).toDouble();
        EXPECT_EQ(acq.pages[0].bpp, c.bpp);
        EXPECT_DOUBLE_EQ(acq.pages[0].dpi, dpi);
        // The test scanner's area is 40 x 50 mm.
        EXPECT_NEAR(acq.pages[0].width, 40 / 25.4 * dpi, 1.0);
        EXPECT_NEAR(acq.pages[0].height, 50 / 25.4 * dpi, 1.0);
        // section cuts off the " [N%]" that the popup appends to its title.
        EXPECT_EQ(m_progress.windowTitle().section(" [", 0, 0), "Scanning Progress");
        EXPECT_EQ(m_progress.GetText(), "Scanning page 1:\n[Noname frontend-tester]");
        EXPECT_TRUE(m_boxes.Texts().isEmpty());
    }
}

TEST_F(ScannerDlgTest, AFeederIsReadUntilItIsEmpty) {
    CPageKeeper acq;
    ASSERT_TRUE(acq.OpenSource("test:0"));
    AcquireWith(acq, [&](CScannerDlg& dlg) {
        Choose(qobject_cast<QComboBox*>(dlg.Field("source")), "Automatic Document Feeder");
        Scan(dlg);
    });
    // The test feeder holds ten pages, and reading stops when it runs empty, without an error box.
    EXPECT_EQ(acq.pages.size(), 10u);  // all it holds
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
    EXPECT_EQ(m_progress.GetText(), "Scanning page 10:\n[Noname frontend-tester]");
}

TEST_F(ScannerDlgTest, AFailureIsReportedInTheScannersWords) {
    const struct {
        const char* status;
        const char* reason;
    } cases[] = {{"SANE_STATUS_JAMMED", "Document feeder jammed"},
                 {"SANE_STATUS_NO_DOCS", "Document feeder out of documents"},
                 {"SANE_STATUS_COVER_OPEN", "Scanner cover is open"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The fixture's message boxes carry over between loop passes, so they are cleared before
        // each case.
        m_boxes.Clear();
        CPageKeeper acq;
        ASSERT_TRUE(acq.OpenSource("test:0"));
        AcquireWith(acq, [&](CScannerDlg& dlg) {
            Choose(qobject_cast<QComboBox*>(dlg.Field("source")), "Automatic Document Feeder");
            // read-return-value is an advanced option, so the advanced box must be checked before
            // it can be chosen.
            dlg.AdvancedBox()->setChecked(true);
            Choose(qobject_cast<QComboBox*>(dlg.Field("read-return-value")), c.status);
            Scan(dlg);
        });
        EXPECT_TRUE(acq.pages.empty());
        EXPECT_EQ(m_boxes.Texts(),
                  QStringList{QString("The scanner [Noname frontend-tester] could not scan:\r\n") + c.reason});
        // The failure is shown as an OK box with the exclamation icon.
        EXPECT_EQ(m_boxes.Last().type, MB_OK | MB_ICONEXCLAMATION);
    }
}

TEST_F(ScannerDlgTest, ADriverThatStopsKeepsThePagesReadBefore) {
    CPageKeeper acq;
    ASSERT_TRUE(acq.OpenSource("test:0"));
    // Pages of several slow blocks each, so that the driver dies inside one.
    acq.onPage = [&](int n) {
        // The driver runs in a separate host process. Killing it after the second page guarantees
        // at least two kept pages, and the slow 300 dpi reads make the death land inside a later
        // page.
        if (n == 2) ::kill(acq.Device()->HostProcessId(), SIGKILL);
    };
    AcquireWith(acq, [&](CScannerDlg& dlg) {
        Choose(qobject_cast<QComboBox*>(dlg.Field("source")), "Automatic Document Feeder");
        Type(qobject_cast<QDoubleSpinBox*>(dlg.Field("resolution")), "300");
        Tick(qobject_cast<QCheckBox*>(dlg.Field("read-delay")));
        Scan(dlg);
    });
    const int kept = int(acq.pages.size());
    EXPECT_GE(kept, 2);
    EXPECT_LT(kept, 10);
    ASSERT_EQ(m_boxes.Count(), 1);
    // The count in the message must match the pages actually kept.
    EXPECT_EQ(m_boxes.Last().text, QString("The scanner [Noname frontend-tester] stopped after %1 pages:\r\n"
                                           "The scanner driver stopped unexpectedly.\r\n"
                                           "The pages scanned before are kept.")
                                       .arg(kept));
}

TEST_F(ScannerDlgTest, CancelStopsARunningScanAndKeepsThePagesReadBefore) {
    // The flatbed pass uses 1200 dpi with the read delay, so one page takes long. The timer checks
    // every 50 ms and clicks Cancel only while the progress window shows, and for the feeder only
    // once two pages are in.
    for (bool feeder : {false, true}) {
        SCOPED_TRACE(feeder);
        CPageKeeper acq;
        ASSERT_TRUE(acq.OpenSource("test:0"));
        // A flatbed page that would take many seconds is cancelled while
        // it is read; a feeder is cancelled after its second page.
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            if (m_progress.isVisible() && (!feeder || acq.pages.size() >= 2)) m_progress.CancelButton()->click();
        });
        QElapsedTimer clock;
        AcquireWith(acq, [&](CScannerDlg& dlg) {
            if (feeder) Choose(qobject_cast<QComboBox*>(dlg.Field("source")), "Automatic Document Feeder");
            Type(qobject_cast<QDoubleSpinBox*>(dlg.Field("resolution")), feeder ? "300" : "1200");
            Tick(qobject_cast<QCheckBox*>(dlg.Field("read-delay")));
            cancel.start(50);
            clock.start();
            Scan(dlg);
        });
        // Finishing within ten seconds shows that Cancel stopped the page while it was being read,
        // not after it.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_FALSE(acq.IsSourceEnabled());
        if (feeder) {
            EXPECT_GE(acq.pages.size(), 2u);
            EXPECT_LT(acq.pages.size(), 10u);
        } else {
            EXPECT_TRUE(acq.pages.empty());
        }
        // A cancelled scan is not a failure and shows no message box.
        EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Last().text.toStdString();
    }
}

TEST_F(ScannerDlgTest, TheNextScanStartsFromTheSettingsOfTheLast) {
    CPageKeeper acq;
    ASSERT_TRUE(acq.OpenSource("test:0"));
    AcquireWith(acq, [&](CScannerDlg& dlg) {
        Choose(qobject_cast<QComboBox*>(dlg.Field("mode")), "Color");
        Type(qobject_cast<QDoubleSpinBox*>(dlg.Field("resolution")), "60");
        Scan(dlg);
    });
    ASSERT_EQ(acq.pages.size(), 1u);
    // A second Acquire on the same acquirer must open the source again and still restore the last
    // choices.
    EXPECT_FALSE(acq.IsSourceOpen());  // closed after its page: a new scanner host opens it again
    AcquireWith(acq, [&](CScannerDlg& dlg) {
        EXPECT_EQ(qobject_cast<QComboBox*>(dlg.Field("mode"))->currentText(), "Color");
        EXPECT_DOUBLE_EQ(qobject_cast<QDoubleSpinBox*>(dlg.Field("resolution"))->value(), 60.0);
        Scan(dlg);
    });
    ASSERT_EQ(acq.pages.size(), 2u);
    EXPECT_EQ(acq.pages[1].bpp, 24);
    EXPECT_DOUBLE_EQ(acq.pages[1].dpi, 60.0);
}

TEST_F(ScannerDlgTest, ClosingTheWindowScansNothing) {
    CPageKeeper acq;
    ASSERT_TRUE(acq.OpenSource("test:0"));
    // Rejecting the window makes Acquire report that nothing started.
    EXPECT_FALSE(AcquireWith(acq, [](CScannerDlg& dlg) { dlg.reject(); }));
    // Lets queued events run before checking that the source was disabled and closed.
    QApplication::processEvents();
    EXPECT_TRUE(acq.pages.empty());
    EXPECT_FALSE(acq.IsSourceEnabled());
    EXPECT_FALSE(acq.IsSourceOpen());
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

class NoScannerTest : public ScannerDlgTest {
protected:
    // The constructor runs before SetUp, so this line replaces the default slow-read setting with
    // an empty device list.
    NoScannerTest() { m_extra = "number_of_devices 0\n"; }
};

TEST_F(NoScannerTest, ChoosingASourceSaysThatNoneIsThere) {
    CPageKeeper acq;
    ASSERT_TRUE(acq.IsValid());
    // Both with and without a prompt the choice fails, and each attempt shows the same message,
    // hence two identical texts.
    for (bool prompt : {false, true}) EXPECT_FALSE(acq.ChooseSource(prompt));
    const QString text = "No scanner was found.\r\nMake sure your scanner is connected to your computer and turned on.";
    EXPECT_EQ(m_boxes.Texts(), (QStringList{text, text}));
}

}  // namespace
