// The Image Editor while an operation runs: the window keeps painting, takes
// no command but Stop, and Esc or the Stop button leave the picture as it
// was; a picture with saved edits shows first and replays them afterwards.
// A hook on the worker makes an operation as long as a test needs.

#include "platform/image/ops/colour.h"
#include "platform/image/ops/transform.h"
#include "quillane/editor/editorcommands.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/imageeditwnd.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace quillane;
using namespace editortest;
namespace ec = quillane::editorcmd;

namespace {

struct BusyEditor {
    BusyEditor(const QString& path, ImageEditOpList* records, CImageEditorDlg::WorkerHook hook = {})
        : source(new CTestSource(path, records)), dlg(std::unique_ptr<IEditSource>(source)) {
        dlg.SetWorkerHook(std::move(hook));
        dlg.resize(800, 600);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_TRUE(QTest::qWaitFor([this] { return dlg.HasReplayedSource() && !dlg.IsBusy(); }));
    }
    void Trigger(int id) {
        dlg.UpdateCommandStates();
        dlg.Action(id)->trigger();
    }
    CTestSource* source;
    CImageEditorDlg dlg;
};

// Waits on the worker, for at most ten seconds, until `done` says so.
void WaitOnWorker(const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A worker hook that half does the operation on its picture, shows 40 %
// and waits for the user to stop it.
void HalfDoneUntilStopped(CxImage& image, const ImageEditOp&) {
    ximage::Negative(image);
    image.SetProgress(40);
    WaitOnWorker([&image] { return image.Cancelled(); });
}

// Runs `act` once the editor is busy and its progress bar shows 40 %, from
// within the operation's own wait (the command that starts it returns only
// when it ends).
class WhenBusy {
public:
    WhenBusy(CImageEditorDlg& dlg, std::function<void()> act) {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &dlg, act = std::move(act)] {
            if (!dlg.IsBusy() || dlg.ProgressBar()->value() != 40) return;
            m_timer.stop();
            act();
            ran = true;
        });
        m_timer.start();
    }
    bool ran = false;

private:
    QTimer m_timer;
};

std::string OpCodes(const ImageEditOpList& list) {
    std::string s;
    for (const ImageEditOpPtr& r : list) s += (s.empty() ? "" : " ") + std::to_string(r->op);
    return s;
}

TEST(EditorBusy, EscOrStopLeavesThePictureAsItWasAndTheEditorGoesOn) {
    const struct {
        const char* how;
        std::function<void(CImageEditorDlg&)> stop;
    } kWays[] = {
        {"Esc",
         [](CImageEditorDlg& d) {
             QWidget* focus = QApplication::focusWidget();
             QTest::keyClick(focus && focus->window() == &d ? focus : static_cast<QWidget*>(&d), Qt::Key_Escape);
         }},
        {"Stop button", [](CImageEditorDlg& d) { QTest::mouseClick(d.StopButton(), Qt::LeftButton); }},
        {"closing the window", [](CImageEditorDlg& d) { d.close(); }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.how);
        EditorFiles files;
        ImageEditOpList records;
        BusyEditor e(files.Picture(), &records, &HalfDoneUntilStopped);
        const CxImage before(e.dlg.Canvas()->Image());
        WhenBusy probe(e.dlg, [&] {
            // Busy: the window is up with its Stop button, and refuses the
            // other commands.
            EXPECT_TRUE(e.dlg.StopButton()->isVisible());
            EXPECT_TRUE(e.dlg.ProgressBar()->isVisible());
            EXPECT_FALSE(e.dlg.ToolBar()->isEnabled());
            EXPECT_FALSE(e.dlg.Canvas()->isEnabled());
            EXPECT_FALSE(e.dlg.findChild<QMenuBar*>()->isEnabled());
            e.dlg.Action(ec::kApply)->trigger();
            e.dlg.Action(ec::kUndo)->trigger();
            QTest::keyClick(&e.dlg, Qt::Key_Return);
            EXPECT_EQ(e.source->applied, nullptr);
            EXPECT_TRUE(SamePixels(e.dlg.Canvas()->Image(), before));
            way.stop(e.dlg);
        });
        e.Trigger(ec::kErode);
        ASSERT_TRUE(probe.ran);
        EXPECT_FALSE(e.dlg.IsBusy());
        EXPECT_TRUE(e.dlg.isVisible());
        EXPECT_FALSE(e.dlg.StopButton()->isVisible());
        EXPECT_TRUE(e.dlg.ToolBar()->isEnabled());
        EXPECT_TRUE(SamePixels(e.dlg.Canvas()->Image(), before));
        EXPECT_EQ(OpCodes(e.dlg.Canvas()->History().Records()), "0");
        EXPECT_FALSE(e.dlg.Action(ec::kUndo)->isEnabled());
        EXPECT_EQ(e.source->applied, nullptr);
        // The editor goes on as before.
        e.dlg.SetWorkerHook({});
        e.Trigger(ec::kErode);
        EXPECT_EQ(OpCodes(e.dlg.Canvas()->History().Records()), "0 14");
        EXPECT_TRUE(e.dlg.Action(ec::kUndo)->isEnabled());
    }
}

