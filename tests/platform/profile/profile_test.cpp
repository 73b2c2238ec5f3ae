#include "tests/support/testprofile.h"

#include "tests/support/scriptedmessageboxes.h"

#include <gtest/gtest.h>

#include <QFile>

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

}  // namespace
