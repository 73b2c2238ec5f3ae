// The main of the test programs that drive widgets (ql_test WIDGETS): one
// QApplication for all their tests, on the offscreen platform unless
// another is chosen (CTest chooses it too).

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
