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
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Waits for the modal message box, lets `inspect` look at it and press a button.
void WhenBoxShows(std::function<void(QMessageBox*)> inspect) {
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
