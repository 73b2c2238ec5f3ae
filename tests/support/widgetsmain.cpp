// The main of the test programs that drive widgets (ql_test WIDGETS): one
// QApplication for all their tests, on the offscreen platform unless
// another is chosen (CTest chooses it too).

//
// A fault the program logs as critical in the main window's command
// category (a command with two owners) fails the test that caused it: every
// test that builds the main window checks its command table so.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QtMessageHandler g_previousHandler = nullptr;

void FailOnCommandFaults(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg && context.category && std::strcmp(context.category, "quillane.commands") == 0)
        ADD_FAILURE() << message.toStdString();
    if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(FailOnCommandFaults);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
