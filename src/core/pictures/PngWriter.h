#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture as 8-bit RGB rows, top row first: what the PNG encoder takes.
struct RgbImage {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> rgb; // nWidth x nHeight x 3 bytes
};

// The image as the bytes of a PNG file (8-bit RGB, no interlace). Empty
// when the image is empty or its pixels do not match its size. `smallest`
// false packs fast instead, for pictures made by the hundred.
std::string EncodePng(const RgbImage& image, bool smallest = true);
