// Added to the precompiled header of test and fuzz programs.
#include <gtest/gtest.h>
