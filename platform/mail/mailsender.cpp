#include "platform/mail/mailsender.h"

#include "platform/fileio/filenames.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

// What xdg-email said last on its error output: enough to give a reason.
constexpr qsizetype kMaxSaidBytes = 2048;

}  // namespace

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

void CMailSender::Send(const MailMessage& message, QObject* context, std::function<void(const Outcome&)> done) {
    QPointer<QObject> guard(context);
    auto report = [guard, done = std::move(done)](const Outcome& outcome) {
        if (guard && done) done(outcome);
    };
    const QString program = QStandardPaths::findExecutable(Program());
    const bool unsafe = !UnsafeAttachments(message).isEmpty();
    if (unsafe || program.isEmpty()) {
        // Never reaches the mail program: the caller says which files.
        const Outcome outcome{unsafe ? kFailed : kNoMailer, 0, QString()};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [report, outcome] { report(outcome); }, Qt::QueuedConnection);
        return;
    }
    // The process outlives the command that started it: xdg-email may wait
    // until the mail program has taken the message.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(Arguments(message));
    // Attachments whose names are not valid UTF-8 reach it by their bytes.
    fileio::PassExactArguments(*process);
    // Its output goes to the terminal; its complaints are kept for the
    // message that says why it failed.
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    auto said = std::make_shared<QByteArray>();
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, said] {
        *said += process->readAllStandardError();
        if (said->size() > kMaxSaidBytes) *said = said->right(kMaxSaidBytes);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        report(Outcome{kNoMailer, 0, QString()});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report, said](int exitCode, QProcess::ExitStatus status) {
                         *said += process->readAllStandardError();
                         Outcome outcome;
                         outcome.said = fileio::DecodeName(said->right(kMaxSaidBytes).trimmed());
                         outcome.exitStatus = status == QProcess::NormalExit ? exitCode : -1;
                         // xdg-email: 3 a needed tool is missing (no mail
                         // program); any other failure is a refusal.
                         if (status != QProcess::NormalExit)
                             outcome.result = kFailed;
                         else if (exitCode == 3)
                             outcome.result = kNoMailer;
                         else
                             outcome.result = exitCode == 0 ? kHandedOver : kFailed;
                         report(outcome);
                         process->deleteLater();
                     });
    process->start();
}
