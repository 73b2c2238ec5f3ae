#include "platform/mail/mailsender.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

QString CMailSender::Program() { return QStringLiteral("xdg-email"); }

QStringList CMailSender::Arguments(const MailMessage& message) {
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty()) args << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments) args << QStringLiteral("--attach") << file;
    return args;
}

void CMailSender::Send(const MailMessage& message, QObject* context, std::function<void(Result)> done) {
    // The process outlives the command that started it: xdg-email may wait
    // until the mail program has taken the message.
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
