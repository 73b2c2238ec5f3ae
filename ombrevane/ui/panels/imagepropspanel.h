#pragma once
// The panel that edits the selected picture watermarks: the picture file
// (with a preview), the transparency, the anchor corner and the offsets.

#include "ombrevane/ui/panels/propspanel.h"
#include "platform/geometry/geometry.h"

#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace ombrevane {

class CImagePropsPanel : public CPropsPanel {
    Q_OBJECT
public:
    explicit CImagePropsPanel(const ICanvasHost* canvas, QWidget* parent = nullptr);

    // Shows the object's values; they are not written back anywhere.
    void LoadFromObject(const CDrawObj* obj);
    void EnableControls(bool enable);
    // What choosing a file does once the dialog answered: the preview and
    // the first selected picture object take the file.
    void ChooseFile(const QString& path);

    // The open-file dialog of the Browse button: the start folder, the
    // filters and the one selected; answers the chosen path ("" when
    // cancelled). Tests install their own; null puts the file dialog back.
    using FileChooser = QString (*)(QWidget* owner, const QString& folder, const QStringList& filters,
                                    const QString& selected);
    static FileChooser InstallFileChooser(FileChooser chooser);
    // Where Browse opens: the folder of the last picture chosen, else the
    // user's Pictures folder, else the home folder.
    static QString LogoFolder();

    // The picture's place in the preview frame: reduced to fit, never
    // enlarged, centred.
    static CRect CalcFitRect(int width, int height, const CRect& frame);

    const QImage& PreviewImage() const { return m_previewImage; }
    QSlider* Transparency() const { return m_transparency; }
    QLineEdit* PathEdit() const { return m_pathEdit; }
    QPushButton* BrowseButton() const { return m_browse; }

protected:
    bool Edits(const CDrawObj* obj) const override;
    void LayOut() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPreview(const QString& path);
    void OnBrowse();
    void PaintPreview();

    QWidget* m_preview = nullptr;
    QLabel* m_fileLabel = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_transparencyLabel = nullptr;
    QSlider* m_transparency = nullptr;
    QImage m_previewImage;
    QString m_path;
};

}  // namespace ombrevane
