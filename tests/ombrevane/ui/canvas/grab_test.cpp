#include "canvastest.h"

#include <QDir>

using namespace canvas_test;

namespace {

class GrabTest : public PageTest {};

// Saves what a user sees of the page to the test folder for a look.
TEST_F(GrabTest, PageWithTheExampleSample) {
    const QString dir = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(dir);
    Page().resize(1100, 720);
    QApplication::processEvents();
    ASSERT_EQ(Page().Objects().size(), 1u);
    EXPECT_TRUE(Page().grab().save(dir + QStringLiteral("/batchsettings_example.png")));
}

}  // namespace
