/*
 * Keeps the batch export settings in the profile section, along with whether each options-dialog
 * control is enabled. Load reads each key, then replays the dialog's handlers and rules so that
 * m_controls matches the stored values. Save writes the same keys back with the same markers. The
 * handlers change a value and the control states together, and UpdateExample recomputes the Option
 * button whenever the format changes.
 */
#include "ombrevane/core/exportoptions.h"

#include "platform/fileio/filenames.h"
#include "platform/image/ximage.h"
#include "platform/profile/profile.h"

#include <QCoreApplication>

#include <climits>
#include <iterator>

namespace ombrevane {

namespace {

// Rows are looked up by position, both here and in the stored "SaveFormat" value; the
// static_assert below stops a build whose table and kExportFormatCount disagree.
constexpr ExportFormat kFormats[] = {
    {ImageFormat::Unknown, "", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "Original Format")},
    {ImageFormat::Jpg, ".JPG", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "JPEG(.JPG)")},
    {ImageFormat::Gif, ".GIF", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "CompuServe GIF(.GIF)")},
    {ImageFormat::Bmp, ".BMP", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "Windows Bitmap(.BMP)")},
    {ImageFormat::Tif, ".TIF", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "TIFF(Tagged Image File Format)")},
    {ImageFormat::Png, ".PNG", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "Portable Network Graphics(.PNG)")},
    {ImageFormat::Pcx, ".PCX", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "PCX(.PCX)")},
    {ImageFormat::Tga, ".TGA", QT_TRANSLATE_NOOP("ombrevane::CExportOptionDlg", "Targa TGA(.TGA)")},
};
static_assert(std::size(kFormats) == kExportFormatCount);

const QString kSectionName = QString::fromLatin1(CExportOptions::kSection);

QString ReadString(const char* key) { return CProfile::GetProfileString(kSectionName, QLatin1String(key)); }

// Integer value, the default when the value is empty or missing.
int ReadInt(const char* key, int def) {
    const QString v = ReadString(key);
    // A stored value that is present but not a number, such as "abc", is not empty, so it reads as
    // 0 through AtoI instead of taking the default.
    return v.isEmpty() ? def : AtoI(v);
}

