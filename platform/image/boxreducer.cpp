/*
 * Shrinks a picture by a whole factor while its rows arrive, averaging each factor-by-factor box
 * into one result pixel. Factor picks the largest factor that keeps both result sides at least the
 * asked size. Begin creates the result image and zeroed per-column sums; AddRow and AddRows add
 * rows into those sums, and EmitBand writes one result row each time a band of factor rows is
 * full. Finish writes a last partial band and blanks result rows never reached. With alpha,
 * colours are weighted by alpha, and a fully transparent box falls back to the plain mean.
 */
#include "platform/image/boxreducer.h"
#include "platform/image/bytes.h"

#include <algorithm>

uint32_t CxBoxReducer::Factor(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH) {
    // A zero size or limit gives factor 1, no reduction.
    if (w == 0 || h == 0 || maxW == 0 || maxH == 0) return 1;
    // ceil(side / k) >= need holds while (need - 1) * k < side.
    auto largest = [](uint32_t side, uint32_t need) {
        need = std::min(need, side);
        // For side 1000 and need 300: 999 / 299 = 3, and ceil(1000 / 3) = 334 is at least 300
        // while factor 4 would give 250. Clamping need to side keeps the divisor below side; need
        // 1 lets one box cover the whole side.
        return need > 1 ? (side - 1) / (need - 1) : side;
    };
    // The smaller of the two factors keeps both sides at or above their limits.
    return std::max<uint32_t>(1, std::min(largest(w, maxW), largest(h, maxH)));
}

bool CxBoxReducer::Begin(CxImage& out, uint32_t w, uint32_t h, uint32_t factor, bool grey, bool alpha, bool bottomUp,
                         QString& error) {
    m_out = &out;
    m_w = w;
    m_h = h;
    m_factor = std::max<uint32_t>(1, factor);
    // Rounds up in 64 bits so a width near the 32-bit limit cannot wrap; width 10 with factor 3
    // gives 4 result columns.
    m_outW = uint32_t((uint64_t(w) + m_factor - 1) / m_factor);
    m_outH = uint32_t((uint64_t(h) + m_factor - 1) / m_factor);
    m_channels = grey ? 1 : 3;
    m_alpha = alpha;
    m_bottomUp = bottomUp;
    m_added = m_inBand = m_emitted = 0;
    if (!out.CheckLimits(m_outW, m_outH, grey ? 8 : 24, alpha, &error)) return false;
    if (!out.Create(m_outW, m_outH, grey ? 8 : 24) || (alpha && !out.AlphaCreate())) {
        error = out.GetLastError();
        // Undoes a partial creation, such as a bitmap made without its alpha.
        out.Destroy();
        return false;
    }
    if (grey) out.SetGrayPalette();
    out.SetOrignWidth(w);
    out.SetOrignHeight(h);
    const size_t sums = size_t(m_outW) * m_channels;
    m_sum.assign(sums, 0);
    // The plain sums and alpha sums exist only for a picture with alpha.
    m_plain.assign(alpha ? sums : 0, 0);
    m_alphaSum.assign(alpha ? m_outW : 0, 0);
    return true;
}

void CxBoxReducer::AddRow(const uint8_t* pixels, const uint8_t* alpha) {
    // Rows before Begin or beyond the picture's height are ignored.
    if (!m_out || m_added >= m_h) return;
    Accumulate(pixels, alpha, m_sum.data(), m_plain.data(), m_alphaSum.data());
    ++m_added;
    if (++m_inBand == m_factor) EmitBand();
}

