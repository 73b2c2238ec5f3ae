/*
 * Tests the mail sender against a real xdg-email by putting a shell hook first on PATH, which
 * writes the finished mailto URL to the file named by MAILTO_OUT so the test can parse what would
 * have been sent. The first test runs the sender's program and arguments itself through QProcess.
 * The second goes through the asynchronous Send and pumps the event loop until its callback fires.
 * The third checks that risky paths are refused through the callback. Tests that need xdg-email
 * skip when it is not installed.
 */
#include "platform/mail/mailsender.h"

#include "tests/support/files.h"
#include "tests/support/scratchdir.h"

#include "platform/fileio/filenames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace {

// Creates the QCoreApplication only when none exists yet, so tests can call this in any order and
// share one instance. argc and argv are static because QCoreApplication keeps referring to them
// for its whole lifetime.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test_platform_mail";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A folder for PATH holding the hook that xdg-email hands the finished
// mailto URL to when there is one; the hook writes it to $MAILTO_OUT.
struct MailtoHook {
    MailtoHook() {
        // If the scratch folder or its bin subfolder cannot be made, ok stays false, and each
        // test's ASSERT on Ready stops that test.
        if (!dir.isValid() || !QDir().mkpath(bin)) return;
        const QString hook = bin + QStringLiteral("/xdg-email-hook.sh");
        // The hook is ready only once the script is written and made executable for its owner;
        // without the execute bit xdg-email could not run it.
        ok = WriteAll(hook, "#!/bin/sh\nprintf '%s' \"$1\" > \"$MAILTO_OUT\"\n") &&
             QFile::setPermissions(hook, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool Ready() const { return ok; }
    CScratchDir dir;
    // bin and seen are built from dir, so dir must stay declared above them: members are
    // initialized in declaration order.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString seen = dir.filePath(QStringLiteral("mailto.txt"));
    bool ok = false;
};

// Picture names a folder may hold: every one is attached as itself and adds
// no field to the message.
TEST(MailSender, NamesWithUrlCharactersAddNoFieldThroughXdgEmail) {
    App();
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()) GTEST_SKIP() << "no xdg-email";
    MailtoHook hook;
    ASSERT_TRUE(hook.Ready());
    const QTemporaryDir& dir = hook.dir;
    const QString& bin = hook.bin;
    const QString& seen = hook.seen;

    // Each name holds characters that mean something inside a URL query (&, ?, =, %, #) or holds
    // non-ASCII text. The third name would add to and cc fields if it were passed on unescaped.
    const QStringList names = {
        QStringLiteral("Tom & Jerry.jpg"),
        QStringLiteral("why?attach=x.jpg"),
        QStringLiteral("a&to=b@example.com&cc=c.jpg"),
        QStringLiteral("50% #1 = best.jpg"),
        QStringLiteral("\u5149\u666f.jpg"),
    };
    MailMessage message;
    message.subject = QStringLiteral("Photos & more?");
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(WriteAll(path, "jpeg"));
        message.attachments << path;
    }
    // None of these characters is treated as unsafe, so no path is reported.
    EXPECT_TRUE(CMailSender::UnsafeAttachments(message).isEmpty());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Putting bin first on PATH means the hook is found ahead of any other program with the same
    // name.
    env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("MAILTO_OUT"), seen);
    process.setProcessEnvironment(env);
    process.start(CMailSender::Program(), CMailSender::Arguments(message));
    // Waits up to 20 seconds, then checks the exit code with stderr attached, so a failure shows
    // xdg-email's own message.
    ASSERT_TRUE(process.waitForFinished(20000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QUrl url(QString::fromUtf8(ReadAll(seen)));
    ASSERT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(url.path().isEmpty());  // no recipient
    const QUrlQuery query(url);
    QStringList keys;
    for (const auto& item : query.queryItems()) keys << item.first;
    // Removing duplicates collapses the five attach items into one key, and sorting makes the
    // check independent of field order. The set of keys must therefore be exactly attach and
    // subject.
    keys.removeDuplicates();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("attach"), QStringLiteral("subject")}));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), message.subject);
    QStringList attached = query.allQueryItemValues(QStringLiteral("attach"), QUrl::FullyDecoded);
    QStringList expected;
    // Attachments must come back as canonical paths, in the order they were added.
    for (const QString& path : message.attachments) expected << QFileInfo(path).canonicalFilePath();
    EXPECT_EQ(attached, expected);
}

