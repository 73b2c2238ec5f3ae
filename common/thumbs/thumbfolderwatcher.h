#pragma once
// The watcher of a thumbnail list: half a second after a change in the
// browsed folder it posts the list's F5 refresh, with a repeat count of 17,
// to its target; the list then rescans the folder, keeping its order.

#include "common/thumbs/folderwatcher.h"

#include <QEvent>

// The F5 refresh as an event, so the list core takes it without a window.
class CFolderRefreshEvent : public QEvent {
public:
    static QEvent::Type Type();
    explicit CFolderRefreshEvent(int repeatCount) : QEvent(Type()), m_repeatCount(repeatCount) {}
    int RepeatCount() const { return m_repeatCount; }

private:
    int m_repeatCount;
};

class CThumbFolderWatcher : public CFolderWatcher {
public:
    // The repeat count that marks the watcher's F5 apart from the user's.
    static constexpr int kRefreshRepeatCount = 17;
    static constexpr int kRefreshDelayMs = 500;

    CThumbFolderWatcher() = default;
    ~CThumbFolderWatcher() override { Stop(); }

protected:
    void OnChange(QObject* target, int kind, const QString& path) override;
};
