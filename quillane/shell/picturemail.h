#pragma once
// The message that sends the thumbnail list's selected pictures: the
// pictures that can go as they are (loaded, without recorded edits, which
// a file attachment would not show) are attached; the body names them and
// their total size with the time it takes at 56k.

#include "platform/mail/mailsender.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CPictureMail {
public:
    struct Picture {
        QString path;      // full path
        QString fileName;  // with extension
        int64_t size = 0;  // bytes
        bool attachable = false;
    };
    // The message for `pictures` (in list order); `skipped` gets the file
    // names of those that are not attached.
    static MailMessage Compose(const std::vector<Picture>& pictures, QStringList* skipped = nullptr);
    // "1,234,567".
    static QString GroupDigits(int64_t value);
    // How long `bytes` take at 56k: "40 seconds", "2 minutes 5 seconds",
    // "1 hours 0 minutes 3 seconds".
    static QString TransferTime(int64_t bytes);
};
