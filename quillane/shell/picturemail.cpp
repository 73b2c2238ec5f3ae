/*
 * Composes the mail for selected pictures. Compose attaches each attachable picture, collects its
 * shown name and adds its size to a running total. The total is then written with GroupDigits and
 * TransferTime into the translated body. Pictures that are not attachable are only reported
 * through the optional skipped list.
 */
#include "quillane/shell/picturemail.h"

#include "platform/fileio/filenames.h"

#include <QCoreApplication>

QString CPictureMail::GroupDigits(int64_t value) {
    // Groups the digits of the magnitude and adds the sign back afterwards, so no comma lands
    // beside the minus. For 1234567, commas go in at 4 and then at 1, giving 1,234,567.
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString CPictureMail::TransferTime(int64_t bytes) {
    // Integer division makes each 57344 bytes add 8 seconds. For 1,000,000 bytes: 1000000/56 gives
    // 17857, /1024 gives 17, and ×8 gives 136 seconds, which is shown as 2 minutes 16 seconds.
    const int64_t seconds = 8 * ((bytes / 56) / 1024);
    if (seconds <= 60) return QCoreApplication::translate("CThumbList", "%1 seconds").arg(seconds);
    const int64_t minutes = seconds / 60;
    if (minutes <= 60)
        return QCoreApplication::translate("CThumbList", "%1 minutes %2 seconds").arg(minutes).arg(seconds % 60);
    return QCoreApplication::translate("CThumbList", "%1 hours %2 minutes %3 seconds")
        .arg(minutes / 60)
        .arg(minutes % 60)
        .arg(seconds % 60);
}

MailMessage CPictureMail::Compose(const std::vector<Picture>& pictures, QStringList* skipped) {
    MailMessage message;
    QString names;
    int64_t total = 0;
    for (const Picture& p : pictures) {
        // A skipped picture adds nothing to the count, the names or the total.
        if (!p.attachable) {
            if (skipped) *skipped << p.fileName;
            continue;
        }
        message.attachments << p.path;
        // The body is UTF-8 text: a name is written as the window shows it,
        // while the attachment keeps the name's bytes.
        names += fileio::ShownName(p.fileName) + QStringLiteral("\r\n");
        total += p.size;
    }
    // The count is of what the reader receives.
    const auto count = message.attachments.size();
    message.subject = QCoreApplication::translate("CThumbList", " %1 pictures for you").arg(count);
    message.body = QCoreApplication::translate("CThumbList", "You have received %1 pictures.\r\n\r\n").arg(count) +
                   names +
                   QCoreApplication::translate("CThumbList", "\r\nTotal is %1 bytes(%2 at 56k)\r\n")
                       .arg(GroupDigits(total), TransferTime(total)) +
                   QCoreApplication::translate(
                       "CThumbList",
                       "These pictures were sent via Quillane - The best software to help you share and print your "
                       "digital pictures.\r\n") +
                   QCoreApplication::translate(
                       "CThumbList",
                       "Get Quillane for your own pictures at https://www.brenmoor.example/quillane/\r\n");
    return message;
}
