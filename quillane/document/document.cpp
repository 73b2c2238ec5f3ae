#include "quillane/document/document.h"

#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace quillane {

const CRuntimeClass CDocument::classCDocument = {"CDocument", 0xFFFF, nullptr, &CObject::classCObject};

CDocument::CDocument() : m_strTitle(QCoreApplication::translate("CDocument", "Untitled")) {}

CDocument::~CDocument() = default;

void CDocument::SetPathName(const QString& path) {
    m_strPathName = path;
    m_strTitle = path.isEmpty() ? QCoreApplication::translate("CDocument", "Untitled") : QFileInfo(path).fileName();
}

int CDocument::ReportMessage(const QString& text, unsigned type) { return AfxMessageBox(text, type); }

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_strTitle = QCoreApplication::translate("CDocument", "Untitled");
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
    // Only a regular file is read, never more than a layout can be: a FIFO
    // or a device under a layout's name must not hang or fill the memory.
    QByteArray data;
    QString reason;
    switch (fileio::ReadWholeFile(path, m_nMaxFileSize, &data, &reason)) {
    case fileio::ReadStatus::Ok: break;
    case fileio::ReadStatus::TooLarge:
        ReportMessage(
            QCoreApplication::translate("CDocument", "Cannot open the file \"%1\": the file is too large.").arg(path),
            MB_ICONEXCLAMATION);
        return false;
    case fileio::ReadStatus::ReadError:
        ReportMessage(QCoreApplication::translate("CDocument", "Cannot read the file \"%1\": %2").arg(path, reason),
                      MB_ICONEXCLAMATION);
        return false;
    default:
        ReportMessage(QCoreApplication::translate("CDocument", "Cannot open the file \"%1\": %2").arg(path, reason),
                      MB_ICONEXCLAMATION);
        return false;
    }
    DeleteContents();
    try {
        CArchive ar(data);
        Serialize(ar);
    } catch (const CUserException&) {
        return false;
    } catch (const CArchiveException& e) {
        ReportMessage(
            QCoreApplication::translate("CDocument", "Cannot open the file \"%1\": %2").arg(path, e.ErrorText()),
            MB_ICONEXCLAMATION);
        return false;
    } catch (const std::exception& e) {
        ReportMessage(QCoreApplication::translate("CDocument", "Cannot open the file \"%1\": %2")
                          .arg(path, QString::fromUtf8(e.what())),
                      MB_ICONEXCLAMATION);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path) { return SaveFile(path, {}); }

bool CDocument::SaveFile(const QString& path, const StoreBeside& beside) {
    // Everything goes to a temporary file first; the old file is replaced
    // only when every byte of the new one is on the disk.
    CSafeFile file(path);
    // What the reader would refuse is not written: the save stops there
    // and the file on the disk stays as it was.
    file.SetSizeLimit(m_nMaxFileSize, QCoreApplication::translate(
                                          "CDocument", "The layout would be larger than %1 MB, more than Quillane can "
                                                       "open again. The file on the disk was not changed; remove some "
                                                       "pictures or split the layout.")
                                          .arg(m_nMaxFileSize >> 20));
    if (!file.Open()) {
        ReportMessage(
            QCoreApplication::translate("CDocument", "Cannot save the file \"%1\": %2").arg(path, file.ErrorText()),
            MB_ICONEXCLAMATION);
        return false;
    }
    // An earlier save of the file that was cut off is told before this one
    // goes on.
    if (const QString notice = file.TakeNotice(); !notice.isEmpty()) ReportMessage(notice, MB_ICONEXCLAMATION);
    QString error;
    // What the file carries beside its contents goes first: a save that
    // cannot give it ends before a byte of the layout is written.
    if (!beside || beside(file, &error)) {
        try {
            CArchive ar(&file);
            Serialize(ar);
            ar.Flush();
        } catch (const CUserException&) {
            file.Cancel();
            return false;
        } catch (const CArchiveException& e) {
            // A failed write is told by the system's reason, not the archive's.
            error = file.ErrorText().isEmpty() ? e.ErrorText() : file.ErrorText();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    bool cancelled = false;
    const auto mayTakeName = [&] {
        cancelled = !SaveMayTakeName();
        return !cancelled;
    };
    if (error.isEmpty() && !file.Commit(mayTakeName)) {
        if (cancelled) return false;
        error = file.ErrorText();
    }
    if (!error.isEmpty()) {
        file.Cancel();
        ReportMessage(QCoreApplication::translate("CDocument", "Cannot save the file \"%1\": %2").arg(path, error),
                      MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

}  // namespace quillane
