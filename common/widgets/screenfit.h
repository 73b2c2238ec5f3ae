#pragma once
// Keeps every window of a program inside the available area of its screen,
// whatever the scale factor and language: a window that would be larger is
// made as large as the area allows, and one that cannot shrink that far gets
// its content in a scroll area while its row of buttons stays below it, in
// view; the wheel there scrolls it, over its combo and spin boxes too, until
// one of them has the focus. Windows that place their controls by
// computation keep their buttons at their bottom edge, so for them a smaller
// minimum size is enough.
//
// A program installs it on its application object at start-up and removes it
// when it ends; meanwhile it acts on every top-level window as it is shown
// and as it grows.

#include <QObject>

class QWidget;

class CScreenFit : public QObject {
    Q_OBJECT
public:
    // Installs the fitting on the running application (once; later calls do
    // nothing) and takes it off again.
    static void Install();
    static void Remove();

    // Fits `window` into the available area of its screen now.
    static void Fit(QWidget* window);

    // Shows a main window maximised, with a restored size that fills most of
    // the screen, centred: a window manager that maximises it late, or none
    // at all, still shows a usable window, and a message over it opens in the
    // middle of the screen.
    static void ShowMaximized(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
