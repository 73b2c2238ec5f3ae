#pragma once
// The image editor's edit history: the picture being edited, the records of
// the operations that made it (shared with the page picture or thumbnail
// they came from or go back to), and a whole-picture snapshot before every
// operation for undo and redo.
//
// The position counts the records the picture shows. An operation drops the
// records and snapshots past the position (the undone steps), keeps a copy
// of the picture and appends its record; Apply hands the records up to the
// position to the source and drops the rest with their snapshots. Records
// are freed when neither the history nor a source holds them.

#include "common/imageeditop.h"

#include <cstddef>
#include <memory>
#include <vector>

class CxImage;

namespace quillane {

class CImageEditHistory {
public:
    CImageEditHistory();
    ~CImageEditHistory();
    CImageEditHistory(const CImageEditHistory&) = delete;
    CImageEditHistory& operator=(const CImageEditHistory&) = delete;

    // Starts on `picture` (as loaded from its file, not yet edited) with the
    // source's records, the same objects. A source without records gets an
    // op-0 record first, which marks the unedited picture.
    void Open(std::unique_ptr<CxImage> picture, const ImageEditOpList& sourceRecords);

    // The picture as edited so far (never null; without pixels when the file
    // could not be decoded).
    CxImage& Image() const { return *m_pImage; }
    bool HasPicture() const;
    const ImageEditOpList& Records() const { return m_records; }
    // How many records the picture shows, and how many came from the source.
    size_t Position() const { return m_nPosition; }
    size_t SourceEnd() const { return m_nSourceEnd; }

    // Replays the inherited records on the loaded picture, each as an
    // undoable step (op-0 records are skipped). `apply` runs one record on
    // the picture (the editor runs it on a worker thread); by default the
    // record's own replay.
    using ApplyFn = ImageEditOp::Result (*)(CxImage& image, const ImageEditOp& record, void* context);
    void ReplaySource(ApplyFn apply = nullptr, void* context = nullptr);

    // The two halves of one operation. Before: the undone records and
    // snapshots are dropped and the picture is copied for undo (a picture
    // without pixels keeps no copy). After: the record (when given) is
    // appended and the position moves to it.
    void BeginOperation();
    void EndOperation(const ImageEditOp* record);
    // Both halves around the record's replay; returns what the replay did.
    ImageEditOp::Result Run(const ImageEditOp& record);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    void Undo();
    void Redo();

    // Apply: the records the picture shows, for the source to keep (the same
    // objects). The undone records and their snapshots are dropped; the
    // history goes on from here.
    ImageEditOpList HandBack();

private:
    struct Snapshot {
        std::unique_ptr<CxImage> image;
        size_t position = 0;  // records the snapshot shows
    };
    void DropUndone();

    std::unique_ptr<CxImage> m_pImage;
    ImageEditOpList m_records;
    size_t m_nPosition = 0;
    size_t m_nSourceEnd = 0;
    std::vector<Snapshot> m_undo;  // oldest first
    std::vector<Snapshot> m_redo;  // the next redo last
};

}  // namespace quillane
