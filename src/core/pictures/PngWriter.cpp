/*
 * Turns rows of RGB pixels into the bytes of a PNG file, held in one string. EncodePng checks the
 * pixels against the picture's size, puts a filter byte before each row and packs the result with
 * zlib in a single call. PutChunk then frames the header, the packed rows and the end mark, with
 * numbers written high byte first.
 */
#include "core/pictures/PngWriter.h"

#include <zlib.h>

namespace {

void PutBig32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// Length, type, data, and the CRC over type and data.
void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    PutBig32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::string EncodePng(const RgbImage& image, bool smallest)
{
    if (image.nWidth <= 0 || image.nHeight <= 0) return {};
    const size_t stride = static_cast<size_t>(image.nWidth) * 3;
    // Dividing avoids a product of stride and height that could overflow. A 2 x 2 picture has
    // stride 6 and needs 12 bytes; 13 bytes also divide to 2, so the remainder is tested as well.
    if (image.rgb.size() / stride != static_cast<size_t>(image.nHeight) || image.rgb.size() % stride != 0) return {};

    // Every row starts with filter type 0 (none).
    std::string raw;
    raw.reserve((stride + 1) * static_cast<size_t>(image.nHeight));
    for (int y = 0; y < image.nHeight; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(image.rgb.data()) + stride * static_cast<size_t>(y), stride);
    }
    // The most compress2 can write for this input; the call then lowers packedSize to what it
    // used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), smallest ? Z_BEST_COMPRESSION : Z_BEST_SPEED) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string header;
    PutBig32(header, static_cast<uint32_t>(image.nWidth));
    PutBig32(header, static_cast<uint32_t>(image.nHeight));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, filter 0, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", std::string());
    return png;
}
