#pragma once
// Combo boxes, spin boxes and sliders in a window that scrolls take the
// mouse wheel only once they have the focus: a wheel turned to scroll the
// window over one of them scrolls the window and leaves its value as it
// was. They take the focus from a click or the Tab key, never from the
// wheel. Outside a scroll area (or a scroller, below) a guarded control
// takes the wheel as usual.

class QWidget;

// Guards `control` (a combo box, a spin box, a slider, or a field of a
// scrolling form that should never take the wheel unfocused).
void GuardWheel(QWidget* control);
// Guards every combo box and spin box inside `root`.
void GuardWheelsIn(QWidget* root);
// Guards every combo box, spin box and slider inside `root`.
void GuardWheelsAndSlidersIn(QWidget* root);

// Makes `scroller`, a widget that scrolls its content itself rather than
// through a scroll area, take the wheel that the guarded controls inside it
// refuse. Its wheelEvent() says whether it took it: a wheel it ignores goes
// on to the control's parents as an unguarded one would.
void SetWheelScroller(QWidget* scroller);
