/*
 * Exercises the scanner device wrapper against virtual test scanners: listing and opening devices,
 * reading and setting options, the frame layout for each mode and depth, a feeder that runs out,
 * and how a scan in progress ends when it is cancelled from another thread, when its host process
 * is killed, or when that host is frozen and ignores the cancel. Every test in the fixture is
 * skipped when the test config gives a reason. The helpers follow the order the device expects:
 * Open, set options, Start, then Read until Eof, and Cancel before the next Start.
 */
#include "platform/scanner/scannerdevice.h"

#include "tests/support/sanetestconfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

class ScannerDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body as well, so no test touches the device when the
        // environment is not ready.
        if (const QString why = CSaneTestConfig::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    }
    // Reads one frame to its end; the number of bytes, or -1 on another end.
    static long ReadFrame(CScannerDevice& dev) {
        // A frame usually takes many reads; each Read reports its byte count in got, and these
        // counts are summed.
        std::vector<uint8_t> buffer(4096);
        long total = 0;
        for (;;) {
            int got = 0;
            const ScanStatus st = dev.Read(buffer.data(), int(buffer.size()), got);
            // Eof is the only normal end and gives the total so far.
            if (st == ScanStatus::Eof) return total;
            // Any other status, such as one caused by a cancel or a driver failure, becomes -1, so
            // callers can tell a cut-short scan from a whole page.
            if (st != ScanStatus::Good) return -1;
            total += got;
        }
    }
    // A slow scan (a long pause before each block) that has begun.
    static void StartSlowScan(CScannerDevice& dev) {
        // ASSERT in a void helper only returns from the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(dev.Open("test:0"));
        // The high resolution and the read delay make the scan outlast the 50 and 100 ms that the
        // other threads wait, so a read is still blocked when they act.
        ASSERT_TRUE(dev.SetResolution(300));
        ASSERT_TRUE(dev.SetNumber("read-delay", 1));
        ASSERT_TRUE(dev.SetNumber("read-delay-duration", 200000));
        ASSERT_EQ(dev.Start(), ScanStatus::Good);
    }
    // The device, after a scan that ended early, scans a whole page again.
    static void ExpectScansAgain(CScannerDevice& dev) {
        // With the delay off and the resolution at 10, the check scan finishes quickly; a positive
        // byte count rules out both -1 and an empty frame.
        ASSERT_TRUE(dev.SetNumber("read-delay", 0));
        ASSERT_TRUE(dev.SetResolution(10));
        ASSERT_EQ(dev.Start(), ScanStatus::Good);
        EXPECT_GT(ReadFrame(dev), 0);
    }
    CSaneTestConfig m_config;
};

TEST_F(ScannerDeviceTest, ListsOnlyTheConfiguredTestScanners) {
    const std::vector<ScannerDeviceInfo> devices = CScannerManager::Devices();
    // Exactly the two configured devices, in the order test:0 and test:1.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "test:0");
    EXPECT_EQ(devices[1].name, "test:1");
    EXPECT_FALSE(devices[0].DisplayName().isEmpty());
}

TEST_F(ScannerDeviceTest, OpenFailsForAnUnknownDevice) {
    CScannerDevice dev;
    EXPECT_FALSE(dev.Open("nosuch:7"));
    EXPECT_FALSE(dev.IsOpen());
    EXPECT_FALSE(dev.LastError().isEmpty());
}

