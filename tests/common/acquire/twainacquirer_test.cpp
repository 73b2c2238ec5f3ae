/*
 * Runs CTwainAcquirer against the scanner test devices set up by CSaneTestConfig, and skips when
 * that config gives a reason. CNumberingAcquirer overrides the acquirer's hooks to record each
 * delivered page, to save it as a numbered BMP and to choose whether pages transfer and whether
 * the source closes. Acquire starts a run that goes on while IsSourceEnabled is true, and Wait
 * pumps Qt events until it ends. The tests cover one flatbed page, feeder counts, modes and
 * depths, skip and stop answers, cancelling or destroying during a slow scan, and the source
 * choice kept in the test profile.
 */
#include "common/acquire/twainacquirer.h"

#include "common/acquire/sourcechooser.h"

#include "platform/image/ximage.h"
#include "platform/profile/profile.h"

#include "platform/image/imagesave.h"
#include "tests/support/sanetestconfig.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/testprofile.h"

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <thread>

namespace {

// QTest::qWaitFor and queued notifications need an application object. argc and argv are static
// because QCoreApplication needs them to stay valid for as long as it lives.
void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Saves every page it is handed as prefix + four digits, as the programs do.
class CNumberingAcquirer : public CTwainAcquirer {
public:
    // m_folder is where CopyImage writes each page.
    explicit CNumberingAcquirer(const QString& folder) : CTwainAcquirer(true), m_folder(folder) {}

    // When empty, the base class decides whether a page is transferred.
    std::function<int(const TwainImageInfo&)> transfer;
    // Returned by ShouldClose. Tests that reuse one source set it false so the source stays open
    // between Acquire calls.
    bool closeWhenDone = true;
    // These three lists hold one entry per delivered page, at the same index.
    std::vector<TwainImageInfo> infos;
    std::vector<uint32_t> bpps;
    std::vector<RGBQUAD> firstPixels;
    // Counts OnAcquireEnded calls.
    int ended = 0;

    // Pumps events until the run of pages ends.
    bool Wait() {
        // Gives up after 20000 ms, so a run that never ends fails the assertion instead of
        // hanging.
        return QTest::qWaitFor([this] { return !IsSourceEnabled(); }, 20000);
    }

protected:
    int ShouldTransfer(const TwainImageInfo& info) override {
        return transfer ? transfer(info) : CTwainAcquirer::ShouldTransfer(info);
    }
    bool ShouldClose() override { return closeWhenDone; }
    // The file number is the page's index after push_back, padded to four digits: the first page
    // gives Scan0000.bmp and the eleventh gives Scan0010.bmp.
    void CopyImage(const CxImage& image, const TwainImageInfo& info) override {
        infos.push_back(info);
        bpps.push_back(image.GetBpp());
        // The image is const, so the first pixel is read from a copy, which is also what is saved.
        CxImage copy(image);
        firstPixels.push_back(copy.GetPixelColor(0, 0));
        ximage::SaveFormat(copy,
                           m_folder + QStringLiteral("/Scan%1.bmp").arg(int(infos.size()) - 1, 4, 10, QLatin1Char('0')),
                           ImageFormat::Bmp);
    }
    void OnAcquireEnded() override { ++ended; }

private:
    QString m_folder;
};

class TwainAcquirerTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping happens before any application object or acquirer is created.
        if (const QString why = CSaneTestConfig::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        EnsureCoreApplication();
        ASSERT_TRUE(m_out.isValid());
    }
    QStringList Files() const { return QDir(m_out.path()).entryList(QDir::Files, QDir::Name); }

    // Members are built in declaration order, so the device config and profile exist before any
    // acquirer in a test body.
    CSaneTestConfig m_config{"read-delay-duration 200000\n"};
    CTestProfile m_profile;
    QTemporaryDir m_out;
};

// Acquire(-1) asks for every page. A second Acquire during the run returns false, and with
// closeWhenDone left true the source is closed once the single page ends the run.
TEST_F(TwainAcquirerTest, FlatbedGivesOnePageAndTheSourceClosesAfterwards) {
    CNumberingAcquirer acq(m_out.path());
    ASSERT_TRUE(acq.IsValid());
    ASSERT_TRUE(acq.GetDefaultSource());
    EXPECT_EQ(acq.GetSourceName(), "test:0");
    ASSERT_TRUE(acq.Acquire(-1));
    EXPECT_TRUE(acq.IsSourceEnabled());
    EXPECT_FALSE(acq.Acquire(-1));  // busy
    ASSERT_TRUE(acq.Wait());
    EXPECT_EQ(acq.ended, 1);
    EXPECT_EQ(Files(), QStringList{"Scan0000.bmp"});
    EXPECT_FALSE(acq.IsSourceOpen());
    EXPECT_TRUE(acq.GetLastError().isEmpty());
}

