#pragma once
// "Tif/Gif encode options": the compression a saved TIFF or GIF gets (the
// TIFF standard's compression codes; 0 lets the encoder choose).

#include <QDialog>

class QButtonGroup;

namespace quillane {

class CTifGifOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTifGifOptionsDlg(QWidget* parent = nullptr);

    unsigned m_nOption = 0;

    int exec() override;
    // The option of the checked radio button.
    unsigned CheckedOption() const;
    QButtonGroup* Options() const { return m_pGroup; }

public slots:
    void accept() override;

private:
    QButtonGroup* m_pGroup = nullptr;
};

}  // namespace quillane
