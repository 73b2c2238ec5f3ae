#pragma once
// Where the image editor takes its picture from and gives the result back
// to: the first selected picture of the page layout window, or the first
// selected thumbnail of the main thumbnail list.

#include "common/imageeditop.h"

#include <QIcon>
#include <QString>

#include <memory>

class CxImage;

namespace quillane {

class IPageWindow;
class IThumbList;

class IEditSource {
public:
    virtual ~IEditSource() = default;
    // The picture file, as the editor loads it afresh.
    virtual QString Path() const = 0;
    // The records the source holds (shared, not copies).
    virtual ImageEditOpList Records() const = 0;
    // The size text (bytes, grouped) and the dimensions text of the status
    // bar, and the file's icon (none for a page picture).
    virtual QString SizeText() const = 0;
    virtual QString DimensionsText(const CxImage& loaded) const = 0;
    virtual QIcon Icon() const { return {}; }
    // Apply: the source takes the edited picture and the records.
    virtual void Apply(const CxImage& edited, const ImageEditOpList& records) = 0;
};

// The first selected page picture of `wnd` (a page layout window), as one
// undoable edit; null when the first selected object is no picture.
std::unique_ptr<IEditSource> MakePagePictureSource(IPageWindow* wnd);
// The first selected thumbnail of `list`; null when none is selected or it
// has no thumbnail.
std::unique_ptr<IEditSource> MakeThumbnailSource(IThumbList* list);

}  // namespace quillane
