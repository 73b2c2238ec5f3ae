#pragma once
// The picture file types the image editor opens and exports, in the order
// of the save dialog's filter list, and the helpers that map between a type,
// a position in that list, its patterns and a file name's extension.

#include <QString>
#include <QStringList>

namespace quillane {

struct ImageFileType {
    int type;  // the program's image type number (0 BMP ... 9 WMF)
    bool open, save;
    const char* description;
    const char* patterns;  // "*.jpg;*.jpeg;*.jpe"
};

// Position of `type` among the rows usable for open or save; -1 when absent.
int ImageTypeToFilterIndex(int type, bool forSave);
// The type of the usable row at `index`; -1 when absent.
int FilterIndexToImageType(int index, bool forSave);
// The patterns of `type`'s row; empty when no row has it.
QString GetImageTypePatterns(int type);
// The first pattern of `type`'s row ("*.jpg"), empty when none.
QString GetFirstPattern(int type);
// The extension a saved file of `type` gets ("jpg", "wbmp"): the whole
// first pattern after "*.".
QString DefaultExtension(int type);
// The file dialog's name filters of the usable rows, in order
// ("JPG files (*.jpg *.jpeg *.jpe)").
QStringList BuildImageFileFilter(bool forSave);
// The save type of a file name's extension, by the codec table's format of
// it (bmp/dib 0, gif 1, jpg/jpeg/jpe/jfif 2, png 3, ico/cur 4, tif/tiff 5,
// tga 6, pcx 7, wbmp 8); -1 for any other.
int SaveTypeFromFileName(const QString& path);
// `name` without the extension after its last dot (a dot in first place
// does not count).
QString RemoveExtension(const QString& name);
// The name an export of `path` proposes, beside it: name-edited.ext, or
// name-edited-2.ext, -3, ... when that exists already.
QString EditedCopyName(const QString& path);

}  // namespace quillane
