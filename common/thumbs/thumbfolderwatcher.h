#pragma once
// The watcher of a thumbnail list: half a second after a change in the
// browsed folder it posts F5 with a repeat count of 17 to the list, which
// rescans the folder keeping the current order of the items it still has.

#include "common/thumbs/folderwatcher.h"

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
