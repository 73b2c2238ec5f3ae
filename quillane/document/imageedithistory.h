#pragma once
// The image editor's edit history: the picture being edited, the records of
// the operations that made it (shared with the page picture or thumbnail
// they came from or go back to), and the earlier pictures for undo and redo.
//
// The position counts the records the picture shows. An operation drops the
// records past the position (the undone steps), keeps the picture it started
// from and appends its record; Apply hands the records up to the position to
// the source and drops the rest. Records are freed when neither the history
// nor a source holds them.
//
// Every step's picture is the loaded picture with the records up to its
// position replayed, so the history need not keep them all: it keeps the
// oldest step's picture, the step next to the current one, and as many
// others nearest the current step as fit the snapshot budget. Undo or redo
// to a step it dropped replays the records from the nearest picture it kept
// at or before that step, which gives the very pixels the step showed; the
// picture of the step before it, passed on the way, is kept, so that the
// next undo is instant. Undoing the latest edit never replays: the step
// next to the current one is always kept.

#include "common/imageeditop.h"

#include <cstddef>
#include <functional>
#include <map>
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

    // Runs one record on a picture; returns false when the user stopped it
    // (the picture is then thrown away). The editor runs records on a
    // worker thread; by default the record's own replay runs here.
    using Runner = std::function<bool(CxImage& image, const ImageEditOp& record)>;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

    // Replays the inherited records on the loaded picture, each as an
    // undoable step (op-0 records are skipped). Returns false when the
    // runner was stopped; the picture then shows the records replayed so far
    // and the rest wait as redo steps, still the picture's own: they are not
    // undone, so Apply keeps them (ReplayRest) and Cancel leaves them be.
    bool ReplaySource();
    // How many records the picture has never shown since it was opened:
    // saved records whose replay was stopped.
    size_t Unreplayed() const { return m_records.size() - m_nReached; }
    // Whether the user undid steps the picture had shown (the unreplayed
    // records then follow undone ones).
    bool UndidShownSteps() const { return m_nPosition < m_nReached; }
    // Redoes the unreplayed records, each a step as in ReplaySource; false
    // when the runner was stopped (the picture shows the steps done so far).
    bool ReplayRest();
    // Whether Apply would hand the source anything other than what it holds
    // (the records it gave, or was last handed): the user made or undid an
    // edit. Unreplayed records count as the picture's own.
    bool HasUnappliedChanges() const;

    // The two halves of one operation. Before: a copy of the picture for the
    // operation to work on (null when the picture has no pixels); the
    // history is unchanged until the operation ends, and a stopped operation
    // just throws the copy away. After: the undone records are dropped, the
    // edited copy becomes the picture (the one before is kept for undo), and
    // the record (when given) is appended with the position moved to it.
    std::unique_ptr<CxImage> BeginOperation() const;
    void EndOperation(const ImageEditOp* record, std::unique_ptr<CxImage> edited = nullptr);
    // Both halves around the record's replay; returns what the replay did.
    ImageEditOp::Result Run(const ImageEditOp& record);

    bool CanUndo() const { return m_nStep > 0; }
    bool CanRedo() const { return m_nStep + 1 < m_steps.size(); }
    // Return whether they moved: false, changing nothing, when there is no
    // step to go to or when a dropped picture had to be replayed and the
    // runner was stopped.
    bool Undo();
    bool Redo();

    // Apply: the records the picture shows, for the source to keep (the same
    // objects). The undone records (and unreplayed ones: ReplayRest first to
    // keep them) and their pictures are dropped; the history goes on from
    // here.
    ImageEditOpList HandBack();

    // Bytes the kept pictures of other steps may take (the oldest step's and
    // the one next to the current step are kept whatever their size).
    static constexpr size_t kDefaultSnapshotBudget = size_t(256) << 20;
    void SetSnapshotBudget(size_t bytes);
    // What the kept pictures of other steps take now, and how many there are.
    size_t SnapshotBytes() const;
    size_t SnapshotCount() const { return m_snapshots.size(); }

private:
    void DropUndone();
    bool RunRecord(CxImage& image, const ImageEditOp& record) const;
    bool MoveTo(size_t step);
    void Advance(std::unique_ptr<CxImage> edited, size_t position);
    void Trim();

    std::unique_ptr<CxImage> m_pImage;
    ImageEditOpList m_records;
    size_t m_nPosition = 0;
    size_t m_nSourceEnd = 0;
    // The most records the picture has shown since it was opened: the
    // records past it were never replayed.
    size_t m_nReached = 0;
    // What the source holds: the records it gave, or was last handed.
    ImageEditOpList m_applied;
    // The records each undo step shows, oldest first; m_nStep is the
    // picture's. Positions never decrease along the steps.
    std::vector<size_t> m_steps{0};
    size_t m_nStep = 0;
    // Pictures of other steps, by the records they show.
    std::map<size_t, std::unique_ptr<CxImage>> m_snapshots;
    size_t m_nBudget = kDefaultSnapshotBudget;
    Runner m_runner;
};

}  // namespace quillane
