// Ombrevane's card page of the Acquire wizard: what each choice enables,
// the example names, and the messages of Finish.

#include "ombrevane/ui/dialogs/wizcameradlg.h"

#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizpropertysheet.h"

#include "platform/profile/profile.h"
#include "platform/widgets/richtooltip.h"

#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using OmbrevaneCameraDlg = ombrevane::CWizCameraDlg;

namespace {

class CameraPageTest : public testing::Test {
protected:
    void SetUp() override {
        first = new CWizAcquireDlg(CWizPropertyPage::kFirst);
        camera = new OmbrevaneCameraDlg(CWizPropertyPage::kLast);
        // The lambda reads `volumes` when it is called, not at SetUp, so a test can fill the
        // vector after SetUp and before ToCameraPage, as the preselection test does.
        camera->enumVolumes = [this] { return volumes; };
        // The save folder and the prefix are set before the page is shown. This gives the later
        // checks on "/photos" and on the "Photo" example names known inputs.
        camera->m_strSaveFolder = "/photos";
        camera->m_strInitPrefix = "Photo";
        // The acquire page is added first and the camera page last, so one next() from the first
        // page lands on the camera page.
        sheet.AddPage(first);
        sheet.AddPage(camera);
    }
    // The source is chosen on the first page before advancing, because the camera page sets which
    // controls are enabled from that choice. The ASSERT stops the helper if next() did not reach
    // the camera page.
    void ToCameraPage(bool scanner) {
        first->SetAcquireFrom(scanner ? CWizAcquireDlg::kScanner : CWizAcquireDlg::kCamera);
        sheet.show();
        sheet.next();
        ASSERT_EQ(sheet.currentPage(), camera);
    }

    // A fresh profile for the test, and a recorder of message boxes that Count, Texts and Last
    // read back. Both are declared before the sheet, so they are built before it and destroyed
    // after it.
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    // The volumes the page's enumerator reports. It is empty unless a test fills it.
    std::vector<RemovableVolume> volumes;
    CWizPropertySheet sheet{"Acquire photos"};
    CWizAcquireDlg* first = nullptr;
    OmbrevaneCameraDlg* camera = nullptr;
};

}  // namespace

// With the scanner chosen, the three card controls go grey while the prefix, the format and the
// source choice stay usable.
TEST_F(CameraPageTest, ScannerChoiceDisablesTheCardControls) {
    ToCameraPage(true);
    EXPECT_FALSE(camera->CameraRadio()->isEnabled());
    EXPECT_FALSE(camera->RemovableRadio()->isEnabled());
    EXPECT_FALSE(camera->MediaList()->isEnabled());
    EXPECT_TRUE(camera->PrefixEdit()->isEnabled());
    EXPECT_TRUE(camera->FormatList()->isEnabled());
    EXPECT_TRUE(camera->PromptSourceRadio()->isEnabled());
    // Finish needs only a folder; the media check never fires.
    EXPECT_TRUE(camera->validatePage());
    // No box is raised when validation passes.
    EXPECT_EQ(boxes.Count(), 0);
    // With the folder cleared, validatePage refuses and raises exactly one box, an OK box with the
    // empty-path text.
    camera->FolderEdit()->clear();
    EXPECT_FALSE(camera->validatePage());
    EXPECT_EQ(boxes.Texts(), QStringList{"Saved path can not be empty!"});
    EXPECT_EQ(boxes.Last().type, unsigned(MB_OK));
}

// Camera chosen and no volumes reported: clicking Removable enables the empty media list and
// disables the prefix, and Finish is refused with the media message.
TEST_F(CameraPageTest, RemovableMediaWithoutACardIsRefused) {
    ToCameraPage(false);
    EXPECT_TRUE(camera->MediaList()->isVisible());
    QTest::mouseClick(camera->RemovableRadio(), Qt::LeftButton);
    EXPECT_TRUE(camera->MediaList()->isEnabled());
    EXPECT_FALSE(camera->PrefixEdit()->isEnabled());
    EXPECT_EQ(camera->MediaList()->count(), 0);
    EXPECT_FALSE(camera->validatePage());
    EXPECT_EQ(boxes.Texts(), QStringList{"Please select media type!"});
}

