#include "platform/image/codecs/gif.h"

#include "platform/image/bytes.h"
#include "platform/image/imagefile.h"
#include "platform/image/ops/depth.h"
#include "platform/image/ops/octreequantizer.h"
#include "platform/image/ximage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

struct MemSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
    // In a frame's image data, up to its terminator, a byte read alone
    // where no sub-block is left to read is the next sub-block's length:
    // one that reaches past the file's end is cut to what is there, and
    // the file's end ends the data, so that the rows the bytes hold decode
    // (the reader would refuse the whole last sub-block).
    bool inImageData = false;
    size_t blockLeft = 0;  // bytes of the current sub-block still to come
    bool cutOff = false;   // the image data ended with the file
};

int ReadFn(GifFileType* gif, GifByteType* buf, int n) {
    auto* src = static_cast<MemSource*>(gif->UserData);
    if (n <= 0) return 0;
    if (n == 1 && src->inImageData && src->blockLeft == 0) {
        if (src->pos >= src->size) {
            src->cutOff = true;
            buf[0] = 0;
            return 1;
        }
        const size_t length = src->data[src->pos++], left = src->size - src->pos;
        // The terminator ends the image data: what comes after it is no
        // sub-block, and the data did not end with the file.
        if (length == 0) src->inImageData = false;
        if (length > left) src->cutOff = true;
        src->blockLeft = std::min(length, left);
        buf[0] = GifByteType(src->blockLeft);
        return 1;
    }
    const size_t k = std::min(size_t(n), src->size - src->pos);
    src->blockLeft -= std::min(src->blockLeft, k);
    std::memcpy(buf, src->data + src->pos, k);
    src->pos += k;
    return int(k);
}

int WriteFn(GifFileType* gif, const GifByteType* buf, int n) {
    auto* f = static_cast<CxFile*>(gif->UserData);
    return f->WriteAll(buf, size_t(n)) ? n : 0;
}

QString GifError(int code) {
    const char* s = GifErrorString(code);
    return s ? QString::fromLatin1(s) : QStringLiteral("GIF error %1").arg(code);
}

struct GifCloser {
    GifFileType* gif = nullptr;
    ~GifCloser() {
        if (gif) {
            int err = 0;
            DGifCloseFile(gif, &err);
        }
    }
};

}  // namespace

bool SniffGIF(const uint8_t* head, size_t len) {
    return len >= 6 && std::memcmp(head, "GIF8", 4) == 0 && (head[4] == '7' || head[4] == '9') && head[5] == 'a';
}

namespace {

// A byte where a block should start that is none of the three block
// introducers. Files in the wild have stray data sub-blocks there (or a
// lone extra terminator); viewers pass over them. When the bytes from `at`
// read as a chain of sub-blocks that ends where a real block starts, the
// reader moves past it and true is returned; anything else is not a GIF
// stream any more and ends it.
bool SkipStrayBlocks(MemSource& src, size_t at) {
    size_t p = at;
    while (p < src.size) {
        const uint8_t n = src.data[p++];
        if (n == 0) break;
        p += n;
    }
    if (p >= src.size) return false;
    const uint8_t next = src.data[p];
    if (next != ',' && next != '!' && next != ';') return false;
    src.pos = p;
    return true;
}

}  // namespace

