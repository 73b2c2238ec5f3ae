#include "platform/widgets/qtmessagebox.h"
#include "platform/ui/messagebox.h"
#include "tests/support/scopedinstall.h"

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Waits for the modal message box, lets `inspect` look at it and press a button.
void WhenBoxShows(const std::function<void(QMessageBox*)>& inspect) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            inspect(box);
        }
    });
    timer->start();
}

class QtMessageBoxTest : public testing::Test {
protected:
    void SetUp() override { SetMessageBoxCaption("Quillane"); }
    void TearDown() override { SetMessageBoxCaption(QString()); }

    CQtMessageBoxes m_boxes;
    ScopedInstall<IMessageBoxes> m_install{InstallMessageBoxes, &m_boxes};
};

TEST_F(QtMessageBoxTest, ShowsTextButtonsAndIcon) {
    WhenBoxShows([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Quillane");
        EXPECT_EQ(box->text(), "Could't find image filename [<a>.jpg]\n\nnext");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(AfxMessageBox("Could't find image filename [<a>.jpg]\r\rnext",
                            MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDCANCEL);
}

// A short message keeps the box wide enough for the window manager to show
// its whole title beside the window's icon and buttons, whatever the title.
TEST_F(QtMessageBoxTest, AShortMessageLeavesRoomForTheWholeTitle) {
    for (const char* title : {"Ombrevane 2.00", "Ombrevane 2.00 - Export option"}) {
        SCOPED_TRACE(title);
        int width = 0, needed = 0;
        WhenBoxShows([&](QMessageBox* box) {
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics fm(bold);
            // The title and four squares of a title line: icon and three buttons.
            needed = fm.horizontalAdvance(QString::fromUtf8(title)) + 4 * fm.height();
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(AfxMessageBox("OK?", MB_OK, title), IDOK);
        EXPECT_GE(width, needed);
    }
}

// Details unfold below the message in a scrolled area that holds all of them.
TEST_F(QtMessageBoxTest, DetailsShowWholeInAScrolledArea) {
    QStringList names;
    for (int i = 0; i < 200; ++i) names << QStringLiteral("picture%1.jpg").arg(i);
    QString shown;
    WhenBoxShows([&](QMessageBox* box) {
        EXPECT_EQ(box->text(), "3 files saved.\n\nNot saved (200):\npicture0.jpg");
        shown = box->detailedText();
        auto* area = box->findChild<QTextEdit*>();
        EXPECT_NE(area, nullptr);
        if (area) {
            EXPECT_TRUE(area->isReadOnly());
        }
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(AfxMessageBox("3 files saved.\r\n\r\nNot saved (200):\r\npicture0.jpg", MB_OK, QString(),
                            names.join(QStringLiteral("\r\n"))),
              IDOK);
    EXPECT_EQ(shown, names.join(u'\n'));
}

// With no window active (the program in the background), a message still
// belongs to the program's window and shows over it, not at the corner.
TEST_F(QtMessageBoxTest, AMessageWithoutActiveWindowShowsOverTheProgramsWindow) {
    QWidget window;
    window.setGeometry(300, 200, 400, 300);
    window.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* owner = nullptr;
    WhenBoxShows([&owner](QMessageBox* box) {
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(AfxMessageBox("Saved.", MB_OK), IDOK);
    EXPECT_EQ(owner, &window);
}

TEST_F(QtMessageBoxTest, WorkerThreadMessagesShowOnTheGuiThread) {
    WhenBoxShows([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Other");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Retry)->click();
    });
    std::atomic<int> answer{0};
    std::thread worker([&] { answer = AfxMessageBox("Device busy", MB_RETRYCANCEL | MB_ICONSTOP, "Other"); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != 0; }, 20000));
    worker.join();
    EXPECT_EQ(answer, IDRETRY);
}

// The window under the box is closed and deleted while the box is up (as
// an accessibility action or a quitting program does): the box goes with
// it, once, and the caller gets the escape answer.
TEST_F(QtMessageBoxTest, ParentDeletedWhileTheBoxIsUpEndsItWithTheEscapeAnswer) {
    struct Case {
        unsigned type;
        int answer;
    };
    for (const Case c : {Case{MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO}}) {
        auto* parent = new QWidget;
        parent->setAttribute(Qt::WA_DeleteOnClose);
        parent->show();
        QPointer<QWidget> watch = parent;
        bool seen = false;
        WhenBoxShows([&](QMessageBox*) {
            seen = true;
            parent->close();
        });
        EXPECT_EQ(ShowQtMessageBox("Save changes?", c.type, "Quillane", parent), c.answer);
        EXPECT_TRUE(seen);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull());
    }
}

}  // namespace
