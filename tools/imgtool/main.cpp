// imgtool: a small dispatcher over subcommands (see imgtool.h).

#include "tools/imgtool/imgtool.h"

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
    std::fprintf(stderr, "imgtool: %s\n", text.toLocal8Bit().constData());
    return kFailed;
}

}  // namespace imgtool

int main(int argc, char** argv) {
    if (argc < 2) return imgtool::Usage();
    const QString name = QString::fromLocal8Bit(argv[1]);
    QStringList args;
    for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    for (const Subcommand& s : kSubcommands)
        if (name == QLatin1String(s.name)) return s.run(args);
    std::fprintf(stderr, "imgtool: unknown subcommand '%s'\n", argv[1]);
    return imgtool::Usage();
}