namespace {

// Decodes the first frame of the stream into `out` (frames after it are
// counted). Without `eightBits`, small colour tables give 1 or 4 bits a
// pixel; a pixel whose index does not fit then sets `tooDeep` and the
// decode must be run again with eight bits.
bool DecodeStream(MemSource src, CxImage& out, QString& error, bool eightBits, bool& tooDeep) {
    // A refusal for the library's error `code`: a file whose bytes end
    // before the first frame's header and first rows is cut off.
    const auto fail = [&](int code) {
        error = GifError(code);
        if (src.pos >= src.size) out.SetLastError(error, CxImageError::CutOff);
        return false;
    };
    int err = 0;
    GifCloser closer;
    closer.gif = DGifOpen(&src, ReadFn, &err);
    GifFileType* gif = closer.gif;
    if (!gif) return fail(err);

    long transIndex = -1;
    long pendingTrans = -1;
    long frames = 0;
    bool decoded = false;
    std::vector<RGBQUAD> pal(256);

    for (;;) {
        GifRecordType type;
        const size_t recordAt = src.pos;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            if (gif->Error == D_GIF_ERR_WRONG_RECORD && SkipStrayBlocks(src, recordAt)) continue;
            if (decoded) break;  // damaged tail after the first frame
            return fail(gif->Error);
        }
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
                if (decoded) break;
                return fail(gif->Error);
            }
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && !decoded) {
                pendingTrans = (ext[1] & 1) ? long(ext[4]) : -1;
            }
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
                    if (decoded) goto done;
                    return fail(gif->Error);
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            if (decoded) break;
            return fail(gif->Error);
        }
        ++frames;
        if (decoded) {
            // Later frames are only counted: skip their data blocks.
            int codeSize = 0;
            GifByteType* block = nullptr;
            if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) break;
            while (block)
                if (DGifGetCodeNext(gif, &block) == GIF_ERROR) goto done;
            continue;
        }
        const GifImageDesc& d = gif->Image;
        if (d.Width <= 0 || d.Height <= 0) {
            error = QStringLiteral("Invalid GIF frame size");
            return false;
        }
        uint32_t W = uint32_t(std::max(gif->SWidth, d.Left + d.Width));
        uint32_t H = uint32_t(std::max(gif->SHeight, d.Top + d.Height));
        if (gif->SWidth > 0 && gif->SHeight > 0 && d.Left + d.Width <= gif->SWidth &&
            d.Top + d.Height <= gif->SHeight) {
            W = uint32_t(gif->SWidth);
            H = uint32_t(gif->SHeight);
        }
        int colorBits = 8;
        const ColorMapObject* cmap = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (cmap && cmap->Colors) {
            for (int i = 0; i < cmap->ColorCount && i < 256; ++i)
                pal[size_t(i)] = MakeRGBQuad(cmap->Colors[i].Red, cmap->Colors[i].Green, cmap->Colors[i].Blue, 0);
            colorBits = std::clamp(cmap->BitsPerPixel, 1, 8);
        } else {
            for (int i = 0; i < 256; ++i) pal[size_t(i)] = MakeRGBQuad(i, i, i, 0);
        }
        transIndex = pendingTrans;
        // Outside the frame: the transparent index when there is one, else
        // the background colour.
        const uint8_t fill = uint8_t(transIndex >= 0 ? transIndex : gif->SBackGroundColor);
        const int fw = d.Width, fh = d.Height;
        const bool fillShows = d.Left > 0 || d.Top > 0 || uint32_t(d.Left + fw) < W || uint32_t(d.Top + fh) < H;
        uint32_t bpp = eightBits ? 8 : colorBits <= 1 ? 1 : colorBits <= 4 ? 4 : 8;
        if (transIndex >= (1L << bpp) || (fillShows && fill >= (1u << bpp))) bpp = 8;
        if (!out.CheckLimits(W, H, bpp, false, &error)) return false;
        // The picture is made once a first row has decoded, or the data
        // ends with the file before it (its rows keep the fill, as rows
        // after a cut do): a frame without a single row for want of
        // damaged data is no picture, whatever size it claims.
        std::vector<uint8_t> line(static_cast<size_t>(fw));
        src.inImageData = true;
        src.blockLeft = 0;
        const bool firstRow = DGifGetLine(gif, line.data(), fw) != GIF_ERROR;
        if (!firstRow && !src.cutOff) {
            error = GifError(gif->Error);
            return false;
        }
        if (!out.Create(W, H, bpp)) {
            error = out.GetLastError();
            return false;
        }
        if (fill != 0) {
            const uint8_t packed = bpp == 8 ? fill : bpp == 4 ? uint8_t(fill * 0x11) : uint8_t(fill ? 0xff : 0);
            const size_t used = (size_t(W) * bpp + 7) / 8;
            for (uint32_t y = 0; y < H; ++y) std::memset(out.GetBits(y), packed, used);
        }
        const uint32_t copyW = std::min<uint32_t>(uint32_t(fw), W - std::min<uint32_t>(W, uint32_t(d.Left)));
        auto putRow = [&](int row) {
            const uint32_t y = uint32_t(d.Top + row);
            if (y >= H || copyW == 0) return true;
            uint8_t* dst = out.GetBits(H - 1 - y);
            if (bpp == 8) {
                std::memcpy(dst + size_t(d.Left), line.data(), copyW);
                return true;
            }
            for (uint32_t x = 0; x < copyW; ++x) {
                if (line[x] >= (1u << bpp)) return false;
                out.BlindSetPixelIndex(long(d.Left) + long(x), long(H - 1 - y), line[x]);
            }
            return true;
        };
        // Rows that decode are kept when the data ends early or is damaged,
        // like viewers do.
        int rowsRead = 0;
        bool truncated = !firstRow;
        static const int offs[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int p = 0; p < passes && !truncated; ++p) {
            for (int r = d.Interlace ? offs[p] : 0; r < fh; r += d.Interlace ? steps[p] : 1) {
                if (rowsRead > 0 && DGifGetLine(gif, line.data(), fw) == GIF_ERROR) {
                    truncated = true;
                    break;
                }
                if (!putRow(r)) {
                    tooDeep = true;
                    return false;
                }
                ++rowsRead;
                if ((rowsRead & 63) == 0 && out.Cancelled()) {
                    error = QStringLiteral("Cancelled");
                    return false;
                }
            }
        }
        src.inImageData = false;
        decoded = true;
        if (truncated) {
            // The rows after the cut keep the fill; the picture says why.
            out.SetDecodeWarning(src.cutOff ? CxDecodeWarning::CutOff : CxDecodeWarning::Damaged);
            break;
        }
    }
