#pragma once
// Windows code pages of RTF text: which code page a font charset stands for,
// and decoding/encoding bytes in it (through the converters of
// platform/archive/codepage.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <map>
#include <memory>

constexpr int kRtfDefaultCodePage = 1252;

// The code page of a \fcharset value; charset 1 (default) and unknown ones
// answer ansiCodePage.
int RtfCodePageForCharset(int charset, int ansiCodePage);

// True when byte starts a two-byte character in that code page.
bool RtfIsLeadByte(int codePage, unsigned char byte);

// Decoders and encoders for code pages, created once per code page and kept
// for the life of the cache. Unsupported code pages fall back to
// Windows-1252. Not thread-safe: one cache per reader or writer.
class RtfCodePageCache {
public:
    RtfCodePageCache();
    ~RtfCodePageCache();
    RtfCodePageCache(const RtfCodePageCache&) = delete;
    RtfCodePageCache& operator=(const RtfCodePageCache&) = delete;

    QString Decode(int codePage, QByteArrayView bytes);
    // Encodes one character (one code point: one or two UTF-16 units). Sets
    // ok to false when the code page has no such character.
    QByteArray EncodeChar(int codePage, QStringView ch, bool* ok);

private:
    struct Converters;
    Converters& For(int codePage);
    std::map<int, std::unique_ptr<Converters>> m_converters;
};