TEST_F(TwainAcquirerTest, FeederPagesBecomeNumberedFilesUpToTheCount) {
    // A count of -1 takes every sheet in the feeder and 3 stops after three. Each pass has its own
    // folder, so numbering starts at Scan0000 again.
    for (int count : {-1, 3}) {
        SCOPED_TRACE(count);
        QTemporaryDir out;
        CNumberingAcquirer acq(out.path());
        acq.closeWhenDone = false;
        ASSERT_TRUE(acq.OpenSource("test:1"));
        ASSERT_TRUE(acq.Device()->SetString("source", "Automatic Document Feeder"));
        ASSERT_TRUE(acq.Acquire(count));
        ASSERT_TRUE(acq.Wait());
        const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), count < 0 ? 10 : 3);  // the test feeder holds ten sheets
        EXPECT_EQ(files.front(), "Scan0000.bmp");
        EXPECT_EQ(files.back(), count < 0 ? "Scan0009.bmp" : "Scan0002.bmp");
        EXPECT_TRUE(acq.IsSourceOpen());  // kept open when the owner says so
        EXPECT_EQ(acq.GetPagesDelivered(), int(files.size()));
    }
}

// Grey at 16 bits per sample comes out as 8 bpp, while colour at any depth comes out as 24 bpp
// with 3 samples. bitsPerSample still reports the depth asked for, so colour at 1 bit gives 24 bpp
// with bitsPerSample 1.
TEST_F(TwainAcquirerTest, GreyAndColourFramesAtEveryDepth) {
    struct Case {
        const char* mode;
        int depth;
        const char* picture;
        uint32_t bpp;
        int samples;
        uint8_t level;  // of the first pixel, every channel
    } cases[] = {
        {"Gray", 1, "Solid black", 1, 1, 0},      {"Gray", 1, "Solid white", 1, 1, 255},
        {"Gray", 8, "Solid white", 8, 1, 255},    {"Gray", 16, "Solid white", 8, 1, 255},
        {"Color", 8, "Solid black", 24, 3, 0},    {"Color", 8, "Solid white", 24, 3, 255},
        {"Color", 16, "Solid white", 24, 3, 255}, {"Color", 1, "Solid white", 24, 3, 255},
    };
    CNumberingAcquirer acq(m_out.path());
    acq.closeWhenDone = false;
    ASSERT_TRUE(acq.OpenSource("test:0"));
    // 30 dpi keeps every frame small.
    acq.SetScanResolution(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.depth) + " " + c.picture);
        acq.SetScanMode(c.mode);
        ASSERT_TRUE(acq.Device()->SetString("mode", c.mode));
        ASSERT_TRUE(acq.Device()->SetNumber("depth", c.depth));
        ASSERT_TRUE(acq.Device()->SetString("test-picture", c.picture));
        // Each Acquire(1) must add exactly one page to the lists kept across the table.
        const size_t before = acq.infos.size();
        ASSERT_TRUE(acq.Acquire(1));
        ASSERT_TRUE(acq.Wait());
        ASSERT_EQ(acq.infos.size(), before + 1);
        const TwainImageInfo& info = acq.infos.back();
        EXPECT_EQ(acq.bpps.back(), c.bpp);
        EXPECT_EQ(info.bitsPerPixel, int(c.bpp));
        EXPECT_EQ(info.samplesPerPixel, c.samples);
        EXPECT_EQ(info.bitsPerSample, c.depth);
        EXPECT_DOUBLE_EQ(info.xResolution, 30.0);
        // The expected width in pixels is the scan area's width in mm / 25.4 * dpi; 25.4 mm at 30
        // dpi gives 30. The tolerance of 1 allows for rounding.
        const double mm = acq.Device()->GetNumber("br-x").value_or(0) - acq.Device()->GetNumber("tl-x").value_or(0);
        EXPECT_NEAR(info.width, mm / 25.4 * 30, 1.0);
        const RGBQUAD px = acq.firstPixels.back();
        EXPECT_EQ(px.rgbRed, c.level);
        EXPECT_EQ(px.rgbGreen, c.level);
        EXPECT_EQ(px.rgbBlue, c.level);
    }
}

