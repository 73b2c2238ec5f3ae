#pragma once
// A push button that holds a colour and lets the user pick another from a
// popup of swatches, the platform colour dialog ("More Colors...") or, when
// a default text is set, a default entry that yields no colour
// (CLR_NONE_COLOR).

#include "platform/geometry/geometry.h"

#include <QPushButton>

class QMenu;

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(const QString& text = QString(), QWidget* parent = nullptr);

    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_colour; }
    // The label of the entry that yields no colour; empty: no such entry.
    void SetDefaultText(const QString& text);

    // The popup while it is open (null otherwise).
    QMenu* Popup() const { return m_popup; }

    // What a choice in the popup does: takes the colour and reports it.
    void ChooseColor(COLORREF colour);

signals:
    // The button was pressed; the popup opens next.
    void Pressed();
    // The user ended a choice with a colour.
    void ColorChosen(COLORREF colour);

private:
    void OpenPopup();
    void UpdateSwatch();

    COLORREF m_colour = 0;
    QString m_defaultText;
    QMenu* m_popup = nullptr;
};
