/*
 * Keeps a LOGFONTA description and a text colour, and rebuilds the QFont from the description
 * through Recreate after each setter that changes it. The description converts field by field to
 * and from a fixed 60-byte little-endian form, which the archive functions write and read as one
 * block. ChooseFont hands a starting description to the installed font chooser and takes its
 * answer through SetLogFont and SetTextColor.
 */
#include "common/textfont.h"

#include "common/fontchooser.h"

#include "platform/archive/archive.h"
#include "platform/archive/codepage.h"

#include <QPainter>
#include <QtEndian>

#include <cstring>

namespace {

// Little-endian regardless of host byte order, so the byte form is the same on any machine.
void PutI32(uint8_t* p, int32_t v) { qToLittleEndian(v, p); }
int32_t GetI32(const uint8_t* p) { return qFromLittleEndian<int32_t>(p); }

// Face names are 8-bit text in the code page of the programs that wrote the
// layouts (GBK).
QString FaceToString(const char* face) {
    return DecodeEightBitText(QByteArrayView(face, qsizetype(strnlen(face, LF_FACESIZE))));
}

}  // namespace

// Layout: five int32 fields at offsets 0..19, eight single bytes at 20..27, then the whole 32-byte
// face array at 28..59, bytes after its terminator included.
std::array<uint8_t, kLogFontSize> LogFontToBytes(const LOGFONTA& lf) {
    std::array<uint8_t, kLogFontSize> b{};
    PutI32(&b[0], lf.lfHeight);
    PutI32(&b[4], lf.lfWidth);
    PutI32(&b[8], lf.lfEscapement);
    PutI32(&b[12], lf.lfOrientation);
    PutI32(&b[16], lf.lfWeight);
    b[20] = lf.lfItalic;
    b[21] = lf.lfUnderline;
    b[22] = lf.lfStrikeOut;
    b[23] = lf.lfCharSet;
    b[24] = lf.lfOutPrecision;
    b[25] = lf.lfClipPrecision;
    b[26] = lf.lfQuality;
    b[27] = lf.lfPitchAndFamily;
    std::memcpy(&b[28], lf.lfFaceName, LF_FACESIZE);
    return b;
}

// The caller must supply 60 readable bytes; nothing here checks the length.
LOGFONTA LogFontFromBytes(const uint8_t* b) {
    LOGFONTA lf;
    lf.lfHeight = GetI32(&b[0]);
    lf.lfWidth = GetI32(&b[4]);
    lf.lfEscapement = GetI32(&b[8]);
    lf.lfOrientation = GetI32(&b[12]);
    lf.lfWeight = GetI32(&b[16]);
    lf.lfItalic = b[20];
    lf.lfUnderline = b[21];
    lf.lfStrikeOut = b[22];
    lf.lfCharSet = b[23];
    lf.lfOutPrecision = b[24];
    lf.lfClipPrecision = b[25];
    lf.lfQuality = b[26];
    lf.lfPitchAndFamily = b[27];
    std::memcpy(lf.lfFaceName, &b[28], LF_FACESIZE);
    return lf;
}

void WriteLogFont(CArchive& ar, const LOGFONTA& lf) {
    const auto bytes = LogFontToBytes(lf);
    ar.Write(bytes.data(), bytes.size());
}

LOGFONTA ReadLogFont(CArchive& ar) {
    std::array<uint8_t, kLogFontSize> bytes{};
    ar.ReadExact(bytes.data(), bytes.size());
    return LogFontFromBytes(bytes.data());
}

CTextFont::CTextFont() {
    m_lf.lfHeight = -12;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfQuality = PROOF_QUALITY;
    std::strncpy(m_lf.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
    Recreate();
}

int CTextFont::SetHeight(int height) {
    const int old = m_lf.lfHeight;
    m_lf.lfHeight = height;
    Recreate();
    return old;
}

const char* CTextFont::SetFaceName(const char* name) {
    // Clearing the whole array first leaves no bytes of the old name behind the new one, which the
    // byte form would otherwise carry; a null name leaves the face empty.
    std::memset(m_lf.lfFaceName, 0, LF_FACESIZE);
    if (name) std::strncpy(m_lf.lfFaceName, name, LF_FACESIZE - 1);
    Recreate();
    return m_lf.lfFaceName;
}

QString CTextFont::SetFaceName(const QString& name) {
    // Returns the stored name decoded again rather than `name`, so the caller sees what was
    // actually kept.
    SetFaceName(EncodeEightBitText(name, LF_FACESIZE - 1).constData());
    return GetFaceName();
}

void CTextFont::SetLogFont(const LOGFONTA& lf) {
    m_lf = lf;
    Recreate();
}

QString CTextFont::GetFaceName() const { return FaceToString(m_lf.lfFaceName); }

void CTextFont::SetTextColor(COLORREF colour) { m_crText = colour; }

bool CTextFont::ChooseFont(const CTextFont* from, unsigned flags, QPainter* printerDC, QWidget* parent) {
    // The colour always starts from this font's own, even when the description comes from `from`.
    const LOGFONTA start = from ? from->GetLogFont() : m_lf;
    const std::optional<Choice> choice = FontChooser().ChooseFont(start, m_crText, flags, printerDC, parent);
    if (!choice) return false;
    SetLogFont(choice->logFont);
    SetTextColor(choice->colour);
    return true;
}

QFont CTextFont::MakeFont(const LOGFONTA& lf) {
    QFont f(FaceToString(lf.lfFaceName));
    // Height 0 keeps QFont's default size.
    if (lf.lfHeight != 0) {
        // Character heights are asked for as negative values; |height| is
        // the em size in pixels either way (capped to keep the font engine
        // sane with hostile descriptions).
        const int64_t h = lf.lfHeight < 0 ? -int64_t(lf.lfHeight) : int64_t(lf.lfHeight);
        // Example: lfHeight -12 and 12 both give pixel size 12; 50000 is capped at 10000.
        f.setPixelSize(int(std::min<int64_t>(h, 10000)));
    }
    // Weight 0 or below keeps the default; values above 1000 are taken as 1000.
    if (lf.lfWeight > 0) f.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 1, 1000)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth > 0 && lf.lfHeight != 0) {
        // A given average width stretches the font relative to its usual
        // width of about half the height.
        const double natural = std::abs(double(lf.lfHeight)) / 2.0;
        // Example: height -20 and width 15 give a natural width of 10 and a stretch of 150; the
        // result stays within 1..4000.
        f.setStretch(int(std::clamp(100.0 * lf.lfWidth / natural, 1.0, 4000.0)));
    }
    return f;
}
