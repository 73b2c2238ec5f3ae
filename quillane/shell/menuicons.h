#pragma once
// The command of each image of the menu icon strip (16 x 15 images, the
// grey RGB(192,192,192) transparent), and the button lists of both
// toolbars (0 = separator), in the order of their image strips.

#include <array>

namespace quillane {

constexpr int kNoCommand = 65535;

// clang-format off
constexpr std::array<int, 65> kMenuIconCommands = {
    57600, 57601, 57603, 65535, 65535, 65535, 65535, 32977, 65535, 65535, 57643, 57644, 32892, 65535, 32853,
    57604, 33050, 33052, 57665, 33051, 57632, 33012, 32860, 32771, 32839, 32888, 32889, 32890, 32887, 32908,
    32910, 32916, 32917, 32919, 32918, 32799, 32903, 32788, 32789, 32792, 33054, 33053, 32861, 33042, 33043,
    32854, 33044, 33047, 33048, 32785, 32782, 32781, 32780, 32779, 32840, 32787, 32786, 32863, 33041, 32886,
    32929, 33057, 57664, 65535, 32980};

constexpr std::array<int, 22> kStandardBarButtons = {
    32771, 32892, 0, 57600, 57601, 57603, 0, 32851, 32853, 0, 57643, 57644, 0, 32889, 32888, 32890, 33094,
    32887, 0, 32934, 0, 32977};

constexpr std::array<int, 36> kExtendBarButtons = {
    33069, 33082, 33012, 0, 33075, 33089, 33090, 0, 33070, 33071, 33072, 0, 33076, 33077, 33081, 33046, 33045,
    0, 33086, 33087, 0, 33040, 32908, 32910, 32916, 32917, 0, 32919, 32918, 0, 32799, 32903, 0, 32788, 32789,
    32792};

// Standard-bar buttons with a drop-down arrow.
constexpr std::array<int, 5> kDropDownButtons = {57601, 32934, 32771, 32887, 32851};
// clang-format on

constexpr int kStandardImageWidth = 24;
constexpr int kExtendImageWidth = 16;
constexpr int kMenuImageWidth = 16;
constexpr int kMenuImageHeight = 15;

}  // namespace quillane
