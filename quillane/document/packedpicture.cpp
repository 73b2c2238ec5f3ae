/*
 * Turns a picture into its archive record and back. Pack encodes the picture into the byte array
 * once and notes its size, and Unpack decodes a new picture from those bytes each time.
 */
#include "quillane/document/packedpicture.h"

#include "platform/archive/archive.h"
#include "platform/image/ximagebmp.h"

#include <new>

namespace quillane {

std::shared_ptr<const CPackedPicture> CPackedPicture::Pack(CxImageBMP& picture) {
    if (!picture.IsValid()) return nullptr;
    std::shared_ptr<CPackedPicture> packed(new CPackedPicture);
    {
        CArchive ar(&packed->m_record);
        picture.EncodeArchive(ar);
    }
    // Drops the array's spare capacity, since the record is kept for long.
    packed->m_record.squeeze();
    packed->m_nWidth = int(picture.GetWidth());
    packed->m_nHeight = int(picture.GetHeight());
    return packed;
}

std::unique_ptr<CxImageBMP> CPackedPicture::Unpack() const {
    auto picture = std::make_unique<CxImageBMP>();
    // A record that fails to decode, or a picture too large to allocate, gives null instead of an
    // exception.
    try {
        CArchive ar(m_record);
        picture->DecodeArchive(ar);
    } catch (const CArchiveException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return picture;
}

}  // namespace quillane
