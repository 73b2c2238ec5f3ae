#pragma once
// A picture encoded in a format of the codec table, to memory or to a file.

#include "platform/fileio/reach.h"
#include "platform/image/imagetypes.h"

#include <QString>

class CxFile;
class CxImage;

namespace ximage {

// Writes the picture to `file` with the codec of `format`, with the
// encoder options of its info block. False with the picture's last error
// (Unsupported for a format without an encoder).
bool EncodeFormat(CxImage& img, CxFile* file, ImageFormat format);
// Encodes the picture in memory, then writes it to `path` through
// CSafeFile: a picture that cannot be encoded never touches the file, and
// the file under the name is replaced only once every byte of the new one
// is on the disk. A file the program names by itself (a scan) passes
// Reach::NameItself: a link under the name is then replaced, never written
// through. What the save found of an earlier save of the file that was cut
// off goes to *notice, for the caller to tell (to the log where none is
// given).
bool SaveFormat(CxImage& img, const QString& path, ImageFormat format,
                fileio::Reach reach = fileio::Reach::ThroughLinks, QString* notice = nullptr);

}  // namespace ximage
