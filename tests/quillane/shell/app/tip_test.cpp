// Tip of the Day: the tips file read in turn across runs, its edge cases,
// and the splash window's countdown.

#include "quillane/shell/splashwnd.h"
#include "quillane/shell/tipfile.h"
#include "quillane/shell/tipofdaydlg.h"
#include "tests/quillane/shell/app/shelltest.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"

#include "common/widgets/xpbutton.h"
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quillane;

namespace {

class TipTest : public testing::Test {
protected:
    QString Write(const QByteArray& text) {
        QString path = m_dir.filePath(QStringLiteral("Tips.tip"));
        EXPECT_TRUE(shelltest::WriteText(path, text));
        return path;
    }
    QString Shown() { return CTipOfDayDlg(m_path).Tip(); }

    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    QTemporaryDir m_dir{shelltest::TempRoot() + QStringLiteral("/tipXXXXXX")};
    QString m_path;
};

TEST_F(TipTest, EachRunShowsTheNextTipAndWrapsAround) {
    m_path = Write("; comment\n\n First indented line is skipped\nTip one\n\tskipped\nTip two\n");
    EXPECT_EQ(Shown(), "Tip one");
    EXPECT_EQ(Shown(), "Tip two");
    EXPECT_EQ(Shown(), "Tip one");
    // The position after the tip last shown.
    EXPECT_EQ(CProfile::GetProfileInt("Tip", "FilePos", 0),
              QByteArray("; comment\n\n First indented line is skipped\nTip one\n").size());

    // Next tip in the dialog moves on too.
    CTipOfDayDlg dlg(m_path);
    EXPECT_EQ(dlg.Tip(), "Tip two");
    QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Tip(), "Tip one");
}

TEST_F(TipTest, ChangedFileStartsAtItsFirstTip) {
    m_path = Write("Tip one\nTip two\n");
    EXPECT_EQ(Shown(), "Tip one");
    Write("New one\nNew two\n");
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(Shown(), "New one");
}

TEST_F(TipTest, FileEdgeCases) {
    struct Row {
        QByteArray text;
        QStringList tips;  // tips read in turn; empty string = no tip
    };
    const QByteArray longLine(1500, 'x');
    const Row rows[] = {
        {"", {"", ""}},                                    // empty: no endless reading
        {"; only comments\n\n\tand indents\n", {"", ""}},  // no tip line at all
        {"Windows tip\r\n;c\r\n\r\nSecond\r\n", {"Windows tip", "Second", "Windows tip"}},
        {"No line end", {"No line end", "No line end"}},
        {longLine + "\nShort\n", {QString(999, 'x'), QString(501, 'x'), "Short", QString(999, 'x')}},
    };
    for (const Row& r : rows) {
        m_path = Write(r.text);
        CTipFile file;
        ASSERT_TRUE(file.Open(m_path, 0, QString()));
        for (const QString& expected : r.tips) {
            QString tip = "stale";
            EXPECT_EQ(file.ReadNextTip(tip), !expected.isEmpty()) << r.text.left(20).toStdString();
            EXPECT_EQ(tip, expected) << r.text.left(20).toStdString();
        }
    }
}

TEST_F(TipTest, MissingFileAndStoredPositionBeyondTheEnd) {
    CTipOfDayDlg missing(m_dir.filePath("none.tip"));
    EXPECT_FALSE(missing.IsFileOpen());
    EXPECT_EQ(missing.Tip(), "Tips file does not exist in the prescribed directory");
    EXPECT_FALSE(missing.NextButton()->isEnabled());
    EXPECT_EQ(missing.DoModal(), QDialog::Accepted);  // only a beep

    m_path = Write("Tip one\n");
    CProfile::WriteProfileString("Tip", "TimeStamp", CTipFile::TimeText(QFileInfo(m_path).lastModified()));
    CProfile::WriteProfileInt("Tip", "FilePos", 5000);
    {
        CTipOfDayDlg dlg(m_path);
        EXPECT_EQ(m_boxes.Last().text, "Trouble reading the tips file");
        EXPECT_TRUE(dlg.Tip().isEmpty());
    }
}

