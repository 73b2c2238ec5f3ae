/*
 * Turns the text and picture objects of a watermark design into one byte blob kept in the profile,
 * and back. The blob holds a magic number, a version and an object count, then for each object a
 * kind byte, the base fields and the kind's own fields, with a text's font and font colour last.
 * Writing and reading walk the same field-list templates with a Writer or a Reader visitor, so
 * each list fixes the byte order for both directions. Reading rejects anything that does not match
 * exactly, then loads each picture's file and lists the ones that fail.
 */
#include "ombrevane/core/watermarkdesign.h"

#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "platform/archive/archive.h"
#include "platform/profile/profile.h"

#include <cmath>

namespace ombrevane {

namespace {

constexpr uint32_t kMagic = 0x4447574F;  // "OWGD"
constexpr uint32_t kVersion = 1;
constexpr uint8_t kTextKind = 1;
constexpr uint8_t kPictureKind = 2;
// More objects than anyone designs: a longer list is not ours.
constexpr uint32_t kMaxObjects = 1000;

// Every stored field of the base object, in stored order.
template <class Visit>
void BaseFields(CDrawObj& o, Visit&& v) {
    v(o.m_fAngle);
    v(o.m_rcAnchored.left);
    v(o.m_rcAnchored.top);
    v(o.m_rcAnchored.right);
    v(o.m_rcAnchored.bottom);
    v(o.m_nAnchor);
    v(o.m_nHUnit);
    v(o.m_nVUnit);
    v(o.m_fHPercent);
    v(o.m_fVPercent);
    v(o.m_bPen);
    v(o.m_logpen.lopnStyle);
    v(o.m_logpen.lopnWidth.x);
    v(o.m_logpen.lopnWidth.y);
    v(o.m_logpen.lopnColor);
    v(o.m_bBrush);
    v(o.m_logbrush.lbStyle);
    v(o.m_logbrush.lbColor);
    v(o.m_logbrush.lbHatch);
}

template <class Visit>
void TextFields(CDrawText& t, Visit&& v) {
    v(t.m_strText);
    v(t.m_crBack);
    v(t.m_crText);
    v(t.m_nAlign);
    v(t.m_nOutlineStyle);
    v(t.m_crOutline);
    v(t.m_nOutlineWidth);
    v(t.m_nOpacity);
    v(t.m_bGradient);
    v(t.m_crGradientFrom);
    v(t.m_crGradientTo);
    v(t.m_fGradientAngle);
    v(t.m_bEmboss);
    v(t.m_nEmbossOpacity);
    v(t.m_fEmbossOffset);
    v(t.m_fEmbossWidth);
    v(t.m_crEmbossLight);
    v(t.m_crEmbossDark);
    v(t.m_dShadowAngle);
    v(t.m_nShadowRadius);
    v(t.m_fShadowDistance);
    v(t.m_nShadowOpacity);
    v(t.m_bShadow);
}

template <class Visit>
void PictureFields(CDrawImage& p, Visit&& v) {
    v(p.m_fPanX);
    v(p.m_fPanY);
    v(p.m_nFitMode);
    v(p.m_nTransparency);
    v(p.m_strPath);
}

// Reading: a number that is not finite would place or turn the object
// nowhere; such bytes are not a design.
struct Reader {
    CArchive& ar;
    template <class T>
    void operator()(T& value) {
        ar >> value;
        if constexpr (std::is_floating_point_v<T>) {
            // A NaN or infinite float or double throws here, and DesignFromBytes turns that into
            // no design.
            if (!std::isfinite(value)) throw CArchiveException::withText(QStringLiteral("not a number"));
        }
    }
    // The non-template overload wins for int fields, so CPoint and CRect members always take 32
    // bits in the blob whatever the size of int; Writer does the same.
    void operator()(int& value) {  // CPoint's fields
        int32_t v = 0;
        ar >> v;
        value = v;
    }
};

struct Writer {
    CArchive& ar;
    template <class T>
    void operator()(T& value) {
        ar << value;
    }
    void operator()(int& value) { ar << int32_t(value); }
};

}  // namespace

// Objects that are neither text nor picture are dropped before the count is written, so the count
// always matches the records that follow. The inner scope ends the archive after Flush, before the
// bytes are returned.
QByteArray DesignToBytes(const std::vector<const CDrawObj*>& objects) {
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        Writer w{ar};
        std::vector<const CDrawObj*> kept;
        for (const CDrawObj* o : objects)
            if (dynamic_cast<const CDrawText*>(o) || dynamic_cast<const CDrawImage*>(o)) kept.push_back(o);
        ar << kMagic << kVersion << uint32_t(kept.size());
        for (const CDrawObj* o : kept) {
            // The visitors take fields by reference; nothing is changed.
            CDrawObj& obj = const_cast<CDrawObj&>(*o);
            if (auto* text = dynamic_cast<CDrawText*>(&obj)) {
                ar << kTextKind;
                BaseFields(obj, w);
                TextFields(*text, w);
                WriteLogFont(ar, text->m_font.GetLogFont());
                ar << text->m_font.GetTextColor();
            } else if (auto* picture = dynamic_cast<CDrawImage*>(&obj)) {
                ar << kPictureKind;
                BaseFields(obj, w);
                PictureFields(*picture, w);
            }
        }
        ar.Flush();
    }
    return bytes;
}

