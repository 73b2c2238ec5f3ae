// Runs every file of every fuzz corpus through its target, the same entry
// the libFuzzer programs call, so what a fuzzer once found stays fixed in
// every build (under ASan/UBSan in the sanitizer build). Also decodes every
// picture of tests/data: each ends in a picture or a clear error.

#include "tests/fuzz/fuzz_target.h"

#include "platform/image/codecs/codectable.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

namespace {

const QString kCorpusRoot = QStringLiteral(QL_TEST_DATA_DIR "/../fuzz/corpus");

QStringList CorpusFiles(const char* target) {
    QDir dir(kCorpusRoot + QLatin1Char('/') + QLatin1String(target));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) files << dir.filePath(name);
    return files;
}

class CorpusReplay : public testing::TestWithParam<size_t> {};

TEST_P(CorpusReplay, EveryFileRuns) {
    const fuzz::Target& target = fuzz::Targets().at(GetParam());
    const QStringList files = CorpusFiles(target.name);
    ASSERT_FALSE(files.isEmpty()) << "no seed files in tests/fuzz/corpus/" << target.name;
    for (const QString& path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        // A crash ends the process; the last name printed is the file.
        std::fprintf(stderr, "replay %s\n", qPrintable(QDir(kCorpusRoot).relativeFilePath(path)));
        EXPECT_EQ(fuzz::RunOne(target, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0)
            << path.toStdString();
    }
}

std::vector<size_t> TargetIndexes() {
    std::vector<size_t> indexes(fuzz::Targets().size());
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
    return indexes;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, testing::ValuesIn(TargetIndexes()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(fuzz::Targets().at(info.param).name);
                         });

// A corpus folder whose fuzzer was renamed or removed would silently stop
// being replayed.
TEST(FuzzCorpora, EachHasItsTarget) {
    const QStringList dirs = QDir(kCorpusRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(dirs.isEmpty());
    for (const QString& dir : dirs) {
        bool found = false;
        for (const fuzz::Target& t : fuzz::Targets()) found = found || dir == QLatin1String(t.name);
        EXPECT_TRUE(found) << "tests/fuzz/corpus/" << dir.toStdString() << " has no fuzz target";
    }
}

TEST(TestPictures, EachDecodesOrFailsClearly) {
    CxImage::SetMaxDimensions(4096, 4096, 64ull << 20);
    QDirIterator it(QStringLiteral(QL_TEST_DATA_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (CxFormatOfName(path) == ImageFormat::Unknown) continue;
        std::fprintf(stderr, "decode %s\n", qPrintable(path));
        CxImage img;
        const bool ok = ximage::Load(img, path);
        EXPECT_TRUE(ok ? img.IsValid() : !img.GetLastError().isEmpty())
            << path.toStdString() << " failed without an error text";
    }
}

}  // namespace
