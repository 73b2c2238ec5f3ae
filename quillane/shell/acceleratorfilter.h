#pragma once
// A command's own Alt shortcut (Alt+A for Acquire) comes before a menu bar
// mnemonic of the same letter (the Arrange menu keeps Alt+N for itself): both
// at once would be an ambiguous shortcut that does nothing. While the main window is active, the
// key is taken before the shortcut map sees it and runs the command; the
// menu stays reachable from the keyboard through F10 or Alt alone.

#include <QHash>
#include <QKeySequence>
#include <QObject>

#include <functional>

namespace quillane {

class CAcceleratorFilter : public QObject {
    Q_OBJECT
public:
    // `window`: where the keys count; `run` runs a command by id.
    CAcceleratorFilter(QWidget* window, std::function<void(int)> run);
    // The command of `keys`, taken before a menu mnemonic of the same key.
    void Add(const QKeySequence& keys, int id) { m_keys.insert(keys, id); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void(int)> m_run;
    QHash<QKeySequence, int> m_keys;
};

}  // namespace quillane
