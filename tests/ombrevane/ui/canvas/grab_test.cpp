#include "canvastest.h"

#include <QDir>
#include <QScrollBar>

using namespace canvas_test;

namespace {

class GrabTest : public PageTest {};

// Saves what a user sees of the page to the test folder for a look.
TEST_F(GrabTest, PageWithTheExampleSample) {
    const QString dir = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(dir);
    Page().resize(1100, 720);
    QApplication::processEvents();
    ASSERT_EQ(Page().Canvas()->Objects().size(), 1u);
    EXPECT_TRUE(Page().grab().save(dir + QStringLiteral("/batchsettings_example.png")));

    // As small as the main dialog lets it be: the panel scrolls to reach its
    // lower controls and the zoom buttons take a row of their own.
    Page().resize(650, 560);
    QApplication::processEvents();
    EXPECT_TRUE(TP().ScrollBar()->isVisible());
    EXPECT_TRUE(Page().grab().save(dir + QStringLiteral("/batchsettings_small.png")));
    for (const char* name : {"zoomIn", "zoomOut", "fitWindow", "actualSize"}) {
        const QRect zoom = Page().findChild<QPushButton*>(QLatin1String(name))->geometry();
        for (const char* other : {"previous", "next", "view", "addText", "addImage", "delete"})
            EXPECT_FALSE(zoom.intersects(Page().findChild<QPushButton*>(QLatin1String(other))->geometry()))
                << name << " over " << other;
        EXPECT_LE(zoom.bottom(), Page().Canvas()->GetCanvasRect().top);
    }
    TP().ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    EXPECT_TRUE(Page().grab().save(dir + QStringLiteral("/batchsettings_small_scrolled.png")));
}

}  // namespace
