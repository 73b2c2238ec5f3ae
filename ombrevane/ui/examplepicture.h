#pragma once
// The sample picture of the Batch Settings page and of every new picture
// watermark: a small landscape of our own (sky, sun, hills and a lake),
// 640 x 480. ombrevane/res/example.png is this picture; the page draws it
// itself when that file is missing.

#include <QImage>
#include <QString>

QImage DrawExamplePicture();

namespace ombrevane {

// "example.png" beside the program, or in the installation's share folder.
QString ExamplePicturePath();
// The picture as drawn, for when that file cannot be read.
QImage ExamplePicture();

}  // namespace ombrevane
