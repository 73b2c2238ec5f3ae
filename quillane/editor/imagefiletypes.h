#pragma once
// The picture file types the image editor opens and exports, in the order
// of the save dialog's filter list, and the helpers that map between a
// format, a position in that list and a file name's extension.

#include "platform/image/imagetypes.h"

#include <QString>
#include <QStringList>

namespace quillane {

struct ImageFileType {
    ImageFormat format;
    bool open, save;
    const char* description;  // its patterns are the codec table's extensions
};

// Position of `format` among the rows usable for open or save; -1 when absent.
int FormatToFilterIndex(ImageFormat format, bool forSave);
// The format of the usable row at `index`; Unknown when absent.
ImageFormat FilterIndexToFormat(int index, bool forSave);
// The extension a saved file of `format` gets ("jpg", "wbmp"): the first
// the codec table lists for it; empty for Unknown.
QString DefaultExtension(ImageFormat format);
// The file dialog's name filters of the usable rows, in order
// ("JPG files (*.jpg *.jpeg *.jpe *.jfif)").
QStringList BuildImageFileFilter(bool forSave);
// The format a file of this name is saved as: the codec table's format of
// its extension where a row saves it; Unknown for any other.
ImageFormat SaveFormatFromFileName(const QString& path);
// `name` without the extension after its last dot (a dot in first place
// does not count).
QString RemoveExtension(const QString& name);
// The name an export of `path` proposes, beside it: name-edited.ext, or
// name-edited-2.ext, -3, ... when that exists already.
QString EditedCopyName(const QString& path);

}  // namespace quillane
