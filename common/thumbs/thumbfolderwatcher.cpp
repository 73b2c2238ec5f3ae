#include "common/thumbs/thumbfolderwatcher.h"

#include <QCoreApplication>
#include <QKeyEvent>

void CThumbFolderWatcher::OnChange(QObject* target, int, const QString&) {
    // The wait lets a burst of changes (a copy of many files) settle; a stop
    // request ends it early and nothing is posted.
    if (WaitForStop(kRefreshDelayMs) || !target) return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(),
                                                      false, ushort(kRefreshRepeatCount)));
}
