#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a picture file says about itself, as read (an old 12-byte header is
// widened: no compression, sizes computed).
struct CBmpHeader {
    bool bFileHeader = false;     // the file starts with "BM" and its 14-byte header
    uint32_t nPixelOffset = 0;    // where the pixel data begins in the file
    uint32_t nHeaderSize = 0;     // 40, or 12 for the old header
    int32_t nWidth = 0;
    int32_t nHeight = 0;          // rows from the bottom up
    uint16_t nPlanes = 0;
    uint16_t nBitCount = 0;       // 1, 4, 8 or 24
    uint32_t nCompression = 0;    // kBmpRgb, kBmpRle8 or kBmpRle4
    uint32_t nSizeImage = 0;      // as in the file, or computed when it held 0
    uint32_t nClrUsed = 0;        // as in the file (0 for the old header)
};

constexpr uint32_t kBmpRgb = 0;
constexpr uint32_t kBmpRle8 = 1;
constexpr uint32_t kBmpRle4 = 2;

// A decoded picture: its header, its colour table and its pixels.
struct CBmpImage {
    CBmpHeader header;
    std::vector<uint32_t> colours; // 0xFFRRGGBB, one per colour-table entry
    // nWidth x nHeight pixels, 0xAARRGGBB, rows from the top down; opaque,
    // except pixels that run-length data leaves unset (alpha 0).
    std::vector<uint32_t> pixels;

    int Width() const { return header.nWidth; }
    int Height() const { return header.nHeight; }
    uint32_t Pixel(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(header.nWidth) + static_cast<size_t>(x)];
    }
};

// Bounds that keep a hostile file from costing more than a real picture:
// no side beyond 32767 pixels and no more than 16 Mi pixels in all (a
// full page at 300 dots per inch is about 8 Mi).
constexpr int32_t kBmpMaxSide = 32767;
constexpr int64_t kBmpMaxPixels = int64_t(1) << 24;
// A file larger than this is not read at all.
constexpr int64_t kBmpMaxFileBytes = int64_t(128) * 1024 * 1024;

// Windows bitmaps of 1, 4, 8 or 24 bits per pixel, uncompressed or with
// run-length compression (RLE8 at 8, RLE4 at 4 bits), with a 40-byte or an
// old 12-byte header and an optional 14-byte file header. Anything else is
// refused: false, with a short reason in `reason` and `image` emptied.
bool ReadBmpBytes(const std::string& bytes, CBmpImage& image, std::string& reason);
bool ReadBmpFile(const std::string& path, CBmpImage& image, std::string& reason);
