/*
 * Reduces a picture's colours to a table of at most a given number by building a colour tree: each
 * pixel goes down one bit of red, green and blue per level to a leaf that sums its colour. When
 * the leaves outnumber the maximum, the most recently added inner node of the deepest level that
 * still has one is folded into a leaf holding its children's sums. ProcessImage feeds the pixels
 * and must run before GetColorTable, which averages each leaf in child order. QuantizeWithOctree
 * then maps the picture onto that table as 8 bits with error diffusion.
 */
#include "platform/image/ops/octreequantizer.h"

#include "platform/image/ops/depth.h"
#include "platform/image/ximage.h"

#include <algorithm>

// Inner nodes are chained per level through nextReducible. A leaf's sums divided by its pixel
// count give its colour.
struct COctreeQuantizer::Node {
    bool leaf = false;
    uint64_t pixels = 0;
    // 64-bit sums: a leaf of a large picture holds more than 2^31 / 255
    // pixels.
    uint64_t red = 0, green = 0, blue = 0;
    Node* child[8] = {};
    Node* nextReducible = nullptr;
};

// Depths outside 1..8 fall back to 8, and leaves then sit at level colorBits.
COctreeQuantizer::COctreeQuantizer(unsigned maxColors, int colorBits)
    : m_maxColors(maxColors), m_colorBits(colorBits < 1 || colorBits > 8 ? 8 : colorBits) {}

COctreeQuantizer::~COctreeQuantizer() { FreeTree(m_root); }

void COctreeQuantizer::FreeTree(Node* node) {
    if (!node) return;
    for (Node* c : node->child) FreeTree(c);
    delete node;
}

void COctreeQuantizer::AddColor(uint8_t r, uint8_t g, uint8_t b) {
    Node** slot = &m_root;
    for (int level = 0;; ++level) {
        if (!*slot) {
            Node* n = new Node;
            // A new node at level colorBits is a leaf; any other new node goes to the front of its
            // level's reducible list.
            if (level == m_colorBits) {
                n->leaf = true;
                ++m_leafCount;
            } else {
                n->nextReducible = m_reducible[level];
                m_reducible[level] = n;
            }
            *slot = n;
        }
        Node* node = *slot;
        // A node folded by Reduce is a leaf too, so later colours in its branch stop there.
        if (node->leaf) {
            ++node->pixels;
            node->red += r;
            node->green += g;
            node->blue += b;
            break;
        }
        const int shift = 7 - level;
        const unsigned mask = 0x80u >> level;
        // Example at level 0: red 200, green 100 and blue 150 have top bits 1, 0, 1, which gives
        // child 4 + 1 = 5.
        const unsigned idx = (((r & mask) >> shift) << 2) | (((g & mask) >> shift) << 1) | ((b & mask) >> shift);
        slot = &node->child[idx];
    }
    // A maximum of 0 cannot be met: stop once nothing is left to fold.
    while (m_leafCount > m_maxColors && Reduce()) {
    }
}

bool COctreeQuantizer::Reduce() {
    // Picks the deepest level that still holds an unfolded inner node. Deeper levels then hold
    // only leaves, so the children merged below are leaves. Returns false once level 0's list, the
    // root's, is empty.
    int level = m_colorBits - 1;
    while (level > 0 && !m_reducible[level]) --level;
    Node* node = m_reducible[level];
    if (!node) return false;
    m_reducible[level] = node->nextReducible;
    node->nextReducible = nullptr;
    unsigned children = 0;
    for (Node*& c : node->child) {
        if (!c) continue;
        node->pixels += c->pixels;
        node->red += c->red;
        node->green += c->green;
        node->blue += c->blue;
        FreeTree(c);
        c = nullptr;
        ++children;
    }
    node->leaf = true;
    // Example: folding a node with three leaf children lowers the count by two.
    m_leafCount = m_leafCount - children + 1;
    return true;
}

