// The page window's dialog commands on a real window: Properties through
// the Image Properties seam, Edit Text and Add frame to photo through their
// dialogs, each confirmed change one undoable command, a cancelled dialog
// none, and the messages when the selection does not fit.
#include "layoutfixture.h"

#include "quillane/document/commandids.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/dialogs/edittextdlg.h"
#include "quillane/layout/dialogs/framedlg.h"
#include "quillane/layout/picturedialogs.h"
#include "tests/support/fakeimagepropertiesdialog.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenmodal.h"

#include <QAbstractButton>

using namespace layouttest;

namespace {

// Each test starts with two test pictures and one text object on page 1, all unselected, on a
// shown page view. Tests then select objects, put a fake or a modal handler in place of the
// dialog, and run a command through Wnd().Commands().
class PictureDialogsTest : public PageViewFixture {
protected:
    void SetUp() override {
        PageViewFixture::SetUp();
        // Two pictures let the tests check that a confirmed change reaches every selected picture,
        // not only the one the dialog was filled from.
        for (int i = 0; i < 2; ++i)
            m_pics.push_back(static_cast<CDrawImage*>(m_doc.AddObject(MakeTestPicture(1, 4, 3, i + 1))));
        auto text = std::make_unique<CDrawText>(CRect(0, 0, 10, 10));
        text->m_nPage = 1;
        text->m_rcPage = CRect(80, 900, 700, 960);
        m_text = static_cast<CDrawText*>(m_doc.AddObject(std::move(text)));
        ShowView(600, 500);
    }
    // The tests expect 0 after a cancel and exactly 1 after a confirmed change, so a change to
    // several objects must land as a single command.
    int UndoCount() { return m_manager.FindStack(&m_doc)->GetUndoCount(); }

