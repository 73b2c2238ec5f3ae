#pragma once
// The printer settings block documents store: the byte layout of the
// Windows DEVMODEA structure (156 bytes, possibly followed by driver bytes),
// kept as raw bytes so that a stored block goes back out unchanged, with
// accessors for the fields layouts use. And the device names (driver,
// device, output) that go with it.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

struct PrinterCaps;

// dmFields bits.
constexpr uint32_t DM_ORIENTATION = 0x00000001;
constexpr uint32_t DM_PAPERSIZE = 0x00000002;
constexpr uint32_t DM_PAPERLENGTH = 0x00000004;
constexpr uint32_t DM_PAPERWIDTH = 0x00000008;
constexpr uint32_t DM_SCALE = 0x00000010;
constexpr uint32_t DM_COPIES = 0x00000100;
constexpr uint32_t DM_DEFAULTSOURCE = 0x00000200;
constexpr uint32_t DM_PRINTQUALITY = 0x00000400;
constexpr uint32_t DM_COLOR = 0x00000800;
constexpr uint32_t DM_DUPLEX = 0x00001000;
constexpr uint32_t DM_YRESOLUTION = 0x00002000;
constexpr uint32_t DM_TTOPTION = 0x00004000;
constexpr uint32_t DM_COLLATE = 0x00008000;
constexpr uint32_t DM_FORMNAME = 0x00010000;

constexpr int DMORIENT_PORTRAIT = 1;
constexpr int DMORIENT_LANDSCAPE = 2;
constexpr int DMCOLOR_MONOCHROME = 1;
constexpr int DMCOLOR_COLOR = 2;

// Paper ids (the ones layouts name; any other id is kept as stored).
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_TABLOID = 3;
constexpr int DMPAPER_LEDGER = 4;
constexpr int DMPAPER_LEGAL = 5;
constexpr int DMPAPER_EXECUTIVE = 7;
constexpr int DMPAPER_A3 = 8;
constexpr int DMPAPER_A4 = 9;
constexpr int DMPAPER_A5 = 11;
constexpr int DMPAPER_B4 = 12;
constexpr int DMPAPER_B5 = 13;
constexpr int DMPAPER_A6 = 70;
constexpr int DMPAPER_USER = 256;

// Byte-exact layout (all fields little-endian in stored blocks).
struct DEVMODEA {
    char dmDeviceName[32];
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    uint16_t dmSize;
    uint16_t dmDriverExtra;
    uint32_t dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    char dmFormName[32];
    uint16_t dmLogPixels;
    uint32_t dmBitsPerPel;
    uint32_t dmPelsWidth;
    uint32_t dmPelsHeight;
    uint32_t dmDisplayFlags;
    uint32_t dmDisplayFrequency;
    uint32_t dmICMMethod;
    uint32_t dmICMIntent;
    uint32_t dmMediaType;
    uint32_t dmDitherType;
    uint32_t dmReserved1;
    uint32_t dmReserved2;
    uint32_t dmPanningWidth;
    uint32_t dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156);
static_assert(offsetof(DEVMODEA, dmSpecVersion) == 32);
static_assert(offsetof(DEVMODEA, dmSize) == 36);
static_assert(offsetof(DEVMODEA, dmDriverExtra) == 38);
static_assert(offsetof(DEVMODEA, dmFields) == 40);
static_assert(offsetof(DEVMODEA, dmOrientation) == 44);
static_assert(offsetof(DEVMODEA, dmPaperSize) == 46);
static_assert(offsetof(DEVMODEA, dmPaperLength) == 48);
static_assert(offsetof(DEVMODEA, dmPaperWidth) == 50);
static_assert(offsetof(DEVMODEA, dmPrintQuality) == 58);
static_assert(offsetof(DEVMODEA, dmColor) == 60);
static_assert(offsetof(DEVMODEA, dmYResolution) == 64);
static_assert(offsetof(DEVMODEA, dmFormName) == 70);
static_assert(offsetof(DEVMODEA, dmLogPixels) == 102);
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == 104);
static_assert(offsetof(DEVMODEA, dmPanningHeight) == 152);

class CDevMode {
public:
    static constexpr int kStandardSize = int(sizeof(DEVMODEA));
    // Blocks must reach through dmYResolution, the last field read here.
    static constexpr int kMinSize = int(offsetof(DEVMODEA, dmTTOption));
    static constexpr uint16_t kSpecVersion = 0x0401;

    // A zeroed standard block: dmSize 156, dmSpecVersion 0x401, no fields.
    CDevMode();
    // A stored block of any size and driver extra; nullopt when it is
    // shorter than the fields read here.
    static std::optional<CDevMode> FromBytes(const QByteArray& bytes);
    // The block a printer starts with: its name, portrait, its default
    // paper with its size, its default resolution, one copy, colour.
    static CDevMode FromPrinter(const PrinterCaps& printer);

    const QByteArray& Bytes() const { return m_bytes; }
    int Size() const { return int(m_bytes.size()); }

    QString DeviceName() const;
    void SetDeviceName(const QString& name);  // cut to 31 bytes at a character boundary
    uint16_t DriverExtra() const;             // dmDriverExtra
    uint32_t Fields() const;
    void SetFields(uint32_t fields);

    // Setters store the value (clamped to the 16-bit field) and set the
    // field's dmFields bit.
    int Orientation() const;
    void SetOrientation(int orientation);
    int PaperSize() const;
    void SetPaperSize(int paperId);
    int PaperLength() const;  // 1/10 mm
    void SetPaperLength(int tenthMm);
    int PaperWidth() const;  // 1/10 mm
    void SetPaperWidth(int tenthMm);
    int Copies() const;
    void SetCopies(int copies);
    int PrintQuality() const;  // x resolution in dpi when positive
    void SetPrintQuality(int dpi);
    int Color() const;
    void SetColor(int color);
    int YResolution() const;
    void SetYResolution(int dpi);
    // Empty when the block is too short to hold it.
    QString FormName() const;

    bool operator==(const CDevMode& o) const { return m_bytes == o.m_bytes; }

private:
    explicit CDevMode(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    int Get16(size_t offset) const;
    void Set16(size_t offset, int value, uint32_t fieldBit);

    QByteArray m_bytes;
};

// Which printer a block belongs to: driver, device (printer) and output
// (port) names.
struct CDevNames {
    QString driver;
    QString device;
    QString output;
    bool operator==(const CDevNames&) const = default;
};
