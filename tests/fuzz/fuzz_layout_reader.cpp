// Reads arbitrary bytes as a layout file into a document (no printers,
// message boxes answered by a script). Every input is either read or
// refused; a refused file leaves an empty default document. A file that is
// read is written again and must read back to the same bytes.
#include "tests/fuzz/fuzz_target.h"

#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"

#include "tests/support/archivebytes.h"
#include "tests/support/guiapp.h"
#include "tests/support/scriptedmessageboxes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace quillane;

namespace {

void Setup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsureGuiApplication();
    static UndoManager undo;
    g_pUndoManager = &undo;
}

QByteArray Store(CQuillaneDoc& doc) {
    return ArchiveBytes([&](CArchive& ar) { doc.Serialize(ar); });
}

bool Load(CQuillaneDoc& doc, const QByteArray& bytes) {
    try {
        CArchive ar(bytes);
        doc.Serialize(ar);
        return true;
    } catch (const CArchiveException&) {
    } catch (const CUserException&) {
    }
    if (doc.m_nPageCount != 1 || !doc.GetObjects().empty() || doc.PageLayouts().size() != 1) {
        std::fprintf(stderr, "a refused file left contents behind\n");
        std::abort();
    }
    return false;
}

int FuzzOne(const uint8_t* data, size_t size) {
    CScriptedMessageBoxes boxes;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CQuillaneDoc doc;
    if (!Load(doc, bytes)) return 0;
    const QByteArray written = Store(doc);
    CQuillaneDoc again;
    if (!Load(again, written) || Store(again) != written) {
        std::fprintf(stderr, "a layout that was read does not write and read back the same\n");
        std::abort();
    }
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(Setup, FuzzOne);
