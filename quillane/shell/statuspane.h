#pragma once
// One pane of the main window's status bar: a sunken label whose width is
// the width its setter asks for while the bar has room; in a narrower
// window the panes share what there is and each text is cut short with an
// ellipsis instead of running over its neighbour.

#include <QLabel>

class CStatusPane : public QLabel {
    Q_OBJECT
public:
    explicit CStatusPane(QWidget* parent = nullptr);

    // The width the pane takes when the bar has room for it.
    void SetPaneWidth(int width);
    int PaneWidth() const { return m_nWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nWidth = 0;
};
