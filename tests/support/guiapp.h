#pragma once
// Fonts and text layout need a QGuiApplication; the tests of a program share
// one (offscreen platform, set by CTest).

#include <QGuiApplication>

inline void EnsureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
