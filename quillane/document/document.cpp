#include "quillane/document/document.h"

#include "platform/ui/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillane {

const CRuntimeClass CDocument::classCDocument = {"CDocument", 0xFFFF, nullptr, &CObject::classCObject};

CDocument::CDocument() : m_strTitle(QStringLiteral("Untitled")) {}

CDocument::~CDocument() = default;

void CDocument::SetPathName(const QString& path) {
    m_strPathName = path;
    m_strTitle = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

int CDocument::ReportMessage(const QString& text, unsigned type) { return AfxMessageBox(text, type); }

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_strTitle = QStringLiteral("Untitled");
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportMessage(QStringLiteral("Cannot open the file \"%1\": %2").arg(path, file.errorString()),
                      MB_ICONEXCLAMATION);
        return false;
    }
    if (file.size() > kMaxFileSize) {
        ReportMessage(QStringLiteral("Cannot open the file \"%1\": the file is too large.").arg(path),
                      MB_ICONEXCLAMATION);
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReportMessage(QStringLiteral("Cannot read the file \"%1\": %2").arg(path, file.errorString()),
                      MB_ICONEXCLAMATION);
        return false;
    }
    file.close();
    DeleteContents();
    try {
        CArchive ar(data);
        Serialize(ar);
    } catch (const CUserException&) {
        return false;
    } catch (const CArchiveException& e) {
        ReportMessage(QStringLiteral("Cannot open the file \"%1\": %2").arg(path, e.ErrorText()), MB_ICONEXCLAMATION);
        return false;
    } catch (const std::exception& e) {
        ReportMessage(QStringLiteral("Cannot open the file \"%1\": %2").arg(path, QString::fromUtf8(e.what())),
                      MB_ICONEXCLAMATION);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path) {
    // Everything goes to a temporary file first; the old file is replaced
    // only when the new one is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ReportMessage(QStringLiteral("Cannot save the file \"%1\": %2").arg(path, file.errorString()),
                      MB_ICONEXCLAMATION);
        return false;
    }
    QString error;
    try {
        CArchive ar(&file);
        Serialize(ar);
        ar.Flush();
    } catch (const CUserException&) {
        file.cancelWriting();
        return false;
    } catch (const CArchiveException& e) {
        error = e.ErrorText();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error.isEmpty() && !file.commit()) error = file.errorString();
    if (!error.isEmpty()) {
        file.cancelWriting();
        ReportMessage(QStringLiteral("Cannot save the file \"%1\": %2").arg(path, error), MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

}  // namespace quillane