// An undo whose picture the history dropped replays it on the worker; Esc
// stops that too and the step stays where it was.
TEST(EditorBusy, AnUndoThatReplaysCanBeStopped) {
    EditorFiles files;
    ImageEditOpList records;
    BusyEditor e(files.Picture(), &records);
    e.dlg.Canvas()->History().SetSnapshotBudget(0);
    e.Trigger(ec::kErode);
    e.Trigger(ec::kDilate);
    e.Trigger(ec::kGrays);
    e.Trigger(ec::kUndo);  // kept: the one next to the current step
    const CxImage shown(e.dlg.Canvas()->Image());
    e.dlg.SetWorkerHook(&HalfDoneUntilStopped);
    WhenBusy probe(e.dlg, [&] { QTest::keyClick(&e.dlg, Qt::Key_Escape); });
    e.Trigger(ec::kUndo);  // dropped: replayed from the loaded picture
    ASSERT_TRUE(probe.ran);
    EXPECT_TRUE(SamePixels(e.dlg.Canvas()->Image(), shown));
    EXPECT_EQ(e.dlg.Canvas()->History().Position(), 3u);
    EXPECT_TRUE(e.dlg.isVisible());
    e.dlg.SetWorkerHook({});
    e.Trigger(ec::kUndo);
    EXPECT_EQ(e.dlg.Canvas()->History().Position(), 2u);
}

// Saved edits: the window shows the picture as loaded, then the replay runs
// with the progress bar; stopped, the rest waits as redo steps and Cancel
// leaves the saved edits alone.
TEST(EditorBusy, SavedEditsReplayAfterTheWindowShows) {
    EditorFiles files;
    ImageEditOpList records;
    std::shared_ptr<CxImage> edited;
    {
        BusyEditor first(files.Picture(), &records);
        first.dlg.RunOperation(ImageEditOp::OpFlip, 1, 0);
        first.dlg.RunOperation(ImageEditOp::OpColorize, 12, 50);
        first.Trigger(ec::kApply);
        edited = first.source->applied;
    }
    ASSERT_EQ(OpCodes(records), "0 3 4");
    ASSERT_TRUE(edited);
    const CxImage loaded(Pattern(64, 48, 24));
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "whole");
        std::atomic<bool> go{false};
        auto* source = new CTestSource(files.Picture(), &records);
        CImageEditorDlg dlg{std::unique_ptr<IEditSource>(source)};
        dlg.SetWorkerHook([&go](CxImage& image, const ImageEditOp& r) {
            if (r.op != ImageEditOp::OpColorize) return;
            image.SetProgress(40);
            WaitOnWorker([&] { return go.load() || image.Cancelled(); });
        });
        WhenBusy probe(dlg, [&] {
            // Up, showing the flip, the colorize running.
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_TRUE(dlg.ProgressBar()->isVisible());
            EXPECT_EQ(dlg.Canvas()->History().Position(), 2u);
            CxImage flipped(loaded);
            ximage::Flip(flipped);
            EXPECT_TRUE(SamePixels(dlg.Canvas()->Image(), flipped));
            if (stop)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                go = true;
        });
        dlg.resize(800, 600);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.HasReplayedSource() && !dlg.IsBusy(); }));
        ASSERT_TRUE(probe.ran);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.Canvas()->History().Position(), stop ? 2u : 3u);
        EXPECT_EQ(dlg.Action(ec::kRedo)->isEnabled(), stop);
        dlg.SetWorkerHook({});
        if (stop) dlg.Action(ec::kRedo)->trigger();
        EXPECT_TRUE(SamePixels(dlg.Canvas()->Image(), *edited));
        dlg.Action(ec::kUndo)->trigger();
        dlg.Action(ec::kUndo)->trigger();
        EXPECT_TRUE(SamePixels(dlg.Canvas()->Image(), loaded));
        // Undoing the saved edits is a change: Cancel asks before it drops it.
        CScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        dlg.Action(ec::kCancel)->trigger();
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(OpCodes(records), "0 3 4");
    }
}

}  // namespace

// Six saved edits, made and applied in a first editor.
struct SixSavedEdits {
    SixSavedEdits() {
        BusyEditor first(files.Picture(), &records);
        first.dlg.RunOperation(ImageEditOp::OpFlip, 1, 0);
        first.dlg.RunOperation(ImageEditOp::OpColorize, 12, 50);
        first.dlg.RunOperation(ImageEditOp::OpNoise, 20);
        first.dlg.RunOperation(ImageEditOp::OpFlip, 0, 1);
        first.dlg.RunOperation(ImageEditOp::OpSharpen, 1);
        first.dlg.RunOperation(ImageEditOp::OpGrayScale);
        first.Trigger(ec::kApply);
        edited = first.source->applied;
    }
    EditorFiles files;
    ImageEditOpList records;
    std::shared_ptr<CxImage> edited;
};

