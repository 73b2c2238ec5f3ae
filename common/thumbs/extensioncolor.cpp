/*
 * Defines the shared extension-to-badge-colour table and a linear, case-insensitive lookup over
 * any such table.
 */
#include "common/thumbs/extensioncolor.h"

const ExtensionColor kExtensionColors[kExtensionColorRows] = {
    {".awd", RGB(255, 255, 255)}, {".bmp", RGB(231, 231, 255)},  {".dcx", RGB(255, 255, 255)},
    {".dib", RGB(231, 231, 255)}, {".eps", RGB(255, 255, 255)},  {".gif", RGB(214, 235, 214)},
    {".ico", RGB(255, 255, 255)}, {".jpg", RGB(239, 235, 206)},  {".jpe", RGB(239, 235, 206)},
    {".jif", RGB(239, 235, 206)}, {".jpeg", RGB(239, 235, 206)}, {".mac", RGB(255, 255, 255)},
    {".pcd", RGB(255, 255, 255)}, {".pcx", RGB(239, 231, 231)},  {".pct", RGB(255, 255, 255)},
    {".pic", RGB(255, 255, 255)}, {".png", RGB(231, 223, 214)},  {".ppm", RGB(255, 255, 255)},
    {".psd", RGB(255, 255, 222)}, {".ras", RGB(255, 255, 255)},  {".rle", RGB(255, 255, 255)},
    {".tga", RGB(231, 255, 255)}, {".tif", RGB(189, 203, 231)},  {".tiff", RGB(189, 203, 231)},
    {".emf", RGB(214, 211, 214)}, {".iff", RGB(255, 235, 239)},  {".wmf", RGB(181, 182, 181)},
};

// Compares the whole extension, dot included, with each row in order and the first match wins.
// Example: ".JPG" matches the ".jpg" row and gives RGB(239, 235, 206).
COLORREF LookupExtensionColor(const QString& extension, const ExtensionColor* table, int rows) {
    for (int i = 0; i < rows; ++i)
        if (extension.compare(QLatin1String(table[i].extension), Qt::CaseInsensitive) == 0) return table[i].color;
    // An extension with no row, or a row count of 0 or less, gives white.
    return RGB(255, 255, 255);
}
