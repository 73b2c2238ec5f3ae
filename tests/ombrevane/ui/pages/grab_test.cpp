// With QL_GRAB_DIR set, saves pictures of the main dialog at its smallest
// size on both pages (a folder of photos shown, three of them selected, one
// of them the design sample), to be looked at; otherwise skipped.

#include "fixture.h"

#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"

#include <QTimer>

using namespace pages_test;

TEST_F(PagesTest, GrabsForTheEye) {
    const QString out = qEnvironmentVariable("QL_GRAB_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "QL_GRAB_DIR not set";
    const QStringList names = WriteLandscapePhotos(QDir(m_photos.path()), 800, 600);
    ASSERT_EQ(names.size(), 8);
    ASSERT_TRUE(dlg->SelectFolder(m_photos.path()));
    WaitLoaded(8);
    AddPhotos({names[1], names[2], names[4]});
    ClickRow(1);
    ClickThumb(names[6]);
    QApplication::processEvents();
    dlg->grab().save(out + "/tessivardlg_select.png");

    ClickTab(1);
    Tick(Batch().RotateRadio(2));
    QApplication::processEvents();
    dlg->grab().save(out + "/tessivardlg_batch.png");

    // The viewer over the sample, as View opens it.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* viewer = qobject_cast<CFullScreenViewDlg*>(QApplication::activeModalWidget());
        if (!viewer) return;
        poll.stop();
        viewer->grab().save(out + "/viewer_design.png");
        QTest::keyClick(viewer, Qt::Key_Escape);
    });
    poll.start();
    ClickButton(&Batch(), "View");
}
