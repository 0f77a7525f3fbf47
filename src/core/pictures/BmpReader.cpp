/*
 * Decodes the bytes of a Windows bitmap into 0xAARRGGBB pixels stored from the top row down. One
 * decoder runs per picture: it reads the headers into the image, checks them against the limits,
 * then loads the colour table and lastly the pixels, either as plain rows or as run-length data.
 * That order matters, since later steps trust the sizes, depth and row stride settled by the
 * check. The first failure stops the chain with a reason, and the caller gets an emptied image.
 */
#include "core/pictures/BmpReader.h"

#include <algorithm>
#include <new>

#include "core/common/FileUtil.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
// Run-length data may skip pixels (a delta, an early end of line or of the
// picture); on paper they stay unpainted, so they are left transparent.
constexpr uint32_t kUnset = 0x00000000u;

// Little-endian: the bytes 34 12 (hex) give 0x1234. Nothing is checked here, so callers first make
// sure with Has that the bytes exist.
uint16_t U16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

uint32_t U32(const std::string& b, size_t at)
{
    // Both halves are widened before the shift, so a high half of 0x8000 or more does not shift
    // into the sign bit of an int.
    return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}

class CBmpDecoder {
public:
    CBmpDecoder(const std::string& bytes, CBmpImage& image) : m_bytes(bytes), m_image(image) {}

    bool Decode()
    {
        size_t pos = 0;
        return ReadFileHeader(pos) && ReadInfoHeader(pos) && CheckPicture() && ReadColours(pos) &&
               ReadPixels(pos);
    }
    const std::string& Reason() const { return m_reason; }

private:
    bool Fail(const std::string& reason)
    {
        m_reason = reason;
        return false;
    }
    // The position is compared first so that the subtraction cannot wrap. With 100 bytes and pos
    // 98, a count of 2 fits and 3 does not.
    bool Has(size_t pos, uint64_t count) const { return pos <= m_bytes.size() && count <= m_bytes.size() - pos; }

    bool ReadFileHeader(size_t& pos)
    {
        CBmpHeader& h = m_image.header;
        // Bytes without the "BM" mark are not refused: pos stays 0 and they are read as a picture
        // that starts directly with its bitmap header.
        if (m_bytes.size() < 2 || m_bytes[0] != 'B' || m_bytes[1] != 'M') return true;
        if (!Has(0, 14)) return Fail("the file header is incomplete");
        h.bFileHeader = true;
        h.nPixelOffset = U32(m_bytes, 10);
        pos = 14;
        return true;
    }

    bool ReadInfoHeader(size_t& pos)
    {
        CBmpHeader& h = m_image.header;
        if (!Has(pos, 4)) return Fail("the bitmap header is incomplete");
        h.nHeaderSize = U32(m_bytes, pos);
        if (h.nHeaderSize != 40 && h.nHeaderSize != 12)
            return Fail("a bitmap header of " + std::to_string(h.nHeaderSize) + " bytes is not supported");
        if (!Has(pos, h.nHeaderSize)) return Fail("the bitmap header is incomplete");
        if (h.nHeaderSize == 40) {
            // Read as signed, so a height stored as negative (rows from the top down) stays
            // negative and CheckPicture refuses it.
            h.nWidth = static_cast<int32_t>(U32(m_bytes, pos + 4));
            h.nHeight = static_cast<int32_t>(U32(m_bytes, pos + 8));
            h.nPlanes = U16(m_bytes, pos + 12);
            h.nBitCount = U16(m_bytes, pos + 14);
            h.nCompression = U32(m_bytes, pos + 16);
            h.nSizeImage = U32(m_bytes, pos + 20);
            h.nClrUsed = U32(m_bytes, pos + 32);
        } else {
            // The old header holds 16-bit sizes and has no further fields; compression, image size
            // and colour count keep their 0 from the fresh image.
            h.nWidth = U16(m_bytes, pos + 4);
            h.nHeight = U16(m_bytes, pos + 6);
            h.nPlanes = U16(m_bytes, pos + 8);
            h.nBitCount = U16(m_bytes, pos + 10);
        }
        pos += h.nHeaderSize;
        return true;
    }

