#pragma once
// The small flat tool button of the formatting dialogs: it shows an icon, a
// caption or a sample of a line style; flat until the mouse is over it,
// then raised; sunken while pressed; a checkable button stays latched
// (sunken on a light face) to show a current choice such as an alignment.

#include <QIcon>
#include <QPushButton>

namespace quillane {

class CFlatButton : public QPushButton {
    Q_OBJECT
public:
    explicit CFlatButton(QWidget* parent = nullptr);

    // Set by the dialogs before they repaint the button.
    bool m_bCheckable = false;
    bool m_bChecked = false;
    int m_nPenStyle = 5;  // PS_NULL: no sample line
    bool m_bHorizontal = true;
    bool m_bRectangle = false;
    QIcon m_icon;

    bool IsHover() const { return m_bHover; }
    // A latching button: checkable in Qt's sense as well (a click toggles
    // it, setChecked sets it), its latched look following that state.
    void SetLatching();
    // The tooltip: set (or replaced) and switched on or off; a null text
    // changes nothing.
    void SetTooltipText(const QString* text, bool activate = true);

    // What the frame looks like now.
    enum class Look { Flat, Raised, Sunken, Latched };
    Look CurrentLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* e) override;

private:
    bool m_bHover = false;
    bool m_bTipActive = true;
    QString m_strTip;
};

}  // namespace quillane
