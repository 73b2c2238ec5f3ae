#include "tests/support/testprofile.h"

#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace {

TEST(Profile, ValuesRoundTripThroughTheFile) {
    CTestProfile guard;
    const QByteArray blob("\x00\x01\xff"
                          "dock",
                          7);
    EXPECT_TRUE(CProfile::WriteProfileInt("NewMenu", "Style", 3));
    EXPECT_TRUE(CProfile::WriteProfileInt("Settings", "X", -120));
    EXPECT_TRUE(
        CProfile::WriteProfileString("Browse", "DefaultPath", QString::fromUtf8("/home/u/Fotos, 2024/\xe5\x9b\xbe")));
    EXPECT_TRUE(CProfile::WriteProfileString("Example History Combos", "HistoryItem0", ""));
    EXPECT_TRUE(CProfile::WriteProfileBinary("MyDockState", "Bar", blob));

    // A fresh reader of the same file sees the values.
    CProfile::InitWithFile(guard.FilePath());
    EXPECT_EQ(CProfile::GetProfileInt("NewMenu", "Style", 2), 3);
    EXPECT_EQ(CProfile::GetProfileInt("Settings", "X", 0), -120);
    EXPECT_EQ(CProfile::GetProfileString("Browse", "DefaultPath"),
              QString::fromUtf8("/home/u/Fotos, 2024/\xe5\x9b\xbe"));
    EXPECT_EQ(CProfile::GetProfileString("Example History Combos", "HistoryItem0", "dflt"), "");
    EXPECT_EQ(CProfile::GetProfileBinary("MyDockState", "Bar"), blob);

    // Missing or mistyped values give the default.
    EXPECT_EQ(CProfile::GetProfileInt("NewMenu", "style", 2), 2);  // keys are exact
    EXPECT_EQ(CProfile::GetProfileInt("Browse", "DefaultPath", 7), 7);
    EXPECT_EQ(CProfile::GetProfileString("Tip", "FilePos", "none"), "none");
    EXPECT_FALSE(CProfile::GetProfileBinary("NewMenu", "Style").has_value());

    EXPECT_TRUE(CProfile::DeleteProfileKey("NewMenu", "Style"));
    EXPECT_EQ(CProfile::GetProfileInt("NewMenu", "Style", 2), 2);
}

TEST(Profile, HandEditedIntIsTrimmedAndJunkFallsBack) {
    CTestProfile guard;
    {
        QFile f(guard.FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Options]\nWizard= 1 \nJunk=abc\nList=a,b\n");
    }
    CProfile::InitWithFile(guard.FilePath());
    EXPECT_EQ(CProfile::GetProfileInt("Options", "Wizard", 0), 1);
    EXPECT_EQ(CProfile::GetProfileInt("Options", "Junk", 9), 9);
    EXPECT_EQ(CProfile::GetProfileString("Options", "List"), "a,b");
}

TEST(Profile, WithoutSetupReadsDefaultsAndGuardsRestore) {
    CProfile::Shutdown();
    EXPECT_FALSE(CProfile::IsInitialized());
    EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", 1), 1);
    EXPECT_FALSE(CProfile::WriteProfileInt("Tip", "StartUp", 0));

    QString outerFile;
    {
        CTestProfile outer;
        outerFile = outer.FilePath();
        CProfile::WriteProfileInt("Tip", "StartUp", 0);
        {
            CTestProfile inner;
            EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", 1), 1);
        }
        EXPECT_EQ(CProfile::Location(), outerFile);
        EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", 1), 0);
    }
    EXPECT_FALSE(CProfile::IsInitialized());
}

// Settings that cannot be kept (a read-only home): every write says so to
// its caller, the user is told once, with where they should have gone.
TEST(Profile, UnwritableFileReportsFailureAndTellsTheUserOnce) {
    CTestProfile guard;
    CScriptedMessageBoxes boxes;
    CProfile::InitWithFile("/proc/no-such-dir/profile.ini");
    EXPECT_FALSE(CProfile::WriteProfileInt("Tip", "StartUp", 0));
    EXPECT_FALSE(CProfile::WriteProfileString("Tip", "File", "tips.txt"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.contains("/proc/no-such-dir/profile.ini"));
    EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", 1), 0);  // kept for the session
}

// The settings file is what the user keeps, so a link to a regular file (a
// dotfile manager's) is followed for reading and writing. Anything else
// under its name (a FIFO, a link to one standing in for a device, a link
// to nothing) is neither read, which would hang the start, nor written,
// which would replace what the link leads to: the user is told once.
TEST(Profile, OnlyARegularFileOrALinkToOneIsTheSettingsFile) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("dotfiles.ini"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_TRUE(QFile(real).open(QIODevice::WriteOnly));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        CTestProfile guard;
        ASSERT_TRUE(CProfile::WriteProfileInt("Tip", "StartUp", 7));
        ASSERT_TRUE(QFile::copy(guard.FilePath(), dir.filePath(QStringLiteral("kept.ini"))));
    }
    ASSERT_TRUE(QFile::remove(real));
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("kept.ini")), real));

    struct Case {
        const char* name;
        QString target;  // what the settings name is a link to; empty: the FIFO itself
        bool taken;
    };
    const Case cases[] = {
        {"link to a regular file", real, true},
        {"FIFO", QString(), false},
        {"link to a FIFO", fifo, false},
        {"link to nothing", dir.filePath(QStringLiteral("missing.ini")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString settings = c.target.isEmpty() ? fifo : dir.filePath(QStringLiteral("settings.ini"));
        if (!c.target.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.target, settings));
        }
        CTestProfile guard;
        CScriptedMessageBoxes boxes;
        CProfile::InitWithFile(settings);
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        EXPECT_EQ(CProfile::IsInitialized(), c.taken);
        if (c.taken) {
            EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", 1), 7);
            EXPECT_TRUE(CProfile::WriteProfileInt("Tip", "StartUp", 8));
            EXPECT_TRUE(QFileInfo(settings).isSymLink());
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            EXPECT_EQ(CProfile::GetProfileInt("Tip", "StartUp", 1), 1);
            EXPECT_FALSE(CProfile::WriteProfileInt("Tip", "StartUp", 8));
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_TRUE(boxes.Last().text.contains(settings));
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.ini"))));
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }
        CProfile::Shutdown();
        if (!c.target.isEmpty()) {
            ASSERT_TRUE(QFile::remove(settings));
        }
    }
    QSettings back(real, QSettings::IniFormat);
    EXPECT_EQ(back.value(QStringLiteral("Tip/StartUp")).toInt(), 8);
}

}  // namespace