int COctreeQuantizer::ProcessImage(const BITMAPINFOHEADER* packed) {
    if (!packed) return 0;
    const unsigned bpp = packed->biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return 0;
    // An empty picture succeeds with no colours; a null header or an unsupported depth gives 0.
    if (packed->biWidth <= 0 || packed->biHeight == 0) return 1;
    const uint64_t w = uint64_t(packed->biWidth);
    // A negative height means rows stored top first; row order does not matter when counting
    // colours.
    const uint64_t h = packed->biHeight < 0 ? uint64_t(-int64_t(packed->biHeight)) : uint64_t(packed->biHeight);
    const size_t eff = size_t(ximage::RowBytes(w, bpp));
    const uint8_t* base = reinterpret_cast<const uint8_t*>(packed);
    if (bpp == 24) {
        // Rows start right after a 40-byte header.
        const uint8_t* bits = base + 40;
        for (uint64_t y = 0; y < h; ++y) {
            const uint8_t* p = bits + size_t(y) * eff;
            for (uint64_t x = 0; x < w; ++x, p += 3) AddColor(p[2], p[1], p[0]);
        }
        return 1;
    }
    // Only 2^bpp entries are read as colours, yet the table takes biClrUsed entries (or 2^bpp)
    // before the bits.
    const uint32_t ncolors = packed->biClrUsed ? std::min<uint32_t>(packed->biClrUsed, 1u << bpp) : (1u << bpp);
    const RGBQUAD* pal = reinterpret_cast<const RGBQUAD*>(base + 40);
    const uint32_t tableEntries = packed->biClrUsed ? packed->biClrUsed : (1u << bpp);
    const uint8_t* bits = base + 40 + size_t(tableEntries) * 4;
    for (uint64_t y = 0; y < h; ++y) {
        const uint8_t* row = bits + size_t(y) * eff;
        for (uint64_t x = 0; x < w; ++x) {
            unsigned i;
            if (bpp == 8)
                i = row[x];
            else if (bpp == 4)
                i = (x & 1) ? (row[x >> 1] & 0x0f) : (row[x >> 1] >> 4);
            else
                i = (row[x >> 3] >> (7 - (x & 7))) & 1;
            // An index past the colour table counts as a zeroed colour.
            const RGBQUAD c = i < ncolors ? pal[i] : RGBQUAD{};
            AddColor(c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
    }
    return 1;
}

int COctreeQuantizer::ProcessImage(const CxImage& image) {
    if (!image.IsValid()) return 0;
    return ProcessImage(static_cast<const BITMAPINFOHEADER*>(image.GetDIB()));
}

void COctreeQuantizer::WalkLeaves(const Node* node, RGBQUAD* table, size_t capacity, unsigned& index) {
    if (!node) return;
    if (node->leaf) {
        // Every leaf advances index, even past capacity or with no pixels, so the return value is
        // the full leaf count. Only entries within capacity are written, and the pixels check
        // avoids a division by zero.
        if (index < capacity && node->pixels) {
            table[index].rgbRed = uint8_t(node->red / node->pixels);
            table[index].rgbGreen = uint8_t(node->green / node->pixels);
            table[index].rgbBlue = uint8_t(node->blue / node->pixels);
            table[index].rgbReserved = 0;
        }
        ++index;
        return;
    }
    for (const Node* c : node->child) WalkLeaves(c, table, capacity, index);
}

unsigned COctreeQuantizer::GetColorTable(RGBQUAD* table, size_t capacity) const {
    if (!table) return 0;
    unsigned index = 0;
    // SIZE_MAX stands for the quantizer's own maximum.
    WalkLeaves(m_root, table, capacity == SIZE_MAX ? m_maxColors : capacity, index);
    return index;
}

std::vector<RGBQUAD> OctreeColorTable(const CxImage& image, unsigned maxColors) {
    maxColors = std::clamp(maxColors, 1u, 256u);
    COctreeQuantizer q(maxColors, 8);
    if (!q.ProcessImage(image)) return {};
    std::vector<RGBQUAD> table(maxColors);
    const unsigned n = std::min(q.GetColorTable(table.data(), maxColors), maxColors);
    // A tree with no leaves still yields a table with one zeroed entry.
    table.resize(n == 0 ? 1 : n);
    return table;
}

bool QuantizeWithOctree(CxImage& image, unsigned maxColors) {
    if (!image.IsValid()) return false;
    // Other depths are raised to 24 bits first; 8-bit pictures are read through their colour
    // table.
    if (image.GetBpp() != 24 && image.GetBpp() != 8 && !ximage::IncreaseBpp(image, 24)) return false;
    const std::vector<RGBQUAD> table = OctreeColorTable(image, maxColors);
    if (table.empty()) return false;
    // Each pixel takes its nearest table colour, with Floyd-Steinberg diffusion.
    return ximage::DecreaseBpp(image, 8, true, table.data(), uint32_t(table.size()));
}
