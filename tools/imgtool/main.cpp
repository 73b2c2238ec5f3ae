// imgtool: a small dispatcher over subcommands (see imgtool.h).

#include "tools/imgtool/imgtool.h"

#include "platform/fileio/filenames.h"
#include "platform/image/imageerror.h"
#include "platform/image/ximage.h"

#include <QByteArray>

#include <cstdio>

namespace {

struct Subcommand {
    const char* name;
    int (*run)(const QStringList& args);
    const char* usage;
};

// One line per subcommand.
constexpr Subcommand kSubcommands[] = {
    {"info", imgtool::CmdInfo, "info FILE                        prints WIDTH HEIGHT BPP"},
    {"convert", imgtool::CmdConvert, "convert IN OUT [--quality N]     re-encodes IN by OUT's extension"},
    {"thumb", imgtool::CmdThumb, "thumb IN OUT WIDTH HEIGHT        thumbnail fitted inside WIDTH x HEIGHT"},
    {"edit", imgtool::CmdEdit, "edit IN OUT [--scale S] [--mode M] OP,P1,P2,P3,P4 ...  replays picture edit records"},
};

}  // namespace

namespace imgtool {

int Usage(const QString& subcommand) {
    std::fputs("usage: imgtool SUBCOMMAND ARGS...\n", stderr);
    for (const Subcommand& s : kSubcommands)
        if (subcommand.isEmpty() || subcommand == QLatin1String(s.name))
            std::fprintf(stderr, "  imgtool %s\n", s.usage);
    return kUsage;
}

int Fail(const QString& text) {
    // A file name in the text comes out as the bytes the folder holds.
    std::fprintf(stderr, "imgtool: %s\n", fileio::EncodeName(text).constData());
    return kFailed;
}

int Done(const QString& path, const CxImage& img) {
    const QString why = DecodeWarningForUser(img.GetDecodeWarningKind());
    if (why.isEmpty()) return kOk;
    std::fprintf(stderr, "imgtool: warning: %s: %s\n", fileio::EncodeName(path).constData(),
                 fileio::EncodeName(why).constData());
    return kWarning;
}

}  // namespace imgtool

int main(int argc, char** argv) {
    if (argc < 2) return imgtool::Usage();
    // File names are bytes, not always UTF-8: each keeps what it names.
    QStringList args = fileio::DecodeArguments(argc, argv);
    const QString name = args.takeFirst();
    for (const Subcommand& s : kSubcommands)
        if (name == QLatin1String(s.name)) return s.run(args);
    std::fprintf(stderr, "imgtool: unknown subcommand '%s'\n", argv[1]);
    return imgtool::Usage();
}
