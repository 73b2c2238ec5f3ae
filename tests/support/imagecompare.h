#pragma once
// Compares what a widget or painter drew with a reference image, so a grab
// can guard a layout instead of being kept for a look.
//
//   EXPECT_TRUE(ImagesMatch(wnd.grab().toImage(), expected, 2));
//
// On a difference the actual picture, the expected one and a difference
// image (red where a pixel differs by more than the tolerance, the expected
// picture faded elsewhere) are saved under $QL_TEST_TMP/image-compare (the
// temporary folder unless set), named after the running test, and the
// failure message names the three files.

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

// True when both images have the same size and every channel (alpha
// included) of every pixel differs by at most `tolerance` (0..255).
// `label` tells two comparisons of one test apart in the saved file names.
testing::AssertionResult ImagesMatch(const QImage& actual, const QImage& expected, int tolerance = 0,
                                     const QString& label = {});

// A w x h picture of one colour, the reference for an area drawn flat.
QImage SolidImage(int width, int height, const QColor& colour);

// The smallest rectangle holding every pixel darker than mid grey (text on
// a light ground), in the image's own pixels; empty when there is none.
QRect DarkPixelsExtent(const QImage& image);
