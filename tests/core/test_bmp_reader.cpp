/*
 * Checks the BMP reader against files built in memory. BmpFile describes a picture and Bytes()
 * turns it into file bytes; ReadBmpBytes must then give the same pixels back as opaque colours,
 * top row first, or refuse with an exact reason. Pattern makes the input and Expected works out
 * the answer from the same BmpFile, so the two must agree on what a pixel value means. The later
 * tests write run-length data by hand, damage files and cut one at each length.
 */
#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "core/pictures/BmpReader.h"

namespace {

// A row ends on a 4-byte boundary: 5 pixels take 1, 3, 5 or 15 bytes at 1, 4, 8 or 24 bits and are
// padded to 4, 4, 8 and 16.
constexpr int kW = 5; // odd, so every bit count pads its rows
constexpr int kH = 3;

// A 5 x 3 picture whose pixels differ by row and column, in `colours`
// colours (or in 24-bit colour when `colours` is 0).
BmpFile Pattern(int bits, int colours)
{
    // A pixel holds a palette index when there is a palette, and the colour itself at 24 bits. The
    // largest colour, at x = 4 and y = 2, is 0x50A0F0 + 0x505050 = 0xA0F140, so no sum leaves the
    // low 24 bits. Expected relies on that when it ORs in the alpha byte.
    BmpFile f;
    f.width = kW;
    f.height = kH;
    f.bits = bits;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            f.pixels.push_back(colours ? static_cast<uint32_t>((x + 2 * y) % colours)
                                       : static_cast<uint32_t>(0x102030 * (x + 1) + 0x010101 * y * 40));
    // The mask is needed from entry 14 on, where the sum passes 0xFFFFFF and would spill into the
    // byte above the colour.
    for (int i = 0; i < colours; ++i) f.palette.push_back(static_cast<uint32_t>(0x0A141E + 0x123456 * i) & 0xFFFFFF);
    return f;
}

// What the reader must give for `f`: opaque colours, top-down.
std::vector<uint32_t> Expected(const BmpFile& f)
{
    std::vector<uint32_t> out;
    // At 24 bits the palette is passed over even when it has entries, as in the last accepted
    // kind. At the lower depths each value must be below the palette's size, since the lookup has
    // no range check.
    for (uint32_t v : f.pixels) out.push_back(0xFF000000u | (f.bits == 24 ? v : f.palette[v]));
    return out;
}

struct Kind {
    const char* name;
    BmpFile file;
};

std::vector<Kind> AcceptedKinds()
{
    std::vector<Kind> kinds;
    const struct { int bits, colours; } depths[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}};
    for (auto d : depths) {
        const std::string bits = std::to_string(d.bits);
        BmpFile f = Pattern(d.bits, d.colours);
        // push_back copies f, so the changes below make new kinds and leave those already stored
        // alone. The file header is turned back on before the old header is tried, and then both
        // are changed together.
        kinds.push_back({"file header, 40-byte header", f});
        f.fileHeader = false;
        kinds.push_back({"no file header", f});
        f.fileHeader = true;
        f.oldHeader = true;
        kinds.push_back({"old 12-byte header, 3-byte colours", f});
        f.fileHeader = false;
        kinds.push_back({"old header without file header", f});
        f = Pattern(d.bits, d.colours);
        f.writeSizeImage = false;
        kinds.push_back({"image size 0", f});
    }
    // The indices are taken modulo 4, so they stay inside a table that holds 4 colours where 8
    // bits could address 256.
    BmpFile shortTable = Pattern(8, 4);
    shortTable.clrUsed = 4;
    kinds.push_back({"8 bits, 4 colours used", shortTable});
    BmpFile tableAt24 = Pattern(24, 0);
    tableAt24.palette = {0xFF0000, 0x00FF00};
    tableAt24.clrUsed = 2;
    kinds.push_back({"24 bits with a colour table", tableAt24});
    return kinds;
}

} // namespace

TEST(BmpReader, EveryAcceptedKindDecodes)
{
    for (const auto& kind : AcceptedKinds()) {
        const std::string what = std::string(kind.name) + " at " + std::to_string(kind.file.bits) + " bits";
        CBmpImage image;
        std::string reason;
        ASSERT_TRUE(ReadBmpBytes(kind.file.Bytes(), image, reason)) << what << ": " << reason;
        EXPECT_EQ(kW, image.Width()) << what;
        EXPECT_EQ(kH, image.Height()) << what;
        EXPECT_EQ(kind.file.bits, image.header.nBitCount) << what;
        EXPECT_EQ(kind.file.fileHeader, image.header.bFileHeader) << what;
        EXPECT_EQ(kind.file.oldHeader ? 12u : 40u, image.header.nHeaderSize) << what;
        EXPECT_EQ(kBmpRgb, image.header.nCompression) << what;
        // The computed size when the file gives none: padded rows.
        EXPECT_EQ((kW * static_cast<uint32_t>(kind.file.bits) + 31) / 32 * 4 * kH, image.header.nSizeImage) << what;
        EXPECT_EQ(Expected(kind.file), image.pixels) << what;
    }
}

