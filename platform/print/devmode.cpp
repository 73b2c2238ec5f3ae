/*
 * Keeps a printer settings block as raw bytes in the DEVMODEA layout and reads or writes single
 * fields at their struct offsets, little-endian. A new block is zeroed apart from its size and
 * spec version, while a stored block is kept whole, so driver bytes after the standard fields go
 * back out unchanged. FromPrinter builds a starting block through the same setters, each of which
 * also sets its field's dmFields bit. Names sit in fixed 32-byte fields in the eight-bit text code
 * page.
 */
#include "platform/print/devmode.h"

#include "platform/archive/codepage.h"
#include "platform/print/printerservice.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kNameBytes = sizeof(DEVMODEA::dmDeviceName);

// Returns empty when the block ends before the whole 32-byte field. Otherwise it reads up to the
// first NUL, or all 32 bytes when there is none. For example, FormName at offset 70 needs 102
// bytes, so a 66-byte block gives an empty form name.
QString ReadName(const QByteArray& bytes, size_t offset) {
    if (size_t(bytes.size()) < offset + kNameBytes) return QString();
    const char* p = bytes.constData() + offset;
    const size_t n = strnlen(p, kNameBytes);
    return DecodeEightBitText(QByteArrayView(p, qsizetype(n)));
}

// In the stored text code page, cut so that a NUL still fits.
QByteArray EncodeName(const QString& name) { return EncodeEightBitText(name, qsizetype(kNameBytes) - 1); }

}  // namespace

CDevMode::CDevMode() : m_bytes(kStandardSize, '\0') {
    qToLittleEndian<uint16_t>(kSpecVersion, m_bytes.data() + offsetof(DEVMODEA, dmSpecVersion));
    qToLittleEndian<uint16_t>(uint16_t(kStandardSize), m_bytes.data() + offsetof(DEVMODEA, dmSize));
}

// Anything below 66 bytes is refused. That guarantees every field up to dmYResolution exists,
// which Fields, SetFields and SetDeviceName rely on, since they write or read without a size
// check.
std::optional<CDevMode> CDevMode::FromBytes(const QByteArray& bytes) {
    if (bytes.size() < kMinSize) return std::nullopt;
    return CDevMode(bytes);
}

CDevMode CDevMode::FromPrinter(const PrinterCaps& printer) {
    CDevMode dm;
    dm.SetDeviceName(printer.name);
    dm.SetOrientation(DMORIENT_PORTRAIT);
    if (const PrinterPaper* paper = printer.DefaultPaper()) {
        dm.SetPaperSize(paper->id);
        dm.SetPaperWidth(paper->sizeTenthMm.width());
        dm.SetPaperLength(paper->sizeTenthMm.height());
    }
    dm.SetCopies(1);
    int dpi = printer.defaultResolution;
    // Falls back to the first listed resolution. With none at all, both resolution fields and
    // their dmFields bits stay clear.
    if (dpi <= 0 && !printer.resolutions.empty()) dpi = printer.resolutions.front();
    if (dpi > 0) {
        dm.SetPrintQuality(dpi);
        dm.SetYResolution(dpi);
    }
    dm.SetColor(printer.color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
    return dm;
}

// Returns 0 past the block's end. The value is sign-extended, so a stored 0xFFFF reads as -1.
int CDevMode::Get16(size_t offset) const {
    if (size_t(m_bytes.size()) < offset + 2) return 0;
    return qFromLittleEndian<int16_t>(m_bytes.constData() + offset);
}

// Values are clamped, not wrapped, so 40000 is stored as 32767. A write past the block's end is
// dropped and leaves dmFields untouched.
void CDevMode::Set16(size_t offset, int value, uint32_t fieldBit) {
    if (size_t(m_bytes.size()) < offset + 2) return;
    const int16_t v = int16_t(std::clamp(value, -32768, 32767));
    qToLittleEndian<int16_t>(v, m_bytes.data() + offset);
    SetFields(Fields() | fieldBit);
}

QString CDevMode::DeviceName() const { return ReadName(m_bytes, offsetof(DEVMODEA, dmDeviceName)); }

// Zeroing all 32 bytes first clears the tail of a longer earlier name. The encoder keeps at most
// 31 bytes, so the field always ends in NUL.
void CDevMode::SetDeviceName(const QString& name) {
    char* p = m_bytes.data() + offsetof(DEVMODEA, dmDeviceName);
    std::memset(p, 0, kNameBytes);
    const QByteArray encoded = EncodeName(name);
    std::memcpy(p, encoded.constData(), size_t(encoded.size()));
}

uint16_t CDevMode::DriverExtra() const { return uint16_t(Get16(offsetof(DEVMODEA, dmDriverExtra))); }

uint32_t CDevMode::Fields() const {
    return qFromLittleEndian<uint32_t>(m_bytes.constData() + offsetof(DEVMODEA, dmFields));
}

void CDevMode::SetFields(uint32_t fields) {
    qToLittleEndian<uint32_t>(fields, m_bytes.data() + offsetof(DEVMODEA, dmFields));
}

int CDevMode::Orientation() const { return Get16(offsetof(DEVMODEA, dmOrientation)); }
void CDevMode::SetOrientation(int v) { Set16(offsetof(DEVMODEA, dmOrientation), v, DM_ORIENTATION); }
int CDevMode::PaperSize() const { return Get16(offsetof(DEVMODEA, dmPaperSize)); }
void CDevMode::SetPaperSize(int v) { Set16(offsetof(DEVMODEA, dmPaperSize), v, DM_PAPERSIZE); }
int CDevMode::PaperLength() const { return Get16(offsetof(DEVMODEA, dmPaperLength)); }
void CDevMode::SetPaperLength(int v) { Set16(offsetof(DEVMODEA, dmPaperLength), v, DM_PAPERLENGTH); }
int CDevMode::PaperWidth() const { return Get16(offsetof(DEVMODEA, dmPaperWidth)); }
void CDevMode::SetPaperWidth(int v) { Set16(offsetof(DEVMODEA, dmPaperWidth), v, DM_PAPERWIDTH); }
int CDevMode::Copies() const { return Get16(offsetof(DEVMODEA, dmCopies)); }
void CDevMode::SetCopies(int v) { Set16(offsetof(DEVMODEA, dmCopies), v, DM_COPIES); }
int CDevMode::PrintQuality() const { return Get16(offsetof(DEVMODEA, dmPrintQuality)); }
void CDevMode::SetPrintQuality(int v) { Set16(offsetof(DEVMODEA, dmPrintQuality), v, DM_PRINTQUALITY); }
int CDevMode::Color() const { return Get16(offsetof(DEVMODEA, dmColor)); }
void CDevMode::SetColor(int v) { Set16(offsetof(DEVMODEA, dmColor), v, DM_COLOR); }
int CDevMode::YResolution() const { return Get16(offsetof(DEVMODEA, dmYResolution)); }
void CDevMode::SetYResolution(int v) { Set16(offsetof(DEVMODEA, dmYResolution), v, DM_YRESOLUTION); }

QString CDevMode::FormName() const { return ReadName(m_bytes, offsetof(DEVMODEA, dmFormName)); }
