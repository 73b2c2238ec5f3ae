#pragma once
// The push button of nearly every dialog of both programs: a rounded face
// shaded from white at the top to a light blue-grey at the bottom with a
// black outline, an orange border while the mouse is over it and a blue one
// while it has the keyboard focus.

#include <QPushButton>

class QDialog;
class QHBoxLayout;
class QPainter;

class CXPButton : public QPushButton {
    Q_OBJECT
public:
    explicit CXPButton(QWidget* parent = nullptr);
    explicit CXPButton(const QString& text, QWidget* parent = nullptr);

    // The closing row of most dialogs: OK (the default button) and Cancel at
    // the right, accepting and rejecting `dialog`.
    static QHBoxLayout* OkCancelRow(QDialog* dialog);

    bool IsHover() const { return m_bHover; }
    // What the last paint drew: the focus flag and the emphasis flag
    // (focused, pressed or the default button).
    bool LastFocus() const { return m_bFocus; }
    bool LastEmphasis() const { return m_bEmphasis; }

    // Colour of gradient band `index` (0..63) for the given state.
    static QColor GradientColor(int index, bool hover, bool emphasis);
    // The brush index of face row `row` of a face `height` rows high.
    static int GradientIndex(int row, int height) { return height > 0 ? row * 64 / height : 0; }

    // Draws the whole button into `p` over `rect` (what paintEvent does).
    void DrawItem(QPainter& p, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void DrawGradient(QPainter& p, const QRect& face) const;
    void DrawBorder(QPainter& p, const QRect& face) const;

    bool m_bHover = false;
    bool m_bFocus = false;
    bool m_bEmphasis = false;
};
