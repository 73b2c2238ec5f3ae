/*
 * Turns a parsed thumbnail cache into indented JSON: its header and folder, then one object per
 * cached entry, whose picture WritePicture writes into the same JsonWriter.
 */
#include "tools/qlxdump/brwjson.h"

#include "tools/qlxdump/jsonwriter.h"
#include "tools/qlxdump/picturejson.h"

#include "common/thumbs/thumbcache.h"

QByteArray ThumbCacheToJson(const ThumbCacheRead& cache) {
    JsonWriter w;
    w.BeginObject();
    w.Field("header", cache.header);
    w.Field("folder", cache.folder);
    w.Key("thumbs").BeginArray();
    for (const auto& obj : cache.objects) {
        w.BeginObject();
        w.Field("name", obj->GetFileName());
        w.Field("path", obj->GetPath());
        w.Field("resolution", obj->m_nResolution);
        w.Key("time").Int(obj->m_mtime);
        // The key leaves the writer waiting for a value, so WritePicture must write exactly one.
        w.Key("image");
        WritePicture(w, obj->GetImage());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Text();
}
