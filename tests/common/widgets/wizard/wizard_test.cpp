// The Acquire wizard's sheet and pages: Next steps over disabled pages, the
// last page finishes, and the removable volumes it lists.

#include "common/acquire/removablemedia.h"
#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizcameradlg.h"
#include "common/widgets/wizpropertypage.h"
#include "common/widgets/wizpropertysheet.h"

#include "platform/fileio/filenames.h"
#include "tests/support/files.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/whenchooser.h"
#include "tests/support/widgetinput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

namespace {

struct Sheet {
    CWizPropertySheet sheet{"Acquire photos"};
    std::vector<CWizPropertyPage*> pages;
    explicit Sheet(std::initializer_list<int> positions) {
        for (int p : positions) {
            pages.push_back(new CWizPropertyPage(p, QStringLiteral("Page %1").arg(pages.size())));
            sheet.AddPage(pages.back());
        }
    }
};

}  // namespace

TEST(WizardSheet, NextStepsOverDisabledPages) {
    Sheet s({CWizPropertyPage::kFirst, CWizPropertyPage::kMiddle, CWizPropertyPage::kMiddle, CWizPropertyPage::kLast});
    EXPECT_EQ(s.pages[0]->m_pSheet, &s.sheet);
    EXPECT_EQ(s.pages[0]->nextId(), 1);
    s.pages[1]->m_bEnabled = false;
    EXPECT_EQ(s.pages[0]->nextId(), 2);
    EXPECT_EQ(s.pages[2]->GetNeighbourPage(false), 0);
    s.pages[2]->m_bEnabled = false;
    s.pages[3]->m_bEnabled = false;
    EXPECT_EQ(s.pages[0]->nextId(), -1);  // nothing ahead: no Next
    EXPECT_EQ(s.pages[3]->nextId(), -1);  // the last page finishes

    // Driven through the buttons: Next lands on the enabled page, Back
    // returns past the skipped one.
    s.pages[3]->m_bEnabled = true;
    s.sheet.show();
    EXPECT_EQ(s.sheet.currentId(), 0);
    QTest::mouseClick(s.sheet.button(QWizard::NextButton), Qt::LeftButton);
    EXPECT_EQ(s.sheet.currentId(), 3);
    EXPECT_TRUE(s.sheet.button(QWizard::FinishButton)->isVisible());
    QTest::mouseClick(s.sheet.button(QWizard::BackButton), Qt::LeftButton);
    EXPECT_EQ(s.sheet.currentId(), 0);
}

TEST(WizardSheet, PositionsChooseNextOrFinish) {
    Sheet only({CWizPropertyPage::kOnly});
    EXPECT_TRUE(only.pages[0]->isFinalPage());
    Sheet two({CWizPropertyPage::kFirst, CWizPropertyPage::kLast});
    EXPECT_FALSE(two.pages[0]->isFinalPage());
    EXPECT_TRUE(two.pages[1]->isFinalPage());
    two.sheet.SetActivePage(two.pages[1]);
    two.sheet.show();
    EXPECT_EQ(two.sheet.currentId(), 1);

    // A running wizard switched to its last page (a card arrived): Back
    // still leads to the first.
    Sheet running({CWizPropertyPage::kFirst, CWizPropertyPage::kLast});
    running.sheet.show();
    EXPECT_EQ(running.sheet.currentId(), 0);
    running.sheet.SetActivePage(running.pages[1]);
    EXPECT_EQ(running.sheet.currentId(), 1);
    running.sheet.back();
    EXPECT_EQ(running.sheet.currentId(), 0);
}

TEST(WizardSheet, FirstPageChoosesCameraOrScanner) {
    CWizPropertySheet sheet;
    auto* page = new CWizAcquireDlg(CWizPropertyPage::kFirst);
    sheet.AddPage(page);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(page->AcquireFrom(), CWizAcquireDlg::kCamera);
    // On the button's indicator: the radio is as wide as the page.
    Tick(page->ScannerRadio());
    EXPECT_EQ(page->AcquireFrom(), CWizAcquireDlg::kScanner);
    EXPECT_EQ(page->ScannerRadio()->text(), "Acquire from Scanner/Twain");
    EXPECT_EQ(page->title(), "Acquire Images");
}

