#include "common/thumbs/thumbfolderwatcher.h"

#include <QCoreApplication>

QEvent::Type CFolderRefreshEvent::Type() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void CThumbFolderWatcher::OnChange(QObject* target, int, const QString&) {
    // The wait lets a burst of changes (a copy of many files) settle; a stop
    // request ends it early and nothing is posted.
    if (WaitForStop(kRefreshDelayMs) || !target) return;
    QCoreApplication::postEvent(target, new CFolderRefreshEvent(kRefreshRepeatCount));
}
