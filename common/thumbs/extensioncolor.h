#pragma once
// The colour of the name badge under a thumbnail, by file extension. Both
// programs' thumbnail lists and the frame list use the same table.

#include "platform/geometry/geometry.h"

#include <QString>

struct ExtensionColor {
    const char* extension;  // with its dot, lower case
    COLORREF color;
};

inline constexpr int kExtensionColorRows = 27;
extern const ExtensionColor kExtensionColors[kExtensionColorRows];

// The row's colour for the extension (with dot, any case); white when the
// table has no such row.
COLORREF LookupExtensionColor(const QString& extension, const ExtensionColor* table = kExtensionColors,
                              int rows = kExtensionColorRows);
