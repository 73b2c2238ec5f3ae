#pragma once
// The batch export settings: where the stamped pictures go and under which
// names, format and JPEG quality, resizing; kept in the profile section
// "Export Option". Also the enabling rules of the options dialog's controls
// and its example label, so that the dialog only mirrors this model.

#include "platform/image/imagetypes.h"

#include <QString>

#include <cstdint>
#include <span>

namespace ombrevane {

// "Leading digits" integer conversion: optional blanks and sign, then
// digits; anything else reads as 0.
int AtoI(const QString& text);

// The export's output formats, one row each in the order of the format
// list; the profile stores a row's position ("SaveFormat", 0..7), so a row
// keeps its place.
struct ExportFormat {
    ImageFormat format;     // Unknown for "Original Format" (taken from the source)
    const char* extension;  // as the files are named, with its dot (".JPG"); empty for "Original Format"
    const char* label;      // the list's text, translated in the context "ombrevane::CExportOptionDlg"
};
constexpr int kExportFormatCount = 8;
// Every row, in order.
std::span<const ExportFormat> ExportFormats();
// Row of a format index, or null outside 0..7.
const ExportFormat* GetExportFormat(int index);
// Position of the row of `format` (Unknown: "Original Format"); -1 for a
// format the export does not write.
int ExportFormatIndex(ImageFormat format);

// Resample quality list index -> the image library's resample mode
// (0 nearest "Low(fast)", 1 bilinear "Middle(Normal)", 2 bicubic
// "High(slow)"; other values bilinear).
int ResampleModeForQuality(int index);

// Which dialog controls are enabled.
struct ExportControlStates {
    bool folderEdit = true;
    bool selectFolder = true;
    bool prefixEdit = true;
    bool widthEdit = true;
    bool heightEdit = true;
    bool unitList = true;
    bool allowStretch = true;
    bool aspectRatio = true;
    bool restrictWidth = true;
    bool restrictHeight = true;
    bool qualityList = true;  // the resample quality list and its label
    bool optionButton = false;
    bool operator==(const ExportControlStates&) const = default;
};

class CExportOptions {
public:
    static constexpr const char* kSection = "Export Option";

    CExportOptions() = default;

    // Reads the sixteen values (an empty or missing value takes its default)
    // and applies the enabling rules as the dialog does when it opens.
    void Load();
    // Writes the sixteen values in their order.
    bool Save() const;

    // ---- the enabling rules (handlers of the dialog's check boxes and radios)
    void OnKeepName();        // "Remain original filename"
    void OnSpecifyName();     // "Specify filename"
    void OnKeepFolder();      // "Remain original folder(No recommendation)"
    void OnSpecifyFolder();   // "Specify folder"
    void OnResizeImage();     // flips resize, then applies its rule
    void OnAspectRatio();     // flips aspect ratio, then applies its rule
    void OnRestrictWidth();   // restrict width on, restrict height off
    void OnRestrictHeight();  // the mirror image
    void ApplyResizeRule();
    void ApplyAspectRule();

    // The example label for the current format and prefix ("" without a
    // format selection); also sets whether the Option button is enabled.
    QString UpdateExample();
    static QString ExampleText(int format, const QString& prefix);

    const ExportControlStates& Controls() const { return m_controls; }

    // The message that stops a run before it starts, "" when the settings can
    // run: no output folder, no prefix, or a prefix that is not a plain part
    // of a file name (a folder separator would write outside the chosen
    // folder and defeat the search for a free number).
    QString Validate() const;
    // Whether a prefix is a plain part of a file name; "" when it is, else
    // the reason.
    static QString PrefixError(const QString& prefix);

    // ---- values
    int m_nFolderChoice = 1;  // 0 keep each picture's folder, 1 specify
    int m_nNameChoice = 0;    // 0 keep each picture's name, 1 prefix
    QString m_strFolder;      // folder text
    QString m_strPrefix = QStringLiteral("Photo");
    QString m_strRememberedFolder;  // the folder browser's start; the batch's output folder
    int m_nFormat = 0;
    int m_nJpegQuality = 90;
    int m_nXResolution = 72;
    int m_nYResolution = 72;
    bool m_bResize = false;
    QString m_strWidth = QStringLiteral("800");
    QString m_strHeight = QStringLiteral("600");
    int m_nUnit = 0;  // 0 pixels, 1 percent
    bool m_bAllowStretch = true;
    bool m_bAspectRatio = false;
    bool m_bRestrictWidth = true;
    bool m_bRestrictHeight = false;
    int m_nQuality = 1;  // resample quality list
    // Photos a camera stored on its side are turned as their Exif
    // orientation says before they are stamped ("Upright").
    bool m_bUpright = true;

private:
    ExportControlStates m_controls;
};

}  // namespace ombrevane
