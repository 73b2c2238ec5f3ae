#include "quillane/document/imageedithistory.h"

#include "platform/image/ximage.h"

namespace quillane {

CImageEditHistory::CImageEditHistory() : m_pImage(std::make_unique<CxImage>()) {}

CImageEditHistory::~CImageEditHistory() = default;

void CImageEditHistory::Open(std::unique_ptr<CxImage> picture, const ImageEditOpList& sourceRecords) {
    m_pImage = picture ? std::move(picture) : std::make_unique<CxImage>();
    m_records.clear();
    if (sourceRecords.empty()) m_records.push_back(std::make_shared<ImageEditOp>());
    for (const ImageEditOpPtr& r : sourceRecords)
        if (r) m_records.push_back(r);
    m_nPosition = m_nSourceEnd = m_records.size();
    m_undo.clear();
    m_redo.clear();
}

bool CImageEditHistory::HasPicture() const { return m_pImage->IsValid(); }

void CImageEditHistory::ReplaySource(ApplyFn apply, void* context) {
    const size_t count = m_records.size();
    for (size_t i = 0; i < count; ++i) {
        const ImageEditOp record = *m_records[i];
        if (record.op == ImageEditOp::OpNone) continue;
        if (HasPicture()) m_undo.push_back({std::make_unique<CxImage>(*m_pImage), i});
        if (apply)
            apply(*m_pImage, record, context);
        else
            record.Replay(*m_pImage, 1.0f, ImageEditOp::kRenderExact);
    }
}

void CImageEditHistory::DropUndone() {
    if (m_records.size() > m_nPosition) m_records.resize(m_nPosition);
    m_redo.clear();
}

void CImageEditHistory::BeginOperation() {
    DropUndone();
    if (HasPicture()) m_undo.push_back({std::make_unique<CxImage>(*m_pImage), m_nPosition});
}

void CImageEditHistory::EndOperation(const ImageEditOp* record) {
    if (!record) return;
    m_records.push_back(std::make_shared<ImageEditOp>(*record));
    m_nPosition = m_records.size();
}

ImageEditOp::Result CImageEditHistory::Run(const ImageEditOp& record) {
    BeginOperation();
    const ImageEditOp::Result result = record.Replay(*m_pImage, 1.0f, ImageEditOp::kRenderExact);
    EndOperation(&record);
    return result;
}

void CImageEditHistory::Undo() {
    if (m_undo.empty()) return;
    Snapshot back = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back({std::move(m_pImage), m_nPosition});
    m_pImage = std::move(back.image);
    m_nPosition = back.position;
}

void CImageEditHistory::Redo() {
    if (m_redo.empty()) return;
    Snapshot next = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back({std::move(m_pImage), m_nPosition});
    m_pImage = std::move(next.image);
    m_nPosition = next.position;
}

ImageEditOpList CImageEditHistory::HandBack() {
    DropUndone();
    return m_records;
}

}  // namespace quillane
