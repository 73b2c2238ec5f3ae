#include "platform/mail/mailsender.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

#include <algorithm>

QString CMailSender::Program() { return QStringLiteral("xdg-email"); }

QStringList CMailSender::Arguments(const MailMessage& message) {
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty()) args << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments) args << QStringLiteral("--attach") << file;
    return args;
}

QStringList CMailSender::UnsafeAttachments(const MailMessage& message) {
    QStringList unsafe;
    for (const QString& file : message.attachments) {
        const bool bad = std::any_of(file.begin(), file.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == u',' || c == u'\'' || c == u'"' || c == u'\\' ||
                   c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        });
        if (bad) unsafe << file;
    }
    return unsafe;
}

void CMailSender::Send(const MailMessage& message, QObject* context, std::function<void(Result)> done) {
    // The process outlives the command that started it: xdg-email may wait
    // until the mail program has taken the message.
    if (!UnsafeAttachments(message).isEmpty()) {
        // Never reaches the mail program: the caller says which files.
        QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done)] {
                if (guard && done) done(kFailed);
            },
            Qt::QueuedConnection);
        return;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(Program());
    process->setArguments(Arguments(message));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QPointer<QObject> guard(context);
    auto report = [guard, done = std::move(done)](Result result) {
        if (guard && done) done(result);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        report(kNoMailer);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         // xdg-email: 3 a needed tool is missing (no mail
                         // program); any other failure is a refusal.
                         if (status != QProcess::NormalExit)
                             report(kFailed);
                         else if (exitCode == 3)
                             report(kNoMailer);
                         else
                             report(exitCode == 0 ? kHandedOver : kFailed);
                         process->deleteLater();
                     });
    process->start();
}
