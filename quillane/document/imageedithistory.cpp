/*
 * This undo history for the image editor keeps a list of edit records and the picture after the
 * first m_nPosition of them. m_steps holds the record position each undo step lands on, and
 * m_nStep marks the current step. Pictures left behind are kept in m_snapshots by position, so
 * undo and redo can restart from them; Trim holds them to a byte budget. Open sets up a source and
 * ReplaySource rebuilds its pictures. Run or EndOperation add a step and drop the redo side, Undo
 * and Redo move through MoveTo, and HandBack returns the records as applied.
 */
#include "quillane/document/imageedithistory.h"

#include "platform/image/ximage.h"

#include <algorithm>

namespace quillane {

namespace {

// This is an estimate in bytes: padded rows times height, plus the palette, plus one byte per
// pixel when alpha is valid. A 100 by 50 picture with a row width of 300 gives 15,000, or 20,000
// with alpha.
size_t PictureBytes(const CxImage& image) {
    const size_t pixels = size_t(image.GetWidth()) * image.GetHeight();
    return size_t(image.GetEffWidth()) * image.GetHeight() + image.GetPaletteSize() +
           (image.AlphaIsValid() ? pixels : 0);
}

}  // namespace

CImageEditHistory::CImageEditHistory() : m_pImage(std::make_unique<CxImage>()) {}

CImageEditHistory::~CImageEditHistory() = default;

void CImageEditHistory::Open(std::unique_ptr<CxImage> picture, const ImageEditOpList& sourceRecords) {
    // A null picture becomes an empty one, so m_pImage is never null. An empty list gets one
    // do-nothing record, and null records are skipped. The source records count as already
    // applied: one step, at their end.
    m_pImage = picture ? std::move(picture) : std::make_unique<CxImage>();
    m_records.clear();
    if (sourceRecords.empty()) m_records.push_back(std::make_shared<ImageEditOp>());
    for (const ImageEditOpPtr& r : sourceRecords)
        if (r) m_records.push_back(r);
    m_nPosition = m_nSourceEnd = m_nReached = m_records.size();
    m_applied = m_records;
    m_steps.assign(1, m_nPosition);
    m_nStep = 0;
    m_snapshots.clear();
}

bool CImageEditHistory::HasPicture() const { return m_pImage->IsValid(); }

bool CImageEditHistory::RunRecord(CxImage& image, const ImageEditOp& record) const {
    if (m_runner) return m_runner(image, record);
    record.Replay(image, 1.0f, ImageEditOp::kRenderExact);
    return true;
}

bool CImageEditHistory::ReplaySource() {
    if (!HasPicture()) return true;
    const size_t count = m_records.size();
    m_snapshots.clear();
    m_nPosition = m_nReached = 0;
    m_steps.assign(1, 0);
    m_nStep = 0;
    for (size_t i = 0; i < count; ++i) {
        // Hold the record: the runner lets the user interface breathe.
        const ImageEditOpPtr record = m_records[i];
        // Do-nothing records join the current step instead of opening one.
        if (record->op == ImageEditOp::OpNone) {
            m_nPosition = m_nReached = m_steps[m_nStep] = i + 1;
            continue;
        }
        std::unique_ptr<CxImage> work = BeginOperation();
        if (!RunRecord(*work, *record)) {
            // The records not replayed stay as redo steps.
            for (size_t j = i; j < count; ++j) {
                if (m_records[j]->op != ImageEditOp::OpNone)
                    m_steps.push_back(j + 1);
                else if (m_steps.size() > m_nStep + 1)
                    m_steps.back() = j + 1;
            }
            return false;
        }
        Advance(std::move(work), i + 1);
    }
    return true;
}

bool CImageEditHistory::ReplayRest() {
    // Stops at the first failing redo, which leaves the position where it was before that redo.
    while (Unreplayed() > 0 && CanRedo())
        if (!Redo()) return false;
    return true;
}

bool CImageEditHistory::HasUnappliedChanges() const {
    // Unreplayed records are kept unless the user undid steps before them.
    const size_t kept = Unreplayed() > 0 && !UndidShownSteps() ? m_records.size() : m_nPosition;
    return !std::equal(m_records.begin(), m_records.begin() + std::ptrdiff_t(kept), m_applied.begin(), m_applied.end());
}

void CImageEditHistory::DropUndone() {
    // Records, steps and snapshots past the current position go, so a new edit replaces the redo
    // side.
    if (m_records.size() > m_nPosition) m_records.resize(m_nPosition);
    m_nReached = std::min(m_nReached, m_nPosition);
    m_steps.resize(m_nStep + 1);
    m_snapshots.erase(m_snapshots.upper_bound(m_nPosition), m_snapshots.end());
}

std::unique_ptr<CxImage> CImageEditHistory::BeginOperation() const {
    // Edits work on a copy so that the current picture can become the undo snapshot; the result is
    // null when there is no valid picture.
    return HasPicture() ? std::make_unique<CxImage>(*m_pImage) : nullptr;
}

void CImageEditHistory::EndOperation(const ImageEditOp* record, std::unique_ptr<CxImage> edited) {
    DropUndone();
    if (record) m_records.push_back(std::make_shared<ImageEditOp>(*record));
    // Without a record the new step stays at the current position, yet with a picture it is still
    // a separate step.
    const size_t position = record ? m_records.size() : m_nPosition;
    if (!HasPicture()) {
        // Nothing to undo to without pixels.
        m_nPosition = m_nReached = m_steps[m_nStep] = position;
        return;
    }
    if (!edited) edited = BeginOperation();
    Advance(std::move(edited), position);
}

void CImageEditHistory::Advance(std::unique_ptr<CxImage> edited, size_t position) {
    // The picture left behind is kept under its old position, and any steps after the current one
    // give way to the new one.
    m_snapshots[m_nPosition] = std::move(m_pImage);
    m_pImage = std::move(edited);
    m_nPosition = position;
    m_nReached = std::max(m_nReached, position);
    m_steps.resize(m_nStep + 1);
    m_steps.push_back(position);
    ++m_nStep;
    Trim();
}

ImageEditOp::Result CImageEditHistory::Run(const ImageEditOp& record) {
    std::unique_ptr<CxImage> work = BeginOperation();
    const ImageEditOp::Result result = work ? record.Replay(*work, 1.0f, ImageEditOp::kRenderExact)
                                            : ImageEditOp::Result::Unchanged;
    EndOperation(&record, std::move(work));
    return result;
}

bool CImageEditHistory::Undo() { return CanUndo() && MoveTo(m_nStep - 1); }

bool CImageEditHistory::Redo() { return CanRedo() && MoveTo(m_nStep + 1); }

bool CImageEditHistory::MoveTo(size_t step) {
    const size_t target = m_steps[step];
    if (target != m_nPosition) {
        std::unique_ptr<CxImage> picture;
        if (auto kept = m_snapshots.find(target); kept != m_snapshots.end()) {
            picture = std::move(kept->second);
            m_snapshots.erase(kept);
        } else {
            // Replay from the nearest picture at or before the step: a kept
            // one, or the current picture on the way forward.
            const CxImage* from = nullptr;
            size_t fromPosition = 0;
            if (auto below = m_snapshots.upper_bound(target); below != m_snapshots.begin()) {
                --below;
                from = below->second.get();
                fromPosition = below->first;
            }
            if (m_nPosition < target && (!from || m_nPosition >= fromPosition)) {
                from = m_pImage.get();
                fromPosition = m_nPosition;
            }
            if (!from) return false;  // the oldest step's picture is always kept
            picture = std::make_unique<CxImage>(*from);
            // The replay passes the step before the target on its way: that
            // picture is kept, so that the next undo is instant.
            const size_t before = step > 0 ? m_steps[step - 1] : 0;
            std::unique_ptr<CxImage> passed;
            // With steps [0, 2, 5], moving from position 0 to step 2 replays records 0 to 4 and
            // keeps a copy at 2, the position of step 1.
            for (size_t i = fromPosition; i < target; ++i) {
                if (i == before && i > fromPosition && !m_snapshots.count(i))
                    passed = std::make_unique<CxImage>(*picture);
                const ImageEditOpPtr record = m_records[i];
                if (record->op != ImageEditOp::OpNone && !RunRecord(*picture, *record)) return false;
            }
            if (passed) m_snapshots[before] = std::move(passed);
        }
        // The picture being left becomes the snapshot at its own position.
        m_snapshots[m_nPosition] = std::move(m_pImage);
        m_pImage = std::move(picture);
        m_nPosition = target;
        m_nReached = std::max(m_nReached, target);
    }
    m_nStep = step;
    Trim();
    return true;
}

void CImageEditHistory::Trim() {
    // The oldest step's picture is where every replay can start; the rest
    // go by nearness to the current step, the undo side first.
    const size_t oldest = m_steps.front();
    size_t used = 0;
    std::vector<size_t> others;
    for (const auto& [position, picture] : m_snapshots) {
        if (position == oldest)
            used += PictureBytes(*picture);
        else
            others.push_back(position);
    }
    const auto distance = [this](size_t p) { return p > m_nPosition ? p - m_nPosition : m_nPosition - p; };
    // Ties keep ascending position. The nearest other snapshot stays even over budget, and each
    // next one stays only while the total fits. With a budget of 10, an oldest snapshot of 4 and
    // three others of 4, only the oldest and the nearest stay.
    std::stable_sort(others.begin(), others.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
    bool nearest = true;
    for (size_t position : others) {
        const size_t bytes = PictureBytes(*m_snapshots[position]);
        if (nearest || used + bytes <= m_nBudget) {
            used += bytes;
            nearest = false;
        } else {
            m_snapshots.erase(position);
        }
    }
}

void CImageEditHistory::SetSnapshotBudget(size_t bytes) {
    m_nBudget = bytes;
    Trim();
}

size_t CImageEditHistory::SnapshotBytes() const {
    size_t bytes = 0;
    for (const auto& [position, picture] : m_snapshots) bytes += PictureBytes(*picture);
    return bytes;
}

ImageEditOpList CImageEditHistory::HandBack() {
    // The redo side is dropped and the records become the applied ones, so HasUnappliedChanges
    // turns false.
    DropUndone();
    m_applied = m_records;
    return m_records;
}

}  // namespace quillane