TEST(BmpReader, RunLengthPictures)
{
    // 4 x 3, rows written bottom up. Unset pixels are transparent.
    const uint32_t t = 0, a = 0xFF0000FF, b = 0xFF00FF00, c = 0xFFFF0000, d = 0xFF808080;
    struct Case {
        const char* name;
        int bits;
        uint32_t compression;
        // Built with an explicit length, as a plain literal would end at its first zero byte. In
        // the move case, 01 01 draws b at column 0 of the bottom row, 00 02 02 01 goes from column
        // 1 to column 3 one row up, and 01 03 draws d there, which is pixel 7 counted from the
        // top.
        std::string runs;
        // A 4-pixel row at 4 bits takes 2 bytes and is padded to 4, which leaves room for 8
        // pixels. A run of 6 is therefore accepted and cut to 4, while the next test has a run of
        // 9 refused.
        std::vector<uint32_t> pixels; // top-down
    } cases[] = {
        {"RLE8: runs, end of line, absolute run with padding, end",
         8, kBmpRle8,
         std::string("\x04\x00", 2) + std::string("\x00\x00", 2) +         // bottom row: 4 x a
             std::string("\x00\x03\x01\x02\x03\x00", 6) +                   // b c d, one pad byte
             std::string("\x00\x00", 2) + std::string("\x02\x02\x00\x01", 4), // top: c c, end
         {c, c, t, t, b, c, d, t, a, a, a, a}},
        {"RLE8: a move right and up skips pixels",
         8, kBmpRle8,
         std::string("\x01\x01", 2) + std::string("\x00\x02\x02\x01", 4) + std::string("\x01\x03\x00\x01", 4),
         {t, t, t, t, t, t, t, d, b, t, t, t}},
        {"RLE8: data ending without the end mark",
         8, kBmpRle8, std::string("\x02\x01", 2), {t, t, t, t, t, t, t, t, b, b, t, t}},
        {"RLE4: alternating runs and an absolute run",
         4, kBmpRle4,
         std::string("\x04\x12", 2) + std::string("\x00\x00", 2) +     // b c b c
             std::string("\x00\x03\x30\x10", 4) + std::string("\x00\x01", 2), // d a b
         {t, t, t, t, d, a, b, t, b, c, b, c}},
        {"RLE4: runs into the row's padding are cut at the width",
         4, kBmpRle4,
         std::string("\x06\x12", 2) + std::string("\x00\x00", 2) + std::string("\x00\x05\x33\x33\x30\x00", 6) +
             std::string("\x00\x01", 2),
         {t, t, t, t, d, d, d, d, b, c, b, c}},
    };
    for (const auto& k : cases) {
        BmpFile f;
        f.width = 4;
        f.height = 3;
        f.bits = k.bits;
        f.compression = k.compression;
        f.palette = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
        f.clrUsed = 4;
        f.runs = k.runs;
        CBmpImage image;
        std::string reason;
        ASSERT_TRUE(ReadBmpBytes(f.Bytes(), image, reason)) << k.name << ": " << reason;
        EXPECT_EQ(k.compression, image.header.nCompression) << k.name;
        EXPECT_EQ(k.pixels, image.pixels) << k.name;
    }
}

