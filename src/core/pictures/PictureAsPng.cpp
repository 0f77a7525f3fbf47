/*
 * Converts a bitmap file to PNG bytes by decoding it, flattening the pixels to three-byte RGB and
 * encoding those.
 */
#include "core/pictures/PictureAsPng.h"

#include "core/pictures/BmpReader.h"
#include "core/pictures/PngWriter.h"

RgbImage BmpToRgb(const CBmpImage& image)
{
    RgbImage rgb;
    rgb.nWidth = image.Width();
    rgb.nHeight = image.Height();
    rgb.rgb.reserve(image.pixels.size() * 3);
    for (uint32_t p : image.pixels) {
        // RGB has no alpha, so unset pixels turn white here; otherwise their zero bytes would come
        // out black.
        if ((p >> 24) == 0) p = 0xFFFFFFFF;
        rgb.rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.rgb.push_back(static_cast<uint8_t>(p));
    }
    return rgb;
}

bool PictureAsPng(const std::string& path, std::string& png, std::string& reason)
{
    png.clear();
    CBmpImage image;
    if (!ReadBmpFile(path, image, reason)) return false;
    png = EncodePng(BmpToRgb(image));
    if (png.empty()) reason = "it cannot be converted to PNG";
    return !png.empty();
}
