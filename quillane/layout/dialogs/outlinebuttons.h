#pragma once
// The outline buttons of the picture and text box property dialogs: six pen
// styles (no line, solid, dash, dot, dash-dot, dash-dot-dot) and the four
// sides with an all-sides button. The dialog places them where its layout
// wants them; they set the dialog's pen style and sides mask (bits 1 left,
// 2 top, 4 right, 8 bottom) as the user clicks and say when either changed.

#include <QObject>

#include <array>

class QAbstractButton;
class QWidget;

namespace quillane {

class COutlineButtons : public QObject {
    Q_OBJECT
public:
    // `style` and `sides` are the dialog's fields, shown at once and kept
    // up to date; they must outlive the buttons.
    COutlineButtons(int* style, int* sides, QWidget* parent);

    // In the order they show: no line, solid, dash, dot, dash-dot,
    // dash-dot-dot.
    const std::array<QAbstractButton*, 6>& StyleButtons() const { return m_styles; }
    // Left, top, right, bottom.
    const std::array<QAbstractButton*, 4>& SideButtons() const { return m_sides; }
    QAbstractButton* AllSidesButton() const { return m_allSides; }

signals:
    void changed();

private:
    void SetStyle(int style);
    void SetSides(int sides);

    std::array<QAbstractButton*, 6> m_styles{};
    std::array<QAbstractButton*, 4> m_sides{};
    QAbstractButton* m_allSides = nullptr;
    int* m_pStyle;
    int* m_pSides;
};

}  // namespace quillane
