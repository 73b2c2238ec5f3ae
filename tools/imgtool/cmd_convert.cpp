// imgtool convert IN OUT [--quality N]

#include "tools/imgtool/imgtool.h"

#include "platform/image/ximage.h"

namespace imgtool {

// Returns the exit code of Usage when --quality has no value or a value outside 1..100, or when
// there are not exactly two file arguments; otherwise the code from Fail or Done.
int CmdConvert(const QStringList& args) {
    QStringList files;
    int quality = -1;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quality")) {
            // ParsePositive gives -1 outside 1..100, so "--quality 0" or "--quality 150" ends in
            // usage; the assignment inside the test keeps the parsed value.
            if (i + 1 >= args.size() || (quality = ParsePositive(args[i + 1], 100)) < 0)
                return Usage(QStringLiteral("convert"));
            ++i;
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2) return Usage(QStringLiteral("convert"));
    CxImage img;
    QString error;
    if (!LoadPicture(files[0], img, &error)) return Fail(error);
    // Without the flag quality stays -1, and SetJpegQuality is not called.
    if (quality > 0) img.SetJpegQuality(uint8_t(quality));
    if (!SavePicture(files[1], img, &error)) return Fail(error);
    return Done(files[0], img);
}

}  // namespace imgtool
