#pragma once
// How one decode is made: the options a caller gives a decode call, which
// hands them to the codec as an argument, and the two hooks a decode may
// call back (rows as they come, the part of the picture that is needed).

#include <QRect>

#include <cstdint>

class CStop;
class CxImage;

// Takes a picture's rows while a codec decodes it, so that work on the rows
// can follow the decode band by band while they are still in the cache (the
// JPEG codec at full size calls it; other codecs do not).
class CxRowSink {
public:
    virtual ~CxRowSink() = default;
    // Asked when the decode makes its width x height bitmap: 0 keeps every
    // row; n > 0 gives it memory for a window of n rows only, which the sink
    // moves down as the decode goes on (CxImage::SlideBandWindow).
    virtual uint32_t BandRows(uint32_t width, uint32_t height, uint32_t bpp) = 0;
    // The top `rowsFromTop` rows of `image` (library rows height - n to
    // height - 1) are decoded. False stops the decode ("Cancelled").
    virtual bool RowsDecoded(CxImage& image, uint32_t rowsFromTop) = 0;
};

// Where a decode may leave out what is not drawn: a codec that can decode a
// rectangle of the picture (JPEG) asks which part of the picture it is
// about to make (w x h at its reduced size, with its resolution) is needed,
// and then makes a picture of a rectangle holding at least that part, which
// it reports. A codec that cannot, or a file it decodes whole, reports
// nothing: the picture is then whole.
class CxDecodeRegion {
public:
    virtual ~CxDecodeRegion() = default;
    // The part needed of a w x h picture of bpp bits; an empty rectangle:
    // all of it.
    virtual QRect Needed(uint32_t w, uint32_t h, uint32_t bpp, long xdpi, long ydpi) = 0;
    // The decoded picture is the rectangle `held` of a w x h picture.
    virtual void Held(const QRect& held, uint32_t w, uint32_t h) = 0;
};

// How one decode is to be made, given with the load or decode call and
// kept for that call only: the picture that asks carries none of it
// afterwards. The default decodes the whole picture at full size.
struct CxDecodeOptions {
    // Reduced-size decode (thumbnails, pages): codecs that can decode at a
    // reduced size (JPEG, JPEG 2000, metafiles) pick the smallest reduction
    // that is still at least this large; 0 x 0 = full size. The full-size
    // header still gets the file's full size.
    uint32_t maxWidth = 0;
    uint32_t maxHeight = 0;
    // With a reduced size: whether the small picture a file carries of
    // itself (a JPEG's Exif thumbnail) may stand in for the decoded one,
    // when it covers the size asked for and has the picture's proportions.
    // Cameras write one into every photo; taking it spares decoding the
    // whole file.
    bool embeddedThumbnail = false;
    // Where a full-size decode hands its rows as they come (null: nowhere).
    CxRowSink* rowSink = nullptr;
    // Who decides which part of the picture a decode may keep to (null:
    // the whole picture).
    CxDecodeRegion* region = nullptr;
    // The stop of the work the decode is for (null: none): once raised,
    // the decode ends at its next row check ("Cancelled") and the wait for
    // its memory (CxMemoryBudget::Reserve) at once.
    const CStop* stop = nullptr;

    // Codecs read the options through these, which hold the rules between
    // them: both sides given asks for a reduced size; rows go to the sink
    // from a full-size decode only, and a decode whose rows go to a sink
    // makes the whole picture; the embedded thumbnail stands in for a
    // reduced decode only.
    bool Reduced() const { return maxWidth && maxHeight; }
    CxRowSink* Sink() const { return Reduced() ? nullptr : rowSink; }
    CxDecodeRegion* Region() const { return Sink() ? nullptr : region; }
    bool EmbeddedThumbnail() const { return Reduced() && embeddedThumbnail; }
};
