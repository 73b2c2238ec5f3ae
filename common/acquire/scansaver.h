#pragma once
// Saves scanned pictures one by one under the next free numbered name
// (prefix + four digits + the format's extension) in the chosen folder.
// A scan is never dropped: when the folder cannot be read or created it goes
// to the user's own folder and the user is told where; when it cannot be
// written (a full disk) it is kept, the user is told why, and it is saved
// before the next scan.

#include "platform/image/imagetypes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

class CxImage;

// The formats scans are saved in, one row each in the order of the
// wizard's format list; the profile stores a row's position (0 JPG, 1 BMP,
// 2 TIF, 3 PNG), so a row keeps its place.
struct ScanFormat {
    ImageFormat format;
    const char* extension;  // as the files are named, with its dot (".JPG")
    const char* label;      // the list's text, translated in the context "CWizCameraDlg"
};
// Every row, in order.
std::span<const ScanFormat> ScanFormats();
// The row at `index`; the first (JPEG) for an index outside the list.
const ScanFormat& GetScanFormat(int index);
// Position of the row of `format`; -1 for a format scans are not saved in.
int ScanFormatIndex(ImageFormat format);

class CScanSaver {
public:
    CScanSaver();
    ~CScanSaver();

    // Where and how the next scans go. An empty folder means the user's
    // documents folder. The format is a row of ScanFormats() (others JPG).
    QString m_strFolder;
    QString m_strPrefix;
    int m_nFormat = 0;

    // The first free name prefix + four digits + extension (case ignored
    // against the folder's files); empty when all 10000 are taken or the
    // folder cannot be listed (`listed` false).
    static QString NextScanName(const QString& folder, const QString& prefix, const QString& extension,
                                bool* listed = nullptr);

    // Saves one scanned picture (after the ones kept from before).
    void Save(const CxImage& image);
    // The scans saved, in the order they came (their paths).
    const QStringList& SavedScans() const { return m_saved; }

private:
    bool SaveOne(const CxImage& image);

    QStringList m_saved;
    std::vector<std::unique_ptr<CxImage>> m_kept;
};
