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
    // What a reader of records from outside asks beyond the global limits
    // (a folder's thumbnail cache: small, plain pictures only). Checked from
    // the headers, before anything is allocated.
    struct RecordLimits {
        int64_t maxSide = 0;  // 0: the global pixel limit only
        bool plain = false;   // no run-length data, at most 256 colour entries, only 1/4/8/16/24/32 bits
        bool pixels = false;  // an empty picture is refused
    };
    void DecodeArchive(CArchive& ar) { DecodeArchive(ar, RecordLimits{}); }
    void DecodeArchive(CArchive& ar, const RecordLimits& limits);
};
