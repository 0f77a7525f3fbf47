// The PNG and base64 encoders behind pictures embedded in exports. The PNG
// is taken apart again here (chunks, CRCs, inflated rows), so a fault in
// any layer shows.
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/common/Base64.h"
#include "core/pictures/PngWriter.h"

namespace {

uint32_t Big32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint8_t(s[at + 3]);
}

struct Chunk {
    std::string type, data;
};

// The chunks of a PNG file; fails the test on a bad signature or CRC.
std::vector<Chunk> Chunks(const std::string& png)
{
    std::vector<Chunk> chunks;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Big32(png, at);
        Chunk c{png.substr(at + 4, 4), png.substr(at + 8, length)};
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        EXPECT_EQ(Big32(png, at + 8 + length), uint32_t(crc)) << c.type;
        chunks.push_back(c);
        at += 12 + length;
    }
    return chunks;
}

} // namespace

TEST(PngWriter, RowsComeBackThroughInflate)
{
    RgbImage image;
    image.nWidth = 3;
    image.nHeight = 2;
    image.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<Chunk> chunks = Chunks(EncodePng(image));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, std::string("\0\0\0\3\0\0\0\2\x08\x02\0\0\0", 13));
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());

    std::string raw(2 * (1 + 9), '\xff');
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                         reinterpret_cast<const Bytef*>(chunks[1].data.data()), chunks[1].data.size()),
              Z_OK);
    ASSERT_EQ(size, raw.size());
    // Filter byte 0, then the row as given, top row first.
    EXPECT_EQ(raw, std::string("\0\xff\0\0\0\xff\0\0\0\xff\0\1\2\3\4\5\6\7\x08\x09", 20));
}

TEST(PngWriter, RefusesAnImageThatDoesNotMatchItsSize)
{
    const RgbImage cases[] = {
        {0, 1, {}},
        {1, 0, {}},
        {-1, 1, {1, 2, 3}},
        {2, 1, {1, 2, 3}},          // one pixel short
        {1, 1, {1, 2, 3, 4, 5, 6}}, // one pixel over
    };
    for (const RgbImage& image : cases)
        EXPECT_TRUE(EncodePng(image).empty()) << image.nWidth << " x " << image.nHeight << ", " << image.rgb.size();
}

TEST(Base64, KnownVectors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\0", 3), "//4A"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(EncodeBase64(in), out) << in;
}
