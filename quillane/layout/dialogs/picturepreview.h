#pragma once
// The preview of a picture object that the Image Properties and Frame
// dialogs show: the object's rectangle shrunk into the preview and centred
// (the cell), filled with the back colour, the picture placed by its fit
// mode and pan, the frame picture stretched over the picture area, the
// outline sides and a white caption strip reading "text".

#include "common/imageeditop.h"
#include "platform/geometry/geometry.h"

#include <QWidget>

#include <memory>
#include <vector>

class CxImage;

namespace quillane {

// The picture of `path` as the document loads it, turned, flipped and
// cropped as `edits` say (their other records, colour and filters, are left
// out of the preview); null when the path is empty or the file yields no
// picture.
std::shared_ptr<CxImage> LoadPreviewPicture(const QString& path, const std::vector<ImageEditOp>& edits = {});

class CPicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit CPicturePreview(QWidget* parent = nullptr);
    ~CPicturePreview() override;

    // What is drawn; the dialogs change it and call update().
    struct Look {
        std::shared_ptr<CxImage> image, frame;
        COLORREF backColor = CLR_NONE_COLOR;
        COLORREF lineColor = CLR_NONE_COLOR;
        int lineWeight = 1;
        int lineStyle = 5;
        int lineSides = 0;
        double captionMm = 0;  // 0: no strip
        bool transparent = false;
        int fitMode = 1;
        int panX = 0, panY = 0;  // preview pixels, crop to fit only
    };
    Look& GetLook() { return m_look; }
    const Look& GetLook() const { return m_look; }

    // The object's rectangle in page units: the cell takes its shape.
    void SetObject(const CRect& object);
    // The object's shape shrunk into the preview (widget coordinates) and
    // preview pixels per page unit (0 for an object without size).
    CRect Cell() const;
    double Scale() const;
    // The picture area: the cell inside its 2-pixel margin, less the
    // caption strip of `captionMm` millimetres.
    CRect PictureArea(double captionMm) const;
    // Where the picture is drawn now.
    CRect PictureRect() const;
    // The white caption strip with its sample text, empty without one.
    QRect CaptionRect() const;

    QSize sizeHint() const override { return QSize(230, 230); }

signals:
    // The preview has another size: what is placed by its pixels (the crop
    // sliders' range) is placed again.
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Look m_look;
    CRect m_object;
};

}  // namespace quillane
