/*
 * Answers every codec lookup by walking one constant table in its fixed order: by format, by the
 * extension in a file's name, and by a file's first bytes. Name lookups lower-case the text after
 * the last dot of the last path segment and compare it with each row's ';'-separated extension
 * list, which is split again on every call. Content detection takes the first row whose sniffer
 * accepts the head, then lets the name settle a clash between two weak-signature formats. Pattern
 * lists and display names come from the same rows, so a new row shows up in all of them.
 */
#include "platform/image/codecs/codectable.h"

#include "platform/image/codecs/bmp.h"
#include "platform/image/codecs/gif.h"
#include "platform/image/codecs/ico.h"
#include "platform/image/codecs/jbig.h"
#include "platform/image/codecs/jpeg.h"
#include "platform/image/codecs/jpeg2000.h"
#include "platform/image/codecs/pcx.h"
#include "platform/image/codecs/pgx.h"
#include "platform/image/codecs/png.h"
#include "platform/image/codecs/pnm.h"
#include "platform/image/codecs/sunraster.h"
#include "platform/image/codecs/tga.h"
#include "platform/image/codecs/tiff.h"
#include "platform/image/codecs/wbmp.h"
#include "platform/image/codecs/wmf.h"

#include <QStringList>

namespace {

// One line per codec. Sniffing tries them in this order. The last two
// columns: reads in blocks, reduces while reading.
constexpr CxCodec kCodecs[] = {
    {ImageFormat::Jpg, "JPEG", "jpg;jpeg;jpe;jfif", SniffJPG, DecodeJPG, EncodeJPG, InfoJPG, true, true},
    {ImageFormat::Png, "PNG", "png", SniffPNG, DecodePNG, EncodePNG, InfoPNG, true, true},
    {ImageFormat::Gif, "GIF", "gif", SniffGIF, DecodeGIF, EncodeGIF, nullptr, false, false},
    {ImageFormat::Bmp, "BMP", "bmp;dib", SniffBMP, DecodeBMP, EncodeBMP, InfoBMP, true, true},
    {ImageFormat::Tif, "TIFF", "tif;tiff", SniffTIF, DecodeTIF, EncodeTIF, InfoTIF, true, true},
    {ImageFormat::Jp2, "JPEG 2000", "jp2", SniffJP2, DecodeJP2, EncodeJP2, InfoJP2, false, true},
    {ImageFormat::Jpc, "JPEG 2000 code stream", "j2k;jpc;j2c", SniffJPC, DecodeJPC, EncodeJPC, InfoJPC, false, true},
    {ImageFormat::Ras, "Sun raster", "ras", SniffRAS, DecodeRAS, EncodeRAS, nullptr, false, false},
    {ImageFormat::Wmf, "WMF", "wmf;emf", SniffWMF, DecodeWMF, nullptr, nullptr, false, true},
    {ImageFormat::Ico, "ICO", "ico;cur", SniffICO, DecodeICO, EncodeICO, InfoICO, false, false},
    {ImageFormat::Pcx, "PCX", "pcx", SniffPCX, DecodePCX, EncodePCX, nullptr, false, false},
    {ImageFormat::Pnm, "PNM", "pnm;pbm;pgm;ppm", SniffPNM, DecodePNM, EncodePNM, nullptr, false, false},
    {ImageFormat::Pgx, "PGX", "pgx", SniffPGX, DecodePGX, EncodePGX, nullptr, false, false},
    // Weak or no signatures last: their header checks decide.
    {ImageFormat::Wbmp, "WBMP", "wbmp", SniffWBMP, DecodeWBMP, EncodeWBMP, InfoWBMP, false, false},
    {ImageFormat::Jbg, "JBIG", "jbg;jbig", SniffJBG, DecodeJBG, EncodeJBG, nullptr, false, false},
    {ImageFormat::Tga, "TGA", "tga", SniffTGA, DecodeTGA, EncodeTGA, InfoTGA, false, false},
};

}  // namespace

std::span<const CxCodec> CxCodecs() { return kCodecs; }

