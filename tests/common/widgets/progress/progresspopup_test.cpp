// The progress popup as a task drives it: percentages in the title, the
// message text, cancelling, the main window while the task runs, and the
// end of a task.

#include "common/widgets/progresspopup.h"

#include "tests/support/scopedinstall.h"
#include "tests/support/testprofile.h"

#include "common/progresswindow.h"
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

namespace {

TEST(ProgressPopup, PercentageOfThePosition) {
    struct Row {
        int pos, lower, upper, percent;
    };
    const Row rows[] = {{0, 0, 0, 0},     {5, 0, 0, 0},     {1, 0, 3, 33}, {2, 0, 3, 66},
                        {3, 0, 3, 100},   {50, 0, 200, 25}, {7, 5, 5, 0},  {2000000000, 0, 2000000000, 100},
                        {10, 10, 20, 100}};  // the position itself, not position - lower
    for (const Row& r : rows) EXPECT_EQ(CProgressPopup::Percent(r.pos, r.lower, r.upper), r.percent) << r.pos;
}

class ProgressTest : public testing::Test {
protected:
    CTestProfile m_profile;
};

TEST_F(ProgressTest, TitleCarriesThePercentageAsTheTaskSteps) {
    CProgressPopup popup(nullptr, "Copying Progress");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.windowTitle(), "Copying Progress");
    popup.SetRange(0, 3, 1);
    const char* titles[] = {"Copying Progress [33%]", "Copying Progress [66%]", "Copying Progress [100%]"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup.StepIt(), i);
        EXPECT_EQ(popup.windowTitle(), titles[i]);
        EXPECT_EQ(popup.ProgressBar()->value(), i + 1);
    }
    // A range of nothing never shows a percentage.
    CProgressPopup empty(nullptr, "Export");
    empty.SetRange(0, 0, 1);
    for (int i = 0; i < 3; ++i) empty.StepIt();
    EXPECT_EQ(empty.windowTitle(), "Export");
    EXPECT_EQ(empty.GetPercent(), 0);
}

// A task that counts items shows "N of M" on the bar; the next task starts
// without it.
TEST_F(ProgressTest, CountsShownWhenTheTaskCountsItems) {
    CProgressPopup popup(nullptr, "Export Progress");
    popup.GoModal("Export Progress");
    popup.SetRange(0, 12, 1);
    popup.ShowCounts(true);
    popup.SetPos(0);
    for (int i = 0; i < 5; ++i) popup.StepIt();
    EXPECT_TRUE(popup.ProgressBar()->isTextVisible());
    EXPECT_EQ(popup.ProgressBar()->text(), "5 of 12");
    EXPECT_EQ(popup.windowTitle(), "Export Progress [41%]");
    popup.EndTask();
    popup.GoModal("Copying Progress");
    EXPECT_FALSE(popup.ProgressBar()->isTextVisible());
    popup.EndTask();
}

TEST_F(ProgressTest, TextLinesAndLongTexts) {
    CProgressPopup popup(nullptr, "Progress");
    popup.SetText("Copying image file:\r\n[/media/card/DCIM/100/IMG_0001.JPG]");
    EXPECT_EQ(popup.GetText(), "Copying image file:\n[/media/card/DCIM/100/IMG_0001.JPG]");
    popup.SetText(QString(2000, QLatin1Char('a')));
    EXPECT_EQ(popup.GetText().size(), CProgressPopup::kMaxText);
    // Room for four lines of text above the bar and the button.
    QLabel* text = popup.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(text->width(), 290);
    EXPECT_GE(text->height(), 4 * popup.fontMetrics().height());
    EXPECT_EQ(popup.CancelButton()->text(), "Cancel");
    EXPECT_EQ(popup.CancelButton()->geometry().right(), text->geometry().right());
    EXPECT_LT(popup.ProgressBar()->geometry().right(), popup.CancelButton()->geometry().left());
    EXPECT_EQ(popup.width(), 310);
}

