#pragma once
// The before/after effect dialogs (Colorize, Color Levels, Color Balance,
// Add Noise, Median, Blur, Soften, Sharpen, Edge, Emboss): one to three
// values, each an edit with spin arrows and a slider kept in step, and two
// previews of the picture being edited, unchanged and with the effect at
// the current values. The picture itself is never touched; after OK the
// editor runs Record() on it.

#include "quillane/editor/dialogs/effectparams.h"

#include <QDialog>

#include <memory>

class CxImage;
class QAbstractSpinBox;
class QSlider;

namespace quillane {

class CImagePreview;

class CEffectDlg : public QDialog {
    Q_OBJECT
public:
    // source: the picture being edited (read once, for the previews).
    CEffectDlg(EffectKind kind, CxImage* source, QWidget* parent = nullptr);
    ~CEffectDlg() override;

    EffectKind Kind() const { return m_kind; }
    // The values as the sliders hold them (gamma: its slider position).
    int Value(int index) const;
    void SetValue(int index, int value);
    // What OK asks the editor to run.
    ImageEditOp Record() const;

    // For tests and the bench.
    QSlider* Slider(int index) const { return m_sliders[index]; }
    QAbstractSpinBox* Edit(int index) const { return m_edits[index]; }
    const CxImage* BeforeImage() const { return m_pBefore.get(); }
    const CxImage* AfterImage() const { return m_pAfter.get(); }
    CImagePreview* AfterPreview() const { return m_pAfterView; }

private:
    void Recompute();

    const EffectKind m_kind;
    const EffectParams& m_params;
    CxImage* m_pSource = nullptr;  // the picture being edited (not owned)
    std::unique_ptr<CxImage> m_pBefore, m_pAfter;
    QSlider* m_sliders[3] = {};
    QAbstractSpinBox* m_edits[3] = {};
    CImagePreview* m_pBeforeView = nullptr;
    CImagePreview* m_pAfterView = nullptr;
};

}  // namespace quillane
