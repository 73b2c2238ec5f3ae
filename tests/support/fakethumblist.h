#pragma once
// The browser's thumbnail list as the page tools see it: real list items,
// each with a loaded thumbnail or still loading, all selected, in cells of
// the list's size.

#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumbobj.h"
#include "platform/image/ximagebmp.h"
#include "quillane/document/browserlist.h"

#include <QFileInfo>
#include <QMimeData>

#include <memory>
#include <vector>

namespace quillane {

class CFakeThumbList : public IBrowserList {
public:
    QString FirstSelectedPath() const override { return m_items.empty() ? QString() : m_items.front()->GetFullPath(); }
    std::vector<CSelectedThumb> GetSelectedThumbs() const override {
        std::vector<CSelectedThumb> out;
        for (const auto& item : m_items) out.push_back({item.get(), CSize(90, 109)});
        return out;
    }
    // A drag of this list carries all its items.
    static constexpr char kDragType[] = "application/x-test-thumbnails";
    std::unique_ptr<QMimeData> Drag() const {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(kDragType), "all");
        return data;
    }
    std::vector<CSelectedThumb> DraggedThumbs(const QMimeData* data) const override {
        if (!data || !data->hasFormat(QString::fromLatin1(kDragType))) return {};
        return GetSelectedThumbs();
    }
    // A loaded item: a 40 x 30 thumbnail of a photo recorded as 1600 x 1200
    // pixels of 24 bits.
    void AddLoaded(const QString& path) {
        auto item = std::make_unique<CThumbListItem>(path);
        auto thumb = std::make_unique<CThumbObj>(path);
        thumb->SetFileName(QFileInfo(path).fileName());
        auto img = std::make_unique<CxImageBMP>();
        if (img->Create(40, 30, 24))
            for (uint32_t y = 0; y < 30; ++y) {
                uint8_t* row = img->GetBits(y);
                for (uint32_t x = 0; x < 120; ++x) row[x] = uint8_t(x * 2 + y * 5);
            }
        BITMAPINFOHEADER header = img->GetOrignHeader();
        header.biWidth = 1600;
        header.biHeight = 1200;
        header.biBitCount = 24;
        img->SetOrignHeader(header);
        thumb->SetImage(std::move(img));
        thumb->m_bLoaded = true;
        item->SetThumbObj(std::move(thumb));
        m_items.push_back(std::move(item));
    }
    // A loaded item of a picture too large to be read: no thumbnail, and
    // the reason.
    void AddRefused(const QString& path, const QString& reason) {
        auto item = std::make_unique<CThumbListItem>(path);
        auto thumb = std::make_unique<CThumbObj>(path);
        thumb->SetImage(nullptr);
        thumb->SetFailure(reason);
        thumb->m_bLoaded = true;
        thumb->SetHasThumbnail(true);
        item->SetThumbObj(std::move(thumb));
        m_items.push_back(std::move(item));
    }
    // An item whose thumbnail has not come yet.
    void AddUnloaded(const QString& path) { m_items.push_back(std::make_unique<CThumbListItem>(path)); }

    std::vector<std::unique_ptr<CThumbListItem>> m_items;
};

}  // namespace quillane
