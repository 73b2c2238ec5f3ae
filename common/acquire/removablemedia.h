#pragma once
// The mounted volumes a camera's pictures can be copied from: memory cards
// and other removable USB media. A volume is listed when its block device
// is marked removable, or sits on a USB bus, in the kernel's device tree;
// fixed disks (a USB hard disk reports itself as fixed) are left out.

#include <QString>

#include <vector>

struct RemovableVolume {
    QString rootPath;  // the mount point, where its files are
    QString label;     // the volume's name, may be empty
    QString device;    // "/dev/sdb1"
    // The list text: the label followed by the mount point in brackets.
    QString DisplayText() const;
};

class CRemovableMedia {
public:
    // The mounted removable USB volumes, in mount order. sysRoot is the
    // kernel's device tree ("/sys"; tests give a fake one).
    static std::vector<RemovableVolume> List(const QString& sysRoot = QStringLiteral("/sys"));
    // Whether the block device (as "/dev/sdb1" or "sdb1") is a removable
    // disk on a USB bus.
    static bool IsRemovableUsb(const QString& device, const QString& sysRoot = QStringLiteral("/sys"));
    // Whether the volume can be read now (the card is in).
    static bool IsReady(const QString& rootPath);
};
