#pragma once
// The main window's client: one row of two panes, the thumbnail browser on
// the left and the page view on the right. The divider keeps 105 pixels
// from the left edge and 210 pixels from the right edge while it is
// dragged, and the bar is drawn flat with a sunken groove.

#include <QSplitter>

namespace quillane {

class CMainSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    static constexpr int kLeftLimit = 105;
    static constexpr int kRightLimit = 210;
    // Initial pane widths.
    static constexpr int kLeftPaneWidth = 203;
    static constexpr int kRightPaneWidth = 340;

    explicit CMainSplitterWnd(QWidget* parent = nullptr);

    // Where a drag to `x` leaves the divider in a splitter `clientWidth`
    // pixels wide: raised to the left limit, then lowered to the right one
    // (which wins when the splitter is narrower than both).
    static int ClampDivider(int x, int clientWidth);
    // The divider's position (the left edge of the bar).
    int DividerPos() const;

protected:
    QSplitterHandle* createHandle() override;

private:
    friend class CSplitterBar;
    void DragDividerTo(int x);
};

}  // namespace quillane
