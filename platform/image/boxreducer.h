#pragma once
// Reducing a picture by a whole factor as a decoder reads its rows: the
// decoders that reduce while reading (PNG, TIFF) make only the small
// picture.

#include "platform/image/ximage.h"

#include <QString>

#include <cstdint>
#include <vector>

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
    // The same row `count` times, as many AddRow calls would add it (rows a
    // damaged file leaves blank), without a pass over each.
    void AddRows(const uint8_t* pixels, const uint8_t* alpha, uint32_t count);
    // Makes the last, partial band; rows never added (a damaged file) are
    // left blank as BlankRows leaves them.
    void Finish();
    uint32_t RowsAdded() const { return m_added; }

private:
    void EmitBand();
    // Adds a row's pixels to the per-column sums given.
    void Accumulate(const uint8_t* pixels, const uint8_t* alpha, uint64_t* sums, uint64_t* plains,
                    uint64_t* alphaSums) const;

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
    std::vector<uint64_t> m_rowSum, m_rowPlain, m_rowAlphaSum;  // one repeated row's, for AddRows
};