TEST_F(CameraPageTest, ArrivedCardIsPreselectedAndHandedOut) {
    QTemporaryDir a, b;
    // Two volumes: a has the label "CARD" and b has an empty label. b's root is the arrived root,
    // so b's entry, index 1, is the one preselected.
    volumes = {{a.path(), "CARD", "/dev/sdb1"}, {b.path(), "", "/dev/sdc1"}};
    camera->m_nMode = 1;
    camera->m_strArrivedRoot = b.path();
    ToCameraPage(false);
    EXPECT_TRUE(camera->RemovableRadio()->isChecked());
    EXPECT_EQ(camera->MediaList()->count(), 2);
    // An entry's text is the label followed by the root in parentheses, for example "CARD(/tmp/x)"
    // for a root of /tmp/x.
    EXPECT_EQ(camera->MediaList()->itemText(0), "CARD(" + a.path() + ")");
    EXPECT_EQ(camera->MediaList()->currentIndex(), 1);
    // Validation with a card selected passes. It records the removable source kind and b's root,
    // and leaves the save folder as SetUp set it.
    ASSERT_TRUE(camera->validatePage());
    EXPECT_EQ(camera->m_nSourceKind, OmbrevaneCameraDlg::kRemovableSource);
    EXPECT_EQ(camera->DriveRoot(), b.path());
    EXPECT_EQ(camera->m_strSaveFolder, "/photos");
}

TEST_F(CameraPageTest, ExampleFollowsPrefixAndFormat) {
    ToCameraPage(false);
    // The example is the prefix, the numbers 0000 and 0001, and the upper-case extension of the
    // format. Format index 1 gives BMP and index 3 gives PNG; index 4 gives an empty string.
    EXPECT_EQ(camera->ExampleLabel()->text(), "Example:Photo0000.JPG,Photo0001.JPG");
    camera->PrefixEdit()->clear();
    QTest::keyClicks(camera->PrefixEdit(), "Scan");
    camera->FormatList()->setCurrentIndex(3);
    camera->OnFormatChanged();
    EXPECT_EQ(camera->ExampleLabel()->text(), "Example:Scan0000.PNG,Scan0001.PNG");
    EXPECT_EQ(OmbrevaneCameraDlg::ExampleText(1, "P"), "Example:P0000.BMP,P0001.BMP");
    EXPECT_EQ(OmbrevaneCameraDlg::ExampleText(4, "P"), "");
}

// Picking "prompt" for the source stores 1 in the page and "1" under TWAIN/TwainSource. A newly
// built sheet in the same profile then opens with the prompt radio checked.
TEST_F(CameraPageTest, TwainSourceChoiceIsRememberedForTheNextRun) {
    ToCameraPage(true);
    EXPECT_TRUE(camera->DefaultSourceRadio()->isChecked());
    QTest::mouseClick(camera->PromptSourceRadio(), Qt::LeftButton);
    ASSERT_TRUE(camera->validatePage());
    EXPECT_EQ(camera->m_nTwainSource, 1);
    EXPECT_EQ(CProfile::GetProfileString("TWAIN", "TwainSource"), "1");

    // The second sheet shares no objects with the first; only the stored profile value can carry
    // the choice over.
    CWizPropertySheet again;
    auto* first2 = new CWizAcquireDlg(CWizPropertyPage::kFirst);
    auto* camera2 = new OmbrevaneCameraDlg(CWizPropertyPage::kLast);
    camera2->enumVolumes = [] { return std::vector<RemovableVolume>{}; };
    again.AddPage(first2);
    again.AddPage(camera2);
    again.show();
    again.next();
    EXPECT_TRUE(camera2->PromptSourceRadio()->isChecked());
}

// The media list's help comes from the page's rich tooltip, not the widget's own tooltip, which
// stays empty. The tooltip's display time is 50000.
TEST_F(CameraPageTest, MediaListShowsARichTip) {
    ASSERT_NE(camera->ToolTip(), nullptr);
    const QString html = camera->ToolTip()->ToolHtml(camera->MediaList());
    EXPECT_TRUE(html.contains(QStringLiteral("Removable Media")));
    EXPECT_TRUE(html.contains(QStringLiteral("Acquire Photos from Removable Media(Memory Card) for digital camera.")));
    EXPECT_TRUE(camera->MediaList()->toolTip().isEmpty());
    EXPECT_EQ(camera->ToolTip()->DisplayTime(), 50000);
}
