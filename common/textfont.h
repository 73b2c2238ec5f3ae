#pragma once
// A font that remembers how it was made: the 60-byte LOGFONTA description it
// was created from, a text colour and an optional painter whose text colour
// follows the stored one. The drawable font (QFont) is re-created from the
// description whenever one of its values changes.

#include "platform/geometry/gdirecords.h"
#include "platform/geometry/geometry.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>

class CArchive;
class QPainter;
class QWidget;

// Font dialog flags.
constexpr unsigned CF_SCREENFONTS = 0x1;
constexpr unsigned CF_EFFECTS = 0x100;

constexpr size_t kLogFontSize = sizeof(LOGFONTA);

// Byte form of a description (always 60 bytes, little-endian).
std::array<uint8_t, kLogFontSize> LogFontToBytes(const LOGFONTA& lf);
LOGFONTA LogFontFromBytes(const uint8_t* bytes);  // reads exactly 60 bytes

// Archive form: the 60 bytes as they stand. Reading throws CArchiveException
// on a short archive.
void WriteLogFont(CArchive& ar, const LOGFONTA& lf);
LOGFONTA ReadLogFont(CArchive& ar);

class CTextFont {
public:
    CTextFont();

    // Previous height.
    int SetHeight(int height);
    // Stores `name` as the face name in the stored text code page (GBK;
    // characters it lacks become '?'), cut to the 31 bytes that leave the
    // NUL in place without splitting a character, and returns the stored
    // face name.
    QString SetFaceName(const QString& name);
    // Copies at most 31 bytes of a face name already in that code page.
    const char* SetFaceName(const char* name);
    void SetLogFont(const LOGFONTA& lf);
    void SetLogFont(const LOGFONTA* lf) {
        if (lf) SetLogFont(*lf);
    }

    const LOGFONTA& GetLogFont() const { return m_lf; }
    void GetLogFont(LOGFONTA* out) const {
        if (out) *out = m_lf;
    }
    int GetHeight() const { return m_lf.lfHeight; }
    int GetWidth() const { return m_lf.lfWidth; }
    uint8_t GetCharSet() const { return m_lf.lfCharSet; }
    QString GetFaceName() const;

    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_crText; }

    // The drawable font made from the description (pixel size from the
    // height, weight, italic, underline, strike-out, face).
    const QFont& GetFont() const { return m_font; }

    // What the font dialog (IFontChooser, common/fontchooser.h) answers on OK.
    struct Choice {
        LOGFONTA logFont;
        COLORREF colour;
    };

    // Starts from `from`'s description (or this font's own), runs the
    // installed font dialog over `parent` (screen fonts and effects unless
    // other flags are given) and takes the chosen description and colour on
    // OK. Returns false (nothing changed) on Cancel or without a dialog.
    bool ChooseFont(const CTextFont* from = nullptr, QPainter* printerDC = nullptr, QWidget* parent = nullptr) {
        return ChooseFont(from, CF_SCREENFONTS | CF_EFFECTS, printerDC, parent);
    }
    bool ChooseFont(const CTextFont* from, unsigned flags, QPainter* printerDC, QWidget* parent);

    // QFont built from a description: negative heights are character heights
    // in pixels, positive ones cell heights (taken as pixel sizes too), 0 the
    // default size.
    static QFont MakeFont(const LOGFONTA& lf);

private:
    void Recreate() { m_font = MakeFont(m_lf); }

    LOGFONTA m_lf;
    COLORREF m_crText = 0;
    QFont m_font;
};