void CxBoxReducer::AddRows(const uint8_t* pixels, const uint8_t* alpha, uint32_t count) {
    if (count <= 1) {
        if (count == 1) AddRow(pixels, alpha);
        return;
    }
    if (!m_out || m_added >= m_h) return;
    // The row's sums are taken once and added as many times as it repeats
    // in each band: the same integers as adding it row by row.
    m_rowSum.assign(m_sum.size(), 0);
    m_rowPlain.assign(m_plain.size(), 0);
    m_rowAlphaSum.assign(m_alphaSum.size(), 0);
    Accumulate(pixels, alpha, m_rowSum.data(), m_rowPlain.data(), m_rowAlphaSum.data());
    while (count > 0 && m_added < m_h) {
        // Factor 4, 3 rows already in the band, count 6: take 1 and emit, then 4 and emit, then 1.
        const uint32_t take = std::min({count, m_factor - m_inBand, m_h - m_added});
        for (size_t i = 0; i < m_sum.size(); ++i) m_sum[i] += m_rowSum[i] * take;
        for (size_t i = 0; i < m_plain.size(); ++i) m_plain[i] += m_rowPlain[i] * take;
        for (size_t i = 0; i < m_alphaSum.size(); ++i) m_alphaSum[i] += m_rowAlphaSum[i] * take;
        count -= take;
        m_added += take;
        m_inBand += take;
        if (m_inBand == m_factor) EmitBand();
    }
}

void CxBoxReducer::Accumulate(const uint8_t* pixels, const uint8_t* alpha, uint64_t* sums, uint64_t* plains,
                              uint64_t* alphaSums) const {
    const uint32_t ch = m_channels;
    for (uint32_t ox = 0, x = 0; ox < m_outW; ++ox) {
        // The last box may be narrower: width 10, factor 3 leaves column 9 alone in the fourth
        // box.
        const uint32_t end = uint32_t(std::min<uint64_t>(m_w, uint64_t(x) + m_factor));
        uint64_t* sum = sums + size_t(ox) * ch;
        if (m_alpha && alpha) {
            uint64_t* plain = plains + size_t(ox) * ch;
            uint64_t a = 0;
            for (; x < end; ++x) {
                const uint32_t w = alpha[x];
                a += w;
                for (uint32_t c = 0; c < ch; ++c) {
                    sum[c] += uint64_t(pixels[size_t(x) * ch + c]) * w;
                    plain[c] += pixels[size_t(x) * ch + c];
                }
            }
            alphaSums[ox] += a;
        } else {
            for (; x < end; ++x)
                for (uint32_t c = 0; c < ch; ++c) sum[c] += pixels[size_t(x) * ch + c];
        }
    }
}

void CxBoxReducer::EmitBand() {
    // Nothing to write for an empty band or once every result row is written, so Finish after a
    // full last band adds nothing.
    if (m_inBand == 0 || m_emitted >= m_outH) return;
    const uint32_t row = m_bottomUp ? m_emitted : m_outH - 1 - m_emitted;
    uint8_t* dst = m_out->GetBits(row);
    uint8_t* alpha = m_alpha ? m_out->AlphaGetPointer(0, long(row)) : nullptr;
    const uint32_t ch = m_channels;
    for (uint32_t ox = 0; ox < m_outW; ++ox) {
        // Columns this box covers; n is its pixel count over the rows the band actually holds.
        const uint64_t cols = std::min<uint64_t>(m_w, uint64_t(ox + 1) * m_factor) - uint64_t(ox) * m_factor;
        const uint64_t n = cols * m_inBand;
        const uint64_t a = alpha ? m_alphaSum[ox] : 0;
        for (uint32_t c = 0; c < ch; ++c) {
            const size_t i = size_t(ox) * ch + c;
            // Rounded means: pixels 10 and 11 give (21 + 1) / 2 = 11. A zero alpha total uses the
            // plain sums so the colour is kept.
            dst[i] = uint8_t(a ? (m_sum[i] + a / 2) / a : ((alpha ? m_plain[i] : m_sum[i]) + n / 2) / n);
        }
        if (alpha) alpha[ox] = uint8_t((a + n / 2) / n);
    }
    std::fill(m_sum.begin(), m_sum.end(), uint64_t(0));
    std::fill(m_plain.begin(), m_plain.end(), uint64_t(0));
    std::fill(m_alphaSum.begin(), m_alphaSum.end(), uint64_t(0));
    m_inBand = 0;
    ++m_emitted;
}

void CxBoxReducer::Finish() {
    if (!m_out) return;
    // A band cut short by the picture's end is averaged over the rows it holds; result rows that
    // got no band, when fewer than the height's rows came, are blanked.
    EmitBand();
    // BlankRows counts result rows from the top.
    if (m_bottomUp)
        ximage::BlankRows(*m_out, 0, m_outH - m_emitted);
    else
        ximage::BlankRows(*m_out, m_emitted, m_outH);
}
