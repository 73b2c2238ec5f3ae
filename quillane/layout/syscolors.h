#pragma once
// The few system colours the page view draws with. They are fixed rather
// than taken from the widget style so that the page view looks the same on
// every desktop (and its drawing can be checked).

#include "platform/geometry/geometry.h"

namespace quillane {

constexpr COLORREF kColorBtnShadow = RGB(160, 160, 160);  // window background behind the pages
constexpr COLORREF kColorBtnFace = RGB(240, 240, 240);    // rulers, corner squares, margin marks
constexpr COLORREF kColorBtnText = RGB(0, 0, 0);
constexpr COLORREF kColorWindowFrame = RGB(100, 100, 100);
constexpr COLORREF kColorSheetBorder = RGB(230, 230, 230);  // unprintable border of a sheet
constexpr COLORREF kColorShadowDark = RGB(100, 100, 100);
constexpr COLORREF kColorCurrentFocused = RGB(119, 152, 234);
constexpr COLORREF kColorCurrentUnfocused = RGB(204, 204, 204);

}  // namespace quillane
