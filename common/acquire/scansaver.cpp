/*
 * Writes each scanned picture to the first free numbered name in a folder, in one of four formats
 * picked by row from a fixed table. Save first retries the scans kept in m_kept, oldest first, and
 * tries the new picture only when none is left; otherwise the new one is queued behind them.
 * SaveOne creates a missing folder and falls back to the documents or home folder when the chosen
 * one cannot be listed. It reports each failure in a message box. NextScanName does the listing
 * and numbering for the chosen folder and for each fallback.
 */
#include "common/acquire/scansaver.h"

#include "platform/fileio/filenames.h"
#include "platform/image/imagesave.h"
#include "platform/image/ximage.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <iterator>
#include <optional>
#include <set>

namespace {

// The rows are constexpr, so the extension and label pointers stay valid for the whole program.
// QT_TRANSLATE_NOOP only marks the labels for translation; they are translated where they are
// shown.
constexpr ScanFormat kScanFormats[] = {
    {ImageFormat::Jpg, ".JPG", QT_TRANSLATE_NOOP("CWizCameraDlg", "JPEG(.JPG)")},
    {ImageFormat::Bmp, ".BMP", QT_TRANSLATE_NOOP("CWizCameraDlg", "Windows Bitmap(.BMP)")},
    {ImageFormat::Tif, ".TIF", QT_TRANSLATE_NOOP("CWizCameraDlg", "TIFF(Tagged Image File Format)")},
    {ImageFormat::Png, ".PNG", QT_TRANSLATE_NOOP("CWizCameraDlg", "Portable Network Graphics(.PNG)")},
};

}  // namespace

std::span<const ScanFormat> ScanFormats() { return kScanFormats; }

const ScanFormat& GetScanFormat(int index) {
    // A stored position that is out of range falls back to row 0. For example, -1 or 4 saves as
    // JPEG instead of reading past the array.
    return index >= 0 && index < int(std::size(kScanFormats)) ? kScanFormats[index] : kScanFormats[0];
}

int ScanFormatIndex(ImageFormat format) {
    for (size_t i = 0; i < std::size(kScanFormats); ++i)
        if (kScanFormats[i].format == format) return int(i);
    // Passing this -1 back to GetScanFormat gives the JPEG row.
    return -1;
}

CScanSaver::CScanSaver() = default;
CScanSaver::~CScanSaver() = default;

// Every file name is lowercased into a set, then 0000 to 9999 are tried in order, so a gap left by
// a deleted file is filled first. Example: prefix "Scan", extension ".JPG", with "scan0000.jpg"
// and "Scan0002.JPG" in the folder, gives "Scan0001.JPG".
QString CScanSaver::NextScanName(const QString& folder, const QString& prefix, const QString& extension, bool* listed) {
    // By the bytes of the names: a folder whose name is not valid UTF-8 is
    // numbered on like any other.
    const std::optional<QStringList> names = fileio::IsFolder(folder) ? fileio::ListNamesButFolders(folder)
                                                                      : std::nullopt;
    // `listed` is set before any early return. This lets callers tell a folder that cannot be
    // listed (false) from one whose 10000 names are all taken (true, empty name).
    if (listed) *listed = names.has_value();
    if (!names) return {};
    std::set<QString> taken;
    for (const QString& name : *names) taken.insert(name.toLower());
    for (int i = 0; i <= 9999; ++i) {
        // Pads to four digits with zeros: 7 becomes "0007".
        QString candidate = prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) + extension;
        if (!taken.count(candidate.toLower())) return candidate;
    }
    return {};
}

bool CScanSaver::SaveOne(const CxImage& image) {
    const ScanFormat& format = GetScanFormat(m_nFormat);
    const QString extension = QLatin1String(format.extension);
    QString folder = m_strFolder;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    bool listed = false;
    // By its bytes: a folder whose name is not valid UTF-8 is found, not
    // made again under another name.
    if (!fileio::IsFolder(folder)) fileio::MakeFolders(folder);
    QString name = NextScanName(folder, m_strPrefix, extension, &listed);
    if (!listed) {
        // The scan is not lost: it goes to the user's own folder.
        QString fallback;
        // Documents is tried before home. An empty location, or the folder that just failed, is
        // skipped, so a failed documents default is not tried twice.
        for (auto location : {QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
            const QString candidate = QStandardPaths::writableLocation(location);
            if (candidate.isEmpty() || candidate == folder) continue;
            name = NextScanName(candidate, m_strPrefix, extension, &listed);
            if (listed) {
                fallback = candidate;
                break;
            }
        }
        // Neither fallback could be listed. Returning false makes Save keep the picture for the
        // next call.
        if (!listed) {
            AfxMessageBox(QCoreApplication::translate(
                              "CScanSaver",
                              "The folder [%1] can't be read or created.\r\nThe scanned picture is kept and saved with "
                              "the next one.")
                              .arg(folder));
            return false;
        }
        AfxMessageBox(
            QCoreApplication::translate(
                "CScanSaver", "The folder [%1] can't be read or created.\r\nThe scanned picture is saved in [%2].")
                .arg(folder, fallback),
            MB_OK | MB_ICONINFORMATION);
        // Only this picture goes to the fallback; m_strFolder is unchanged, so the next save tries
        // the chosen folder again.
        folder = fallback;
    }
    // The folder was listed but all 10000 names are taken. Returning true lets Save drop the
    // picture instead of keeping it forever.
    if (name.isEmpty()) {
        AfxMessageBox(QCoreApplication::translate("CScanSaver", "Could't save image file!"), MB_OK);
        return true;  // nothing can be done for it
    }
    const QString path = QDir(folder).filePath(name);
    // The save works on a local copy, and that copy's GetLastError supplies the reason shown when
    // the save fails.
    CxImage copy(image);
    if (!ximage::SaveFormat(copy, path, format.format, fileio::Reach::NameItself)) {
        // A full disk: the scan is kept for the next try, and the user is
        // told why.
        AfxMessageBox(
            QCoreApplication::translate("CScanSaver", "Could't save image file!") + QStringLiteral("\r\n") +
                QCoreApplication::translate("CScanSaver", "[%1]: %2").arg(path, copy.GetLastError()) +
                QStringLiteral("\r\n") +
                QCoreApplication::translate("CScanSaver", "The scanned picture is kept and saved with the next one."),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Only paths actually written are recorded, including fallback ones, in the order they were
    // saved.
    m_saved << path;
    return true;
}

void CScanSaver::Save(const CxImage& image) {
    // Scans kept from before go first, in their order.
    while (!m_kept.empty()) {
        // Stops at the first kept scan that fails again, so the kept scans stay in order and the
        // later ones are not tried yet.
        if (!SaveOne(*m_kept.front())) break;
        m_kept.erase(m_kept.begin());
    }
    // A new picture is queued without being tried while older ones remain, which keeps the saved
    // order. Example: A was kept and fails again, so B is pushed behind A; the next Save writes A,
    // then B, then tries C.
    if (!m_kept.empty() || !SaveOne(image)) m_kept.push_back(std::make_unique<CxImage>(image));
}
