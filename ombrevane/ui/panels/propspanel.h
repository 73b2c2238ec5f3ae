#pragma once
// What the text and picture property panels share: the "Base On Image:"
// group (anchor corner, the two offsets and their units), the vertical
// scroller over the panel's 301 x 542 display area, and the rule that a
// value the panel shows while it loads an object is never written back.
// A panel reads the selection and the sample's geometry from the canvas
// (through its host interface, read only) and reports each change it makes
// to the objects, on which the canvas repaints.

#include "ombrevane/ui/panels/panelscroller.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QScrollBar;
class QSpinBox;

namespace ombrevane {

class CDrawObj;
class ICanvasHost;

// The height of the display area both panels scroll over.
constexpr int kPanelDisplayHeight = 542;

class CPropsPanel : public QWidget {
    Q_OBJECT
public:
    CPropsPanel(const ICanvasHost* canvas, QWidget* parent);
    ~CPropsPanel() override;

    // Whether the panel edits this kind of object.
    virtual bool Edits(const CDrawObj* obj) const = 0;

    // Sets the two offset spins (as an object's move reports them) without
    // writing them back.
    void SetOffsetSpins(int x, int y);

    CPanelScroller& Scroller() { return m_scroller; }
    QScrollBar* ScrollBar() const { return m_bar; }
    QWidget* Content() const { return m_content; }
    QComboBox* AnchorCombo() const { return m_anchor; }
    QComboBox* HUnitCombo() const { return m_hUnit; }
    QComboBox* VUnitCombo() const { return m_vUnit; }
    QSpinBox* HOffsetSpin() const { return m_hOffset; }
    QSpinBox* VOffsetSpin() const { return m_vOffset; }

signals:
    // The panel has changed the selected objects.
    void ObjectsEdited();

protected:
    virtual void LayOut() = 0;

    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Fields that change their value on the wheel (spins, lists, sliders)
    // take it only while they have the focus; over any other the wheel
    // scrolls the panel. Each panel calls this once its fields exist.
    void GuardWheelFields();
    void mousePressEvent(QMouseEvent* event) override;

    // The selected objects of the panel's kind, and the first selected
    // object when it is of that kind (else null).
    std::vector<CDrawObj*> SelectedOfKind() const;
    CDrawObj* FirstOfKind() const;
    CDrawObj* FirstSelected() const;

    void LoadAnchorGroup(const CDrawObj& obj);
    void EnableAnchorGroup(bool enable);

    // True while the panel sets its own controls: their change
    // notifications then change no object.
    bool Loading() const { return m_loading > 0; }
    struct LoadGuard {
        explicit LoadGuard(CPropsPanel* p) : panel(p) { ++panel->m_loading; }
        ~LoadGuard() { --panel->m_loading; }
        CPropsPanel* panel;
    };

    const ICanvasHost* m_canvas;
    QWidget* m_content = nullptr;
    QGroupBox* m_baseGroup = nullptr;
    QComboBox* m_anchor = nullptr;
    QLabel* m_hLabel = nullptr;
    QSpinBox* m_hOffset = nullptr;
    QLabel* m_hUnitLabel = nullptr;
    QComboBox* m_hUnit = nullptr;
    QLabel* m_vLabel = nullptr;
    QSpinBox* m_vOffset = nullptr;
    QLabel* m_vUnitLabel = nullptr;
    QComboBox* m_vUnit = nullptr;

private:
    void OnAnchorChosen(int index);
    void OnUnitChosen(bool horizontal, int index);
    void OnOffsetEdited(bool horizontal);
    // Percentages of the near edges from the anchored rectangle, as a move
    // computes them, and the spins showing them.
    void RecomputePercentages(CDrawObj& obj) const;

    CPanelScroller m_scroller;
    QScrollBar* m_bar = nullptr;
    int m_loading = 0;
};

}  // namespace ombrevane
