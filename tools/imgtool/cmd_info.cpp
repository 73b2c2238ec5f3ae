// imgtool info FILE: WIDTH HEIGHT BPP (32 when the picture has alpha).

#include "tools/imgtool/imgtool.h"

#include "platform/image/picturesource.h"

#include <cstdio>

namespace imgtool {

int CmdInfo(const QStringList& args) {
    if (args.size() != 1) return Usage(QStringLiteral("info"));
    CxPictureHeader info;
    QString error;
    if (!ReadPictureInfo(args[0], info, &error)) return Fail(error);
    const unsigned bpp = info.alpha ? 32u : info.bpp;
    std::printf("%u %u %u\n", info.width, info.height, bpp);
    return kOk;
}

}  // namespace imgtool
