#pragma once
// The sample picture of the Batch Settings page and of every new picture
// watermark: a small landscape of our own (sky, sun, hills and a lake),
// 640 x 480. ombrevane/res/example.png is this picture; the page draws it
// itself when that file is missing.

#include <QImage>

QImage DrawExamplePicture();
