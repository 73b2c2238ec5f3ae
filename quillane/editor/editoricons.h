#pragma once
// The image editor's toolbar and dialog icons, drawn in code.

#include <QIcon>

namespace quillane {

enum class EditorIconKind {
    None,  // no icon
    Apply,
    Cancel,
    Undo,
    Redo,
    Scroll,
    Crop,
    RedEye,
    ZoomIn,
    ZoomOut,
    Rotate,
    Flip,
    Mirror,
    Colorize,
    Levels,
    Balance,
    TurnLeft,
    TurnDown,
    TurnRight,
};

QIcon EditorIcon(EditorIconKind kind);

}  // namespace quillane
