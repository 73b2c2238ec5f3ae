/*
 * Keeps the Image Properties dialog in an install slot whose default cancels every run, and
 * compares two exchanges field by field to tell whether any value differs.
 */
#include "quillane/document/imagepropertiesdialog.h"

#include "platform/ui/installslot.h"

namespace quillane {

namespace {

class CNoImagePropertiesDialog final : public IImagePropertiesDialog {
public:
    // Cancels without touching the values, so the picture object keeps what it had.
    bool Run(CImagePropertiesExchange&, IPageWindow*) override { return false; }
};

CInstallSlot<IImagePropertiesDialog, CNoImagePropertiesDialog> s_dialog;

}  // namespace

// Compares every field except frameImage. The imageEdits lists are equal only when they have the
// same length and each pair of records compares equal with ImageEditOp's equality.
bool CImagePropertiesExchange::SameValues(const CImagePropertiesExchange& o) const {
    return transparentBackground == o.transparentBackground && outlineWeight == o.outlineWeight &&
           transparencySwitch == o.transparencySwitch && captionHeight == o.captionHeight && fitMode == o.fitMode &&
           backColor == o.backColor && lineColor == o.lineColor && lineWeight == o.lineWeight &&
           lineStyle == o.lineStyle && lineSides == o.lineSides && allowFitToImage == o.allowFitToImage &&
           hasCaption == o.hasCaption && object == o.object && panX == o.panX && panY == o.panY &&
           framePath == o.framePath && imagePath == o.imagePath && imageEdits == o.imageEdits;
}

IImagePropertiesDialog& ImagePropertiesDialog() { return s_dialog.Get(); }

IImagePropertiesDialog* InstallImagePropertiesDialog(IImagePropertiesDialog* dialog) {
    return s_dialog.Install(dialog);
}

}  // namespace quillane
