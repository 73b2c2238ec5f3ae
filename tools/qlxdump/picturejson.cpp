/*
 * Writes a picture as JSON null when absent or invalid, otherwise as an object of its size and
 * depth beside those from its original header.
 */
#include "tools/qlxdump/picturejson.h"

#include "tools/qlxdump/jsonwriter.h"

#include "platform/image/ximage.h"

void WritePicture(JsonWriter& w, const CxImage* image) {
    // The null check comes first, so IsValid is never called through a null pointer.
    if (!image || !image->IsValid()) {
        w.Null();
        return;
    }
    const BITMAPINFOHEADER& full = image->GetOrignHeader();
    w.BeginObject();
    w.Field("width", image->GetWidth());
    w.Field("height", image->GetHeight());
    w.Field("bpp", image->GetBpp());
    w.Field("fullWidth", full.biWidth);
    w.Field("fullHeight", full.biHeight);
    w.Field("fullBpp", int(full.biBitCount));
    w.EndObject();
}
