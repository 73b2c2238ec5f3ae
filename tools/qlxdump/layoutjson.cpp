/*
 * Dumps a loaded layout document as one JSON object: the document-wide settings and the header and
 * footer blocks, then the default and per-page layout records, then each drawing object in the
 * order GetObjects gives. All output goes through one JsonWriter, so each helper writes either one
 * whole value or key-value pairs into an object its caller opened. A missing stored printer or
 * default layout prints as null, so those keys appear for every file.
 */
#include "tools/qlxdump/layoutjson.h"

#include "tools/qlxdump/jsonwriter.h"
#include "tools/qlxdump/picturejson.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/drawpoly.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

using namespace quillane;

namespace {

// Writes key, then the four floats as one array in left, top, right, bottom order.
void WriteQuad(JsonWriter& w, const char* key, float l, float t, float r, float b) {
    w.Key(key).BeginArray().Float(l).Float(t).Float(r).Float(b).EndArray();
}

// Writes its own key before the block's object, so it must be called inside an open object.
void WriteBlock(JsonWriter& w, const char* key, const CHeaderFooterText& b) {
    w.Key(key).BeginObject();
    w.Field("rtf", b.m_strRtf);
    w.Field("face", b.m_font.GetFaceName());
    w.Field("height", b.m_font.GetHeight());
    w.Field("textColor", b.m_crText);
    w.Field("background", b.m_crBack);
    w.Field("alignment", b.m_nAlign);
    w.Field("frameSides", b.m_nFrameSides);
    w.EndObject();
}

// Writes an unkeyed object, so the caller either writes the key or is inside an array; each cell
// becomes a three-integer array [captionCell, captionOn, skipped].
void WriteLayout(JsonWriter& w, const CPageLayout& rec) {
    w.BeginObject();
    w.Field("page", rec.m_nPage);
    w.Field("mode", rec.m_nArrangeMode);
    w.Field("rows", rec.m_nRows);
    w.Field("cols", rec.m_nCols);
    w.Field("rowSpacing", rec.m_fRowSpacing);
    w.Field("colSpacing", rec.m_fColSpacing);
    w.Key("cells").BeginArray();
    for (const CLayoutCell& c : rec.m_cells)
        w.BeginArray().Int(c.captionCell).Int(c.captionOn).Int(c.skipped).EndArray();
    w.EndArray();
    w.EndObject();
}

// Adds fields to the object WriteObject has already opened; each edit record becomes [op, p1, p2,
// p3, p4], the five integers that imgtool edit takes as OP,P1,P2,P3,P4.
void WriteImage(JsonWriter& w, const CDrawImage& obj) {
    w.Field("path", obj.m_strPath);
    w.Field("name", obj.m_strName);
    w.Field("framePath", obj.m_strFramePath);
    w.Field("hasCaption", obj.m_bHasCaption);
    w.Key("image");
    WritePicture(w, obj.Picture());
    w.Key("edits").BeginArray();
    for (const auto& op : obj.m_editOps)
        w.BeginArray().Int(op->op).Int(op->p1).Int(op->p2).Int(op->p3).Int(op->p4).EndArray();
    w.EndArray();
}

// Every object gets class, page, rect and shape. The three casts are independent, so an object
// that is of more than one of these classes gets the fields of each.
void WriteObject(JsonWriter& w, const CDrawObj& obj) {
    w.BeginObject();
    w.Field("class", QString::fromLatin1(obj.GetRuntimeClass()->m_lpszClassName));
    w.Field("page", obj.m_nPage);
    WriteQuad(w, "rect", obj.m_rcfPage.left, obj.m_rcfPage.top, obj.m_rcfPage.right, obj.m_rcfPage.bottom);
    const auto* rect = dynamic_cast<const CDrawRect*>(&obj);
    // The shape key is always written, as null when the object is not a CDrawRect.
    w.Key("shape");
    if (rect)
        w.Int(rect->m_nShape);
    else
        w.Null();  // polygons have no shape kind
    if (rect) {
        w.Field("rtf", rect->m_strRtf);
        w.Field("face", rect->m_font.GetFaceName());
    }
    if (const auto* image = dynamic_cast<const CDrawImage*>(&obj)) WriteImage(w, *image);
    if (const auto* poly = dynamic_cast<const CDrawPoly*>(&obj)) {
        w.Key("points").BeginArray();
        // Stops at whichever is smaller, m_nPoints or the vector's size: with m_nPoints 5 and 3
        // stored points, 3 are printed.
        for (int i = 0; i < poly->m_nPoints && size_t(i) < poly->m_points.size(); ++i)
            w.BeginArray().Int(poly->m_points[size_t(i)].x).Int(poly->m_points[size_t(i)].y).EndArray();
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

QByteArray LayoutToJson(const CQuillaneDoc& doc) {
    JsonWriter w;
    w.BeginObject();
    w.Field("version", doc.m_strVersionRead);
    w.Field("background", doc.m_crBackground);
    w.Field("pageCount", doc.m_nPageCount);
    w.Field("currentPage", doc.m_nCurrentPage);
    w.Field("pagesPerRow", doc.m_nPagesPerRow);
    w.Field("zoomMode", doc.GetZoomMode());
    w.Key("paper").BeginObject();
    w.Field("width", doc.m_nPaperWidth);
    w.Field("height", doc.m_nPaperHeight);
    w.Field("name", doc.m_strPaperName);
    w.Field("id", doc.m_nPaperId);
    w.EndObject();
    w.Key("page").BeginObject();
    w.Field("width", doc.m_fPageWidth);
    w.Field("height", doc.m_fPageHeight);
    w.EndObject();
    WriteQuad(w, "margins", doc.m_margins.left, doc.m_margins.top, doc.m_margins.right, doc.m_margins.bottom);
    WriteQuad(w, "rulerMarkers", doc.m_rulerMarkers.left, doc.m_rulerMarkers.top, doc.m_rulerMarkers.right,
              doc.m_rulerMarkers.bottom);
    w.Field("headerHeight", doc.m_fHeaderHeight);
    w.Field("footerHeight", doc.m_fFooterHeight);
    w.Field("headerOffset", doc.m_fHeaderOffset);
    w.Field("footerOffset", doc.m_fFooterOffset);
    w.Key("printer");
    if (doc.m_storedPrinter) {
        w.BeginObject();
        w.Field("name", doc.m_storedPrinter->name);
        w.Field("devmodeSize", doc.m_storedPrinter->devModeSize);
        w.EndObject();
    } else {
        w.Null();
    }
    WriteBlock(w, "header", doc.m_header);
    WriteBlock(w, "footer", doc.m_footer);
    w.Key("defaultLayout");
    if (const CPageLayout* rec = doc.GetDefaultLayout())
        WriteLayout(w, *rec);
    else
        w.Null();
    w.Key("layouts").BeginArray();
    for (const auto& rec : doc.PageLayouts()) WriteLayout(w, *rec);
    w.EndArray();
    w.Key("objects").BeginArray();
    for (const auto& obj : doc.GetObjects()) WriteObject(w, *obj);
    w.EndArray();
    w.EndObject();
    return w.Text();
}
