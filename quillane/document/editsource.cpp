/*
 * Supplies the default size text of an edit source and groups byte counts with commas.
 */
#include "quillane/document/editsource.h"

#include "platform/fileio/filenames.h"

#include <algorithm>
#include <cstdint>

namespace quillane {

QString IEditSource::SizeText() const { return FormatByteCount(std::max<int64_t>(fileio::FileSize(Path()), 0)); }

QString FormatByteCount(qint64 bytes) {
    QString digits = QString::number(bytes < 0 ? -bytes : bytes);
    // From the right, 1234567 becomes 1234,567, then 1,234,567.
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    return bytes < 0 ? u'-' + digits : digits;
}

}  // namespace quillane
