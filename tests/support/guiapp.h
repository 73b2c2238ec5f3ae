#pragma once
// Fonts, text layout and GUI-thread painting need a QGuiApplication; the
// tests of a program share one. Outside CTest (which sets it) the offscreen
// platform is chosen, so a test program also runs without a display.

#include <QGuiApplication>

inline void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
