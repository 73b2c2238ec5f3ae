#pragma once
// The document side of the document/view frame: modified flag, path name and
// title, and the New / Open / Save flows that read and write the document
// through its Serialize. Files are read whole into memory and parsed from
// there; they are written to a new file that replaces the old one only when
// everything was written.

#include "platform/archive/archive.h"

#include <QString>

#include <exception>
#include <functional>

class CSafeFile;

namespace quillane {

// Thrown by a Serialize that has already told the user what went wrong: the
// open or save fails without a second message.
class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

class CDocument : public CObject {
public:
    static const CRuntimeClass classCDocument;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDocument; }

    // Files larger than this are refused when opening, and a save that
    // would write more fails before the file on the disk is replaced: a
    // layout is never saved that could not be opened again.
    static constexpr qint64 kMaxFileSize = qint64(1) << 30;

    CDocument();
    ~CDocument() override;

    virtual bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Empties the document (DeleteContents), forgets the path and makes the
    // title "Untitled"; not modified.
    virtual bool OnNewDocument();
    // Reads `path` and loads it through Serialize. On success the path and
    // title are the file's and the document is not modified. Failures are
    // reported to the user.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the document through Serialize into a new file that replaces
    // `path` only when complete. On success the document is not modified; on
    // failure the old file and the modified flag are untouched.
    virtual bool OnSaveDocument(const QString& path);
    virtual void DeleteContents() {}

    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }

    // Shows a message (through the platform's message box function).
    static int ReportMessage(const QString& text, unsigned type);

    // The limit that opening and saving share (kMaxFileSize); tests lower
    // it to see a save that passes it without writing a gibibyte.
    qint64 MaxFileSize() const { return m_nMaxFileSize; }
    void SetMaxFileSize(qint64 bytes) { m_nMaxFileSize = bytes; }

protected:
    // What the saved file carries beside its contents, given to the file
    // before it takes the name (CSafeFile::SetOwnAttribute). False, with the
    // reason in *error, fails the save and leaves the old file as it was.
    using StoreBeside = std::function<bool(CSafeFile& file, QString* error)>;
    // OnSaveDocument() with what `beside` gives the file.
    bool SaveFile(const QString& path, const StoreBeside& beside);
    // Asked once every byte of the new file is on the disk, just before it
    // takes the name: false (the user cancelled) drops the new file, keeps
    // the old one as it was and fails the save without a message.
    virtual bool SaveMayTakeName() { return true; }

private:
    qint64 m_nMaxFileSize = kMaxFileSize;
    bool m_bModified = false;
    QString m_strPathName;
    QString m_strTitle;
};

}  // namespace quillane
