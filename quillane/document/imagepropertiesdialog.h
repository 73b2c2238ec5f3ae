#pragma once
// The Image Properties dialog as a picture object sees it: it shows the
// values of CImagePropertiesExchange and answers OK or Cancel. The widget
// layer installs the real dialog at start-up; until then (headless tools,
// tests that install nothing) every request is cancelled.

namespace quillane {

class IPageWindow;

// What the Image Properties dialog exchanges with a picture object.
struct CImagePropertiesExchange {
    int transparentBackground = 0;  // 1: the picture area gets no fill
    int outlineWeight = 0;          // 0: no outline; else the pen width
    int transparencySwitch = 0;     // 1: draw with the picture's transparency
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
