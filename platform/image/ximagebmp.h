#pragma once
// The serializable picture: its Serialize is the picture record, how a
// picture travels inside layout files and thumbnail caches (a BMP file image
// followed by the 40-byte full-size header).

#include "platform/image/ximage.h"

class CArchive;

class CxImageBMP : public CxImage {
    DECLARE_SERIAL(CxImageBMP)

public:
    CxImageBMP() = default;
    void Serialize(CArchive& ar) override;
    // Writes / reads the picture record. Reading throws CArchiveException
    // (withText for the record's own errors, the archive's own for missing
    // bytes) and leaves the stream after the record.
    void EncodeArchive(CArchive& ar);
    void DecodeArchive(CArchive& ar);
};
