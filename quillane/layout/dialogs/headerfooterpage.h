#pragma once
// One page of the Header/Footer sheet: a header or footer block's rich text
// (with the field codes of the Insert menu), the format of the selected
// text, the block's font, alignment, rotation, background, frame lines, its
// height and its distance from the paper border, and a preview of the look.
//
// The creator sets m_values before the sheet runs; Store() brings the
// controls back into it on OK, each value the user left alone exactly as
// it was given.

#include "quillane/document/headerfootertext.h"

#include "platform/widgets/keptvalues.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSlider;
class QSpinBox;

namespace quillane {

class CFlatButton;
class CRichTextCtrl;
class CTextFormatBar;

class CHeaderFooterPage : public QWidget {
    Q_OBJECT
public:
    explicit CHeaderFooterPage(QWidget* parent = nullptr);

    CHeaderFooterValues m_values;
    // 1 when the text belongs to a picture (file and picture fields allowed).
    int m_nPictureContext = 0;

    // Shows m_values in the controls.
    void Load();
    // Takes the controls back into m_values.
    void Store();

    // Field codes of the Insert menu, in its order; the first six need a
    // picture.
    static const char* const kFieldCodes[10];
    static constexpr int kPictureFields = 6;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintPreview();
    void ShowFormat();
    void SetSides(int sides);
    void SetFrameStyle(int style);
    // A latching flat button with an icon and a tip that is also its name.
    CFlatButton* FlatButton(const QString& tip, const QIcon& icon);

    CRichTextCtrl* m_pEdit;
    CTextFormatBar* m_pFormat;
    QComboBox* m_pHAlign;
    QComboBox* m_pVAlign;
    QSlider* m_pRotationSlider;
    QSpinBox* m_pRotation;
    QCheckBox* m_pBreakline;
    CFlatButton* m_pStyles[6];
    QSpinBox* m_pFrameWidth;
    CFlatButton* m_pAllSides;
    CFlatButton* m_pSides[4];
    QDoubleSpinBox* m_pHeight;
    QDoubleSpinBox* m_pDistance;
    QWidget* m_pPreview;
    bool m_bLoading = false;
    CKeptValues m_kept;
};

}  // namespace quillane
