#pragma once
// Opens the desktop's mail program on a new message, through xdg-email: the
// subject, the body and one "--attach" argument per file, always as an
// argument list (file names are never read by a shell). The user adds the
// recipients and sends it there.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

struct MailMessage {
    QString subject;
    QString body;
    QStringList attachments;  // full paths
};

class CMailSender {
public:
    enum Result {
        kHandedOver,  // the mail program has the message
        kNoMailer,    // there is no xdg-email, or no mail program behind it
        kFailed,      // the mail program refused the message
    };
    // The program that is started ("xdg-email", looked up on PATH).
    static QString Program();
    // The arguments xdg-email is given for `message`.
    static QStringList Arguments(const MailMessage& message);
    // The attachments whose full path the desktop's mail programs would
    // misread: xdg-email hands some of them a compose string in which a
    // comma, a quote, a backslash or a line break in a path ends the field
    // and could add another attachment or field. Such a message is not
    // sent (Send reports kFailed); callers name these files to the user.
    static QStringList UnsafeAttachments(const MailMessage& message);
    // How xdg-email ended, for the message that tells a failure.
    struct Outcome {
        Result result = kHandedOver;
        int exitStatus = 0;  // xdg-email's exit status; -1 when it did not end by itself
        QString said;        // the end of what it wrote to its error output
    };
    // Starts the mail program and returns at once; `done` runs on the
    // calling thread once xdg-email has ended, while `context` lives.
    // Attachments reach it as the exact bytes of their names, also names
    // that are not valid UTF-8 (fileio::EncodeName).
    static void Send(const MailMessage& message, QObject* context, std::function<void(const Outcome&)> done);
};