// Long file names never run out of the window: each line fits its width,
// the names give up their middles (an output keeps its extension), and the
// tooltip holds the whole text.
TEST_F(ProgressTest, LongNamesAreShortenedInTheMiddleToTheWindowsWidth) {
    CProgressPopup popup(nullptr, "Export Progress");
    QLabel* label = popup.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QString longName = QStringLiteral("big201-interlaced-") + QString(40, u'x');
    const struct {
        QString line;
        QStringList kept;  // parts of the line that must show
    } cases[] = {
        {"[" + longName + ".png] as [" + longName + ".JPG]", {"[big2", ".png] as [big2", ".JPG]"}},
        {"[a.png] as [" + longName + ".JPG]", {"[a.png] as [big2", ".JPG]"}},
        {"/media/card/" + longName + "/" + longName + ".JPG", {"/media/", ".JPG"}},
        {"[short.png] as [short.JPG]", {"[short.png] as [short.JPG]"}},
        // Longer than a tip line may be: the tip breaks it inside the name.
        {"[" + QString(300, u'n') + ".png]", {"[nnn", ".png]"}},
    };
    // The tip holds the whole text, its lines broken to fit the screen.
    const auto squeezed = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QFontMetrics tipFont(QToolTip::font());
    for (const auto& c : cases) {
        const std::string name = c.line.toStdString();
        popup.SetText("Export image file:\r\n" + c.line);
        EXPECT_EQ(popup.GetText(), "Export image file:\n" + c.line) << name;
        const QStringList shown = popup.GetShownText().split(u'\n');
        ASSERT_EQ(shown.size(), 2) << name;
        EXPECT_EQ(shown[0], "Export image file:") << name;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown[1]), label->contentsRect().width()) << name;
        for (const QString& part : c.kept)
            EXPECT_TRUE(shown[1].contains(part)) << name << " lacks " << part.toStdString();
        const bool whole = shown[1] == c.line;
        EXPECT_EQ(squeezed(label->toolTip()), whole ? QString() : squeezed(popup.GetText())) << name;
        for (const QString& line : label->toolTip().split(u'\n'))
            EXPECT_LE(tipFont.horizontalAdvance(line), popup.TipWidth()) << name;
    }
    EXPECT_GT(label->toolTip().count(u'\n'), 1);
    EXPECT_LT(popup.TipWidth(), popup.screen()->availableGeometry().width());
}

// The print progress pads its second line with tabs: they show nothing
// and take no room from the words, in English and in Chinese.
TEST_F(ProgressTest, WhiteSpaceAtALinesEndTakesNoRoom) {
    CProgressPopup popup(nullptr, "Print Progress");
    const QStringList second = {QStringLiteral("Printing Page No. 12 of 120 selected pages..."),
                                QStringLiteral("正在打印所选页面中的第 12 页，共 120 页...")};
    for (const QString& line : second) {
        popup.SetText("First line\r\n" + line + " \t\t\t\t\t\r\nPrinting FileName:[a.png]");
        EXPECT_EQ(popup.GetShownText().toStdString(),
                  ("First line\n" + line + "\nPrinting FileName:[a.png]").toStdString());
        EXPECT_TRUE(popup.findChild<QLabel*>()->toolTip().isEmpty()) << line.toStdString();
    }
}

// A tip on show follows the text to the file worked on now, and goes when
// the text fits the window.
TEST_F(ProgressTest, TheTipOnShowFollowsTheText) {
    CProgressPopup popup(nullptr, "Export Progress");
    QLabel* label = popup.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QString longName = QString(60, u'a');
    popup.SetText("Export image file:\r\n[" + longName + "1.png]");
    QToolTip::showText(label->mapToGlobal(QPoint(5, 5)), label->toolTip(), label);
    ASSERT_TRUE(QToolTip::isVisible());
    popup.SetText("Export image file:\r\n[" + longName + "2.png]");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), label->toolTip());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("2.png")));
    popup.SetText("Export image file:\r\n[short.png]");
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}

