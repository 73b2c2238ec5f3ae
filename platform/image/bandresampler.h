#pragma once
// Resampling a picture band by band while it is being decoded: each result
// row is made as soon as the source rows it mixes have arrived (from the top
// down), so a large picture is read once while it is still in the cache and
// the rows behind can be given back. The result is byte for byte that of
// ximage::Resample (ops/resample.h).

#include "platform/image/ximage.h"

#include <QString>

#include <memory>
#include <vector>

class CxBandResampler {
public:
    // Whether `src` can be resampled band by band to newx x newy with `mode`
    // (a 24-bit picture without alpha, a new size within the limits).
    static bool Fits(const CxImage& src, long newx, long newy, int mode);
    static bool Fits(uint32_t width, uint32_t height, uint32_t bpp, long newx, long newy, int mode);
    // At most how many source rows one result row mixes.
    static int SourceRowsPerResultRow(uint32_t height, long newy);

    // For `src` (its bitmap made, its rows still to come); see IsValid.
    CxBandResampler(const CxImage& src, long newx, long newy, int mode);
    ~CxBandResampler();
    CxBandResampler(const CxBandResampler&) = delete;
    CxBandResampler& operator=(const CxBandResampler&) = delete;

    // False when the picture does not fit (see Fits) or the result could
    // not be made.
    bool IsValid() const { return m_plane != nullptr || !m_nearestColumns.empty(); }

    // Makes every result row whose source rows lie among the top
    // `rowsFromTop` rows of `src` (the picture it was made for; its rows may
    // have moved, see CxImage::SlideBandWindow). Returns how many top rows
    // of the source no result row still to come needs.
    uint32_t Advance(const CxImage& src, uint32_t rowsFromTop);

    // Makes the rest of the result and puts it in `src` (the picture the
    // resampler was made for), with src's info block, as Resample does.
    bool Finish(CxImage& src);

private:
    struct Plane;
    uint32_t m_srcStride;
    int m_sh;
    int m_next;  // the next result row to make, counted from the bottom
    CxImage m_result;
    std::unique_ptr<Plane> m_plane;
    // RS_NEAREST: the source column of each result column (empty for the
    // filtering modes, which mix rows in m_plane).
    std::vector<int> m_nearestColumns;
    int m_newHeight = 0;
    uint32_t NearestRow(int y) const { return uint32_t((int64_t(y) * m_sh) / m_newHeight); }
};
