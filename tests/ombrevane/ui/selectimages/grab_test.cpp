// With QL_GRAB_DIR set, saves pictures of the page, the wizard and the
// viewer there, to be looked at; otherwise skipped.

#include "fixture.h"

#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"
#include "ombrevane/ui/dialogs/wizcameradlg.h"

#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizpropertysheet.h"
#include "tests/support/widgetinput.h"

#include <QRadioButton>

// Asserts almost nothing of its own: it drives the page, a two-page acquire wizard and the
// full-screen viewer into shown states and saves a PNG of each into the folder named by
// QL_GRAB_DIR.
TEST_F(PageTest, GrabsForTheEye) {
    const QString out = qEnvironmentVariable("QL_GRAB_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "QL_GRAB_DIR not set";
    // WriteLandscapePhotos writes the pictures at 400 x 300 and returns their names; the thumbnail
    // clicks below rely on there being eight of them.
    const QStringList names = WriteLandscapePhotos(QDir(m_photos.path()), 400, 300);
    ASSERT_EQ(names.size(), 8);
    page->resize(960, 680);
    page->SetFolder(m_photos.path());
    WaitLoaded(8);
    // One click and two Ctrl-clicks select three thumbnails, so Add makes three rows; row 1 is
    // then turned right, so the grab shows a turn in the Rotated column.
    ClickThumb(names[1]);
    ClickThumb(names[2], Qt::ControlModifier);
    ClickThumb(names[4], Qt::ControlModifier);
    ClickButton("Add");
    page->SetRotated(1, ombrevane::QuarterTurn::Right);
    ClickThumb(names[6]);
    QApplication::processEvents();
    page->grab().save(out + "/selectimages.png");

    CWizPropertySheet sheet(QObject::tr("Acquire photos"));
    auto* first = new CWizAcquireDlg(CWizPropertyPage::kFirst);
    auto* camera = new ombrevane::CWizCameraDlg(CWizPropertyPage::kLast);
    camera->m_strSaveFolder = m_photos.path();
    camera->m_strInitPrefix = "Photo";
    // The camera page is given one fixed removable volume pointing at the second scratch folder
    // instead of enumerating real devices.
    camera->enumVolumes = [this] { return std::vector<RemovableVolume>{{m_other.path(), "NIKON D70", "/dev/sdb1"}}; };
    sheet.AddPage(first);
    sheet.AddPage(camera);
    sheet.resize(560, 440);
    sheet.show();
    QApplication::processEvents();
    sheet.grab().save(out + "/wizard1.png");
    // next() moves to the camera page, and its removable radio is ticked before the second grab.
    sheet.next();
    Tick(camera->RemovableRadio());
    QApplication::processEvents();
    sheet.grab().save(out + "/wizard2.png");

    ombrevane::CFullScreenViewDlg viewer(page.get());
    viewer.SetThumbList(page->ThumbList());
    viewer.SetPicture(ombrevane::CFullScreenViewDlg::LoadPicture(m_photos.filePath(names[6])));
    viewer.resize(1024, 640);
    viewer.grab().save(out + "/viewer.png");
}
