#pragma once
// Text in Windows code pages: converters by code page number, and the 8-bit
// text of stored records (archive strings, face names, printer names), which
// the Windows programs wrote in their ANSI code page.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

// The ANSI code page of the systems that wrote layout files and caches: the
// programs speak English and Simplified Chinese, so their 8-bit text is GBK
// (code page 936), of which ASCII is a part.
constexpr int kStoredTextCodePage = 936;

// Stateless converters for a Windows code page number. Code pages the
// converters here do not know fall back to Windows-1252, and without that
// to Latin-1.
QStringDecoder MakeCodePageDecoder(int codePage);
QStringEncoder MakeCodePageEncoder(int codePage);

// True when `byte` starts a two-byte character in the code page (932, 936,
// 949, 950; other code pages have none).
bool IsCodePageLeadByte(int codePage, unsigned char byte);

// Decodes 8-bit stored text. Bytes that form no character (a lead byte
// without its trail byte) become U+FFFD.
QString DecodeEightBitText(QByteArrayView bytes);

// Encodes text for an 8-bit stored field of at most `maxBytes` bytes
// (without the terminating NUL, which the caller adds): the text up to its
// first NUL, characters the code page lacks as '?', as Windows does, and
// never half of a double-byte character at the end.
QByteArray EncodeEightBitText(QStringView text, qsizetype maxBytes);
