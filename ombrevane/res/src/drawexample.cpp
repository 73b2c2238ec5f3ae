// Draws "example.png", the sample picture of the Batch Settings page and of
// every new picture watermark: a small landscape of sky, sun, hills and a
// lake. The PNG it writes is kept in ombrevane/res; run it again after a
// change here:
//   g++ -std=c++20 -fPIC -I../../.. drawexample.cpp ../../ui/examplepicture.cpp -o /tmp/drawexample $(pkg-config
//   --cflags --libs Qt6Gui) QT_QPA_PLATFORM=offscreen /tmp/drawexample ../example.png

#include "ombrevane/ui/examplepicture.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawexample OUTPUT.png\n");
        return 2;
    }
    const QImage img = DrawExamplePicture();
    if (!img.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
