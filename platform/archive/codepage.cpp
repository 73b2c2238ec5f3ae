/*
 * Converts between Windows code page bytes and QString. MakeConverter resolves a code page number
 * to a Qt converter, trying the ConverterName entry, then a guessed "windows-N" name, then
 * Windows-1252, then Latin-1. Stored record text uses kStoredTextCodePage through one decoder and
 * one encoder per thread, which DecodeEightBitText and EncodeEightBitText reset after each use.
 * IsCodePageLeadByte lets decoding find a double-byte character cut off at the end.
 */
#include "platform/archive/codepage.h"

#include <QChar>

namespace {

const char* ConverterName(int codePage) {
    switch (codePage) {
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 874: return "windows-874";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

// Builds a converter of the first name in the fallback chain that Qt knows.
template <class Converter>
Converter MakeConverter(int codePage) {
    const QStringConverter::Flags flags = QStringConverter::Flag::Stateless;
    const char* name = ConverterName(codePage);
    // Code pages that ConverterName does not list try "windows-" followed by the number; for
    // example, 1361 gives "windows-1361".
    const QByteArray guessed = "windows-" + QByteArray::number(codePage);
    Converter c(name ? name : guessed.constData(), flags);
    if (c.isValid()) return c;
    // An unknown name yields an invalid converter, and Latin-1 is built into Qt, so the last step
    // always gives a valid one.
    c = Converter("windows-1252", flags);
    if (c.isValid()) return c;
    return Converter(QStringConverter::Latin1, flags);
}

// The converters of the stored text code page, one pair per thread (archives
// are read on worker threads too).
QStringDecoder& StoredTextDecoder() {
    // Converter state belongs to each object, so each thread builds its own on first use rather
    // than sharing one.
    thread_local QStringDecoder decoder = MakeCodePageDecoder(kStoredTextCodePage);
    return decoder;
}

QStringEncoder& StoredTextEncoder() {
    thread_local QStringEncoder encoder = MakeCodePageEncoder(kStoredTextCodePage);
    return encoder;
}

}  // namespace

bool IsCodePageLeadByte(int codePage, unsigned char b) {
    switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xfe;
    default: return false;
    }
}

QStringDecoder MakeCodePageDecoder(int codePage) { return MakeConverter<QStringDecoder>(codePage); }
QStringEncoder MakeCodePageEncoder(int codePage) { return MakeConverter<QStringEncoder>(codePage); }

QString DecodeEightBitText(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
    // ASCII bytes mean the same in this code page and in Latin-1, so such text skips the
    // converter.
    if (ascii) return QString::fromLatin1(bytes.data(), n);

    // A lead byte at the very end has no trail byte; a stateless decoder
    // would drop it silently.
    qsizetype whole = 0;
    bool cut = false;
    // Steps one character at a time, and a lead byte takes its next byte along unchecked. For 41
    // B0 A1 B0, whole goes 0, 1, 3; the last B0 is a lead byte with nothing after it, so three
    // bytes are decoded and U+FFFD is added.
    while (whole < n) {
        if (IsCodePageLeadByte(kStoredTextCodePage, p[whole]) && whole + 1 == n) {
            cut = true;
            break;
        }
        whole += IsCodePageLeadByte(kStoredTextCodePage, p[whole]) ? 2 : 1;
    }
    QStringDecoder& decoder = StoredTextDecoder();
    QString s = decoder.decode(bytes.first(cut ? n - 1 : n));
    decoder.resetState();
    if (cut) s += QChar(QChar::ReplacementCharacter);
    return s;
}

QByteArray EncodeEightBitText(QStringView text, qsizetype maxBytes) {
    QByteArray out;
    QStringEncoder& encoder = StoredTextEncoder();
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isNull()) break;
        // A surrogate pair is encoded as one character, and any other unit is encoded alone.
        const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        QByteArray bytes;
        if (c.unicode() < 0x80) {
            bytes = QByteArray(1, char(c.unicode()));
        } else {
            bytes = encoder.encode(text.sliced(i, units));
            if (encoder.hasError() || bytes.isEmpty()) bytes = QByteArray(1, '?');
            encoder.resetState();
        }
        // Stops at the first character that does not fit whole. With maxBytes 3, "a中b" gives 'a'
        // and the two bytes of 中, and 'b' is dropped.
        if (out.size() + bytes.size() > maxBytes) break;
        out += bytes;
        i += units;
    }
    return out;
}