TEST_F(ScannerDeviceTest, ModesDepthsAndResolutionGiveTheFrameLayout) {
    struct Case {
        const char* mode;
        int depth;
        ScanParameters::Frame frame;
        // Bits per pixel: for example, Color at depth 16 is 3 × 16 = 48.
        int bytesPerPixelTimes8;
    } cases[] = {
        {"Gray", 1, ScanParameters::Gray, 1},   {"Gray", 8, ScanParameters::Gray, 8},
        {"Gray", 16, ScanParameters::Gray, 16}, {"Color", 8, ScanParameters::Rgb, 24},
        {"Color", 16, ScanParameters::Rgb, 48},
    };
    CScannerDevice dev;
    ASSERT_TRUE(dev.Open("test:0"));
    EXPECT_TRUE(dev.StringChoices("mode").contains("Color"));
    // Infrared is not among the string choices, so SetMode refuses it.
    EXPECT_FALSE(dev.SetMode("Infrared"));  // not offered
    ASSERT_TRUE(dev.SetResolution(20));
    // value_or(0) makes a missing value fail the comparison instead of throwing.
    EXPECT_DOUBLE_EQ(dev.GetNumber("resolution").value_or(0), 20.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.depth));
        ASSERT_TRUE(dev.SetMode(c.mode));
        ASSERT_TRUE(dev.SetNumber("depth", c.depth));
        // Parameters are read after Start, so they describe the scan that was actually started.
        ASSERT_EQ(dev.Start(), ScanStatus::Good);
        ScanParameters p;
        ASSERT_TRUE(dev.GetParameters(p));
        EXPECT_EQ(p.frame, c.frame);
        EXPECT_EQ(p.depth, c.depth);
        // Colour also arrives as a single Rgb frame, so each scan has one frame.
        EXPECT_TRUE(p.lastFrame);
        EXPECT_GT(p.lines, 0);
        // The line length is rounded up to whole bytes: for example, 13 pixels at 1 bit gives (13
        // + 7) / 8 = 2 bytes.
        EXPECT_EQ(p.bytesPerLine, (p.pixelsPerLine * c.bytesPerPixelTimes8 + 7) / 8);
        EXPECT_EQ(ReadFrame(dev), long(p.bytesPerLine) * p.lines);
        // Cancel ends the job so that the next case can Start.
        dev.Cancel();
    }
}

TEST_F(ScannerDeviceTest, OptionsDescribeTheScannerAndFollowAChange) {
    CScannerDevice dev;
    ASSERT_TRUE(dev.Open("test:0"));
    ASSERT_TRUE(dev.SetMode("Gray"));
    // A name that is not found yields a default ScannerOption, so the expectations below fail
    // instead of indexing past the end.
    const auto find = [](const std::vector<ScannerOption>& options, const QString& name) {
        for (const ScannerOption& o : options)
            if (o.name == name) return o;
        return ScannerOption{};
    };
    std::vector<ScannerOption> options = dev.Options();
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(options.front().type, ScannerOption::Group);
    const ScannerOption mode = find(options, "mode");
    EXPECT_EQ(mode.type, ScannerOption::String);
    EXPECT_EQ(mode.constraint, ScannerOption::StringList);
    EXPECT_TRUE(mode.strings.contains("Color"));
    EXPECT_EQ(mode.text, "Gray");
    EXPECT_FALSE(mode.title.isEmpty());
    const ScannerOption resolution = find(options, "resolution");
    EXPECT_EQ(resolution.unit, ScannerOption::Dpi);
    EXPECT_EQ(resolution.constraint, ScannerOption::Range);
    EXPECT_DOUBLE_EQ(resolution.minimum, 1.0);
    EXPECT_DOUBLE_EQ(resolution.maximum, 1200.0);
    // 25 dpi and a br-x of 40 mm are the values the device has right after it is opened.
    EXPECT_DOUBLE_EQ(resolution.number, 25.0);
    const ScannerOption depth = find(options, "depth");
    EXPECT_EQ(depth.constraint, ScannerOption::WordList);
    EXPECT_EQ(depth.words, (std::vector<double>{1, 8, 16}));
    const ScannerOption brx = find(options, "br-x");
    EXPECT_EQ(brx.unit, ScannerOption::Mm);
    EXPECT_DOUBLE_EQ(brx.number, 40.0);
    EXPECT_TRUE(find(options, "source").strings.contains("Automatic Document Feeder"));
    // Three passes are a colour matter: the option comes with the mode.
    EXPECT_FALSE(find(options, "three-pass").active);
    EXPECT_FALSE(find(options, "three-pass").hasValue);
    // options is a snapshot, so it must be fetched again to see the effect of the mode change.
    ASSERT_TRUE(dev.SetMode("Color"));
    options = dev.Options();
    EXPECT_TRUE(find(options, "three-pass").active);
    EXPECT_TRUE(find(options, "three-pass").hasValue);
    EXPECT_EQ(find(options, "mode").text, "Color");
}

