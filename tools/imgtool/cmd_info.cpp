// imgtool info FILE: WIDTH HEIGHT BPP (32 when the picture has alpha).

#include "tools/imgtool/imgtool.h"

#include "platform/image/ximage.h"

#include <cstdio>

namespace imgtool {

int CmdInfo(const QStringList& args) {
    if (args.size() != 1) return Usage(QStringLiteral("info"));
    CxImage img;
    QString error;
    if (!LoadPicture(args[0], img, &error)) return Fail(error);
    const unsigned bpp = img.AlphaIsValid() ? 32u : img.GetBpp();
    std::printf("%u %u %u\n", img.GetWidth(), img.GetHeight(), bpp);
    return kOk;
}

}  // namespace imgtool