bool Write(const char* key, const QString& value) {
    return CProfile::WriteProfileString(kSectionName, QLatin1String(key), value);
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Skips blanks, takes one sign, then adds up digits in a 64-bit value before clamping to int.
// Example: "  -12abc" gives -12; "99999999999" gives INT_MAX; "-99999999999" gives INT_MIN; "",
// "+" and "x1" give 0.
int AtoI(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' || text[i] == u'\v' ||
                     text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long v = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        v = v * 10 + (text[i].unicode() - u'0');
        // Capping at one past INT_MAX keeps v * 10 from overflowing on any number of digits, and
        // lets a negated value land exactly on INT_MIN.
        if (v > INT_MAX) v = INT_MAX + 1ll;  // saturate
        ++i;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

std::span<const ExportFormat> ExportFormats() { return kFormats; }

const ExportFormat* GetExportFormat(int index) {
    if (index < 0 || index >= kExportFormatCount) return nullptr;
    return &kFormats[index];
}

int ExportFormatIndex(ImageFormat format) {
    for (int i = 0; i < kExportFormatCount; ++i)
        if (kFormats[i].format == format) return i;
    return -1;
}

// Index 1, and every index other than 0 and 2, gives mode 0.
int ResampleModeForQuality(int index) {
    switch (index) {
    case 0: return 1;   // nearest pixel
    case 2: return 2;   // bicubic
    default: return 0;  // bilinear
    }
}

// All flags are read before the two rules run. ApplyResizeRule runs last so that, with resizing
// off, it disables every resize control that ApplyAspectRule may have enabled.
void CExportOptions::Load() {
    // Folder.
    // Kept in a form the settings file holds whatever the folder's bytes.
    const QString folder = fileio::NameOfStoredText(ReadString("SaveFolder"));
    // "-1" is the stored marker for keeping each picture's folder, and m_strFolder is then left as
    // it was. Any other text, empty included, selects a specified folder, which Validate rejects
    // when it is empty.
    if (folder == QLatin1String("-1")) {
        m_nFolderChoice = 0;
        OnKeepFolder();
    } else {
        m_nFolderChoice = 1;
        m_strFolder = folder;
        m_strRememberedFolder = folder;
        OnSpecifyFolder();
    }
    // Names.
    const QString prefix = ReadString("SavePrifix");
    // An empty prefix counts as the "-1" marker: names are kept and the prefix falls back to
    // "Photo".
    if (prefix.isEmpty() || prefix == QLatin1String("-1")) {
        m_nNameChoice = 0;
        m_strPrefix = QStringLiteral("Photo");
        OnKeepName();
    } else {
        m_nNameChoice = 1;
        m_strPrefix = prefix;
        OnSpecifyName();
    }
    m_nFormat = ReadInt("SaveFormat", 0);
    m_nJpegQuality = ReadInt("JpegQuality", 90);
    m_nXResolution = ReadInt("XResolution", 72);
    m_nYResolution = ReadInt("YResolution", 72);
    const QString resize = ReadString("ResizeImage");
    // Only the exact text "1" turns resizing on, unlike the flags read through ReadInt below,
    // where any non-zero number is on.
    m_bResize = resize == QLatin1String("1");
    const QString width = ReadString("ResizeWidth");
    m_strWidth = width.isEmpty() ? QStringLiteral("800") : width;
    const QString height = ReadString("ResizeHeight");
    m_strHeight = height.isEmpty() ? QStringLiteral("600") : height;
    m_nUnit = ReadInt("Unit", 0);
    m_bAllowStretch = ReadInt("AllowStretch", 1) != 0;
    m_bAspectRatio = ReadInt("AspectRatio", 0) != 0;
    m_bRestrictWidth = ReadInt("RestrictWidth", 1) != 0;
    m_bRestrictHeight = ReadInt("RestrictHeight", 0) != 0;
    // The dependent controls follow the stored settings.
    ApplyAspectRule();
    ApplyResizeRule();
    m_nQuality = ReadInt("Quality", 1);
    m_bUpright = ReadInt("Upright", 1) != 0;
    // Called for its effect on the Option button; the returned label is not needed here.
    UpdateExample();
}

// Every write is attempted even after one fails, since &= does not short-circuit; the result is
// false if any write failed.
bool CExportOptions::Save() const {
    bool ok = true;
    ok &= Write("SaveFolder", m_nFolderChoice == 1 ? fileio::StoredTextOfName(m_strFolder) : QStringLiteral("-1"));
    ok &= Write("SavePrifix", m_nNameChoice == 1 ? m_strPrefix : QStringLiteral("-1"));
    ok &= Write("SaveFormat", QString::number(m_nFormat));
    ok &= Write("JpegQuality", QString::number(m_nJpegQuality));
    ok &= Write("XResolution", QString::number(m_nXResolution));
    ok &= Write("YResolution", QString::number(m_nYResolution));
    ok &= Write("ResizeImage", Flag(m_bResize));
    ok &= Write("ResizeWidth", m_strWidth);
    ok &= Write("ResizeHeight", m_strHeight);
    ok &= Write("Unit", QString::number(m_nUnit));
    ok &= Write("AllowStretch", Flag(m_bAllowStretch));
    ok &= Write("AspectRatio", Flag(m_bAspectRatio));
    ok &= Write("RestrictWidth", Flag(m_bRestrictWidth));
    ok &= Write("RestrictHeight", Flag(m_bRestrictHeight));
    ok &= Write("Quality", QString::number(m_nQuality));
    ok &= Write("Upright", Flag(m_bUpright));
    return ok;
}

void CExportOptions::OnKeepName() {
    m_nNameChoice = 0;
    m_controls.prefixEdit = false;
}

void CExportOptions::OnSpecifyName() {
    m_nNameChoice = 1;
    m_controls.prefixEdit = true;
}

void CExportOptions::OnKeepFolder() {
    m_nFolderChoice = 0;
    m_controls.folderEdit = false;
    m_controls.selectFolder = false;
}

void CExportOptions::OnSpecifyFolder() {
    m_nFolderChoice = 1;
    m_controls.folderEdit = true;
    m_controls.selectFolder = true;
}

void CExportOptions::OnResizeImage() {
    m_bResize = !m_bResize;
    ApplyResizeRule();
}

void CExportOptions::OnAspectRatio() {
    m_bAspectRatio = !m_bAspectRatio;
    ApplyAspectRule();
}

// With resizing on, a size edit is disabled only when aspect ratio is on and that side restricts.
// The restrict radios are enabled under aspect ratio and otherwise keep their previous state. With
// resizing off, every resize control is disabled, whatever the aspect settings.
void CExportOptions::ApplyResizeRule() {
    ExportControlStates& c = m_controls;
    if (m_bResize) {
        c.widthEdit = !(m_bAspectRatio && m_bRestrictWidth);
        c.heightEdit = !(m_bAspectRatio && m_bRestrictHeight);
        c.unitList = true;
        c.allowStretch = true;
        c.aspectRatio = true;
        if (m_bAspectRatio) {
            c.restrictWidth = true;
            c.restrictHeight = true;
        }
        c.qualityList = true;
    } else {
        c.widthEdit = c.heightEdit = false;
        c.unitList = c.allowStretch = c.aspectRatio = false;
        c.restrictWidth = c.restrictHeight = false;
        c.qualityList = false;
    }
}

// Ignores m_bResize; in Load, ApplyResizeRule runs after it and overrides these states when
// resizing is off. With aspect ratio on, exactly one size edit is enabled: height when width
// restricts, else width.
void CExportOptions::ApplyAspectRule() {
    ExportControlStates& c = m_controls;
    if (m_bAspectRatio) {
        c.restrictWidth = c.restrictHeight = true;
        c.widthEdit = !m_bRestrictWidth;
        c.heightEdit = m_bRestrictWidth;
    } else {
        c.restrictWidth = c.restrictHeight = false;
        c.widthEdit = c.heightEdit = true;
    }
}

// Keeps the two restrict flags exclusive; the edit states are the ones ApplyAspectRule gives for
// this choice with aspect ratio on.
void CExportOptions::OnRestrictWidth() {
    m_bRestrictWidth = true;
    m_bRestrictHeight = false;
    m_controls.widthEdit = false;
    m_controls.heightEdit = true;
}

void CExportOptions::OnRestrictHeight() {
    m_bRestrictHeight = true;
    m_bRestrictWidth = false;
    m_controls.heightEdit = false;
    m_controls.widthEdit = true;
}

// Example: format 1 and prefix "Photo" give the translated "Example:" followed by
// "Photo0000.JPG,Photo0001.JPG,Photo0002.JPG,...". Format 0 shows "###" as the extension, and an
// index outside the table gives an empty string.
QString CExportOptions::ExampleText(int format, const QString& prefix) {
    const ExportFormat* row = GetExportFormat(format);
    if (!row) return QString();
    // "Original Format" names no extension.
    const QString ext = row->format == ImageFormat::Unknown ? QStringLiteral("###")
                                                            : QLatin1String(row->extension).mid(1);
    // The numbers the export gives first (it starts at 0000). Concatenated:
    // a placeholder followed by digits would read as "%10".
    return QCoreApplication::translate("ombrevane::CExportOptions", "Example:") + prefix + QLatin1String("0000.") +
           ext + u',' + prefix + QLatin1String("0001.") + ext + u',' + prefix + QLatin1String("0002.") + ext +
           QLatin1String(",...");
}

// The first failing check wins: empty, folder separators, control characters (below 0x20 and DEL),
// then UTF-8 length. The limit is 246 bytes, so 82 three-byte characters pass and 83 (249 bytes)
// fail.
QString CExportOptions::PrefixError(const QString& prefix) {
    if (prefix.isEmpty())
        return QCoreApplication::translate("ombrevane::CExportOptions", "You must specify filename prefix!");
    for (const QChar c : prefix) {
        if (c == u'/' || c == u'\\')
            return QCoreApplication::translate("ombrevane::CExportOptions",
                                               "The filename prefix can't contain \"/\" or \"\\\": it names the "
                                               "start of a file name in the output folder, not a folder.");
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QCoreApplication::translate("ombrevane::CExportOptions",
                                               "The filename prefix can't contain control characters such as line "
                                               "breaks or tabs.");
    }
    // A file name holds 255 bytes; the number and the longest extension
    // (".tiff", ".jpeg", ".wbmp") take nine of them.
    constexpr int kMaxPrefixBytes = 255 - 4 - 5;
    if (prefix.toUtf8().size() > kMaxPrefixBytes)
        return QCoreApplication::translate("ombrevane::CExportOptions",
                                           "The filename prefix is too long: a file name holds at most %1 bytes "
                                           "before the number and the extension (a Chinese character takes 3).")
            .arg(kMaxPrefixBytes);
    return QString();
}

// A missing folder is reported before any prefix problem. The prefix is checked only when names
// take a prefix, so a prefix kept while names stay original never stops a run.
QString CExportOptions::Validate() const {
    if (m_nFolderChoice == 1 && m_strFolder.isEmpty())
        return QCoreApplication::translate("ombrevane::CExportOptions", "You must specify output folder!");
    if (m_nNameChoice == 1) return PrefixError(m_strPrefix);
    return QString();
}

// An out-of-range m_nFormat disables the Option button and yields an empty label.
QString CExportOptions::UpdateExample() {
    const ExportFormat* row = GetExportFormat(m_nFormat);
    m_controls.optionButton = row && row->format == ImageFormat::Jpg;  // JPEG quality and resolution
    return ExampleText(m_nFormat, m_strPrefix);
}

}  // namespace ombrevane
