/*
 * Keeps at most one splash at a time in s_instance, gated by s_enabled. Show and ShowAbout create
 * one only while enabled and while none exists, and Hide detaches it and deletes it later. The
 * splash ticks every kTickMs and hides itself once its countdown is zero while disabled. The About
 * form is not kept on top, and it also closes on Esc anywhere or when another window shows. A key
 * or a click on either form closes it.
 */
#include "quillane/shell/splashwnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace quillane {

namespace {

bool s_enabled = false;
CSplashWnd* s_instance = nullptr;

}  // namespace

void CSplashWnd::Enable(bool enable) { s_enabled = enable; }

bool CSplashWnd::IsEnabled() { return s_enabled; }

CSplashWnd* CSplashWnd::Instance() { return s_instance; }

bool CSplashWnd::Show(int countdown, const QString& picture, QWidget* owner) {
    // A second Show call is refused while a splash is up, never replacing the first.
    if (!s_enabled || s_instance) return false;
    const QPixmap bitmap(picture);
    if (bitmap.isNull()) return false;
    s_instance = new CSplashWnd(bitmap, countdown, owner, false);
    return true;
}

bool CSplashWnd::ShowAbout(const QString& picture, QWidget* owner) {
    if (!s_enabled || s_instance) return false;
    const QPixmap bitmap(picture);
    if (bitmap.isNull()) return false;
    s_instance = new CSplashWnd(bitmap, 0, owner, true);
    return true;
}

void CSplashWnd::Hide() {
    if (!s_instance) return;
    CSplashWnd* w = s_instance;
    // Clearing s_instance before deleting means Instance() and Show see no splash right away; the
    // deletion itself waits for the event loop.
    s_instance = nullptr;
    w->hide();
    w->deleteLater();
}

CSplashWnd::CSplashWnd(const QPixmap& picture, int countdown, QWidget* owner, bool about)
    : QWidget(owner, about ? Qt::SplashScreen | Qt::FramelessWindowHint
                           : Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(picture),
      m_nCountdown(countdown) {
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Closing the splash never quits the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(m_bitmap.deviceIndependentSize().toSize());
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->geometry().center() - rect().center());
    show();
    repaint();
    m_timer = startTimer(kTickMs);
    // Only the About form watches every event in the application.
    if (about) qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    // If the splash is deleted without going through Hide, this stops s_instance from dangling.
    if (s_instance == this) s_instance = nullptr;
}

void CSplashWnd::OnTimer() {
    // While still enabled, a splash stays up after its countdown reaches zero. For example, with a
    // countdown of 3 and Enable(false) already called, ticks one to three count down to 0 and the
    // fourth tick hides it.
    if (!s_enabled && m_nCountdown == 0) {
        Hide();
        return;
    }
    if (m_nCountdown > 0) --m_nCountdown;
}

void CSplashWnd::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timer) OnTimer();
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    // A splash that is already hidden and waiting for deletion ignores all events.
    if (s_instance != this) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Hide();
        return true;
    }
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        // Popups and tooltips leave the About form up, while any other window that shows closes
        // it.
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip) Hide();
    }
    return false;
}

void CSplashWnd::paintEvent(QPaintEvent*) { QPainter(this).drawPixmap(0, 0, m_bitmap); }

void CSplashWnd::keyPressEvent(QKeyEvent* e) {
    // The key closes the window and goes no further.
    e->accept();
    Hide();
}

void CSplashWnd::mousePressEvent(QMouseEvent* e) {
    e->accept();
    Hide();
}

}  // namespace quillane