    // Holds the frame image written by the Add frame test and is removed with the fixture.
    QTemporaryDir m_dirFrame;
    // Catches message boxes instead of showing them; Last() gives the text of the most recent one.
    CScriptedMessageBoxes m_boxes;
    std::vector<CDrawImage*> m_pics;
    CDrawText* m_text = nullptr;
};

TEST_F(PictureDialogsTest, PropertiesGoToTheSelectedPicturesAsOneUndoableChange) {
    // Nothing is selected yet, and text plus a single picture still leaves Properties disabled;
    // two pictures plus the text enable it.
    EXPECT_FALSE(Wnd().Commands().State(cmd::kProperties)->enabled);
    Wnd().SetSelection({m_text, m_pics[0]});
    EXPECT_FALSE(Wnd().Commands().State(cmd::kProperties)->enabled);
    Wnd().SetSelection({m_pics[0], m_pics[1], m_text});
    ASSERT_TRUE(Wnd().Commands().State(cmd::kProperties)->enabled);

    // The guard puts the fake in place of the real Image Properties dialog until it leaves scope;
    // until m_bAnswer is set the fake answers as a cancel.
    CFakeImagePropertiesDialog dialog;
    ScopedInstall guard(InstallImagePropertiesDialog, &dialog);
    // The text is in the selection, so this checks that Properties leaves non-picture objects
    // alone.
    const int textSides = m_text->m_nFrameSides;
    // Cancel: nothing recorded.
    EXPECT_TRUE(Wnd().Commands().Run(cmd::kProperties));
    EXPECT_EQ(UndoCount(), 0);
    // The dialog is filled from the first picture in the selection, whose page rectangle shows up
    // as the shown object.
    EXPECT_EQ(dialog.m_shown.object, m_pics[0]->m_rcPage);

    dialog.m_bAnswer = true;
    // Starting from what was shown means only the four fields set below differ.
    dialog.m_result = dialog.m_shown;
    dialog.m_result.lineSides = 15;
    // A back colour of CLR_NONE_COLOR turns fill off, read back as m_bFill 0 on each picture.
    dialog.m_result.backColor = CLR_NONE_COLOR;
    dialog.m_result.hasCaption = 0;
    dialog.m_result.fitMode = 4;
    EXPECT_TRUE(Wnd().Commands().Run(cmd::kProperties));
    EXPECT_EQ(UndoCount(), 1);
    for (CDrawImage* pic : m_pics) {
        EXPECT_EQ(pic->m_nBorderSides, 15);
        EXPECT_EQ(pic->m_bFill, 0);
        EXPECT_EQ(pic->m_bHasCaption, 0);
        EXPECT_EQ(pic->m_nFitMode, 4);
    }
    EXPECT_EQ(m_text->m_nFrameSides, textSides);
    // One undo step restores both the sides and the caption of the second picture, which shows the
    // whole change was one command.
    m_manager.Undo(&m_doc, 1);
    EXPECT_EQ(m_pics[1]->m_nBorderSides, 0);
    EXPECT_EQ(m_pics[1]->m_bHasCaption, 1);
}

TEST_F(PictureDialogsTest, EditTextNeedsOneObjectAndRecordsTheEdit) {
    // Edit Text is enabled even with three objects selected; running it then shows a message
    // instead of the dialog and still reports the command as run.
    ASSERT_TRUE(Wnd().Commands().State(cmd::kEditText)->enabled);
    EXPECT_TRUE(Wnd().Commands().Run(cmd::kEditText));
    EXPECT_EQ(m_boxes.Last().text, "Please select one image or text to edit in preview pane!");

    Wnd().SetSelection({m_text});
    // The handler runs when a CEditTextDlg goes modal. It clicks the two buttons by their
    // accessible names, then accepts.
    CWhenModal<CEditTextDlg> user([](CEditTextDlg& dlg) {
        for (auto* b : dlg.findChildren<QAbstractButton*>())
            if (b->accessibleName() == "Rotate 90 degrees" || b->accessibleName() == "All line") b->click();
        dlg.accept();
    });
    EXPECT_TRUE(Wnd().Commands().Run(cmd::kEditText));
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(m_text->m_fRotation, 90.0f);
    EXPECT_EQ(m_text->m_nFrameSides, 15);
    EXPECT_EQ(m_text->m_fieldTokens[9].second, "1");  // its page number
    EXPECT_EQ(UndoCount(), 1);
    m_manager.Undo(&m_doc, 1);
    EXPECT_EQ(m_text->m_fRotation, 0.0f);
}

TEST_F(PictureDialogsTest, AddFrameGivesTheChosenFrameToEverySelectedPicture) {
    EXPECT_TRUE(Wnd().Commands().Run(cmd::kAddFrame));
    // With nothing selected, a message is shown instead of the dialog.
    EXPECT_EQ(m_boxes.Last().text, "Please select at least one image to add frame to image in preview pane!");

    const QString frame = m_dirFrame.filePath("f.png");
    // A real PNG on disk, so the frame path names a file that loads.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(frame));
    // Only the first picture has the frame; accepting the dialog without choosing anything must
    // copy it to the second.
    m_pics[0]->SetFramePath(frame);
    Wnd().SetSelection({m_pics[0], m_pics[1]});
    {
        // The block ends the cancel handler's life before the accepting handler is created.
        CWhenModal<CFrameDlg> cancel([](CFrameDlg& dlg) { dlg.reject(); });
        EXPECT_TRUE(Wnd().Commands().Run(cmd::kAddFrame));
        EXPECT_TRUE(cancel.Seen());
        EXPECT_EQ(UndoCount(), 0);
    }
    CWhenModal<CFrameDlg> ok([](CFrameDlg& dlg) { dlg.accept(); });
    EXPECT_TRUE(Wnd().Commands().Run(cmd::kAddFrame));
    EXPECT_TRUE(ok.Seen());
    EXPECT_EQ(m_pics[1]->m_strFramePath, frame);
    EXPECT_EQ(UndoCount(), 1);
    // Undo takes the frame off the second picture again.
    m_manager.Undo(&m_doc, 1);
    EXPECT_TRUE(m_pics[1]->m_strFramePath.isEmpty());
}

}  // namespace
