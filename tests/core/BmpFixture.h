/*
 * Builds the bytes of a Windows bitmap from plain fields, so a test can set up each header variant
 * it needs. Bytes() joins the optional file header, the info header, the colour table and the
 * pixel data; the data comes from Rows() unless the test supplies its own in runs. Nothing checks
 * the fields against each other, so a test can also build a file whose parts disagree.
 */
#pragma once
// Windows bitmap files built in the tests, byte by byte.
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"

// Low half first: 0x00010002 becomes the bytes 02 00 01 00.
inline std::string Le32(uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

struct BmpFile {
    int width = 0;
    int height = 0;
    int bits = 24;
    // Top-down: colour-table indices, or 0xRRGGBB at 24 bits.
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> palette; // 0xRRGGBB
    bool fileHeader = true;
    bool oldHeader = false;        // 12 bytes, 3-byte colour entries
    uint32_t compression = 0;
    uint32_t clrUsed = 0;          // 0: the full table for the bit count
    bool writeSizeImage = true;    // false: 0 in the header
    std::string runs;              // pixel data as given (compressed, or hostile)

    // Rows from the bottom up, each padded to 4 bytes.
    std::string Rows() const
    {
        // A row is rounded up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) /
        // 32 gives 3 words, so 12 bytes.
        const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
        std::string out;
        for (int y = height - 1; y >= 0; --y) {
            std::string row(stride, '\0');
            for (int x = 0; x < width; ++x) {
                const uint32_t v = pixels[static_cast<size_t>(y * width + x)];
                const size_t at = static_cast<size_t>(x);
                switch (bits) {
                case 24:
                    row[at * 3] = static_cast<char>(v & 0xFF);
                    row[at * 3 + 1] = static_cast<char>(v >> 8 & 0xFF);
                    row[at * 3 + 2] = static_cast<char>(v >> 16 & 0xFF);
                    break;
                case 8: row[at] = static_cast<char>(v); break;
                // The left pixel of a pair takes the high half of the byte. The OR relies on the
                // row starting as zeros.
                case 4: row[at / 2] = static_cast<char>(row[at / 2] | v << (x % 2 ? 0 : 4)); break;
                // Any other depth is written as 1 bit, leftmost pixel in the top bit: x = 10 sets
                // bit 5 of byte 1.
                default: row[at / 8] = static_cast<char>(row[at / 8] | v << (7 - x % 8)); break;
                }
            }
            out += row;
        }
        return out;
    }

    std::string Bytes() const
    {
        // With compression set and runs left empty, the file has no pixel data at all.
        const std::string data = compression || !runs.empty() ? runs : Rows();
        std::string table;
        for (uint32_t c : palette) {
            table += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c >> 16 & 0xFF)};
            if (!oldHeader) table += '\0';
        }
        std::string info;
        if (oldHeader) {
            info = Le32(12) + Le16(width) + Le16(height) + Le16(1) + Le16(bits);
        } else {
            info = Le32(40) + Le32(static_cast<uint32_t>(width)) + Le32(static_cast<uint32_t>(height)) + Le16(1) +
                   Le16(bits) + Le32(compression) + Le32(writeSizeImage ? static_cast<uint32_t>(data.size()) : 0) +
                   Le32(2835) + Le32(2835) + Le32(clrUsed) + Le32(0);
        }
        // Counts from the start of the file: 14 + 40 + 8 = 62 for a new header with two colours.
        const uint32_t offset = static_cast<uint32_t>((fileHeader ? 14 : 0) + info.size() + table.size());
        std::string file;
        if (fileHeader)
            file = "BM" + Le32(static_cast<uint32_t>(offset + data.size())) + Le32(0) + Le32(offset);
        return file + info + table + data;
    }
};

// A plain 24-bit picture of one colour.
inline BmpFile SolidBmp(int width, int height, uint32_t rgb)
{
    BmpFile f;
    f.width = width;
    f.height = height;
    f.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), rgb);
    return f;
}
