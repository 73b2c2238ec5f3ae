#pragma once
// The Image Properties dialog as a picture object and the page layout window
// see it: it shows the values of CImagePropertiesExchange and answers OK or
// Cancel. The widget layer installs the real dialog at start-up; until then
// (headless tools, tests that install nothing) every request is cancelled.

#include "common/imageeditop.h"
#include "platform/geometry/geometry.h"

#include <QString>

#include <memory>
#include <vector>

class CxImage;

namespace quillane {

class IPageWindow;

// What the Image Properties dialog exchanges with a picture object. Every
// field comes back as it went in unless the user changed it.
struct CImagePropertiesExchange {
    int transparentBackground = 0;  // 1: the picture area gets no fill (back colour none)
    int outlineWeight = 0;          // 0: no outline drawn; else the pen width
    int transparencySwitch = 0;     // 1: draw with the picture's transparency

    QString captionHeight = QStringLiteral("0.0");  // millimetres, "%.1f"
    int fitMode = -1;                               // 0 crop, 1 shrink, 2 actual size, 3 fit to image, 4 stretch
    COLORREF backColor = RGB(0, 255, 0);            // CLR_NONE_COLOR: none
    COLORREF lineColor = 0;                         // CLR_NONE_COLOR: no outline
    int lineWeight = 1;                             // 1..10
    int lineStyle = 5;                              // pen style; 5 no line
    int lineSides = 0;                              // 1 left, 2 top, 4 right, 8 bottom
    int allowFitToImage = 1;                        // "Fit to Image" may be chosen
    int hasCaption = 1;
    CRect object;  // the object's rectangle in page units
    float panX = 0, panY = 0;
    QString framePath;  // empty: no frame
    QString imagePath;
    // The picture's edit records: the preview turns, flips and crops the
    // file as they say (a camera photo stands upright as on the page).
    std::vector<ImageEditOp> imageEdits;
    // Out: the frame picture chosen in the dialog (null: none chosen, or the
    // frame was removed; framePath says which).
    std::shared_ptr<const CxImage> frameImage;

    // Whether every value is the same (the frame picture aside, which the
    // dialog loads for what framePath names).
    bool SameValues(const CImagePropertiesExchange& o) const;
};

class IImagePropertiesDialog {
public:
    virtual ~IImagePropertiesDialog() = default;
    // Shows `values` over the page layout window (may be null); true on OK
    // with the values changed in place.
    virtual bool Run(CImagePropertiesExchange& values, IPageWindow* wnd) = 0;
};

// The installed dialog, or the default that cancels.
IImagePropertiesDialog& ImagePropertiesDialog();
// Installs `dialog` (not owned; null puts the default back) and returns what
// was installed before (null for the default).
IImagePropertiesDialog* InstallImagePropertiesDialog(IImagePropertiesDialog* dialog);

}  // namespace quillane
