/*
 * Catches the main window's registered key combinations for the whole application. A
 * ShortcutOverride for a mapped key is accepted, so the key comes back as a key press. That key
 * press runs the mapped command id once, because auto-repeats are swallowed without running it.
 */
#include "quillane/shell/acceleratorfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quillane {

CAcceleratorFilter::CAcceleratorFilter(QWidget* window, std::function<void(int)> run)
    : QObject(window), m_window(window), m_run(std::move(run)) {
    qApp->installEventFilter(this);
}

bool CAcceleratorFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only widget events count, and only while the main window is active and no popup menu is
    // open.
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType() ||
        QApplication::activeWindow() != m_window || QApplication::activePopupWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto it = m_keys.constFind(QKeySequence(key->keyCombination()));
    if (it == m_keys.cend()) return false;
    if (type == QEvent::ShortcutOverride) {
        // The key comes as a key press instead of going to the shortcut map.
        event->accept();
        return true;
    }
    if (!key->isAutoRepeat()) m_run(*it);
    return true;
}

}  // namespace quillane
