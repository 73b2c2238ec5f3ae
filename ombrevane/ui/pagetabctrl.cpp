/*
 * Hosts pages as child widgets under a bare QTabBar and paints the tab-widget frame itself. The
 * bar's currentChanged signal drives OnBarChanged, which sends a disabled tab back to m_nPrevSel
 * and otherwise shows only the chosen page. AddTab and EnableTab change the bar with its signals
 * blocked, while SelectTab goes through the bar, so page visibility follows the bar. m_pages and
 * m_enabled grow together, one entry per tab.
 */
#include "ombrevane/ui/pagetabctrl.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace ombrevane {

CPageTabCtrl::CPageTabCtrl(QWidget* parent) : QWidget(parent) {
    m_bar = new QTabBar(this);
    // No base line is drawn; paintEvent draws the frame under the bar instead.
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->move(0, 0);
    connect(m_bar, &QTabBar::currentChanged, this, &CPageTabCtrl::OnBarChanged);
}

void CPageTabCtrl::AddTab(QWidget* page, const QString& text) {
    if (!page) return;
    page->setParent(this);
    page->move(kPageOrigin);
    m_pages.push_back(page);
    m_enabled.push_back(true);
    {
        // Blocked so that adding the first tab never reaches OnBarChanged; the first page is
        // selected and shown below instead.
        const QSignalBlocker block(m_bar);
        m_bar->addTab(text);
    }
    // The bar ends two pixels above the page origin.
    m_bar->resize(m_bar->sizeHint().width(), kPageOrigin.y() - 2);
    if (m_pages.size() == 1) {
        m_bar->setCurrentIndex(0);
        m_nPrevSel = 0;
        page->show();
    } else {
        page->hide();
    }
    SizePages();
}

int CPageTabCtrl::GetCurSel() const { return m_bar->currentIndex(); }

QWidget* CPageTabCtrl::Page(int index) const {
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)] : nullptr;
}

bool CPageTabCtrl::IsTabEnabled(int index) const {
    return index >= 0 && index < int(m_enabled.size()) && m_enabled[size_t(index)];
}

void CPageTabCtrl::EnableTab(int index, bool enabled) {
    if (index < 0 || index >= int(m_enabled.size())) return;
    m_enabled[size_t(index)] = enabled;
    // The bar greys the text of a disabled tab and ignores clicks on it.
    const QSignalBlocker block(m_bar);
    // A disabled tab that is selected stays enabled in the bar, so it still looks selected;
    // OnBarChanged greys it once another tab is chosen.
    m_bar->setTabEnabled(index, enabled || index == m_bar->currentIndex());
    m_bar->update();
}

bool CPageTabCtrl::SelectTab(int index) {
    // Selecting the current tab again succeeds without any signal.
    if (index == GetCurSel() && index >= 0) return true;
    if (!IsTabEnabled(index)) return false;
    m_bar->setCurrentIndex(index);  // OnBarChanged shows the page
    // Read back from the bar, because OnBarChanged may have undone the change.
    return GetCurSel() == index;
}

void CPageTabCtrl::OnBarChanged(int index) {
    if (index < 0) return;
    if (!IsTabEnabled(index)) {
        // Back to the tab that was selected; its page never went away.
        const QSignalBlocker block(m_bar);
        m_bar->setCurrentIndex(m_nPrevSel);
        return;
    }
    m_nPrevSel = index;
    ShowOnly(index);
    // A selected tab that was disabled meanwhile stays clickable only while
    // it is selected.
    const QSignalBlocker block(m_bar);
    for (int i = 0; i < int(m_enabled.size()); ++i) m_bar->setTabEnabled(i, m_enabled[size_t(i)] || i == index);
}

void CPageTabCtrl::ShowOnly(int index) {
    for (int i = 0; i < int(m_pages.size()); ++i)
        if (i != index) m_pages[size_t(i)]->hide();
    if (QWidget* p = Page(index)) p->show();
}

void CPageTabCtrl::SizePages() {
    // Every page keeps its top-left corner; its right and bottom edges lie
    // kPageInset pixels inside the control's.
    for (QWidget* p : m_pages) {
        const QPoint tl = p->pos();
        // Clamped at zero, so a control smaller than a page's corner gives empty pages, never
        // negative sizes. Example: a 400 by 300 control gives pages of 390 by 266 at (4, 28).
        p->resize(std::max(0, width() - kPageInset - tl.x()), std::max(0, height() - kPageInset - tl.y()));
    }
}

void CPageTabCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SizePages();
}

void CPageTabCtrl::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = m_bar->size();
    // The frame starts one pixel above the bar's bottom edge, so the selected tab joins it.
    opt.rect = QRect(0, m_bar->height() - 1, width(), height() - m_bar->height() + 1);
    opt.tabBarRect = m_bar->geometry();
    opt.selectedTabRect = m_bar->tabRect(m_bar->currentIndex());
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}

}  // namespace ombrevane
