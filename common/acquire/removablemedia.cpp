/*
 * Lists each mounted volume whose device lies under /dev/ and passes IsRemovableUsb. That test
 * strips "/dev/", maps a partition to its whole disk through the sysfs class tree, then requires
 * both the disk's canonical path to contain "/usb" and its "removable" attribute to read "1".
 */
#include "common/acquire/removablemedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString ReadLine(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty string, so a missing "removable" attribute counts as not
    // removable.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

// The whole disk a partition belongs to: "sdb1" -> "sdb", "mmcblk0p1" ->
// "mmcblk0"; found through the class tree, where a partition's folder sits
// inside its disk's.
QString DiskOf(const QString& name, const QString& sysRoot) {
    const QString blockDir = sysRoot + QStringLiteral("/class/block/") + name;
    if (QFile::exists(blockDir + QStringLiteral("/partition"))) {
        // The class entry resolves to a folder inside its disk's, so the parent's name is the
        // disk: ".../sdb/sdb1" gives "sdb". When resolving fails, the name is kept.
        const QString target = QFileInfo(blockDir).canonicalFilePath();
        if (!target.isEmpty()) return QFileInfo(QFileInfo(target).path()).fileName();
    }
    return name;
}

}  // namespace

QString RemovableVolume::DisplayText() const { return label + QStringLiteral("(") + rootPath + QStringLiteral(")"); }

bool CRemovableMedia::IsRemovableUsb(const QString& device, const QString& sysRoot) {
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/"))) name = name.mid(5);
    // A name that still holds a slash, as "mapper/x", is refused and never joined into a sysfs
    // path.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return false;
    const QString disk = DiskOf(name, sysRoot);
    const QString diskDir = sysRoot + QStringLiteral("/block/") + disk;
    if (!QFileInfo::exists(diskDir)) return false;
    // The device's place in the bus tree tells whether it hangs on USB.
    const QString where = QFileInfo(diskDir).canonicalFilePath();
    // Both tests must hold: a removable disk off USB, or a USB disk marked fixed, is left out.
    const bool usb = where.contains(QLatin1String("/usb"));
    const bool removable = ReadLine(diskDir + QStringLiteral("/removable")) == QLatin1String("1");
    return usb && removable;
}

bool CRemovableMedia::IsReady(const QString& rootPath) {
    const QStorageInfo info(rootPath);
    return info.isValid() && info.isReady() && info.bytesTotal() > 0 && QDir(rootPath).isReadable();
}

std::vector<RemovableVolume> CRemovableMedia::List(const QString& sysRoot) {
    std::vector<RemovableVolume> out;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const QString device = QString::fromLocal8Bit(info.device());
        // Volumes with no /dev/ device, such as tmpfs, are skipped before sysfs is read.
        if (!device.startsWith(QLatin1String("/dev/"))) continue;
        if (!IsRemovableUsb(device, sysRoot)) continue;
        RemovableVolume v;
        v.rootPath = info.rootPath();
        v.label = info.name();
        v.device = device;
        out.push_back(v);
    }
    return out;
}
