#pragma once
// Combo boxes and spin boxes in a window that scrolls take the mouse wheel
// only once they have the focus: a wheel turned to scroll the window over
// one of them scrolls the window and leaves its value as it was. They take
// the focus from a click or the Tab key, never from the wheel. Outside a
// scroll area a guarded control takes the wheel as usual.

class QWidget;

// Guards `control` (a combo box, a spin box, or a field of a scrolling
// form that should never take the wheel unfocused).
void GuardWheel(QWidget* control);
// Guards every combo box and spin box inside `root`.
void GuardWheelsIn(QWidget* root);
