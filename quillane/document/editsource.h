#pragma once
// Where the image editor takes its picture from and gives the result back
// to: the first selected picture of the page layout window, or the first
// selected thumbnail of the main thumbnail list. The editor reads a source
// through this interface; each source lives beside the window that owns
// its picture.

#include "common/imageeditop.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class CxImage;

namespace quillane {

class IPageWindow;

class IEditSource {
public:
    virtual ~IEditSource() = default;
    // The picture file, as the editor loads it afresh.
    virtual QString Path() const = 0;
    // The records the source holds (shared, not copies).
    virtual ImageEditOpList Records() const = 0;
    // The size text (bytes, grouped) and the dimensions text of the status
    // bar, and the file's icon (none for a page picture). The size is the
    // file's unless a source says otherwise.
    virtual QString SizeText() const;
    virtual QString DimensionsText(const CxImage& loaded) const = 0;
    virtual QIcon Icon() const { return {}; }
    // Apply: the source takes the edited picture and the records.
    virtual void Apply(const CxImage& edited, const ImageEditOpList& records) = 0;
};

// Makes the source of the first selected page picture of a page window;
// null when there is none.
using PagePictureSourceFactory = std::function<std::unique_ptr<IEditSource>(IPageWindow* wnd)>;

// A byte count with a comma between groups of three digits: 1,234,567.
QString FormatByteCount(qint64 bytes);

}  // namespace quillane
