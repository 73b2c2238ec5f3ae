#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The real program, started offscreen as a start-up check would: it shows
// its main dialog, paints it once and quits with exit code 0. Its settings
// go to a scratch home so that a run leaves the user's own alone.
TEST(OmbrevaneSmoke, StartsPaintsAndQuitsCleanly) {
    const QString program = QStringLiteral(QL_BINARY_DIR "/ombrevane/ombrevane");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (bool byFlag : {true, false}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        QStringList args;
        if (byFlag)
            args << QStringLiteral("--quit-after-paint");
        else
            env.insert(QStringLiteral("OMBREVANE_QUIT_AFTER_PAINT"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted(10000));
        const bool finished = p.waitForFinished(60000);
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(finished) << "the program did not quit";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // Scaled desktops, whole and fractional: the dialog paints at a device
    // pixel ratio other than 1.
    for (const char* factor : {"2", "1.25"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(program, {QStringLiteral("--quit-after-paint")});
        ASSERT_TRUE(p.waitForStarted(10000));
        const bool finished = p.waitForFinished(60000);
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(finished) << "the program did not quit at a scale of " << factor;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << factor << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << factor;
    }
    // The help page lies beside the program.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QL_BINARY_DIR "/ombrevane/help/help.htm")));
    // So does the sample picture of the Batch Settings page.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QL_BINARY_DIR "/ombrevane/example.png")));
}
