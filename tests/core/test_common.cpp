/*
 * Checks the small shared helpers: Windows-1252 and UTF-8 conversion, the pseudo-random sequence,
 * length-prefixed strings in an archive, path helpers, and file replacement that keeps the old
 * contents when it fails. The conversion and archive tests go out and back, so both directions
 * must change together. Three of the file tests also list the names left in their temporary
 * directory, which shows up a temporary file that was not removed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/common/CQdArchive.h"
#include "core/common/CQdRandom.h"
#include "core/common/Cp1252.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"

TEST(Cp1252, EveryByteRoundTrips)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. Windows-1252 leaves five byte values without a character, and those must come back
    // unchanged too.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Cp1252::FromUtf8(Cp1252::ToUtf8(all), back));
    EXPECT_EQ(all, back);
}

TEST(Cp1252, ConvertsTheCharactersTeachersType)
{
    struct Case { std::string bytes, utf8; } cases[] = {
        {"caf\xE9", "caf\xC3\xA9"},            // é
        {"\x80", "\xE2\x82\xAC"},              // euro sign
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\x96", "\xE2\x80\x93"},              // en dash
        {"H2O", "H2O"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.utf8, Cp1252::ToUtf8(c.bytes));
        std::string back;
        ASSERT_TRUE(Cp1252::FromUtf8(c.utf8, back));
        EXPECT_EQ(c.bytes, back);
    }
}

TEST(Cp1252, RefusesWhatTheCodePageCannotHold)
{
    // `bad` holds the whole character when it is well formed but has no place in the code page,
    // and just the first byte when the sequence is not valid UTF-8. ED A0 80 would be the
    // surrogate U+D800 and F4 90 80 80 would be U+110000.
    struct Case { std::string utf8, bad; } cases[] = {
        {"\xCE\xB1-helix", "\xCE\xB1"},        // Greek alpha
        {"ok \xE2\x86\x92 arrow", "\xE2\x86\x92"},
        {"broken \xC3", "\xC3"},               // cut-off sequence
        // Only the shortest form is UTF-8: overlong NUL and periods,
        // surrogates and code points past U+10FFFF are refused.
        {"a\xC0\x80" "b", "\xC0"},
        {"x\xC0\xAE", "\xC0"},
        {"x\xE0\x80\xAE", "\xE0"},
        {"x\xF0\x80\x80\xAE", "\xF0"},
        {"x\xC1\xBF", "\xC1"},
        {"x\xED\xA0\x80", "\xED"},
        {"x\xF4\x90\x80\x80", "\xF4"},
        {"x\xF8\x88\x80\x80\x80", "\xF8"},
    };
    for (const auto& c : cases) {
        std::string out, bad;
        EXPECT_FALSE(Cp1252::FromUtf8(c.utf8, out, &bad)) << c.utf8;
        EXPECT_EQ(c.bad, bad);
    }
}

TEST(CQdRandom, FollowsTheClassicSequence)
{
    // The C runtime's rand() after srand(1) and srand(12345).
    CQdRandom r(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(e, r.Next());
    r.Seed(12345);
    EXPECT_EQ(7584, r.Next());
    EXPECT_EQ(19164, r.Next());
}

TEST(CQdArchive, StringPrefixesFollowTheLength)
{
    // A length below 255 is one byte. From 255 on, FF marks a 16-bit length, low byte first, so
    // 300 is FF 2C 01. The value FFFF in that place marks a 32-bit length, which is why 65535
    // already needs the longest form: FF, FF FF, FF FF 00 00.
    struct Case { size_t length; std::string prefix; } cases[] = {
        {0, std::string("\x00", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {300, "\xFF\x2C\x01"},
        {65535, std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00", 7)},
    };
    for (const auto& c : cases) {
        CQdArchive out;
        const std::string text(c.length, 'x');
        out.WriteString(text);
        EXPECT_EQ(c.prefix, out.Data().substr(0, c.prefix.size())) << c.length;
        EXPECT_EQ(c.prefix.size() + c.length, out.Data().size());
        CQdArchive in(out.Data());
        std::string back;
        ASSERT_TRUE(in.ReadString(back));
        EXPECT_EQ(text, back);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(CQdArchive, ShortReadsReportTheEnd)
{
    // The literal is split because the letters abc would be read as part of the hex escape. After
    // the failed string a two-byte read fails as well, though three characters followed the
    // prefix, and both targets keep their old values.
    CQdArchive in(std::string("\x05" "abc", 4)); // claims five characters, holds three
    std::string s = "kept";
    EXPECT_FALSE(in.ReadString(s));
    EXPECT_EQ("kept", s);
    EXPECT_TRUE(in.HitEnd());
    int16_t v = 7;
    EXPECT_FALSE(in.ReadInt16(v));
    EXPECT_EQ(7, v);

    CQdArchive neg(std::string("\xFE\xFF", 2));
    ASSERT_TRUE(neg.ReadInt16(v));
    EXPECT_EQ(-2, v);
}

TEST(SafeFileWriter, ReplacesTheTargetAndKeepsItsMode)
{
    CTempDir dir;
    const std::string path = dir / "MATH.idx";
    WriteBytes(path, "old");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
    ASSERT_TRUE(CSafeFileWriter::Write(path, "new contents"));
    EXPECT_EQ("new contents", ReadBytes(path));
    struct stat st{};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);
    EXPECT_EQ(std::vector<std::string>{"MATH.idx"}, AllNames(dir.Dir())); // no temporary left
}

TEST(SafeFileWriter, WritesThroughASymbolicLink)
{
    CTempDir dir;
    WriteBytes(dir / "real.idx", "old");
    ASSERT_EQ(0, ::symlink("real.idx", (dir / "link.idx").c_str()));
    ASSERT_TRUE(CSafeFileWriter::Write(dir / "link.idx", "new"));
    EXPECT_EQ("new", ReadBytes(dir / "real.idx"));
    struct stat st{};
    // lstat looks at the link itself, where stat would follow it and report real.idx.
    ASSERT_EQ(0, ::lstat((dir / "link.idx").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(SafeFileWriter, FailuresLeaveTheOldFileWhole)
{
    CTempDir dir;
    ::mkdir((dir / "adir").c_str(), 0755);
    std::string error;
    EXPECT_EQ(CSafeFileWriter::Result::CannotCreate, CSafeFileWriter::WriteEx(dir / "adir", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CSafeFileWriter::Result::CannotCreate, CSafeFileWriter::WriteEx(dir / "missing/x.idx", "x"));

    // A full disk, as a file-size limit: the write fails part way.
    const std::string path = dir / "big.001";
    const std::string old(100, 'o');
    WriteBytes(path, old);
    CSafeFileWriter::Result result;
    {
        // The limit lies between the 100 old bytes and the 10000 new ones, so the write starts and
        // then fails. The object lives for this block alone; the result is kept outside so the
        // checks run after it is gone.
        CFileSizeLimit full(4096);
        result = CSafeFileWriter::WriteEx(path, std::string(10000, 'n'));
    }
    EXPECT_EQ(CSafeFileWriter::Result::WriteFailed, result);
    EXPECT_EQ(old, ReadBytes(path));
    EXPECT_EQ((std::vector<std::string>{"adir", "big.001"}), AllNames(dir.Dir())); // no temporary left
}

TEST(FileUtil, ExtensionsAndCaseFreeComparison)
{
    EXPECT_EQ(".001", FileUtil::ExtensionOf("/tmp/MY.TST/MATH.001"));
    EXPECT_EQ("", FileUtil::ExtensionOf("/tmp/README"));
    EXPECT_TRUE(FileUtil::EqualsNoCase("/a/Math", "/A/MATH"));
    EXPECT_FALSE(FileUtil::EqualsNoCase("/a/Math", "/a/Mat"));
}

TEST(SafeFileWriter, NamesAsLongAsTheFileSystemAllows)
{
    CTempDir dir;
    const std::string name = std::string(251, 'n') + ".idx"; // 255 bytes, the longest a name may be
    // A temporary name made by adding to this one would pass 255 bytes and could not be created,
    // so the writer has to use one that fits.
    EXPECT_EQ(CSafeFileWriter::Result::Ok, CSafeFileWriter::WriteEx(dir / name, "index"));
    EXPECT_EQ("index", ReadBytes(dir / name));
    EXPECT_EQ(CSafeFileWriter::Result::Ok, CSafeFileWriter::CopyEx(dir / name, dir / (name.substr(0, 251) + ".001")));
    EXPECT_EQ(2u, AllNames(dir.Dir()).size());
}