// Stops the opening replay at the second saved edit.
CImageEditorDlg::WorkerHook StopAtSecondEdit() {
    return [runs = std::make_shared<int>(0)](CxImage& image, const ImageEditOp&) {
        if (++*runs != 2) return;
        image.SetProgress(40);
        WaitOnWorker([&image] { return image.Cancelled(); });
    };
}

// Stopping the replay of saved edits does not undo them: Apply, or a new
// edit, replays the rest first and every record is handed back; Undo before
// them makes Apply ask first.
TEST(EditorBusy, ApplyAfterAStoppedReplayKeepsTheSavedEdits) {
    SixSavedEdits saved;
    ASSERT_EQ(OpCodes(saved.records), "0 3 4 12 3 18 7");
    const ImageEditOpList held = saved.records;
    for (const char* how : {"apply", "new edit", "undo, decline", "undo, drop"}) {
        SCOPED_TRACE(how);
        CScriptedMessageBoxes boxes;
        ImageEditOpList records = held;
        auto* source = new CTestSource(saved.files.Picture(), &records);
        CImageEditorDlg dlg{std::unique_ptr<IEditSource>(source)};
        dlg.SetWorkerHook(StopAtSecondEdit());
        WhenBusy probe(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        dlg.resize(800, 600);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.HasReplayedSource() && !dlg.IsBusy(); }));
        ASSERT_TRUE(probe.ran);
        ASSERT_EQ(dlg.Canvas()->History().Position(), 2u);
        dlg.SetWorkerHook({});
        if (std::string(how) == "apply") {
            dlg.Action(ec::kApply)->trigger();
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(records, held);  // the same records, all of them
            ASSERT_TRUE(source->applied);
            EXPECT_TRUE(SamePixels(*source->applied, *saved.edited));
            continue;
        }
        if (std::string(how) == "new edit") {
            dlg.Action(ec::kErode)->trigger();
            dlg.Action(ec::kApply)->trigger();
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(OpCodes(records), "0 3 4 12 3 18 7 14");
            continue;
        }
        dlg.Action(ec::kUndo)->trigger();
        const bool drop = std::string(how) == "undo, drop";
        boxes.Answer(drop ? IDYES : IDNO);
        dlg.Action(ec::kApply)->trigger();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("replayed yet (5)")));
        EXPECT_EQ(dlg.isVisible(), !drop);
        EXPECT_EQ(OpCodes(records), drop ? "0" : "0 3 4 12 3 18 7");
    }
}

// Closing with edits not applied asks, however it is closed: Cancel keeps
// the editor, No closes without them, Yes applies them. A second Esc just
// after the one that stopped an operation is such a close.
TEST(EditorBusy, ClosingWithUnappliedEditsAsks) {
    const struct {
        const char* how;
        std::function<void(CImageEditorDlg&)> close;
    } kWays[] = {
        {"Esc", [](CImageEditorDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Cancel", [](CImageEditorDlg& d) { d.Action(ec::kCancel)->trigger(); }},
        {"closing the window", [](CImageEditorDlg& d) { d.close(); }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.how);
        EditorFiles files;
        ImageEditOpList records;
        CScriptedMessageBoxes boxes;
        BusyEditor e(files.Picture(), &records);
        // Nothing done yet: no question.
        way.close(e.dlg);
        EXPECT_FALSE(e.dlg.isVisible());
        EXPECT_EQ(boxes.Count(), 0);
        e.dlg.show();
        e.Trigger(ec::kErode);
        e.dlg.SetWorkerHook(&HalfDoneUntilStopped);
        WhenBusy probe(e.dlg, [&] { QTest::keyClick(&e.dlg, Qt::Key_Escape); });
        e.Trigger(ec::kDilate);
        ASSERT_TRUE(probe.ran);
        ASSERT_TRUE(e.dlg.isVisible());
        e.dlg.SetWorkerHook({});
        boxes.Answer(IDCANCEL);
        way.close(e.dlg);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().type & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_TRUE(e.dlg.isVisible());
        boxes.Answer(IDNO);
        way.close(e.dlg);
        EXPECT_FALSE(e.dlg.isVisible());
        EXPECT_EQ(OpCodes(records), "");
        e.dlg.show();
        boxes.Answer(IDYES);
        way.close(e.dlg);
        EXPECT_FALSE(e.dlg.isVisible());
        EXPECT_EQ(OpCodes(records), "0 14");
        EXPECT_EQ(boxes.Count(), 3);
    }
}