TEST(BmpReader, RefusedAndHostileFiles)
{
    auto rle = [](const std::string& runs, int bits = 8) {
        BmpFile f;
        f.width = 4;
        f.height = 2;
        f.bits = bits;
        f.compression = bits == 8 ? kBmpRle8 : kBmpRle4;
        f.palette = {0, 0xFFFFFF};
        f.clrUsed = 2;
        f.runs = runs;
        return f.Bytes();
    };
    auto with = [](BmpFile f, auto change) {
        change(f);
        return f.Bytes();
    };
    const BmpFile plain = Pattern(24, 0);
    std::string shortData = plain.Bytes();
    shortData.pop_back();
    std::string lyingOffset = plain.Bytes();
    lyingOffset.replace(10, 4, Le32(0xFFFFFFF0u));
    std::string header108 = plain.Bytes();
    header108.replace(14, 4, Le32(108));
    // The reasons are compared word for word, so a changed message needs a changed case here.
    // 0x40000000 colours of 4 bytes make 2^32 bytes, which wraps to 0 in 32-bit arithmetic. A side
    // of 30000 is under the limit of 32767, so that case rests on the product.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty file", "", "the bitmap header is incomplete"},
        {"file header alone", "BM" + std::string(12, '\0'), "the bitmap header is incomplete"},
        {"cut file header", "BM\x10", "the file header is incomplete"},
        {"cut bitmap header", plain.Bytes().substr(0, 30), "the bitmap header is incomplete"},
        {"108-byte header", header108, "a bitmap header of 108 bytes is not supported"},
        {"16 bits per pixel", with(plain, [](BmpFile& f) { f.bits = 16; f.runs = "x"; }),
         "16 bits per pixel are not supported"},
        {"32 bits per pixel", with(plain, [](BmpFile& f) { f.bits = 32; }), "32 bits per pixel are not supported"},
        {"zero width", with(plain, [](BmpFile& f) { f.width = 0; }), "the width and height must be positive"},
        {"top-down (negative height)", with(plain, [](BmpFile& f) { f.height = -3; f.pixels.clear(); }),
         "the width and height must be positive"},
        {"width x height past every limit", with(plain, [](BmpFile& f) { f.width = 30000; f.height = 30000; f.runs = "x"; }),
         "the picture is too large"},
        {"side past 32767", with(plain, [](BmpFile& f) { f.width = 0x7FFFFFFF; f.height = 1; f.runs = "x"; }),
         "the picture is too large"},
        {"bit fields compression", with(plain, [](BmpFile& f) { f.compression = 3; f.runs = "xx"; }),
         "compression 3 at 24 bits per pixel is not supported"},
        {"RLE8 at 4 bits", rle("\x00\x01", 4).replace(30, 4, Le32(kBmpRle8)),
         "compression 1 at 4 bits per pixel is not supported"},
        {"colour count past the table", with(Pattern(8, 256), [](BmpFile& f) { f.clrUsed = 0x40000000; }),
         "the colour table runs past the end of the file"},
        {"pixel data one byte short", shortData, "the pixel data is shorter than the picture"},
        {"pixel offset past the end", lyingOffset, "the pixel data begins past the end of the file"},
        {"run past a row", rle("\x05\x01"), "a run runs past the end of a row"},
        {"absolute run past a row", rle(std::string("\x02\x01\x00\x03\x01\x01\x01\x00", 8)),
         "a run runs past the end of a row"},
        {"run past the picture", rle(std::string("\x00\x00\x00\x00\x01\x01", 6)), "a run runs past the end of the picture"},
        {"end of line past the picture", rle(std::string("\x00\x00\x00\x00\x00\x00", 6)),
         "an end of line runs past the end of the picture"},
        {"move past the picture", rle(std::string("\x00\x02\x05\x00", 4)), "a move runs past the end of the picture"},
        {"move cut short", rle(std::string("\x00\x02\x01", 3)), "a move runs past the end of the data"},
        {"absolute run past the data", rle(std::string("\x00\x04\x01\x01", 4)), "a run runs past the end of the data"},
        {"RLE4 run past the padded row", rle("\x09\x11", 4), "a run runs past the end of a row"},
        {"move past the padded row", rle(std::string("\x00\x02\x09\x00", 4), 4), "a move runs past the end of the picture"},
    };
    for (const auto& c : cases) {
        CBmpImage image;
        // Old pixels are put in first, so the check for an empty picture shows that a refusal
        // clears what the caller passed in.
        image.pixels.assign(3, 1);
        std::string reason;
        EXPECT_FALSE(ReadBmpBytes(c.bytes, image, reason)) << c.name;
        EXPECT_EQ(c.reason, reason) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

TEST(BmpReader, EveryCutOfAFileIsReadOrRefusedCleanly)
{
    BmpFile f = Pattern(4, 16);
    const std::string whole = f.Bytes();
    // Each n leaves out at least the last byte, so every length must be refused, even one that
    // lacks nothing but row padding: 5 pixels at 4 bits fill 3 bytes of a 4-byte row.
    for (size_t n = 0; n < whole.size(); ++n) {
        CBmpImage image;
        std::string reason;
        EXPECT_FALSE(ReadBmpBytes(whole.substr(0, n), image, reason)) << n;
        EXPECT_FALSE(reason.empty()) << n;
    }
}

TEST(BmpReader, ReadsFromAPath)
{
    CTempDir dir;
    WriteBytes(dir / "map.bmp", Pattern(8, 256).Bytes());
    CBmpImage image;
    std::string reason;
    ASSERT_TRUE(ReadBmpFile(dir / "map.bmp", image, reason)) << reason;
    EXPECT_EQ(Expected(Pattern(8, 256)), image.pixels);
    EXPECT_FALSE(ReadBmpFile(dir / "none.bmp", image, reason));
    EXPECT_EQ("the file does not exist", reason);
    EXPECT_FALSE(ReadBmpFile(dir.Dir(), image, reason));
    EXPECT_FALSE(reason.empty());
}
