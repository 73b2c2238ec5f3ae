#pragma once
// A picture kept as its picture record: the very bytes a layout file holds
// for it. A picture read from a layout is held so until a page, a
// rendering or a save needs its pixels; the record takes the memory of one
// picture, where the pixels were held twice (shown and stand-in), and a
// save writes it back as it is.

#include <QByteArray>

#include <memory>

class CxImageBMP;

namespace quillane {

class CPackedPicture {
public:
    // The record of `picture` (an empty picture packs to null).
    static std::shared_ptr<const CPackedPicture> Pack(CxImageBMP& picture);

    // The picture the record holds; null when memory for it is refused.
    std::unique_ptr<CxImageBMP> Unpack() const;
    // The record as a layout file stores it.
    const QByteArray& Record() const { return m_record; }
    // The picture's size in pixels, as its header says.
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    CPackedPicture() = default;
    QByteArray m_record;
    int m_nWidth = 0, m_nHeight = 0;
};

}  // namespace quillane
