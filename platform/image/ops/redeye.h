#pragma once
// Red-eye removal. FixRedEyes and the colour tests are in redeye.cpp;
// RedEyesFix, the only one that needs QtGui (QRegion), is in
// redeyeregion.cpp, so that a program that never calls it links QtCore
// only.

class CxImage;
class QRegion;
struct CRect;

namespace ximage {

// r: columns left..right and rows top..bottom, both edges included, rows
// counted from the TOP; clipped to the picture. Where green + blue <
// 2 * red, red becomes (green + blue) / 2.
void FixRedEyes(CxImage& img, CRect r);
// Region variant: rows of the region are library rows. Brightness and
// contrast shape the grey that replaces red pixels (CheckColorIsRed with
// tolerance); the correction fades from the region's centre to its edge.
// Contrast 255 and a region of zero width change nothing. A picture that
// is not 24 bits is raised to 24 bits first.
void RedEyesFix(CxImage& img, const QRegion& region, int brightness, int contrast, int tolerance);
// x and y in library coordinates; false outside the picture.
bool CheckColorIsRed(const CxImage& img, int x, int y, int tolerance);
bool ColorIsRed(int r, int g, int b, int tolerance);
// The distance of two points, rounded down (at most INT_MAX).
int TwoPointLen(int x1, int y1, int x2, int y2);

}  // namespace ximage