// Linear scan that returns the first row with this format, or null when no row has it.
const CxCodec* CxFindCodec(ImageFormat format) {
    for (const CxCodec& c : kCodecs)
        if (c.format == format) return &c;
    return nullptr;
}

const CxCodec* CxFindCodecByExtension(const QString& ext) {
    // The table's lists are lower-case, so "PNG" and "png" find the same row; an empty extension
    // matches nothing.
    const QString e = ext.toLower();
    if (e.isEmpty()) return nullptr;
    for (const CxCodec& c : kCodecs) {
        const QStringList list = QString::fromLatin1(c.extensions).split(u';', Qt::SkipEmptyParts);
        if (list.contains(e)) return &c;
    }
    return nullptr;
}

ImageFormat CxFormatOfName(const QString& path) {
    // Only '/' separates folders: lastIndexOf gives -1 without one, so the whole path is the name.
    // "shots.v2/README" gives "README", which has no dot, so Unknown; "x/Cat.JPG" gives "JPG", so
    // Jpg.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const CxCodec* codec = dot < 0 ? nullptr : CxFindCodecByExtension(name.mid(dot + 1));
    return codec ? codec->format : ImageFormat::Unknown;
}

bool CxIsPictureName(const QString& path) {
    const CxCodec* codec = CxFindCodec(CxFormatOfName(path));
    // A row whose decode is null does not make its names pictures.
    return codec && codec->decode;
}

QStringList CxFormatPatterns(ImageFormat format) {
    QStringList patterns;
    if (const CxCodec* codec = CxFindCodec(format))
        for (const QString& e : QString::fromLatin1(codec->extensions).split(u';', Qt::SkipEmptyParts))
            patterns << QStringLiteral("*.") + e;
    return patterns;
}

QStringList CxReadablePatterns() {
    QStringList patterns;
    for (const CxCodec& c : kCodecs)
        if (c.decode) patterns << CxFormatPatterns(c.format);
    return patterns;
}

ImageFormat CxSniffFormat(const uint8_t* head, size_t len, ImageFormat named) {
    const auto weak = [](ImageFormat f) {
        return f == ImageFormat::Wbmp || f == ImageFormat::Jbg || f == ImageFormat::Tga;
    };
    ImageFormat sniffed = ImageFormat::Unknown;
    // When two sniffers accept the same head, the earlier row wins, so table order decides.
    for (const CxCodec& c : kCodecs)
        if (c.sniff && c.sniff(head, len)) {
            sniffed = c.format;
            break;
        }
    // Unknown is not weak, so only a clash between two of Wbmp, Jbg and Tga is reconsidered. A
    // head that passes both JBIG and TGA first sniffs as Jbg, since that row comes earlier; with
    // named Tga and SniffTGA passing, Tga is returned.
    if (sniffed != named && weak(sniffed) && weak(named)) {
        const CxCodec* codec = CxFindCodec(named);
        if (codec && codec->sniff && codec->sniff(head, len)) return named;
    }
    return sniffed;
}

bool CxHeadMayDecode(ImageFormat format, const uint8_t* head, size_t len, int64_t fileSize) {
    if (format == ImageFormat::Unknown) {
        // As the content detection decides: a sniffer that matches, or a
        // codec that has none and is tried on anything.
        if (CxSniffFormat(head, len) != ImageFormat::Unknown) return true;
        // Any decodable row without a sniffer could still take the file, so the head cannot rule
        // it out.
        for (const CxCodec& c : kCodecs)
            if (!c.sniff && c.decode) return true;
        return false;
    }
    const CxCodec* codec = CxFindCodec(format);
    // Without a sniffer there is nothing to check. kCxHeadCheckFrom is 16 << 20 = 16,777,216
    // bytes, so a 2 MB file passes on any head, while a 20 MB one must pass the format's sniffer.
    if (!codec || !codec->sniff || fileSize <= kCxHeadCheckFrom) return true;
    return codec->sniff(head, len);
}

QString CxFormatName(ImageFormat format) {
    const CxCodec* codec = CxFindCodec(format);
    // A format without a row is named "unknown".
    return QString::fromLatin1(codec ? codec->name : "unknown");
}
