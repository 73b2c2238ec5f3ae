#pragma once
// The page tools' own cursors, drawn in code: pan (an open hand), pan while
// gripping (a closed hand), add pictures (an arrow with a plus) and replace a
// picture (an arrow with two turning arrows).

#include <QCursor>

namespace quillane {

enum ToolCursorKind { kCursorPan, kCursorPanGrip, kCursorAdd, kCursorReplace };

QCursor ToolCursor(ToolCursorKind kind);

}  // namespace quillane