done:
    out.SetNumFrames(frames);
    if (!decoded) {
        error = QStringLiteral("No image in GIF file (%1 frames found)").arg(frames);
        return false;
    }
    out.SetPalette(pal.data(), 1u << out.GetBpp());
    if (transIndex >= 0 && uint32_t(transIndex) < out.GetNumColors()) {
        out.SetTransIndex(transIndex);
        out.SetTransColor(out.GetPaletteColor(uint8_t(transIndex)));
    }
    out.SetFormat(ImageFormat::Gif);
    return true;
}

}  // namespace

bool DecodeGIF(CxFile& in, CxImage& out, const CxDecodeOptions& /*options*/, QString& error) {
    ximage::CxInput input;
    if (!ximage::ReadInput(in, input, error)) return false;
    const MemSource src{input.data, input.size, 0};
    if (!SniffGIF(src.data, src.size)) {
        error = QStringLiteral("Not a GIF file");
        return false;
    }
    bool tooDeep = false;
    if (DecodeStream(src, out, error, false, tooDeep)) return true;
    if (!tooDeep) {
        out.Destroy();
        return false;
    }
    // Indices beyond the colour table: decode again at eight bits.
    return DecodeStream(src, out, error, true, tooDeep);
}

namespace {

// 24-bit (or alpha) pictures: an exact table when there are at most
// `maxColors` colours, else an octree table made for the picture, with the
// rest of each colour's error carried to its neighbours (a fixed colour
// cube bands photos and loses their shapes). False when cancelled.
bool ReduceToIndexes(const CxImage& img, uint32_t maxColors, std::vector<RGBQUAD>& pal, std::vector<uint8_t>& idx) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    idx.resize(size_t(w) * h);
    std::unordered_map<uint32_t, uint8_t> map;
    bool exact = true;
    for (uint32_t y = 0; y < h && exact; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const RGBQUAD c = img.BlindGetPixelColor(long(x), long(h - 1 - y), false);
            const uint32_t key = (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
            auto it = map.find(key);
            if (it == map.end()) {
                if (map.size() >= maxColors) {
                    exact = false;
                    break;
                }
                it = map.emplace(key, uint8_t(map.size())).first;
                pal.push_back(MakeRGBQuad(c.rgbRed, c.rgbGreen, c.rgbBlue));
            }
            idx[size_t(y) * w + x] = it->second;
        }
    }
    if (exact) return true;
    pal = OctreeColorTable(img, maxColors);
    if (pal.empty()) return false;
    // Folding leaves often leaves fewer than maxColors: the rest of the
    // table is black, as the file's table (a power of two) holds it anyway,
    // so that the darkest pixels can take true black, as the picture
    // reduced by QuantizeWithOctree gives them.
    pal.resize(maxColors, MakeRGBQuad(0, 0, 0));
    return ximage::MapToPalette(img, pal.data(), uint32_t(pal.size()), true, [&](uint32_t top, const uint8_t* row) {
        std::memcpy(idx.data() + size_t(top) * w, row, w);
    });
}

}  // namespace

