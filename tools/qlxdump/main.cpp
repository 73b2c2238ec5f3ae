// qlxdump FILE.qlx: prints the layout as one JSON document on stdout.
// The layout is opened exactly as the program opens it; what the program
// would show in a message box goes to stderr. qlxdump FILE.brw prints a
// thumbnail cache file, read by the programs' own cache reader. Exit codes:
// 0 the JSON was printed, 1 the file was refused, 2 usage error.

#include "tools/qlxdump/brwjson.h"
#include "tools/qlxdump/layoutjson.h"

#include "common/thumbs/thumbcache.h"

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/ui/messagebox.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace quillane;

namespace {

constexpr const char* kUsage = "usage: qlxdump FILE.qlx\n"
                               "       qlxdump FILE.brw\n"
                               "Prints a layout file (or a thumbnail cache) as JSON.\n";

// The messages with which the program refuses a file.
bool IsOpenFailureMessage(const QString& text) {
    return text == QLatin1String("Invalid file format.") || text.startsWith(QLatin1String("Cannot open the file")) ||
           text.startsWith(QLatin1String("Cannot read the file"));
}

// Message boxes become lines on stderr, answered with their default
// button, as nobody is there to answer them. Once the open has failed,
// what the program says while it sets up the empty document that replaces
// the refused one is not about the file: it is left out.
class CStderrMessages final : public IMessageBoxes {
public:
    int Show(const QString& text, unsigned type, const QString&) override {
        if (!m_openFailed) {
            const QByteArray line = MessageBoxDisplayText(text).toUtf8();
            std::fprintf(stderr, "%s\n", line.constData());
            m_openFailed = IsOpenFailureMessage(text);
        }
        return MessageBoxDefaultAnswer(type);
    }

private:
    bool m_openFailed = false;
};

// Qt's own diagnostics (no runtime directory and the like) are not
// messages of the program.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::abort();
    }
}

bool WriteOut(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// A cache file is read whatever folder it names (the reader of the programs
// also wants it to name the browsed folder, which a file on its own has not).
int DumpThumbCache(const QString& path, const char* shownPath) {
    // A FIFO or device is refused, not waited on or read without end.
    QByteArray bytes;
    QString reason;
    const fileio::ReadStatus read = fileio::ReadWholeFile(path, kMaxThumbCacheBytes, &bytes, &reason);
    if (read == fileio::ReadStatus::TooLarge) {
        std::fprintf(stderr, "qlxdump: %s: too large for a thumbnail cache file\n", shownPath);
        return 1;
    }
    if (read != fileio::ReadStatus::Ok) {
        std::fprintf(stderr, "qlxdump: %s: %s\n", shownPath, reason.toLocal8Bit().constData());
        return 1;
    }
    const ThumbCacheRead cache = ParseThumbCache(bytes, nullptr);
    switch (cache.status) {
    case ThumbCacheRead::NoCache:
        std::fprintf(stderr, "qlxdump: %s: not a thumbnail cache file\n", shownPath);
        return 1;
    case ThumbCacheRead::Refused:  // only ReadThumbCache refuses a file
    case ThumbCacheRead::Error:
        std::fprintf(stderr, "qlxdump: %s: %s\n", shownPath, cache.error.toLocal8Bit().constData());
        return 1;
    case ThumbCacheRead::Read: break;
    }
    return WriteOut(ThumbCacheToJson(cache)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0' || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Fonts of text blocks need QtGui; no display is needed or used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtMessages);
    static int appArgc = 1;
    static char appName[] = "qlxdump";
    static char* appArgv[] = {appName, nullptr};
    QGuiApplication app(appArgc, appArgv);

    const QString path = fileio::DecodeName(QByteArray(argv[1]));  // any bytes a folder holds
    if (path.endsWith(QLatin1String(".brw"), Qt::CaseInsensitive)) return DumpThumbCache(path, argv[1]);

    static CStderrMessages messages;
    InstallMessageBoxes(&messages);

    UndoManager undo;
    g_pUndoManager = &undo;
    int status = 1;
    {
        CQuillaneDoc doc;
        if (doc.OnOpenDocument(path)) {
            status = WriteOut(LayoutToJson(doc)) ? 0 : 1;
        }
    }
    g_pUndoManager = nullptr;
    return status;
}
