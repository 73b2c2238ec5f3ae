// Reads arbitrary bytes as RTF, writes what was read and reads it again: the
// second reading must give the same content. Small inputs are also laid out
// through a text document, and the source edits run over the input.
#include "tests/fuzz/fuzz_target.h"

#include "platform/richtext/richtexthost.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtftext.h"
#include "platform/richtext/rtfwriter.h"
#include "tests/support/guiapp.h"

#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsureGuiApplication();
}

int FuzzOne(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RtfDocument first = ReadRtf(bytes);
    const QString written = WriteRtf(first);
    const RtfDocument second = ReadRtf(QStringView(written));
    if (!(first == second)) {
        fprintf(stderr, "written RTF reads back differently:\n%s\n", written.toUtf8().constData());
        abort();
    }

    const QString source = QString::fromLatin1(bytes.data(), bytes.size());
    const RtfFieldToken tokens[] = {{QStringLiteral("#fn"), QStringLiteral("a{b}\\c\xe4.jpg")},
                                    {QStringLiteral("#pn"), QStringLiteral("2")}};
    const QString replaced = ReplaceRtfFieldTokens(source, tokens);
    const QString scaled = ScaleRtfFontSizes(replaced, 1.5f);
    (void)ReadRtf(QStringView(scaled));

    if (size <= 2048) {
        CRichTextHost host;
        host.Init();
        host.SetRtfBytes(bytes);
        int height = 0;
        host.GetHeightForWidth(120, &height);
        QTextDocument doc;
        RtfToTextDocument(first, &doc, 96);
        (void)RtfFromTextDocument(&doc);
    }
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(Setup, FuzzOne);
