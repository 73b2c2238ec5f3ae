#include "common/acquire/mediacopy.h"

#include "common/progresswindow.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Folders on a card go this deep at most (a loop of links ends here too).
constexpr int kMaxDepth = 32;

}  // namespace

void CMediaCopy::Run(const QString& cardRoot, const QString& target) {
    m_strTarget = target;
    IProgressWindow& progress = ProgressWindow();
    progress.GoModal(QCoreApplication::translate("CMediaCopy", "Copying Progress"));
    progress.SetPos(0);
    m_bCopyCancelled = false;
    const int count = CountImageFiles(cardRoot);
    m_nFileCount = 0;
    m_nFailures = 0;
    progress.SetRange(0, count, 1);
    progress.SetPos(0);
    m_bCopyCancelled = false;
    CopyImageFiles(cardRoot);
    progress.EndTask();
    AfxMessageBox(
        m_nFileCount == 1
            ? QCoreApplication::translate("CMediaCopy", "1 file saved to [%1]!").arg(m_strTarget)
            : QCoreApplication::translate("CMediaCopy", "%1 files saved to [%2]!").arg(m_nFileCount).arg(m_strTarget),
        MB_OK);
}

int CMediaCopy::CountImageFiles(const QString& folder) {
    m_nFileCount = 0;
    IProgressWindow& progress = ProgressWindow();
    ForEachFile(folder, 0, [&](const QFileInfo& entry) {
        if (!m_isPicture(entry)) return true;
        progress.PeekAndPump(true);
        if (progress.IsCancelled()) {
            m_bCopyCancelled = true;
            return false;
        }
        progress.SetText(
            QCoreApplication::translate("CMediaCopy", "Searching image file:\r\n[%1]").arg(entry.filePath()));
        ++m_nFileCount;
        return true;
    });
    return m_nFileCount;
}

namespace {

bool IsLink(const QString& path) {
    struct stat st {};
    return ::lstat(fileio::EncodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

// Every file below `folder`, found by the bytes of the names (a card's
// folder or picture whose name is not valid UTF-8 is copied too). Links to
// folders are not followed and the depth is capped, so a card whose folders
// loop cannot hold the search or the copy.
bool CMediaCopy::ForEachFile(const QString& folder, int depth, const std::function<bool(const QFileInfo&)>& visit) {
    if (depth > kMaxDepth) return true;
    const QDir dir(folder);
    for (const fileio::FolderEntry& entry : fileio::ListFolder(folder)) {
        const QString path = dir.filePath(entry.name);
        if (entry.folder) {
            if (IsLink(path)) continue;
            if (!ForEachFile(path, depth + 1, visit)) return false;
            continue;
        }
        if (!visit(QFileInfo(path))) return false;
    }
    return true;
}

bool CMediaCopy::CopyOneFile(const QString& source, const QString& target, bool overwrite) {
    // Written beside the target and put in its place only when every byte
    // is on the disk, so an existing picture survives a copy that fails.
    fileio::CReadFile in;
    // The copy is the name itself: a link under it in the target folder is
    // replaced, never written through.
    CSafeFile out(target, fileio::Reach::NameItself);
    QString error;
    if (!in.Open(source)) {
        error = in.ErrorText();
    } else if (!overwrite && fileio::NameTaken(target)) {
        error = QCoreApplication::translate("CMediaCopy", "The file exists.");
    } else if (!out.Open()) {
        error = out.ErrorText();
    } else {
        char buffer[1 << 16];
        int64_t done = 0, n;
        while ((n = in.ReadAt(buffer, sizeof buffer, done)) > 0) {
            if (out.write(buffer, n) != n) break;
            done += n;
        }
        // A source that a save rewrote in place meanwhile is no copy.
        if (n < 0 || !in.ReadWhole())
            error = in.ErrorText();
        else if (!out.Commit())
            error = out.ErrorText();
    }
    if (error.isEmpty()) return true;
    ++m_nFailures;
    // Both say which file and why: the reason alone ("No space left on
    // device") leaves the user guessing which picture is missing.
    const QString text = QCoreApplication::translate("CMediaCopy", "Could not copy [%1]:\r\n%2").arg(source, error);
    AfxMessageBox(text, m_bGoOnAfterFailure ? MB_OK | MB_ICONEXCLAMATION : MB_OK | MB_ICONINFORMATION);
    return false;
}

bool CMediaCopy::CopyImageFiles(const QString& folder) {
    IProgressWindow& progress = ProgressWindow();
    return ForEachFile(folder, 0, [&](const QFileInfo& entry) {
        progress.PeekAndPump(true);
        if (progress.IsCancelled() || m_bCopyCancelled) {
            m_bCopyCancelled = true;
            return false;
        }
        if (!m_isPicture(entry)) return true;
        const QString target = QDir(m_strTarget).filePath(entry.fileName());
        bool copied = false;
        if (fileio::NameTaken(target)) {
            const int answer = AfxMessageBox(
                fileio::ReplaceQuestion(target,
                                        QCoreApplication::translate("CMediaCopy", "File already exists, overwrite?"),
                                        fileio::Reach::NameItself),
                MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDNO) return true;
            if (answer == IDCANCEL) {
                m_bCopyCancelled = true;
                progress.StepIt();
                progress.SetText(
                    QCoreApplication::translate("CMediaCopy", "Copying image file:\r\n[%1]").arg(entry.filePath()));
                return true;
            }
            copied = CopyOneFile(entry.filePath(), target, true);
        } else {
            copied = CopyOneFile(entry.filePath(), target, false);
        }
        if (!copied && !m_bGoOnAfterFailure) return false;
        if (copied) ++m_nFileCount;
        progress.StepIt();
        progress.SetText(
            QCoreApplication::translate("CMediaCopy", "Copying image file:\r\n[%1]").arg(entry.filePath()));
        return true;
    });
}
