#pragma once
// Copies the pictures of a memory card into one folder under the progress
// window: every folder of the card is searched (depth first, links to
// folders not followed), the pictures are counted, then copied flat into
// the target folder, asking before a file of the same name is replaced.
// Only real copies are counted; a copy that fails leaves the file that was
// there before whole.

#include <QString>

#include <functional>

class QFileInfo;

class CMediaCopy {
public:
    // Which of the card's files are pictures.
    using PictureTest = std::function<bool(const QFileInfo&)>;
    explicit CMediaCopy(PictureTest isPicture) : m_isPicture(std::move(isPicture)) {}

    // The whole run: the progress window titled "Copying Progress", the
    // search, the copy, then "<n> files saved to [<target>]!".
    void Run(const QString& cardRoot, const QString& target);

    // The steps of a run (progress window up).
    int CountImageFiles(const QString& folder);
    // False when the run ended early (cancel, or a failure when the run
    // does not go on after one).
    bool CopyImageFiles(const QString& folder);

    QString m_strTarget;
    // A failed copy is reported with the file's name and the run goes on
    // with the next picture; unset, the reason is shown and the run ends.
    bool m_bGoOnAfterFailure = false;
    int m_nFileCount = 0;
    int m_nFailures = 0;
    bool m_bCopyCancelled = false;

private:
    bool ForEachFile(const QString& folder, int depth, const std::function<bool(const QFileInfo&)>& visit);
    bool CopyOneFile(const QString& source, const QString& target, bool overwrite);

    PictureTest m_isPicture;
};