// The camera page's Select Folder enters and chooses a folder whose name is
// not valid UTF-8: the page hands out that folder, its field shows it as
// text.
TEST(WizardCamera, SelectFolderChoosesAFolderWhoseNameIsNotText) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    CScratchDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    CWizPropertySheet sheet;
    sheet.AddPage(new CWizAcquireDlg(CWizPropertyPage::kFirst));
    auto* camera = new CWizCameraDlg(CWizPropertyPage::kLast);
    camera->m_strSaveFolder = dir.path();
    camera->enumVolumes = [] { return std::vector<RemovableVolume>{}; };
    sheet.AddPage(camera);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.next();
    const QString shown = "caf" + QString(QChar(0xFFFD));
    CWhenChooser user([&](CFileDlg& files) {
        if (CWhenChooser::Enter(files, shown)) QTest::mouseClick(files.AcceptButton(), Qt::LeftButton);
    });
    for (QPushButton* b : camera->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Select Folder")) QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(camera->FolderEdit()->text(), dir.path() + '/' + shown);
    EXPECT_TRUE(camera->validatePage());
    EXPECT_EQ(fileio::EncodeName(camera->Choice().folder), folder);
}

// A fake device tree: a card reader on USB, a USB hard disk (not
// removable) and an SD slot on another bus.
TEST(RemovableMedia, OnlyRemovableUsbDisksCount) {
    CScratchDir sys;
    ASSERT_TRUE(sys.isValid());
    QDir root(sys.path());
    auto disk = [&](const QString& busPath, const QString& name, const char* removable, const QString& part) {
        const QString dev = busPath + "/block/" + name;
        ASSERT_TRUE(root.mkpath("devices/" + dev + "/" + part));
        ASSERT_TRUE(WriteAll(root.filePath("devices/" + dev + "/removable"), removable));
        ASSERT_TRUE(WriteAll(root.filePath("devices/" + dev + "/" + part + "/partition"), "1"));
        ASSERT_TRUE(root.mkpath("block") && root.mkpath("class/block"));
        ASSERT_TRUE(QFile::link(root.filePath("devices/" + dev), root.filePath("block/" + name)));
        ASSERT_TRUE(QFile::link(root.filePath("devices/" + dev), root.filePath("class/block/" + name)));
        ASSERT_TRUE(QFile::link(root.filePath("devices/" + dev + "/" + part), root.filePath("class/block/" + part)));
    };
    disk("pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0", "sdb", "1", "sdb1");
    disk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0", "sdc", "0", "sdc1");
    disk("pci0000:00/0000:00:1f.2/mmc_host/mmc0/mmc0:0001", "mmcblk0", "1", "mmcblk0p1");
    EXPECT_TRUE(CRemovableMedia::IsRemovableUsb("/dev/sdb1", sys.path()));
    EXPECT_TRUE(CRemovableMedia::IsRemovableUsb("sdb", sys.path()));
    EXPECT_FALSE(CRemovableMedia::IsRemovableUsb("/dev/sdc1", sys.path()));       // a USB hard disk
    EXPECT_FALSE(CRemovableMedia::IsRemovableUsb("/dev/mmcblk0p1", sys.path()));  // not on USB
    EXPECT_FALSE(CRemovableMedia::IsRemovableUsb("/dev/sdz1", sys.path()));
    EXPECT_FALSE(CRemovableMedia::IsRemovableUsb("/dev/../etc", sys.path()));
    RemovableVolume v{"/media/u/CARD", "CARD", "/dev/sdb1"};
    EXPECT_EQ(v.DisplayText(), "CARD(/media/u/CARD)");
}