// Names are bytes: a picture whose name is not valid UTF-8 reaches the mail
// program as itself, and a refusal comes back with xdg-email's reason.
TEST(MailSender, AttachmentsKeepTheirBytesAndAFailureSaysWhy) {
    App();
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()) GTEST_SKIP() << "no xdg-email";
    MailtoHook hook;
    ASSERT_TRUE(hook.Ready());
    const QTemporaryDir& dir = hook.dir;
    const QString& seen = hook.seen;
    // The variables are set on this process itself with qputenv, since Send is given no
    // environment of its own here.
    qputenv("MAILTO_OUT", QFile::encodeName(seen));
    // The path is built as bytes under the canonical scratch folder, so it can hold bytes that no
    // QString path would produce directly.
    const QByteArray path = fileio::EncodeName(QFileInfo(dir.path()).canonicalFilePath()) + "/caf\xe9 \xff.jpg";
    // O_EXCL makes the open fail instead of reusing an existing file; the new file is empty and
    // readable and writable only by its owner.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // PATH is saved here so it can be put back once both sends are done.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(hook.bin) + ':' + oldPath);

    // Calls Send and runs the event loop in 50 ms slices until the callback has stored an outcome
    // or 20 seconds have passed. With no outcome it records a failure and returns kFailed with
    // exit status -2, so the checks after it still run.
    const auto send = [](const MailMessage& message) {
        QObject context;
        std::optional<CMailSender::Outcome> got;
        CMailSender::Send(message, &context, [&](const CMailSender::Outcome& outcome) { got = outcome; });
        for (QDeadlineTimer deadline(20000); !got && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(got.has_value());
        return got.value_or(CMailSender::Outcome{CMailSender::kFailed, -2, QString()});
    };
    MailMessage message;
    // DecodeName turns the raw bytes into the QString form that MailMessage holds; the check below
    // expects the same bytes to come back.
    message.attachments << fileio::DecodeName(path);
    const CMailSender::Outcome sent = send(message);
    EXPECT_EQ(sent.result, CMailSender::kHandedOver) << sent.said.toStdString();
    const QUrlQuery query(QUrl(QString::fromUtf8(ReadAll(seen))));
    // The attach value is read fully percent-encoded and decoded to bytes, not text, so it can be
    // compared with the raw path even though the path is not valid UTF-8.
    EXPECT_EQ(
        QByteArray::fromPercentEncoding(query.queryItemValue(QStringLiteral("attach"), QUrl::FullyEncoded).toLatin1()),
        path);

    // Appending .gone gives a path to no file, which xdg-email refuses.
    message.attachments = QStringList{fileio::DecodeName(path + ".gone")};
    const CMailSender::Outcome refused = send(message);
    qputenv("PATH", oldPath);
    qunsetenv("MAILTO_OUT");
    EXPECT_EQ(refused.result, CMailSender::kFailed);
    // A refusal carries xdg-email's positive exit status and its message in said.
    EXPECT_GT(refused.exitStatus, 0);
    EXPECT_TRUE(refused.said.contains(QStringLiteral("does not exist"))) << refused.said.toStdString();
}

// Paths that a compose string would split or end: refused before anything
// is started, the caller told which.
TEST(MailSender, PathsAMailProgramWouldMisreadAreRefused) {
    App();
    // Each path holds one character that could split or end a compose string: a comma, a single or
    // double quote, a newline, a carriage return, a backslash or a tab. If split at commas, the
    // first path would pull in two more files.
    const QStringList unsafe = {
        QStringLiteral("/p/a,/home/u/.ssh/id_rsa,/b.jpg"),
        QStringLiteral("/p/it's.jpg"),
        QStringLiteral("/p/\"q\".jpg"),
        QStringLiteral("/p/line\nbreak.jpg"),
        QStringLiteral("/p/cr\r.jpg"),
        QStringLiteral("/p/back\\x41.jpg"),
        QStringLiteral("/p/tab\t.jpg"),
    };
    MailMessage message;
    message.attachments = unsafe;
    // A path with & and ? is appended last. This shows that UnsafeAttachments returns only the bad
    // paths, in their original order.
    message.attachments << QStringLiteral("/p/fine & well?.jpg");
    EXPECT_EQ(CMailSender::UnsafeAttachments(message), unsafe);

    bool called = false;
    // result starts at kHandedOver, so the check below proves the callback changed it.
    CMailSender::Result result = CMailSender::kHandedOver;
    QObject context;
    CMailSender::Send(message, &context, [&](const CMailSender::Outcome& outcome) {
        called = true;
        result = outcome.result;
    });
    // The test expects one pass of the event loop to be enough for the callback, with no process
    // to wait on.
    QCoreApplication::processEvents();
    EXPECT_TRUE(called);
    EXPECT_EQ(result, CMailSender::kFailed);
}

}  // namespace
