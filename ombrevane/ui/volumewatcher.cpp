/*
 * Reports removable volumes as they are mounted and unmounted. UserVolumes lists the ready mounts
 * under /media/, /run/media/ or /mnt/, sorted. Rescan compares that list with the last one through
 * Diff and emits a removal for each root that went and an arrival for each new one. Start takes
 * the current list as the baseline, then listens to UDisks2 on the system bus when it can, each
 * signal restarting a 500 ms one-shot timer, or else polls. Stop halts both timers and drops the
 * bus connections.
 */
#include "ombrevane/ui/volumewatcher.h"

#include <QStorageInfo>

#ifdef OMBREVANE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

namespace ombrevane {

CVolumeWatcher::CVolumeWatcher(QObject* parent) : QObject(parent) {
    // Polling and the settle timer both end in the same Rescan.
    connect(&m_poll, &QTimer::timeout, this, &CVolumeWatcher::Rescan);
    // UDisks2 announces a device before it is mounted and changes its mount
    // points a moment later: read the mounts once things have settled.
    m_settle.setSingleShot(true);
    m_settle.setInterval(500);
    connect(&m_settle, &QTimer::timeout, this, &CVolumeWatcher::Rescan);
}

QStringList CVolumeWatcher::UserVolumes() {
    QStringList out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        // Volumes that are not valid or not ready are skipped, so a mount still in progress counts
        // only on a later scan.
        if (!s.isValid() || !s.isReady()) continue;
        const QString root = s.rootPath();
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")) ||
            root.startsWith(QLatin1String("/mnt/")))
            out << root;
    }
    // Sorted, so each scan lists the roots in the same order.
    out.sort();
    return out;
}

// For example, before {a, b} and after {b, c} give arrived {c} and removed {a}. A null output
// pointer leaves that list unfilled.
void CVolumeWatcher::Diff(const QStringList& before, const QStringList& after, QStringList* arrived,
                          QStringList* removed) {
    for (const QString& a : after)
        if (!before.contains(a) && arrived) *arrived << a;
    for (const QString& b : before)
        if (!after.contains(b) && removed) *removed << b;
}

bool CVolumeWatcher::Start(int pollMs) {
    // This baseline keeps volumes already mounted at start from being reported as arrivals.
    m_known = UserVolumes();
    m_udisks = false;
#ifdef OMBREVANE_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected() && bus.interface() &&
        bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.UDisks2")).value()) {
        const QString service = QStringLiteral("org.freedesktop.UDisks2");
        const QString manager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
        const bool added = bus.connect(service, QStringLiteral("/org/freedesktop/UDisks2"), manager,
                                       QStringLiteral("InterfacesAdded"), this, SLOT(OnUDisksChanged()));
        const bool removed = bus.connect(service, QStringLiteral("/org/freedesktop/UDisks2"), manager,
                                         QStringLiteral("InterfacesRemoved"), this, SLOT(OnUDisksChanged()));
        // Mounting and unmounting change a file system's MountPoints.
        const bool changed = bus.connect(service, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                         QStringLiteral("PropertiesChanged"), this, SLOT(OnUDisksChanged()));
        // The bus is relied on only if all three connections succeeded; otherwise the watcher
        // falls back to polling.
        m_udisks = added && removed && changed;
    }
#endif
    if (!m_udisks) m_poll.start(pollMs);
    // True when change signals come from the bus, false when the watcher polls.
    return m_udisks;
}

void CVolumeWatcher::Stop() {
    m_poll.stop();
    m_settle.stop();
#ifdef OMBREVANE_HAVE_DBUS
    // Disconnects only what Start connected when it chose the bus.
    if (m_udisks) {
        QDBusConnection bus = QDBusConnection::systemBus();
        const QString service = QStringLiteral("org.freedesktop.UDisks2");
        const QString manager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
        bus.disconnect(service, QStringLiteral("/org/freedesktop/UDisks2"), manager, QStringLiteral("InterfacesAdded"),
                       this, SLOT(OnUDisksChanged()));
        bus.disconnect(service, QStringLiteral("/org/freedesktop/UDisks2"), manager,
                       QStringLiteral("InterfacesRemoved"), this, SLOT(OnUDisksChanged()));
        bus.disconnect(service, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), this, SLOT(OnUDisksChanged()));
    }
#endif
    m_udisks = false;
}

// Each signal restarts the timer, so a burst of signals gives one Rescan, 500 ms after the last.
void CVolumeWatcher::OnUDisksChanged() { m_settle.start(); }

void CVolumeWatcher::Rescan() {
    const QStringList now = UserVolumes();
    QStringList arrived, removed;
    Diff(m_known, now, &arrived, &removed);
    // The new list is stored before any signal goes out, so the next scan compares against it.
    m_known = now;
    // Removals are emitted before arrivals.
    for (const QString& r : removed) emit VolumeRemoved(r);
    for (const QString& a : arrived) emit VolumeArrived(a);
}

}  // namespace ombrevane
