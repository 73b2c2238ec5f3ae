#include "quillane/editor/thumbnailsource.h"

#include "common/thumbs/thumbobj.h"
#include "platform/image/ximage.h"
#include "platform/image/ximagebmp.h"
#include "quillane/document/browserlist.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace quillane {

namespace {

class CThumbnailSource final : public IEditSource {
public:
    explicit CThumbnailSource(CThumbObj* obj) : m_pObj(obj) {}

    QString Path() const override { return m_pObj->GetPath(); }
    // The editor opens the file as stored and replays these: a file a
    // camera stored on its side is turned upright first, as its thumbnail
    // shows it.
    ImageEditOpList Records() const override { return m_pObj->EditRecordsToExtend(); }
    QString DimensionsText(const CxImage& loaded) const override {
        return QStringLiteral("%1x%2").arg(loaded.GetWidth()).arg(loaded.GetHeight());
    }
    QIcon Icon() const override { return QFileIconProvider().icon(QFileInfo(Path())); }
    void Apply(const CxImage& edited, const ImageEditOpList& records) override {
        auto image = std::make_unique<CxImageBMP>();
        image->Copy(edited);
        m_pObj->SetImage(std::move(image));
        m_pObj->FitThumbnail();
        m_pObj->m_editOps = records;
    }

private:
    CThumbObj* m_pObj;
};

}  // namespace

std::unique_ptr<IEditSource> MakeThumbnailSource(IBrowserList* list) {
    CThumbObj* obj = list ? list->FirstSelectedThumbObj() : nullptr;
    if (!obj) return nullptr;
    return std::make_unique<CThumbnailSource>(obj);
}

}  // namespace quillane
