#pragma once
// One pane of the main window's status bar: a sunken label whose width is
// the width its setter asks for while the bar has room; in a narrower
// window the panes give up first what their texts do not use, and only then
// is a text cut short with an ellipsis instead of running over its
// neighbour.

#include <QLabel>

class CStatusPane : public QLabel {
    Q_OBJECT
public:
    explicit CStatusPane(QWidget* parent = nullptr);

    // The width the pane takes when the bar has room for it: `width`, and
    // wide enough for the texts it has shown (it grows with a
    // longer text, as with a larger font or another language, and does not
    // shrink back, so that its neighbours stay put while its text changes).
    void SetPaneWidth(int width);
    int PaneWidth() const { return m_nWidth; }
    // The text as the pane shows it: cut short with an ellipsis where the
    // pane is too narrow for it.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width that shows `text` whole, frame included.
    int TextWidth(const QString& text) const;

    int m_nWidth = 0;
    int m_nTextWidth = 0;  // the widest text shown so far, with the frame
};
