/*
 * Maps font charsets to code pages, and keeps one decoder and one encoder per code page, made on
 * first use by For and reused by Decode and EncodeChar. The converters keep state between calls,
 * so both methods reset it after use; otherwise bytes left over from one call would run into the
 * next.
 */
#include "platform/richtext/rtfcodepage.h"

#include "platform/archive/codepage.h"

// Charsets without a case of their own, including 1, get the document's ANSI code page.
int RtfCodePageForCharset(int charset, int ansiCodePage) {
    switch (charset) {
    case 0:
    case 2: return 1252;  // 2, symbol fonts: the bytes are glyph numbers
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

bool RtfIsLeadByte(int codePage, unsigned char b) { return IsCodePageLeadByte(codePage, b); }

struct RtfCodePageCache::Converters {
    QStringDecoder decoder;
    QStringEncoder encoder;
};

RtfCodePageCache::RtfCodePageCache() = default;
RtfCodePageCache::~RtfCodePageCache() = default;

// Looks up the converters or creates them. The reference stays valid after later inserts because
// std::map never moves its nodes and the converters live behind unique_ptr.
RtfCodePageCache::Converters& RtfCodePageCache::For(int codePage) {
    auto it = m_converters.find(codePage);
    if (it != m_converters.end()) return *it->second;
    auto conv = std::make_unique<Converters>();
    conv->decoder = MakeCodePageDecoder(codePage);
    conv->encoder = MakeCodePageEncoder(codePage);
    return *m_converters.emplace(codePage, std::move(conv)).first->second;
}

QString RtfCodePageCache::Decode(int codePage, QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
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
    if (ok) *ok = good;
    return good ? b : QByteArray();
}