// The position kept in the profile may come from the tips of another
// language (both files installed in the same second carry the same time):
// where it is not the start of a tip of this file, the next whole tip is
// shown, never the rest of a line or part of a character. A long line's
// pieces end between characters, and the position after one is the start
// of the next piece.
TEST_F(TipTest, AStoredPositionInsideATipStartsAtTheNextWholeTip) {
    const QByteArray one = QStringLiteral("第一条提示。\n").toUtf8();
    const QByteArray two = QStringLiteral("第二条提示。\n").toUtf8();
    const QByteArray three = QStringLiteral("第三条提示。\n").toUtf8();
    m_path = Write(one + two + three);
    const QString stamp = CTipFile::TimeText(QFileInfo(m_path).lastModified());
    struct Row {
        qint64 position;
        QString shown;
    };
    const Row rows[] = {
        {0, "第一条提示。"},
        {one.size(), "第二条提示。"},                   // where a tip starts
        {one.size() + 1, "第三条提示。"},               // inside a character
        {one.size() + 3, "第三条提示。"},               // between characters, inside the line
        {one.size() + two.size() - 1, "第三条提示。"},  // on the line end
        {one.size() + two.size() + 4, "第一条提示。"},  // inside the last tip: over to the top
    };
    for (const Row& r : rows) {
        CProfile::WriteProfileString("Tip", "TimeStamp", stamp);
        CProfile::WriteProfileInt("Tip", "FilePos", int(r.position));
        EXPECT_EQ(Shown().toStdString(), r.shown.toStdString()) << r.position;
        EXPECT_EQ(m_boxes.Count(), 0) << r.position;
    }

    // One byte, then 400 three-byte characters: 999 bytes hold 332 of them
    // whole, and two bytes of the next.
    const QString wide = QStringLiteral("a") + QString(400, QChar(0x6587));
    m_path = Write(wide.toUtf8() + "\n" + two);
    CTipFile file;
    ASSERT_TRUE(file.Open(m_path, 0, QString()));
    QString tip;
    ASSERT_TRUE(file.ReadNextTip(tip));
    EXPECT_EQ(tip, wide.left(333));
    const qint64 afterPiece = file.Position();
    EXPECT_EQ(afterPiece, 997);
    CTipFile again;
    ASSERT_TRUE(again.Open(m_path, afterPiece, file.TimeStamp()));
    ASSERT_TRUE(again.ReadNextTip(tip));
    EXPECT_EQ(tip, wide.mid(333));
    // A position inside the first piece goes on to the next line.
    CTipFile inside;
    ASSERT_TRUE(inside.Open(m_path, 500, file.TimeStamp()));
    ASSERT_TRUE(inside.ReadNextTip(tip));
    EXPECT_EQ(tip, "第二条提示。");
}

TEST_F(TipTest, OkStoresTheCheckBoxCloseStoresNothing) {
    m_path = Write("Tip one\n");
    {
        CTipOfDayDlg dlg(m_path);
        EXPECT_TRUE(dlg.StartupCheck()->isChecked());  // "StartUp" missing: show
        dlg.show();
        dlg.StartupCheck()->setChecked(false);
        dlg.reject();
    }
    EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", -1), -1);
    {
        CTipOfDayDlg dlg(m_path);
        dlg.show();
        dlg.StartupCheck()->setChecked(false);
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    }
    EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", -1), 1);
    EXPECT_FALSE(CTipOfDayDlg::ShowTipsAtStartup());
    {
        CTipOfDayDlg dlg(m_path);
        EXPECT_FALSE(dlg.StartupCheck()->isChecked());
        dlg.StartupCheck()->setChecked(true);
        dlg.accept();
    }
    EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", -1), 0);
}

TEST(SplashWnd, CountdownAndEnableFlagDecideTheClosingTick) {
    struct Row {
        int countdown;
        int enabledTicks;  // ticks while start-up still runs
        int closesAfter;   // further ticks after Enable(false) until it closes
    };
    // A tick closes the window only when the flag is clear and the
    // countdown has run out; otherwise it counts down.
    const Row rows[] = {{0, 0, 1}, {3, 0, 4}, {3, 1, 3}, {3, 5, 1}, {2, 0, 3}, {1, 1, 1}};
    for (const Row& r : rows) {
        CSplashWnd::Enable(true);
        ASSERT_TRUE(CSplashWnd::Show(r.countdown, ":/quillane/splash.png"));
        CSplashWnd* splash = CSplashWnd::Instance();
        EXPECT_EQ(splash->size(), QSize(520, 317));
        // One at a time: a second Show changes nothing.
        EXPECT_FALSE(CSplashWnd::Show(9, ":/quillane/splash.png"));
        EXPECT_EQ(splash->Countdown(), r.countdown);
        for (int i = 0; i < r.enabledTicks; ++i) splash->OnTimer();
        EXPECT_EQ(CSplashWnd::Instance(), splash);
        CSplashWnd::Enable(false);
        int ticks = 0;
        while (CSplashWnd::Instance() && ticks < 10) {
            ++ticks;
            splash->OnTimer();
        }
        EXPECT_EQ(ticks, r.closesAfter) << r.countdown << "/" << r.enabledTicks;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(SplashWnd, KeyOrClickClosesAtOnceAndMissingPictureShowsNothing) {
    CSplashWnd::Enable(true);
    EXPECT_FALSE(CSplashWnd::Show(3, ":/quillane/no-such-picture.png"));
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    ASSERT_TRUE(CSplashWnd::Show(0, ":/quillane/splash.png"));
    QTest::keyClick(CSplashWnd::Instance(), Qt::Key_A);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    ASSERT_TRUE(CSplashWnd::Show(0, ":/quillane/splash.png"));
    QTest::mouseClick(CSplashWnd::Instance(), Qt::RightButton);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    CSplashWnd::Enable(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