    bool CheckPicture()
    {
        CBmpHeader& h = m_image.header;
        // Everything after this converts the sizes to size_t and allocates by them, so zero,
        // negative and huge values must be stopped here.
        if (h.nWidth <= 0 || h.nHeight <= 0) return Fail("the width and height must be positive");
        if (h.nWidth > kBmpMaxSide || h.nHeight > kBmpMaxSide ||
            int64_t(h.nWidth) * h.nHeight > kBmpMaxPixels)
            return Fail("the picture is too large");
        if (h.nBitCount != 1 && h.nBitCount != 4 && h.nBitCount != 8 && h.nBitCount != 24)
            return Fail(std::to_string(h.nBitCount) + " bits per pixel are not supported");
        // Each run-length kind is tied to its own depth, which lets ReadRuns tell nibbles from
        // bytes by the compression alone.
        if (h.nCompression != kBmpRgb && !(h.nCompression == kBmpRle8 && h.nBitCount == 8) &&
            !(h.nCompression == kBmpRle4 && h.nBitCount == 4))
            return Fail("compression " + std::to_string(h.nCompression) + " at " + std::to_string(h.nBitCount) +
                        " bits per pixel is not supported");
        // Rows are padded to 32 bits. A width of 3 at 24 bits is 72 bits: (72 + 31) / 32 * 4 = 12
        // bytes, of which 9 are used.
        m_nStride = (uint64_t(h.nWidth) * h.nBitCount + 31) / 32 * 4;
        if (h.nSizeImage == 0) h.nSizeImage = static_cast<uint32_t>(m_nStride * uint64_t(h.nHeight));
        return true;
    }