TEST_F(ProgressTest, EscapeCancelsOnlyWhileTheTaskPumpsWithEscape) {
    CProgressPopup popup(nullptr, "Printing");
    popup.GoModal("Printing");
    auto escape = [&] {
        QCoreApplication::postEvent(&popup, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    escape();
    popup.PeekAndPump(false);
    EXPECT_FALSE(popup.IsCancelled());
    escape();
    popup.PeekAndPump(true);
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(ProgressTest, CancelButtonCancelsAndGivesTheMainWindowBack) {
    QMainWindow main;
    main.show();
    CProgressPopup popup(&main, "Copying Progress");
    ASSERT_TRUE(popup.GoModal("Copying Progress"));
    EXPECT_TRUE(popup.IsModal());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(popup.isEnabled());
    popup.SetRange(0, 10, 1);
    popup.SetPos(4);
    QTest::mouseClick(popup.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(main.isEnabled());

    // The next task starts clean.
    ASSERT_TRUE(popup.GoModal("Export Progress"));
    EXPECT_FALSE(popup.IsCancelled());
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.windowTitle(), "Export Progress");
    EXPECT_EQ(popup.GetPos(), 0);
    EXPECT_FALSE(main.isEnabled());
}

// A task that stops slowly keeps its window up after Cancel: Cancel is
// disabled, the window stays modal and shows what the task says, and a
// second Escape meanwhile reaches nothing behind it; EndTask gives the main
// window back.
TEST_F(ProgressTest, ATaskThatStopsSlowlyKeepsTheWindowUpUntilItEnds) {
    QMainWindow main;
    main.show();
    QDialog dialog(&main);
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    CProgressPopup popup(&main, "Export Progress", false, false);
    ASSERT_TRUE(popup.GoModal("Export Progress"));
    popup.KeepUpOnCancel(true);
    auto escape = [&] {
        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    escape();
    popup.PeekAndPump(true);
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_TRUE(popup.isVisible());
    EXPECT_FALSE(popup.CancelButton()->isEnabled());
    EXPECT_FALSE(main.isEnabled());
    popup.SetText("Stopping the export...");
    escape();
    popup.PeekAndPump(false);
    EXPECT_EQ(popup.GetShownText(), "Stopping the export...");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(dialog.isVisible());
    popup.EndTask();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(main.isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    // Another task hides at once again, as cancelled tasks do.
    ASSERT_TRUE(popup.GoModal("Copying Progress"));
    EXPECT_TRUE(popup.CancelButton()->isEnabled());
    QTest::mouseClick(popup.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(ProgressTest, ModalOverTheDialogThatStartedTheTaskAndCentredOnItsOwner) {
    QMainWindow main;
    main.setGeometry(40, 30, 500, 400);
    main.show();
    // The dialog the task runs from is modal itself.
    QDialog dialog(&main);
    auto* field = new QLineEdit(&dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    field->setFocus();
    CProgressPopup popup(&main, "Progress", false, false);
    ASSERT_TRUE(popup.GoModal("Export Progress"));
    // The popup is the window that takes input, not the dialog below it.
    EXPECT_EQ(QApplication::activeModalWidget(), &popup);
    EXPECT_LE((popup.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);

    // Escape typed into the dialog's field belongs to the popup: it never
    // closes the dialog, and cancels when the task asks.
    auto escape = [&] {
        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    escape();
    popup.PeekAndPump(false);
    EXPECT_FALSE(popup.IsCancelled());
    EXPECT_TRUE(dialog.isVisible());
    escape();
    popup.PeekAndPump(true);
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_NE(QApplication::activeModalWidget(), &popup);

    // Moved away, the next task comes back over its owner.
    main.move(200, 150);
    popup.move(0, 0);
    ASSERT_TRUE(popup.GoModal("Export Progress"));
    EXPECT_LE((popup.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(ProgressTest, PressElsewhereReleasedOverCancelCancels) {
    QMainWindow main;
    main.show();
    CProgressPopup popup(&main, "Copying Progress", false, false);
    ASSERT_TRUE(popup.GoModal("Copying Progress"));
    QLabel* text = popup.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    const QPoint overCancel = popup.CancelButton()->mapToGlobal(popup.CancelButton()->rect().center());
    auto release = [&](QPoint global) {
        QCoreApplication::postEvent(text, new QMouseEvent(QEvent::MouseButtonRelease, text->mapFromGlobal(global),
                                                          global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    // Released beside the button: nothing; over it: cancelled, although the
    // button itself never saw the press.
    release(overCancel + QPoint(0, popup.CancelButton()->height()));
    popup.PeekAndPump(true);
    EXPECT_FALSE(popup.IsCancelled());
    release(overCancel);
    popup.PeekAndPump(true);
    EXPECT_TRUE(popup.IsCancelled());
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressTest, TaskThatReturnsToTheEventLoopEndsItsWindow) {
    QMainWindow main;
    main.show();
    CProgressPopup popup(&main, "Printing", false, false);
    EXPECT_FALSE(popup.IsCreated());
    EXPECT_EQ(popup.SetPos(3), 0);  // no window yet: the stored position
    ASSERT_TRUE(popup.GoModal("Printing"));
    popup.SetRange(0, 5, 1);
    for (int i = 0; i < 2; ++i) {
        popup.StepIt();
        popup.PeekAndPump(true);  // the task's own pumping keeps it up
        EXPECT_TRUE(popup.isVisible());
        EXPECT_FALSE(main.isEnabled());
    }
    // The task stops early (an error) and the event loop runs again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(main.isEnabled());
    // A task that goes on after a message shows it again, modal as before.
    popup.StepIt();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_FALSE(main.isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressTest, InstalledAsTheProcessWindowAndPositionStored) {
    {
        CProgressPopup popup(nullptr, "Progress", false, false);
        ScopedInstall<IProgressWindow> guard(InstallProgressWindow, &popup);
        IProgressWindow& w = ProgressWindow();
        ASSERT_TRUE(w.GoModal("Export"));
        w.SetRange(0, 4, 2);
        w.SetPos(0);
        EXPECT_EQ(w.StepIt(), 0);
        EXPECT_EQ(popup.windowTitle(), "Export [50%]");
        popup.move(40, 60);
    }
    EXPECT_EQ(CProfile::GetProfileInt("Settings", "X", -1), 40);
    EXPECT_EQ(CProfile::GetProfileInt("Settings", "Y", -1), 60);
}

}  // namespace
