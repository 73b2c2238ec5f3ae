#pragma once
// The faces of the outline buttons in the property dialogs: a line sample
// of a pen style, and the sides of a small square (one side or all four),
// drawn for this program.

#include <QIcon>

class QAbstractButton;

namespace quillane {

enum class SampleShape { kHorizontal, kVertical, kLeft, kTop, kRight, kBottom, kRectangle };

// A 32 x 16 (lines) or 20 x 20 (sides) picture of the shape drawn with the
// pen style (0 solid .. 4 dash-dot-dot; 5 draws nothing).
QIcon LineSampleIcon(SampleShape shape, int penStyle = 0);

// A latching flat button with that face and a tooltip that is also its
// accessible name.
QAbstractButton* MakeSampleButton(SampleShape shape, int penStyle, const QString& tip, QWidget* parent);

}  // namespace quillane
