#pragma once
// Octree colour quantizer: builds a colour table of at most a given number of
// colours for a picture. Every pixel colour walks down an octree whose depth
// is the number of significant colour bits; whenever there are more leaves
// than colours allowed, the deepest reducible node is folded into a leaf.
// The leaves' average colours form the table. It lives beside the pixel
// operations so that every writer of a format of at most 256 colours (GIF)
// reduces a picture with it.

#include "platform/image/imagetypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CxImage;

class COctreeQuantizer {
public:
    // colorBits outside 1..8 count as 8.
    COctreeQuantizer(unsigned maxColors, int colorBits);
    virtual ~COctreeQuantizer();
    COctreeQuantizer(const COctreeQuantizer&) = delete;
    COctreeQuantizer& operator=(const COctreeQuantizer&) = delete;

    // Adds every pixel of a packed bitmap (40-byte header, colour table,
    // rows padded to 4 bytes) of 1, 4, 8 or 24 bits; other depths give 0
    // and add nothing (1 = added). The bitmap must hold as many bytes as its header says.
    int ProcessImage(const BITMAPINFOHEADER* packed);
    // The same for a picture of the raster class.
    int ProcessImage(const CxImage& image);
    // Adds one colour.
    void AddColor(uint8_t r, uint8_t g, uint8_t b);

    // Writes one entry per leaf (depth first, children in index order) and
    // returns how many; the table must hold as many entries as the colours
    // asked for (or `capacity` when given: entries beyond it are not written).
    unsigned GetColorTable(RGBQUAD* table, size_t capacity = SIZE_MAX) const;

    unsigned GetLeafCount() const { return m_leafCount; }
    int GetColorBits() const { return m_colorBits; }

private:
    struct Node;
    bool Reduce();  // false when no node is left to fold
    static void FreeTree(Node* node);
    static void WalkLeaves(const Node* node, RGBQUAD* table, size_t capacity, unsigned& index);

    Node* m_root = nullptr;
    unsigned m_leafCount = 0;
    Node* m_reducible[9] = {};
    unsigned m_maxColors;
    int m_colorBits;
};

// The colour table QuantizeWithOctree reduces a picture to: at most
// `maxColors` (1..256) octree colours with all eight bits significant, the
// picture's own colours where it has that many or fewer; empty when the
// picture has no pixels.
std::vector<RGBQUAD> OctreeColorTable(const CxImage& image, unsigned maxColors);

// Reduces a picture of any depth to 8 bits per pixel: an octree table of at
// most `maxColors` (1..256) colours built from the picture's own colours
// with all eight bits significant, so a picture of that many colours or
// fewer keeps them exactly, and Floyd-Steinberg error diffusion to that
// table, so smooth areas come out without bands. False (picture unchanged)
// when it has no pixels or the reduction fails.
bool QuantizeWithOctree(CxImage& image, unsigned maxColors = 256);
