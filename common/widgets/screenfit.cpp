#include "common/widgets/screenfit.h"

#include "platform/widgets/wheelguard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const QString kScrollName = QStringLiteral("ScreenFitScroll");
// Set while a window waits for a fit after it grew, so that a burst of
// resizes asks for one.
const char kFitPending[] = "_ql_screen_fit_pending";

bool IsFramedWindow(const QObject* object) {
    if (!object->isWidgetType()) return false;
    const auto* w = static_cast<const QWidget*>(object);
    if (!w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    // Menus, tooltips and the splash place themselves; a full-screen window
    // covers the whole screen on purpose.
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet) &&
           !(w->windowState() & Qt::WindowFullScreen);
}

// The frame the window manager draws around `window`: known once it has
// framed the window, a title bar and thin borders before.
QMargins FrameMargins(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(4, title + 4, 4, 4);
}

// A row of push buttons (OK, Cancel, Export, Quit...), which stays outside
// the scroll area so that it is always in view.
bool HoldsPushButton(QLayoutItem* item) {
    if (QWidget* w = item->widget()) return qobject_cast<QDialogButtonBox*>(w) || qobject_cast<QPushButton*>(w);
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (HoldsPushButton(l->itemAt(i))) return true;
    return false;
}

// Moves everything of the window's column but its last row of buttons into a
// scroll area in its place. False when the window has no such column or has
// one already.
bool WrapInScrollArea(QWidget* window) {
    auto* top = qobject_cast<QBoxLayout*>(window->layout());
    if (!top || top->direction() != QBoxLayout::TopToBottom) return false;
    if (window->findChild<QScrollArea*>(kScrollName, Qt::FindDirectChildrenOnly)) return false;
    int keep = top->count();
    if (keep > 0 && HoldsPushButton(top->itemAt(keep - 1))) --keep;
    if (keep == 0) return false;

    // A widget changing its parent is hidden: what shows now shows after.
    QList<QPointer<QWidget>> shown;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!child->isWindow() && !child->isHidden()) shown << child;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScreenFitContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(top->spacing());
    for (int i = 0; i < keep; ++i) {
        const int stretch = top->stretch(0);
        QLayoutItem* item = top->takeAt(0);
        if (QWidget* w = item->widget()) {
            column->addWidget(w, 0, item->alignment());
            delete item;
        } else if (QLayout* l = item->layout()) {
            l->setParent(nullptr);
            column->addLayout(l);
        } else {
            column->addItem(item);
        }
        column->setStretch(i, stretch);
    }
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(kScrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    top->insertWidget(0, scroll, 1);
    // A wheel turned to scroll the window changes no list or number it
    // passes over.
    GuardWheelsIn(content);
    for (const QPointer<QWidget>& child : shown)
        if (child && child->isHidden()) child->show();
    scroll->show();
    return true;
}

}  // namespace

namespace {

QPointer<CScreenFit>& Installed() {
    static QPointer<CScreenFit> installed;
    return installed;
}

}  // namespace

void CScreenFit::Install() {
    if (Installed() || !qApp) return;
    Installed() = new CScreenFit(qApp);
    qApp->installEventFilter(Installed());
}

void CScreenFit::Remove() { delete Installed(); }

void CScreenFit::Fit(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameMargins(window);
    const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    // What the window would like, before anything is taken from it.
    const QSize wanted = window->size();

    if (QLayout* layout = window->layout()) {
        layout->activate();
        const QSize least = window->minimumSize();
        if ((least.width() > room.width() || least.height() > room.height()) && WrapInScrollArea(window)) {
            layout->activate();
            // The scroll area asks for no more room than the content needs
            // across, so that it scrolls only up and down where it can.
            auto* scroll = window->findChild<QScrollArea*>(kScrollName, Qt::FindDirectChildrenOnly);
            const int across = scroll->widget()->minimumSizeHint().width() +
                               scroll->verticalScrollBar()->sizeHint().width();
            const QMargins margins = layout->contentsMargins();
            scroll->setMinimumWidth(std::min(across, room.width() - margins.left() - margins.right()));
            layout->activate();
        }
        if (window->minimumSize().width() > room.width() || window->minimumSize().height() > room.height()) {
            // A layout that cannot scroll is squeezed instead.
            layout->setSizeConstraint(QLayout::SetNoConstraint);
            window->setMinimumSize(window->minimumSize().boundedTo(room));
        }
    } else if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height()) {
        // Controls placed by computation follow the window's edges.
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    }

    // A maximised window is the window manager's to size, now that it can.
    if (window->windowState() & Qt::WindowMaximized) return;
    const QSize size = wanted.expandedTo(window->minimumSize()).boundedTo(room);
    if (size != window->size()) window->resize(size);

    // Inside the area, frame included; a window there already stays put.
    const QRect outer(window->pos(), size.grownBy(frame));
    if (!area.contains(outer)) {
        const int x = std::clamp(outer.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
        const int y = std::clamp(outer.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
        window->move(x, y);
    }
}

void CScreenFit::ShowMaximized(QWidget* window) {
    if (const QScreen* screen = window->screen(); screen && !window->isVisible()) {
        const QRect area = screen->availableGeometry();
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, area.size() * 9 / 10, area));
    }
    window->showMaximized();
}

bool CScreenFit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize) && IsFramedWindow(watched)) {
        auto* window = static_cast<QWidget*>(watched);
        if (type == QEvent::Show) {
            Fit(window);
        } else if (window->isVisible() && !window->property(kFitPending).toBool()) {
            // A window that grew while shown (other controls, a longer text)
            // is fitted again once its layout has settled.
            const QScreen* screen = window->screen();
            const QSize outer = window->frameGeometry().size();
            const QSize area = screen ? screen->availableGeometry().size() : outer;
            if (outer.width() > area.width() || outer.height() > area.height()) {
                window->setProperty(kFitPending, true);
                QTimer::singleShot(0, window, [window] {
                    window->setProperty(kFitPending, false);
                    if (IsFramedWindow(window) && window->isVisible()) Fit(window);
                });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
