// Reads arbitrary bytes as RTF, writes what was read and reads it again: the
// second reading must give the same content. Small inputs are also laid out
// through a text document, and the source edits run over the input.
#include "platform/richtext/richtexthost.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtftext.h"
#include "platform/richtext/rtfwriter.h"
#include "tests/support/guiapp.h"

#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Every new font name makes the font database ask fontconfig, whose answers
// it keeps for the life of the process; that is a cache, not a leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
