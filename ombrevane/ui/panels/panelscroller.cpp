/*
 * Keeps a scroll position and page size for a content widget taller than its window, and turns
 * them into the bar's range and the content's placement. Until Attach has given it a window and a
 * bar, the calls do nothing beyond storing the display height. Size changes go through
 * UpdateScrollInfo, and bar actions and wheel notches go through OnVScroll. A change ends in
 * Apply, which shows or hides the bar and moves the content up by the position.
 */
#include "ombrevane/ui/panels/panelscroller.h"

#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace ombrevane {

void CPanelScroller::Attach(QWidget* window, QScrollBar* bar, QWidget* content) {
    m_window = window;
    m_bar = bar;
    m_content = content;
}

void CPanelScroller::Detach() {
    m_window = nullptr;
    m_bar = nullptr;
    m_content = nullptr;
}

void CPanelScroller::SetDisplayHeight(int height) {
    m_displayH = height;
    if (m_window) UpdateScrollInfo();
}

void CPanelScroller::UpdateScrollInfo() {
    if (!m_window || !m_bar) return;
    // The client size as it would be without the scroll bar.
    const int ch = m_window->height();
    const int dh = m_displayH;
    if (ch < dh) {
        // Keeps the same share of the old page when the window resizes: position 100 with page 300
        // and a new height of 400 becomes 133. The 64-bit product keeps large values from
        // overflowing.
        if (m_page > 0 && m_pos > 0) m_pos = int(int64_t(m_pos) * ch / m_page);
        m_page = ch;
        m_pos = std::max(0, std::min(m_pos, dh - ch - 1));
    } else {
        m_page = 0;
        m_pos = 0;
    }
    Apply();
}

void CPanelScroller::OnVScroll(int code, int trackPos) {
    if (!m_window || !m_bar) return;
    int delta = 0;
    switch (code) {
    case SB_LINEUP: delta = -kPanelLineStep; break;
    case SB_LINEDOWN: delta = kPanelLineStep; break;
    case SB_PAGEUP: delta = -m_page; break;
    case SB_PAGEDOWN: delta = m_page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: delta = trackPos - m_pos; break;
    default: return;
    }
    // Clamps the step so the position stays between 0 and the display height less the page; a step
    // past either end stops at that end.
    if (m_pos + delta > m_displayH - m_page) delta = m_displayH - m_page - m_pos;
    if (m_pos + delta < 0) delta = -m_pos;
    if (delta != 0) {
        m_pos += delta;
        Apply();
    } else {
        // Nothing moved, so the thumb, which the user may have dragged past the end, goes back to
        // the kept position.
        m_bar->setSliderPosition(m_pos);
    }
}

bool CPanelScroller::OnMouseWheel(int delta, int wheelLines) {
    // False while the whole display fits, so the caller can pass the wheel on.
    if (!m_window || !m_bar || m_page <= 0) return false;
    if (wheelLines == -1) {
        OnVScroll(delta > 0 ? SB_PAGEUP : SB_PAGEDOWN);
        return true;
    }
    // Three lines per notch gives one 60 px step per 120 units. Small touchpad deltas still give
    // one step, and so does 240 units with one line per notch (1 * 2 / 3 is 0).
    const int count = std::max(1, wheelLines * (std::abs(delta) / 120) / 3);
    for (int i = 0; i < count; ++i) OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return true;
}

void CPanelScroller::Apply() {
    const int barW = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_bar);
    const bool shown = m_page > 0;
    const int w = m_window->width() - (shown ? barW : 0);
    // Signals are held while the range and value are set, so listeners hear no change the scroller
    // made itself.
    m_bar->blockSignals(true);
    if (shown) {
        m_bar->setRange(0, std::max(0, m_displayH - m_page));
        m_bar->setPageStep(m_page);
        m_bar->setSingleStep(kPanelLineStep);
        m_bar->setValue(m_pos);
    } else {
        m_bar->setRange(0, 0);
        m_bar->setValue(0);
    }
    m_bar->blockSignals(false);
    m_bar->setGeometry(m_window->width() - barW, 0, barW, m_window->height());
    m_bar->setVisible(shown);
    if (m_content) m_content->setGeometry(0, -m_pos, std::max(0, w), std::max(m_displayH, m_window->height()));
}

}  // namespace ombrevane
