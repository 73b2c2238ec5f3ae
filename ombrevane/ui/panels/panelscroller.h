#pragma once
// A vertical scroll bar over a display area taller than a panel: the panel's
// controls sit on a content widget of the display's height that the
// scroller moves up and down, so a short property frame can still reach
// every control.

class QScrollBar;
class QWidget;

namespace ombrevane {

// Scroll-bar notification codes.
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// Pixels of one line step.
constexpr int kPanelLineStep = 60;

class CPanelScroller {
public:
    CPanelScroller() = default;
    CPanelScroller(const CPanelScroller&) = delete;
    CPanelScroller& operator=(const CPanelScroller&) = delete;

    // `window` is the panel, `bar` its vertical scroll bar (a child kept at
    // its right edge), `content` the widget that carries the controls.
    void Attach(QWidget* window, QScrollBar* bar, QWidget* content);
    void Detach();

    // The height of the display area; its width is the panel's, less the bar.
    void SetDisplayHeight(int height);
    int DisplayHeight() const { return m_displayH; }
    // The visible height while scrolling is possible, else 0.
    int Page() const { return m_page; }
    int Position() const { return m_pos; }
    // The scroll range (0 to display height - 1) while the bar shows, else empty.
    int RangeMax() const { return m_page > 0 ? m_displayH - 1 : 0; }

    void OnSize() { UpdateScrollInfo(); }
    // A scroll-bar action; `trackPos` is the thumb's position for the thumb codes.
    void OnVScroll(int code, int trackPos = 0);
    // Wheel `delta` (120 a notch) with the system's lines per notch (-1: a
    // page per notch). True when it scrolled or could have.
    bool OnMouseWheel(int delta, int wheelLines);
    void UpdateScrollInfo();

private:
    void Apply();

    QWidget* m_window = nullptr;
    QScrollBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    int m_page = 0;
    int m_displayH = 0;
    int m_pos = 0;
};

}  // namespace ombrevane