bool EncodeGIF(CxFile& f, const CxImage& img, QString& error) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    if (w > 65535 || h > 65535) {
        error = QStringLiteral("Picture too large for GIF");
        return false;
    }
    std::vector<RGBQUAD> pal;
    std::vector<uint8_t> idx;  // top-down
    long trans = -1;
    const bool alpha = img.AlphaIsValid();
    if (img.IsIndexed() && !alpha) {
        pal.assign(img.GetPalette(), img.GetPalette() + img.GetNumColors());
        idx.resize(size_t(w) * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) idx[size_t(y) * w + x] = img.BlindGetPixelIndex(long(x), long(h - 1 - y));
        if (img.GetTransIndex() >= 0 && uint32_t(img.GetTransIndex()) < pal.size()) trans = img.GetTransIndex();
    } else {
        // One slot stays free for transparency when the picture has alpha.
        if (!ReduceToIndexes(img, alpha ? 255 : 256, pal, idx)) {
            error = img.Cancelled() ? QStringLiteral("Cancelled") : QStringLiteral("Out of memory");
            return false;
        }
        if (alpha) {
            trans = long(pal.size());
            pal.push_back(MakeRGBQuad(0, 0, 0));
            for (uint32_t y = 0; y < h; ++y) {
                const uint8_t* a = img.AlphaGetPointer(0, long(h - 1 - y));
                for (uint32_t x = 0; x < w; ++x)
                    if (a[x] < 128) idx[size_t(y) * w + x] = uint8_t(trans);
            }
        } else if (img.GetTransIndex() >= 0) {
            // A transparent colour of a true-colour picture.
            const RGBQUAD tc = img.GetTransColor();
            for (size_t i = 0; i < pal.size(); ++i)
                if (pal[i].rgbRed == tc.rgbRed && pal[i].rgbGreen == tc.rgbGreen && pal[i].rgbBlue == tc.rgbBlue) {
                    trans = long(i);
                    break;
                }
        }
    }
    int bits = 1;
    while ((1u << bits) < pal.size()) ++bits;
    std::vector<GifColorType> colors(size_t(1) << bits);
    for (size_t i = 0; i < pal.size() && i < colors.size(); ++i)
        colors[i] = GifColorType{pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};
    ColorMapObject* cmap = GifMakeMapObject(1 << bits, colors.data());
    if (!cmap) {
        error = QStringLiteral("Out of memory");
        return false;
    }
    int err = 0;
    GifFileType* gif = EGifOpen(&f, WriteFn, &err);
    if (!gif) {
        GifFreeMapObject(cmap);
        error = GifError(err);
        return false;
    }
    auto fail = [&](const QString& text) {
        int e2 = 0;
        EGifCloseFile(gif, &e2);
        GifFreeMapObject(cmap);
        error = text;
        return false;
    };
    EGifSetGifVersion(gif, trans >= 0);
    if (EGifPutScreenDesc(gif, int(w), int(h), bits, 0, cmap) == GIF_ERROR) return fail(GifError(gif->Error));
    if (trans >= 0) {
        GifByteType gce[4] = {1, 0, 0, GifByteType(trans)};
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) return fail(GifError(gif->Error));
    }
    if (EGifPutImageDesc(gif, 0, 0, int(w), int(h), false, nullptr) == GIF_ERROR) return fail(GifError(gif->Error));
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) return fail(QStringLiteral("Cancelled"));
        if (EGifPutLine(gif, idx.data() + size_t(y) * w, int(w)) == GIF_ERROR) return fail(GifError(gif->Error));
    }
    GifFreeMapObject(cmap);
    if (EGifCloseFile(gif, &err) == GIF_ERROR) {
        error = GifError(err);
        return false;
    }
    return true;
}
