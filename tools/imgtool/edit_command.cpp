// imgtool edit IN OUT [--scale S] [--mode M] OP[,P1[,P2[,P3[,P4]]]] ...
//
// Loads IN, replays the edit records in the given order the way a page
// picture replays its recorded edits (coordinates of crop, transparency and
// red-eye records multiplied by S; free rotations with the nearest pixel in
// render mode 2, which is the default when S is not 1, else bicubic), and
// writes OUT in the format of its extension. Records whose coordinates lie
// outside the picture are skipped with a note on stderr, as a page picture
// skips them.

#include "tools/imgtool/imgtool.h"

#include "common/imageeditop.h"
#include "platform/image/ximage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace imgtool {

namespace {

std::optional<int32_t> ParseInt32(const QString& text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return int32_t(v);
}

std::optional<ImageEditOp> ParseRecord(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.isEmpty() || parts.size() > 5) return std::nullopt;
    int32_t v[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const auto n = ParseInt32(parts[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return ImageEditOp(v[0], v[1], v[2], v[3], v[4]);
}

}  // namespace

int CmdEdit(const QStringList& args) {
    const QString usage = QStringLiteral("edit");
    QStringList files;
    std::vector<ImageEditOp> records;
    double scale = 1.0;
    std::optional<int> mode;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString value;
        const bool isScale = a == QLatin1String("--scale") || a.startsWith(QLatin1String("--scale="));
        const bool isMode = a == QLatin1String("--mode") || a.startsWith(QLatin1String("--mode="));
        if (isScale || isMode) {
            const int eq = int(a.indexOf(QLatin1Char('=')));
            if (eq >= 0) {
                value = a.mid(eq + 1);
            } else {
                if (i + 1 >= args.size()) return Usage(usage);
                value = args[++i];
            }
            bool ok = false;
            if (isScale) {
                scale = value.toDouble(&ok);
                if (!ok || !std::isfinite(scale) || scale <= 0.0 || scale > 1e6) return Usage(usage);
            } else {
                const int m = value.toInt(&ok);
                if (!ok) return Usage(usage);
                mode = m;
            }
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) return Usage(usage);
        if (files.size() < 2) {
            files << a;
            continue;
        }
        const auto rec = ParseRecord(a);
        if (!rec) {
            std::fprintf(stderr, "imgtool: bad edit record '%s' (expected OP,P1,P2,P3,P4 integers)\n",
                         a.toLocal8Bit().constData());
            return Usage(usage);
        }
        records.push_back(*rec);
    }
    if (files.size() != 2) return Usage(usage);

    CxImage img;
    QString error;
    if (!LoadPicture(files[0], img, &error)) return Fail(error);
    const int renderMode = mode.value_or(scale == 1.0 ? 1 : ImageEditOp::kRenderExact);
    QStringList notes;
    if (!ReplayImageEdits(img, records, float(scale), renderMode, false, &error, &notes)) return Fail(error);
    for (const QString& n : notes) std::fprintf(stderr, "imgtool: note: %s\n", n.toLocal8Bit().constData());
    if (!SavePicture(files[1], img, &error)) return Fail(error);
    return Done(files[0], img);
}

}  // namespace imgtool
