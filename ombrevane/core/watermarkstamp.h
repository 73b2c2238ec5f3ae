#pragma once
// Stamping the watermark onto an output picture at its full resolution:
// every text and picture object placed from its anchor corner on the
// output's own size, drawn in list order (later objects on top), the
// result a 24-bit picture. A picture decoded at a reduced size is stamped
// as its full size would be, scaled.

#include "ombrevane/core/drawobj.h"
#include "ombrevane/core/drawtext.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

class CxImage;
class QPainter;

namespace ombrevane {

// Rounding of output rectangles: picture objects round every coordinate
// (+0.5, truncated toward zero); text objects truncate, except the vertical
// coordinates of top-left anchored objects with pixel offsets, which round.
enum class OutputRounding { Image, Text };

// The object's rectangle (x1, y1, x2, y2) on a w x h output picture.
CRect OutputRect(const CDrawObj& obj, int w, int h, OutputRounding rounding);

// A snapshot of the design list, made on the calling thread, that stamps
// pictures from any number of threads at once. Each text object is drawn
// once per text box size into a layer that every picture of that size
// shares, so a picture's pixels do not depend on which thread stamped it or
// on what that thread drew before.
class CWatermarkStamp {
public:
    explicit CWatermarkStamp(const std::vector<const CDrawObj*>& objects);
    ~CWatermarkStamp();

    // Turns `image` into a 24-bit picture of the same size without alpha
    // and with the library's default resolution and quality, with every
    // object drawn on it. False (image left empty) when it has no pixels.
    bool Apply(CxImage& image) const;
    // Apply for a picture decoded at a reduced size: every object is placed
    // and sized as on a picture of the `full` size it stands for, then drawn
    // scaled onto this one, so that it covers the same part of the picture.
    bool Apply(CxImage& image, const CSize& full) const;

    // Apply in steps, for a picture that arrives band by band: Begin makes
    // it 24 bits and sets its resolution and quality (false: no pixels);
    // DrawRows draws the objects onto library rows [first, first + count)
    // of a 24-bit picture, touching no other row. Bands drawn in any order
    // give the pixels of Apply.
    bool Begin(CxImage& image) const;
    void DrawRows(CxImage& image, uint32_t first, uint32_t count) const;
    // Whether a w x h picture can be drawn band by band: every text has a
    // layer (a text too large for one is drawn straight onto the picture)
    // and no picture object is turned.
    bool DrawsInBands(int w, int h) const;

    bool IsEmpty() const { return m_objects.empty(); }

    // Text layers drawn so far (for tests and measurements).
    size_t TextLayerCount() const;

private:
    struct TextLayer;
    using LayerKey = std::tuple<size_t, int, int>;  // object, half width, half height

    // The layer of text object n for a layout of 2hw x 2hh; null when the
    // text is too large for a layer and is drawn straight onto the picture.
    std::shared_ptr<const TextLayer> Layer(size_t n, int hw, int hh) const;
    // DrawRows with the objects placed on a `full` picture and drawn scaled
    // to this one's size.
    void DrawRows(CxImage& image, uint32_t first, uint32_t count, const CSize& full) const;

    std::vector<std::unique_ptr<CDrawObj>> m_objects;  // text and picture objects only
    std::vector<BlurKernel> m_kernels;                 // per object (text shadows)
    mutable std::mutex m_layerMutex;
    mutable std::map<LayerKey, std::shared_ptr<const TextLayer>> m_layers;
};

// One-off form of CWatermarkStamp::Apply.
bool ApplyWatermarks(CxImage& image, const std::vector<const CDrawObj*>& objects);

// Draws one text object into the rectangle of a surface (back colour,
// shadow, gradient or emboss or plain text) at scale 1.
void DrawTextObject(QPainter& painter, const CRect& rect, const CDrawText& text, const BlurKernel& kernel);

// Converts a picture of any depth to 24 bits in place (colour table looked
// up, alpha dropped). False when it has no pixels.
bool ConvertTo24Bits(CxImage& image);

}  // namespace ombrevane
