#include "tests/support/guiapp.h"

#include <gtest/gtest.h>

// Text drawing needs the font database, which needs a GUI application.
int main(int argc, char** argv) {
    EnsureGuiApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
