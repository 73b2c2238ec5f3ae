#pragma once
// Tells the main dialog when a volume is mounted or goes away. UDisks2
// announces block devices and mounts on the system bus; where that bus is
// not there (no D-Bus support built in, no system bus, no UDisks2) the
// mounted volumes are compared every few seconds instead. Either way the
// answer comes from the list of mounted volumes, so both report the same.

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace ombrevane {

class CVolumeWatcher : public QObject {
    Q_OBJECT
public:
    explicit CVolumeWatcher(QObject* parent = nullptr);

    // Starts watching; true when UDisks2 signals drive it, false when it
    // polls.
    bool Start(int pollMs = 2000);
    void Stop();

    // Mount points of removable or user volumes (what a user plugs in):
    // under /media, /run/media or /mnt.
    static QStringList UserVolumes();
    // Compares two lists of mount points.
    static void Diff(const QStringList& before, const QStringList& after, QStringList* arrived, QStringList* removed);

public slots:
    // Reads the mounted volumes again and reports the changes.
    void Rescan();

signals:
    void VolumeArrived(const QString& mountPoint);
    void VolumeRemoved(const QString& mountPoint);

private slots:
    void OnUDisksChanged();

private:
    QStringList m_known;
    QTimer m_poll;
    QTimer m_settle;
    bool m_udisks = false;
};

}  // namespace ombrevane