TEST_F(TwainAcquirerTest, TransferAnswersSkipAndStop) {
    for (int stopAt : {-1, 2}) {
        SCOPED_TRACE(stopAt);
        QTemporaryDir out;
        CNumberingAcquirer acq(out.path());
        int asked = 0;
        // n counts questions: odd ones are skipped, even ones transferred. With stopAt 2, page 0
        // is saved, page 1 skipped and page 2 stops the run.
        acq.transfer = [&](const TwainImageInfo&) {
            const int n = asked++;
            if (n == stopAt) return CTwainAcquirer::kStop;
            return n % 2 ? CTwainAcquirer::kSkip : CTwainAcquirer::kTransfer;
        };
        ASSERT_TRUE(acq.OpenSource("test:1"));
        ASSERT_TRUE(acq.Device()->SetString("source", "Automatic Document Feeder"));
        ASSERT_TRUE(acq.Acquire(-1));
        ASSERT_TRUE(acq.Wait());
        // Pages 0, 2, 4, 6, 8 without a stop; a stop at page 2 leaves page 0 only.
        EXPECT_EQ(acq.GetPagesDelivered(), stopAt < 0 ? 5 : 1);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), stopAt < 0 ? 5 : 1);
    }
}

// A read delay at 600 dpi keeps the first page in progress after the 50 ms sleep, so DisableSource
// lands mid-scan. No page is delivered and OnAcquireEnded is not called, even after queued events
// are processed.
TEST_F(TwainAcquirerTest, DisableDuringASlowScanCancelsAndJoins) {
    CNumberingAcquirer acq(m_out.path());
    ASSERT_TRUE(acq.OpenSource("test:0"));
    ASSERT_TRUE(acq.Device()->SetNumber("read-delay", 1));
    acq.SetScanResolution(600);
    ASSERT_TRUE(acq.Acquire(-1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(acq.DisableSource());
    EXPECT_FALSE(acq.IsSourceEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(acq.GetPagesDelivered(), 0);
    EXPECT_EQ(acq.ended, 0);
    EXPECT_TRUE(Files().isEmpty());
    // The source can scan again.
    ASSERT_TRUE(acq.Device()->SetNumber("read-delay", 0));
    // A low resolution with no delay makes the second scan quick.
    acq.SetScanResolution(20);
    ASSERT_TRUE(acq.Acquire(1));
    ASSERT_TRUE(acq.Wait());
    EXPECT_EQ(Files(), QStringList{"Scan0000.bmp"});
}

// Destroying the acquirer while the scan runs must stop the worker before the object goes away;
// the processEvents afterwards checks that no queued call reaches it.
TEST_F(TwainAcquirerTest, DestroyingDuringAScanStopsTheWorkerFirst) {
    auto acq = std::make_unique<CNumberingAcquirer>(m_out.path());
    ASSERT_TRUE(acq->OpenSource("test:0"));
    ASSERT_TRUE(acq->Device()->SetNumber("read-delay", 1));
    acq->SetScanResolution(600);
    ASSERT_TRUE(acq->Acquire(-1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    acq.reset();
    QCoreApplication::processEvents();  // nothing queued reaches the freed acquirer
    EXPECT_TRUE(Files().isEmpty());
}

// Records what it was offered and the current name, then returns the scripted answer; an empty
// answer acts as a cancel.
class CScriptedChooser : public ISourceChooser {
public:
    std::optional<QString> answer;
    std::vector<ScannerDeviceInfo> offered;
    QString current;
    std::optional<QString> Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& cur) override {
        offered = devices;
        current = cur;
        return answer;
    }
};

TEST_F(TwainAcquirerTest, PromptRemembersTheChoiceThatDefaultThenTakes) {
    CScriptedChooser chooser;
    // The chooser is installed only for this test's scope.
    ScopedInstall<ISourceChooser> guard(InstallSourceChooser, &chooser);
    {
        CNumberingAcquirer acq(m_out.path());
        EXPECT_FALSE(acq.SelectSource());  // cancelled
        EXPECT_EQ(chooser.offered.size(), 2u);
        EXPECT_FALSE(acq.IsSourceSelected());
        chooser.answer = QStringLiteral("test:1");
        ASSERT_TRUE(acq.SelectSource());
        EXPECT_EQ(acq.GetSourceName(), "test:1");
    }
    // A new acquirer's default source is the choice the first one remembered in the profile.
    CNumberingAcquirer acq(m_out.path());
    ASSERT_TRUE(acq.GetDefaultSource());
    EXPECT_EQ(acq.GetSourceName(), "test:1");
    chooser.answer.reset();
    acq.SelectSource();
    EXPECT_EQ(chooser.current, "test:1");  // preselected
    // A remembered scanner that is gone: the first one.
    CProfile::WriteProfileString("TWAIN", "SourceName", "gone:3");
    CNumberingAcquirer other(m_out.path());
    ASSERT_TRUE(other.GetDefaultSource());
    EXPECT_EQ(other.GetSourceName(), "test:0");
}

}  // namespace
