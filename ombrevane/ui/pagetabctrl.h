#pragma once
// The main dialog's tab control: each tab hosts one page, a child window of
// the control placed at the page origin. The control shows the page of the
// selected tab and hides the others, refuses disabled tabs, and keeps every
// page sized to its own area.

#include <QPoint>
#include <QWidget>

#include <vector>

class QTabBar;

namespace ombrevane {

class CPageTabCtrl : public QWidget {
    Q_OBJECT
public:
    // Where every page's top-left corner is placed.
    static constexpr QPoint kPageOrigin{4, 28};
    // Pages end this far inside the control's right and bottom edges.
    static constexpr int kPageInset = 6;

    explicit CPageTabCtrl(QWidget* parent = nullptr);

    // Appends a tab hosting `page` (which becomes a child of the control),
    // moved to the page origin; shown when it is the first tab.
    void AddTab(QWidget* page, const QString& text);
    // True when `index` is (now) selected; false for a disabled or unknown
    // tab, which changes nothing.
    bool SelectTab(int index);
    bool IsTabEnabled(int index) const;
    // Enables or greys out a tab; the selected tab stays selected.
    void EnableTab(int index, bool enabled);

    int GetCurSel() const;
    int GetItemCount() const { return int(m_pages.size()); }
    QWidget* Page(int index) const;
    QTabBar* TabBar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnBarChanged(int index);
    void ShowOnly(int index);
    void SizePages();

    QTabBar* m_bar = nullptr;
    std::vector<QWidget*> m_pages;
    std::vector<bool> m_enabled;
    int m_nPrevSel = -1;
};

}  // namespace ombrevane
