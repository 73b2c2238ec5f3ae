#pragma once
// The bytes an archive holds after `write` has stored into it, and the
// record an object stores.

#include "platform/archive/archive.h"

#include <QByteArray>

template <class Write>
QByteArray ArchiveBytes(Write&& write) {
    QByteArray out;
    {
        CArchive ar(&out);
        write(ar);
        ar.Flush();
    }
    return out;
}

inline QByteArray Store(CObject& obj) {
    return ArchiveBytes([&](CArchive& ar) { obj.Serialize(ar); });
}
