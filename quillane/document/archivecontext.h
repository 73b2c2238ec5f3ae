#pragma once

class CArchive;

namespace quillane {

// The layout document that an archive is reading or writing. Object records
// need it: loaded objects belong to it, and some fields exist only in files
// of a given version. The document's Serialize opens a scope for its archive.

class CQuillaneDoc;

class CArchiveDocumentScope {
public:
    CArchiveDocumentScope(const CArchive& ar, CQuillaneDoc* doc);
    ~CArchiveDocumentScope();
    CArchiveDocumentScope(const CArchiveDocumentScope&) = delete;
    CArchiveDocumentScope& operator=(const CArchiveDocumentScope&) = delete;

    // The document of the innermost scope open for `ar` on this thread, or
    // null.
    static CQuillaneDoc* DocumentOf(const CArchive& ar);

private:
    const CArchive* m_pArchive;
};

// The version of the layout file being read (or written) through `ar`, as a
// decimal number. Without a document (a record read or written on its own)
// it is above every version: every field is there, in its newest form.
double ArchiveFileVersion(const CArchive& ar);

// Whether the file being read (or written) through `ar` has at least
// `version` (decimal).
bool ArchiveVersionAtLeast(const CArchive& ar, double version);

}  // namespace quillane
