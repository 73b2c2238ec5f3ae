#pragma once
// The "Image Info" dialog: the facts of one picture file (path, format,
// size in pixels, colours, resolution, file size and date) beside a small
// preview of the picture.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class CxImage;
class QLineEdit;

namespace quillane {

class CImageInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImageInfoDlg(QWidget* parent = nullptr);
    ~CImageInfoDlg() override;

    // The file to describe; set before exec().
    QString m_strPath;

    // The texts shown, filled when the dialog opens (empty for a file of a
    // kind that is not a picture).
    QString m_strColors, m_strDate, m_strFileSize, m_strFormat, m_strHeight, m_strWidth, m_strResolution;

    // "1,234,567 bytes": the whole size, with a comma between groups of
    // three digits.
    static QString FileSizeText(uint64_t size);
    // "256", "16M" from the picture's bit count.
    static QString ColorsText(unsigned bitCount);
    // The picture loaded for the preview, null when none.
    const CxImage* Picture() const { return m_pPicture.get(); }
    // Where the preview draws the picture: fitted into the area, proportions
    // kept, centred.
    static QRect FitRect(const QRect& area, int width, int height);

    int exec() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();

    std::unique_ptr<CxImage> m_pPicture;
    QWidget* m_pPreview = nullptr;
    QLineEdit* m_pPathEdit = nullptr;
    QLineEdit* m_pEdits[7] = {};
};

}  // namespace quillane
