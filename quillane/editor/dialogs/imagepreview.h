#pragma once
// The preview frame of the editor's dialogs: a picture drawn fitted into the
// frame (never enlarged), centred, with a one-pixel sunken border, over the
// dialog's face colour.

#include <QWidget>

#include <memory>

class CxImage;

namespace quillane {

class CImagePreview : public QWidget {
    Q_OBJECT
public:
    // The frame's size in pixels (124 x 76 dialog units).
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 128;

    explicit CImagePreview(QWidget* parent = nullptr);
    ~CImagePreview() override;

    // A copy of `source` resampled to fit the frame (bilinear when
    // `smooth`, else nearest pixel); nothing when it has no pixels.
    static std::unique_ptr<CxImage> FittedCopy(CxImage* source, bool smooth = false);

    // The picture shown (not owned; null shows the empty frame).
    void SetImage(const CxImage* image);
    const CxImage* Image() const { return m_pImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CxImage* m_pImage = nullptr;
};

}  // namespace quillane
