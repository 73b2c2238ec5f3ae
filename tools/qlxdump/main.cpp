// qlxdump FILE.qlx: prints the layout as one JSON document on stdout.
// The layout is opened exactly as the program opens it; what the program
// would show in a message box goes to stderr. Exit codes: 0 the JSON was
// printed, 1 the file was refused (or is of a kind not supported yet),
// 2 usage error.

#include "tools/qlxdump/layoutjson.h"

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undomanager.h"

#include "platform/ui/messagebox.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace quillane;

namespace {

constexpr const char* kUsage =
    "usage: qlxdump FILE.qlx\n"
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

    const QString path = QString::fromLocal8Bit(argv[1]);
    if (path.endsWith(QLatin1String(".brw"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "qlxdump: %s: thumbnail cache files are not supported yet\n", argv[1]);
        return 1;
    }

    static CStderrMessages messages;
    InstallMessageBoxes(&messages);

    UndoManager undo;
    g_pUndoManager = &undo;
    int status = 1;
    {
        CQuillaneDoc doc;
        if (doc.OnOpenDocument(path)) {
            const QByteArray json = LayoutToJson(doc);
            status = std::fwrite(json.constData(), 1, size_t(json.size()), stdout) == size_t(json.size()) &&
                             std::fflush(stdout) == 0
                         ? 0
                         : 1;
        }
    }
    g_pUndoManager = nullptr;
    return status;
}
