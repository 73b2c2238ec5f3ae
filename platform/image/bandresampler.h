#pragma once
// Resampling a picture band by band while it is being decoded: each result
// row is made as soon as the source rows it mixes have arrived (from the top
// down), so a large picture is read once while it is still in the cache and
// the rows behind can be given back. The result is byte for byte that of
// CxImage::Resample.

#include "platform/image/ximage.h"

#include <QString>

#include <memory>
#include <vector>

class CxBandResampler {
public:
    // Whether `src` can be resampled band by band to newx x newy with `mode`
    // (a 24-bit picture without alpha, a filtering mode, a new size within
    // the limits).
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
    bool IsValid() const { return m_plane != nullptr; }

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
};

// A picture reduced by a whole factor while its rows are decoded: each
// factor x factor block of the source becomes one pixel, the mean of the
// block (the last column and row of blocks may be narrower). Only the
// result and one band of sums are held, never the source picture. Colours
// under an alpha plane are weighted by their alpha, so the result laid on
// any background is the mean of the source laid on it.
class CxBoxReducer {
public:
    // The largest factor that still leaves the reduced picture at least
    // min(maxW, w) x min(maxH, h), as the JPEG decoder picks its scale; 1
    // for a picture that is not to be reduced.
    static uint32_t Factor(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH);

    // Makes `out` the reduced picture of a w x h source: 8-bit grey (a grey
    // colour table) when `grey`, else 24-bit, with an alpha plane when
    // `alpha`; its full-size header gets w x h. Rows come from the top
    // down, or from the bottom up when `bottomUp`. False, with the reason in
    // `error`, when the reduced picture is beyond the limits.
    bool Begin(CxImage& out, uint32_t w, uint32_t h, uint32_t factor, bool grey, bool alpha, bool bottomUp,
               QString& error);
    // The next source row: w grey levels or w blue-green-red triplets, and
    // w alpha values when the picture has them.
    void AddRow(const uint8_t* pixels, const uint8_t* alpha);
    // Makes the last, partial band; rows never added (a damaged file) are
    // left blank as BlankRows leaves them.
    void Finish();
    uint32_t RowsAdded() const { return m_added; }

private:
    void EmitBand();

    CxImage* m_out = nullptr;
    uint32_t m_w = 0, m_h = 0, m_factor = 1, m_outW = 0, m_outH = 0;
    uint32_t m_channels = 3;
    bool m_alpha = false, m_bottomUp = false;
    uint32_t m_added = 0;    // source rows added
    uint32_t m_inBand = 0;   // of them, rows in the band not yet made
    uint32_t m_emitted = 0;  // result rows made
    // Per result column: the band's sums of each channel (alpha weighted
    // when there is alpha), of the plain channels, and of alpha.
    std::vector<uint64_t> m_sum, m_plain, m_alphaSum;
};