std::optional<WatermarkDesign> DesignFromBytes(const QByteArray& bytes) {
    WatermarkDesign design;
    try {
        CArchive ar(bytes);
        Reader r{ar};
        uint32_t magic = 0, version = 0, count = 0;
        ar >> magic >> version >> count;
        // The count is checked before any object is built, so a damaged count cannot drive the
        // loop past the limit; a wrong magic or version ends reading at once.
        if (magic != kMagic || version != kVersion || count > kMaxObjects) return std::nullopt;
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t kind = 0;
            ar >> kind;
            if (kind == kTextKind) {
                auto text = std::make_unique<CDrawText>();
                BaseFields(*text, r);
                TextFields(*text, r);
                text->m_font.SetLogFont(ReadLogFont(ar));
                COLORREF colour = 0;
                ar >> colour;
                text->m_font.SetTextColor(colour);
                design.objects.push_back(std::move(text));
            } else if (kind == kPictureKind) {
                auto picture = std::make_unique<CDrawImage>();
                BaseFields(*picture, r);
                PictureFields(*picture, r);
                design.objects.push_back(std::move(picture));
            } else {
                // An unknown kind byte leaves no way to know the record's length, so the whole
                // blob is refused.
                return std::nullopt;
            }
        }
        // Trailing bytes mean the layout did not match, so the blob is refused even though every
        // record read.
        if (ar.BytesLeft() != 0) return std::nullopt;
    } catch (const CArchiveException&) {
        return std::nullopt;
    }
    // Pictures are loaded only after the whole blob has parsed. A picture whose file fails to load
    // stays in the design, and its path is added to missingPictures.
    for (auto& o : design.objects) {
        auto* picture = dynamic_cast<CDrawImage*>(o.get());
        if (!picture) continue;
        // The path is copied first so the stored name can be put back after the load, whatever the
        // load left in m_strPath.
        const QString path = picture->m_strPath;
        if (!picture->LoadImageFile(path)) design.missingPictures << path;
        picture->m_strPath = path;  // kept, so the design still names it
    }
    return design;
}

bool SaveDesign(const std::vector<const CDrawObj*>& objects) {
    return CProfile::WriteProfileBinary(QLatin1String(kDesignSection), QLatin1String(kDesignKey),
                                        DesignToBytes(objects));
}

// Returns nullopt both when nothing is stored and when the stored bytes do not parse.
std::optional<WatermarkDesign> LoadDesign() {
    const std::optional<QByteArray> bytes = CProfile::GetProfileBinary(QLatin1String(kDesignSection),
                                                                       QLatin1String(kDesignKey));
    if (!bytes) return std::nullopt;
    return DesignFromBytes(*bytes);
}

}  // namespace ombrevane
