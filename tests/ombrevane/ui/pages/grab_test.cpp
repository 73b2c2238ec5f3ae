// With QL_GRAB_DIR set, saves pictures of the main dialog at its smallest
// size on both pages (a folder of photos shown, three of them selected, one
// of them the design sample), to be looked at; otherwise skipped.

#include "fixture.h"

#include "ombrevane/ui/fullscreenviewdlg.h"

#include <QTimer>

using namespace pages_test;

TEST_F(PagesTest, GrabsForTheEye) {
    const QString out = qEnvironmentVariable("QL_GRAB_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "QL_GRAB_DIR not set";
    const COLORREF colours[] = {RGB(200, 60, 40),  RGB(40, 120, 200), RGB(60, 170, 80),  RGB(230, 190, 40),
                                RGB(150, 70, 170), RGB(30, 160, 160), RGB(240, 120, 30), RGB(90, 90, 90)};
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        CxImage img;
        const COLORREF c = colours[i];
        ASSERT_TRUE(Fill24(img, 800, 600, [c, i](int x, int y) {
            const bool sky = y < 240 + (x * (i + 1)) % 120;
            return sky ? RGB(200, 225, 250) : c;
        }));
        const QString name = QStringLiteral("IMG_%1.%2").arg(2040 + i).arg(i % 3 == 0 ? "png" : "jpg");
        ASSERT_TRUE(img.SaveFormat(m_photos.filePath(name), i % 3 == 0 ? ImageFormat::Png : ImageFormat::Jpg));
        names << name;
    }
    ASSERT_TRUE(dlg->SelectFolder(m_photos.path()));
    WaitLoaded(8);
    AddPhotos({names[1], names[2], names[4]});
    ClickRow(1);
    ClickThumb(names[6]);
    QApplication::processEvents();
    dlg->grab().save(out + "/maindlg_select.png");

    ClickTab(1);
    Tick(Batch().RotateRadio(2));
    QApplication::processEvents();
    dlg->grab().save(out + "/maindlg_batch.png");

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
