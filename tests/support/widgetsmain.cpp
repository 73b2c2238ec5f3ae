// The main of the test programs that drive widgets (ql_test WIDGETS): one
// QApplication for all their tests, on the offscreen platform unless
// another is chosen (CTest chooses it too).
//
// Each program gets a home folder of its own, empty, that goes away with it.
// The programs start in the home folder (or its Documents), list its
// pictures and write their thumbnail cache there, and a scan that cannot go
// to its folder goes there: a test run left "quillane.brw" in the user's
// home, a failing scan test a picture, and the next run's lists would start
// on the user's own files.
//
// A fault the program logs as critical in the main window's command
// category (a command with two owners) fails the test that caused it: every
// test that builds the main window checks its command table so.

#include "tests/support/scratchdir.h"

#include <QApplication>
#include <QDir>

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
    const CScratchDir home(qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath()) + QStringLiteral("/homeXXXXXX"));
    if (home.isValid()) {
        const QByteArray path = QFile::encodeName(home.path());
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
    }
    g_previousHandler = qInstallMessageHandler(FailOnCommandFaults);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