TEST_F(ScannerDeviceTest, FeederRunsEmptyAfterItsPages) {
    CScannerDevice dev;
    ASSERT_TRUE(dev.Open("test:1"));
    // The virtual scanner keeps its settings while the library runs.
    ASSERT_TRUE(dev.SetString("source", "Flatbed"));
    EXPECT_FALSE(dev.IsFeeder());
    ASSERT_TRUE(dev.SetString("source", "Automatic Document Feeder"));
    EXPECT_TRUE(dev.IsFeeder());
    int pages = 0;
    ScanStatus st;
    // Start runs before the page check; the bound of 50 stops the loop if the feeder never
    // empties.
    while ((st = dev.Start()) == ScanStatus::Good && pages < 50) {
        ASSERT_GE(ReadFrame(dev), 0);
        ++pages;
    }
    // After its 10 pages, Start reports NoDocs along with a readable message.
    EXPECT_EQ(st, ScanStatus::NoDocs);
    EXPECT_EQ(pages, 10);
    EXPECT_EQ(dev.LastError(), "Document feeder out of documents");
    dev.Cancel();
}

TEST_F(ScannerDeviceTest, CancelFromAnotherThreadEndsABlockedRead) {
    CScannerDevice dev;
    ASSERT_NO_FATAL_FAILURE(StartSlowScan(dev));
    std::thread canceller([&] {
        // The pause lets the main thread block inside Read before the cancel arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        dev.Cancel();
    });
    EXPECT_EQ(ReadFrame(dev), -1);  // ended by the cancel, not by the end of the page
    // The canceller is joined before the device is used again, so no Cancel can land on the check
    // scan.
    canceller.join();
    // The device is usable again.
    ExpectScansAgain(dev);
}

TEST_F(ScannerDeviceTest, ADriverThatDiesEndsTheScanAndTheNextScanStartsAfresh) {
    CScannerDevice dev;
    ASSERT_NO_FATAL_FAILURE(StartSlowScan(dev));
    const pid_t host = dev.HostProcessId();
    // A positive id shows that the driver runs in a separate process.
    ASSERT_GT(host, 0);
    std::thread crash([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(host, SIGKILL);
    });
    EXPECT_EQ(ReadFrame(dev), -1);
    crash.join();
    EXPECT_EQ(dev.LastError(), "The scanner driver stopped unexpectedly.");
    // The device stays open after the crash, and the next call starts a new host.
    EXPECT_TRUE(dev.IsOpen());
    // A new host opens the scanner again with the settings made so far.
    EXPECT_DOUBLE_EQ(dev.GetNumber("resolution").value_or(0), 300.0);
    EXPECT_NE(dev.HostProcessId(), host);
    ExpectScansAgain(dev);
}

TEST_F(ScannerDeviceTest, ADriverThatIgnoresACancelIsLetGoAfterTheGraceTime) {
    // The grace time is a shared setting; a short one keeps the test quick, and it is set back to
    // 3000 ms at the end.
    CScannerHost::SetGraceTime(std::chrono::milliseconds(300));
    CScannerDevice dev;
    ASSERT_NO_FATAL_FAILURE(StartSlowScan(dev));
    const pid_t host = dev.HostProcessId();
    // A frozen host answers nothing, a cancel included.
    std::thread freeze([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(host, SIGSTOP);
        dev.Cancel();
    });
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadFrame(dev), -1);
    freeze.join();
    // This loose bound only shows that the read does not hang.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
    EXPECT_EQ(dev.LastError(), "The scanner did not stop when asked to and was let go.");
    CScannerHost::SetGraceTime(std::chrono::milliseconds(3000));
    ExpectScansAgain(dev);
}

TEST(ScannerHostTest, AMissingHostProgramIsReported) {
    const QByteArray previous = qgetenv("QL_SCANNER_HOST");
    qputenv("QL_SCANNER_HOST", "/nonexistent/ql-scanner-host");
    // When the host program cannot be started, Acquire fails, no devices are listed and Open
    // reports an error.
    EXPECT_FALSE(CScannerManager::Acquire());
    EXPECT_TRUE(CScannerManager::Devices().empty());
    CScannerDevice dev;
    EXPECT_FALSE(dev.Open("test:0"));
    EXPECT_FALSE(dev.LastError().isEmpty());
    qputenv("QL_SCANNER_HOST", previous);
}

}  // namespace
