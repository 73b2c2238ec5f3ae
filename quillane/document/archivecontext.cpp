/*
 * Keeps a per-thread stack that pairs each archive with the document it reads or writes, so record
 * code handed only an archive can find its document and the file version. A scope pushes its pair
 * on construction and removes an entry for its archive on destruction. Lookups search from the
 * newest entry, so nested scopes for one archive resolve to the innermost.
 */
#include "quillane/document/archivecontext.h"

#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace quillane {

namespace {
thread_local std::vector<std::pair<const CArchive*, CQuillaneDoc*>> t_scopes;
}

CArchiveDocumentScope::CArchiveDocumentScope(const CArchive& ar, CQuillaneDoc* doc) : m_pArchive(&ar) {
    t_scopes.emplace_back(&ar, doc);
}

CArchiveDocumentScope::~CArchiveDocumentScope() {
    for (auto it = t_scopes.rbegin(); it != t_scopes.rend(); ++it) {
        if (it->first == m_pArchive) {
            // std::next(it).base() is the forward iterator for the element `it` names; the newest
            // entry for this archive is removed, which is this scope's own entry when scopes close
            // in reverse order.
            t_scopes.erase(std::next(it).base());
            break;
        }
    }
}

CQuillaneDoc* CArchiveDocumentScope::DocumentOf(const CArchive& ar) {
    for (auto it = t_scopes.rbegin(); it != t_scopes.rend(); ++it)
        if (it->first == &ar) return it->second;
    return nullptr;
}

double ArchiveFileVersion(const CArchive& ar) {
    const CQuillaneDoc* doc = CArchiveDocumentScope::DocumentOf(ar);
    // Infinity makes every ArchiveVersionAtLeast test true for an archive with no open scope.
    if (!doc) return std::numeric_limits<double>::infinity();
    // Writing produces the version being written; reading gates on the
    // version of the file.
    return CQuillaneDoc::VersionNumber(ar.IsStoring() ? doc->m_strVersionWritten : doc->m_strVersionRead);
}

bool ArchiveVersionAtLeast(const CArchive& ar, double version) { return ArchiveFileVersion(ar) >= version; }

}  // namespace quillane
