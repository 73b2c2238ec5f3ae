#pragma once
// The panel that edits the selected text watermarks: text, font and
// colours, emboss, gradient, shadow, opacity, alignment, anchor corner and
// offsets. Every change goes straight into the selected objects (the first
// one or all of them, by property) and the canvas repaints.

#include "ombrevane/ui/panels/propspanel.h"

class CColorButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace ombrevane {

class CDrawText;

class CTextPropsPanel : public CPropsPanel {
    Q_OBJECT
public:
    explicit CTextPropsPanel(const ICanvasHost* canvas, QWidget* parent = nullptr);

    // Shows the object's values; they are not written back anywhere.
    void LoadFromObject(const CDrawObj* obj);
    void EnableControls(bool enable);

    QPushButton* FontButton() const { return m_fontButton; }
    CColorButton* BackColor() const { return m_back; }
    QPlainTextEdit* TextEdit() const { return m_text; }
    QCheckBox* EmbossCheck() const { return m_embossCheck; }
    QDoubleSpinBox* EmbossWidth() const { return m_embossWidth; }
    QDoubleSpinBox* EmbossOffset() const { return m_embossOffset; }
    QSpinBox* EmbossOpacity() const { return m_embossOpacity; }
    QCheckBox* GradientCheck() const { return m_gradientCheck; }
    CColorButton* GradientFrom() const { return m_from; }
    QCheckBox* ShadowCheck() const { return m_shadowCheck; }
    QSlider* ShadowAngle() const { return m_shadowAngle; }
    QSlider* ShadowDistance() const { return m_shadowDistance; }
    QSlider* ShadowRadius() const { return m_shadowRadius; }
    QSlider* ShadowOpacity() const { return m_shadowOpacity; }
    QSlider* TextOpacity() const { return m_opacity; }
    QComboBox* AlignCombo() const { return m_align; }

protected:
    bool Edits(const CDrawObj* obj) const override;
    void LayOut() override;

private:
    // Places every control in a content area `bottom` pixels tall.
    void LayOutFrom(int bottom);
    // The display area's height: the panel's own, grown when a taller font
    // leaves the text field no room.
    int m_displayHeight = 0;
    std::vector<CDrawText*> SelectedTexts() const;
    CDrawText* FirstText() const;
    void OnFont();
    void OnToggle(int which);  // 0 emboss, 1 gradient, 2 shadow
    void EnableEmboss(bool on);
    void EnableGradient(bool on);
    void EnableShadow(bool on);

    QPushButton* m_fontButton = nullptr;
    CColorButton* m_back = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QGroupBox* m_embossGroup = nullptr;
    QCheckBox* m_embossCheck = nullptr;
    QLabel* m_embossWidthLabel = nullptr;
    QDoubleSpinBox* m_embossWidth = nullptr;
    QLabel* m_embossOffsetLabel = nullptr;
    QDoubleSpinBox* m_embossOffset = nullptr;
    QLabel* m_darkLabel = nullptr;
    CColorButton* m_dark = nullptr;
    QLabel* m_embossOpacityLabel = nullptr;
    QSpinBox* m_embossOpacity = nullptr;
    QGroupBox* m_gradientGroup = nullptr;
    QCheckBox* m_gradientCheck = nullptr;
    QLabel* m_fromLabel = nullptr;
    CColorButton* m_from = nullptr;
    QLabel* m_toLabel = nullptr;
    CColorButton* m_to = nullptr;
    QGroupBox* m_shadowGroup = nullptr;
    QCheckBox* m_shadowCheck = nullptr;
    QLabel* m_shadowAngleLabel = nullptr;
    QSlider* m_shadowAngle = nullptr;
    QLabel* m_shadowDistanceLabel = nullptr;
    QSlider* m_shadowDistance = nullptr;
    QLabel* m_shadowRadiusLabel = nullptr;
    QSlider* m_shadowRadius = nullptr;
    QLabel* m_shadowOpacityLabel = nullptr;
    QSlider* m_shadowOpacity = nullptr;
    QLabel* m_opacityLabel = nullptr;
    QSlider* m_opacity = nullptr;
    QLabel* m_alignLabel = nullptr;
    QComboBox* m_align = nullptr;
};

}  // namespace ombrevane