    bool ReadColours(size_t& pos)
    {
        const CBmpHeader& h = m_image.header;
        // A colour count of 0 means a full table: 2, 16 or 256 entries, and none at 24 bits. The
        // count is 64-bit and checked against the file before the resize, so an absurd one is
        // refused instead of allocated.
        const uint64_t count = h.nClrUsed ? h.nClrUsed : h.nBitCount <= 8 ? 1u << h.nBitCount : 0;
        // Entries are blue, green, red; those of the 40-byte header have a fourth byte, which is
        // skipped.
        const size_t entry = h.nHeaderSize == 12 ? 3 : 4;
        if (!Has(pos, count * entry)) return Fail("the colour table runs past the end of the file");
        m_image.colours.resize(static_cast<size_t>(count));
        for (auto& colour : m_image.colours) {
            const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + pos);
            colour = kOpaque | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            pos += entry;
        }
        return true;
    }

    bool ReadPixels(size_t pos)
    {
        const CBmpHeader& h = m_image.header;
        // Without a file header the pixels follow the colour table directly, where pos already
        // stands.
        if (h.bFileHeader) pos = h.nPixelOffset;
        if (pos > m_bytes.size()) return Fail("the pixel data begins past the end of the file");
        try {
            m_image.pixels.assign(size_t(h.nWidth) * size_t(h.nHeight), h.nCompression == kBmpRgb ? kOpaque : kUnset);
        } catch (const std::bad_alloc&) {
            return Fail("not enough memory for the picture");
        }
        if (h.nCompression == kBmpRgb) return ReadRows(pos);
        // The image size of a compressed picture is the size of its data.
        const size_t end = pos + static_cast<size_t>(std::min<uint64_t>(h.nSizeImage, m_bytes.size() - pos));
        // The end is cut to the bytes present, so ReadRuns need only compare against it.
        return ReadRuns(pos, end);
    }

    uint32_t Colour(unsigned index) const
    {
        // A table may be shorter than the depth allows; an index beyond it becomes opaque black.
        return index < m_image.colours.size() ? m_image.colours[index] : kOpaque;
    }
    // Pixel x of row y counted from the bottom.
    uint32_t& At(int x, int y)
    {
        // The stored rows run the other way: in a picture 10 rows high, y 0 lands in row 9.
        // Callers keep x and y inside the picture.
        const CBmpHeader& h = m_image.header;
        return m_image.pixels[size_t(h.nHeight - 1 - y) * size_t(h.nWidth) + size_t(x)];
    }
    unsigned Byte(size_t at) const { return static_cast<unsigned char>(m_bytes[at]); }

    bool ReadRows(size_t pos)
    {
        const CBmpHeader& h = m_image.header;
        // One check covers all rows with their padding, so the loops below read without further
        // tests.
        if (!Has(pos, m_nStride * uint64_t(h.nHeight))) return Fail("the pixel data is shorter than the picture");
        for (int y = 0; y < h.nHeight; ++y, pos += static_cast<size_t>(m_nStride)) {
            for (int x = 0; x < h.nWidth; ++x) {
                uint32_t& out = At(x, y);
                switch (h.nBitCount) {
                case 24: {
                    const size_t p = pos + size_t(x) * 3;
                    out = kOpaque | Byte(p + 2) << 16 | Byte(p + 1) << 8 | Byte(p);
                    break;
                }
                case 8: out = Colour(Byte(pos + size_t(x))); break;
                // The high nibble is the left pixel: 0x5A gives 5 at an even x and 10 at the odd x
                // after it.
                case 4: out = Colour(Byte(pos + size_t(x) / 2) >> (x % 2 ? 0 : 4) & 0xF); break;
                // The highest bit is the leftmost pixel: x 10 is bit 5 of the row's second byte.
                default: out = Colour(Byte(pos + size_t(x) / 8) >> (7 - x % 8) & 1); break;
                }
            }
        }
        return true;
    }

    // RLE8 and RLE4: (count, value) runs, and escapes after a count of 0:
    // 0 end of line, 1 end of picture, 2 a move right and up, 3 and more
    // that many pixels given one by one, padded to a 16-bit boundary.
    // Some writers run on into the row's padding, as if encoding the stored
    // row: those pixels are dropped; a run past the padded row is refused.
    bool ReadRuns(size_t pos, size_t end)
    {
        const CBmpHeader& h = m_image.header;
        const bool rle4 = h.nCompression == kBmpRle4;
        int x = 0, y = 0;
        // Each step checks the length before it moves pos, so pos never passes end and this
        // unsigned difference cannot wrap.
        while (end - pos >= 2) {
            const unsigned count = Byte(pos), value = Byte(pos + 1);
            pos += 2;
            if (count > 0) {
                // Room allows x to go into the padding, which is why the loop still tests x
                // against the width before it stores. In RLE4 the two nibbles alternate, high one
                // first: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
                if (!Room(x, y, count)) return false;
                for (unsigned i = 0; i < count; ++i, ++x)
                    if (x < h.nWidth) At(x, y) = Colour(rle4 ? (i % 2 ? value & 0xF : value >> 4) : value);
            } else if (value == 0) {
                x = 0;
                // y may equal the height, as after an end of line on the last row; only a run that
                // starts there is refused, by Room.
                if (++y > h.nHeight) return Fail("an end of line runs past the end of the picture");
            } else if (value == 1) {
                return true;
            } else if (value == 2) {
                if (end - pos < 2) return Fail("a move runs past the end of the data");
                x += static_cast<int>(Byte(pos));
                y += static_cast<int>(Byte(pos + 1));
                pos += 2;
                // Checked after every move, so x and y stay small however many moves follow each
                // other.
                if (x > RowPixels() || y > h.nHeight) return Fail("a move runs past the end of the picture");
            } else {
                // Five RLE4 pixels take 3 bytes and are padded to 4; four RLE8 pixels take 4 and
                // need no padding.
                const size_t bytes = rle4 ? (value + 1) / 2 : value;
                const size_t padded = bytes + bytes % 2;
                if (end - pos < padded) return Fail("a run runs past the end of the data");
                if (!Room(x, y, value)) return false;
                for (unsigned i = 0; i < value; ++i, ++x)
                    if (x < h.nWidth) At(x, y) = Colour(rle4 ? Byte(pos + i / 2) >> (i % 2 ? 0 : 4) & 0xF : Byte(pos + i));
                pos += padded;
            }
        }
        // Data that stops without the end mark leaves the rest unset.
        return true;
    }
    bool Room(int x, int y, unsigned count)
    {
        const CBmpHeader& h = m_image.header;
        if (y >= h.nHeight) return Fail("a run runs past the end of the picture");
        // At 8 bits a width of 5 has a stride of 8, so from x 5 a run of 3 still fits and one of 4
        // does not.
        if (uint64_t(x) + count > uint64_t(RowPixels())) return Fail("a run runs past the end of a row");
        return true;
    }
    // Pixels in a row with its padding.
    int RowPixels() const { return static_cast<int>(m_nStride * 8 / m_image.header.nBitCount); }

    // Both are references: the caller's bytes and image must outlive the decoder.
    const std::string& m_bytes;
    CBmpImage& m_image;
    uint64_t m_nStride = 0;
    std::string m_reason;
};

} // namespace

bool ReadBmpBytes(const std::string& bytes, CBmpImage& image, std::string& reason)
{
    image = CBmpImage();
    CBmpDecoder decoder(bytes, image);
    if (decoder.Decode()) return true;
    reason = decoder.Reason();
    // A failed decode may have filled in the header or some pixels; none of it may reach the
    // caller.
    image = CBmpImage();
    return false;
}

bool ReadBmpFile(const std::string& path, CBmpImage& image, std::string& reason)
{
    // Emptied here too, because a file that cannot be read never gets to ReadBmpBytes.
    image = CBmpImage();
    std::string bytes, error;
    switch (FileUtil::ReadFile(path, bytes, kBmpMaxFileBytes, &error)) {
    case FileUtil::ReadResult::Ok: return ReadBmpBytes(bytes, image, reason);
    case FileUtil::ReadResult::Missing: reason = "the file does not exist"; return false;
    case FileUtil::ReadResult::TooLarge: reason = "the file is too large"; return false;
    case FileUtil::ReadResult::Failed: break;
    }
    reason = error.empty() ? "the file cannot be read" : error;
    return false;
}
