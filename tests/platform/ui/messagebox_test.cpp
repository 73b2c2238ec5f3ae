/*
 * Checks how message box type flags map to buttons and a default answer, how text is converted for
 * display, and the two ways a box is answered. With no handler, the box is written to stderr as
 * the caption, a colon and the text, and it returns the default answer. While a
 * CScriptedMessageBoxes guard lives, boxes from any thread are recorded and answered from its
 * queue, falling back to the default answer once the queue is empty.
 */
#include "platform/ui/messagebox.h"
#include "tests/support/scriptedmessageboxes.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MessageBox, ButtonsAndDefaultAnswers) {
    struct Case {
        unsigned type;
        std::vector<int> buttons;
        int answer;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, {IDOK}, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONSTOP, {IDRETRY, IDCANCEL}, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK},  // no third button: the first one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxButtons(c.type), c.buttons) << c.type;
        EXPECT_EQ(MessageBoxDefaultAnswer(c.type), c.answer) << c.type;
    }
    // Each \r becomes a newline, and \r\n becomes a single one.
    EXPECT_EQ(MessageBoxDisplayText("a\r\rb\r\nc"), "a\n\nb\nc");
}

TEST(MessageBox, WithoutHandlerWritesToStderr) {
    SetMessageBoxCaption("Quillane");
    testing::internal::CaptureStderr();
    const int answer = AfxMessageBox("Delete?\r\rSure", MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quillane: Delete?\n\nSure\n");
    // DEFBUTTON2 on YESNO makes No the default, and with no handler the box returns it.
    EXPECT_EQ(answer, IDNO);
    SetMessageBoxCaption(QString());
}

TEST(MessageBox, ScriptedAnswersAndRecords) {
    SetMessageBoxCaption("Quillane");
    {
        CScriptedMessageBoxes boxes;
        // One queued answer is used up by the first box; the later boxes get their default
        // answers.
        boxes.Answer(IDNO);
        EXPECT_EQ(AfxMessageBox("Do changes apply for all pages?", MB_YESNO | MB_ICONQUESTION), IDNO);
        EXPECT_EQ(AfxMessageBox("Invalid file format."), IDOK);
        EXPECT_EQ(AfxMessageBox("Retry?", MB_RETRYCANCEL | MB_DEFBUTTON2, "Ombrevane"), IDRETRY);  // first button
        {
            // While the inner guard lives, boxes go to it and not to the outer one, so the outer
            // guard records four boxes, not five.
            CScriptedMessageBoxes inner;  // nested guard takes over, then hands back
            AfxMessageBox("inner");
            EXPECT_EQ(inner.Count(), 1);
        }
        // A box raised on another thread is still recorded by the guard.
        std::thread worker([] { AfxMessageBox("from a worker", MB_OK | MB_ICONINFORMATION); });
        worker.join();

        const auto shown = boxes.Messages();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0].text, "Do changes apply for all pages?");
        EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(shown[0].caption, "Quillane");
        // A box shown with no type is recorded as MB_OK with the exclamation icon.
        EXPECT_EQ(shown[1].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(shown[2].caption, "Ombrevane");
        EXPECT_EQ(boxes.Last().text, "from a worker");
        EXPECT_EQ(boxes.PendingAnswers(), 0);
        boxes.Clear();
        EXPECT_EQ(boxes.Count(), 0);
    }
    // The guard is gone: back to stderr.
    testing::internal::CaptureStderr();
    AfxMessageBox("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quillane: after\n");
    // The caption is a shared setting, so it is cleared for the tests that follow.
    SetMessageBoxCaption(QString());
}

}  // namespace
