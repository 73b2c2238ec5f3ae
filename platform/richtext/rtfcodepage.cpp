#include "platform/richtext/rtfcodepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

}  // namespace

int RtfCodePageForCharset(int charset, int ansiCodePage) {
    switch (charset) {
    case 0: return 1252;
    case 2: return 1252;  // symbol fonts: the bytes are glyph numbers
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return ansiCodePage;
    }
}

bool RtfIsMultiByteCodePage(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool RtfIsLeadByte(int codePage, unsigned char b) {
    switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xfe;
    default: return false;
    }
}

struct RtfCodePageCache::Converters {
    QStringDecoder decoder;
    QStringEncoder encoder;
};

RtfCodePageCache::RtfCodePageCache() = default;
RtfCodePageCache::~RtfCodePageCache() = default;

RtfCodePageCache::Converters& RtfCodePageCache::For(int codePage) {
    auto it = m_converters.find(codePage);
    if (it != m_converters.end())
        return *it->second;
    auto conv = std::make_unique<Converters>();
    const char* name = ConverterName(codePage);
    QByteArray fallbackName;
    if (!name) {
        fallbackName = "windows-" + QByteArray::number(codePage);
        name = fallbackName.constData();
    }
    conv->decoder = QStringDecoder(name, QStringConverter::Flag::Stateless);
    conv->encoder = QStringEncoder(name, QStringConverter::Flag::Stateless);
    if (!conv->decoder.isValid() || !conv->encoder.isValid()) {
        conv->decoder = QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
        conv->encoder = QStringEncoder("windows-1252", QStringConverter::Flag::Stateless);
    }
    if (!conv->decoder.isValid() || !conv->encoder.isValid()) {
        // Without ICU only Latin-1 is left.
        conv->decoder = QStringDecoder(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
        conv->encoder = QStringEncoder(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
    }
    return *m_converters.emplace(codePage, std::move(conv)).first->second;
}

QString RtfCodePageCache::Decode(int codePage, QByteArrayView bytes) {
    if (bytes.isEmpty())
        return {};
    Converters& c = For(codePage);
    QString s = c.decoder.decode(bytes);
    c.decoder.resetState();
    return s;
}

QByteArray RtfCodePageCache::EncodeChar(int codePage, QStringView ch, bool* ok) {
    Converters& c = For(codePage);
    c.encoder.resetState();
    QByteArray b = c.encoder.encode(ch);
    const bool good = !c.encoder.hasError() && !b.isEmpty() && !(b == "?" && ch != u"?");
    c.encoder.resetState();
    if (ok)
        *ok = good;
    return good ? b : QByteArray();
}
