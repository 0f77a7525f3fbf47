/*
 * Exercises saving, opening, copying and editing a test index against real files in a temporary
 * directory that each test makes for itself. MakeTest or WriteBytes puts the starting files in
 * place, a CQdIdxDoc or a free function acts on them, and the results are read back as raw bytes,
 * directory listings or a second document. Messages are checked through a RecordingPrompter, which
 * is never passed to the document: it collects them by existing, so it has to be constructed
 * before the call under test. The index format the tests rely on is a 52-byte title followed by
 * 60-byte section records.
 */
#include <cerrno>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

// Builds one index entry by hand, so the expected bytes don't depend on the writer being tested.
// The parts are two 16-bit numbers, a 51-byte title and a 5-byte extension: 2 + 2 + 51 + 5 = 60
// bytes.
std::string Record(int type, int count, const std::string& title, const std::string& ext)
{
    return Le16(type) + Le16(count) + Field(title, 51) + Field(ext, 5);
}

// Saves a test at dir/name.idx holding the given entries, each with a
// section file of its own.
void MakeTest(const CTempDir& dir, const std::string& name,
              const std::vector<std::pair<SectionType, std::string>>& sections)
{
    // The name may carry a relative directory, as in "real/BIO", because it is simply joined to
    // the temporary directory. That subdirectory must exist already.
    CQdIdxDoc doc;
    doc.OnNewDocument();
    doc.SetNameAndDirectory(name, dir.Dir());
    for (const auto& [type, ext] : sections) {
        // The text includes the extension, so sections of one test differ from each other, but the
        // same extension in two tests gives identical bytes. A test that must tell source from
        // target has to rewrite one of them.
        WriteBytes(dir / (name + ext), "question " + ext + "\r\nanswer\r\n");
        doc.AddSection(type, 1, "Section " + ext, ext);
    }
    // ASSERT_TRUE returns from this helper alone. The calling test is marked as failed but carries
    // on with its next statement.
    ASSERT_TRUE(doc.OnSaveDocument(dir / (name + ".idx")));
}

} // namespace

TEST(IndexFile, StoresTitlesAndRecordsByteForByte)
{
    CTempDir dir;
    RecordingPrompter prompter;
    // The lengths sit at the edges of the fields: 52 fills the test title, 51 fills a section
    // title with no byte left for a terminator, and 60 is nine too long and must be cut to 51.
    const std::string title52(52, 'T');
    const std::string title51(51, 'a'), title60(60, 'b');
    CQdIdxDoc doc;
    doc.OnNewDocument();
    doc.SetNameAndDirectory("MATH", dir.Dir());
    PageSetup ps = doc.GetPageSetup();
    ps.m_strTitle = title52;
    doc.SetPageSetup(ps);
    doc.AddSection(kMultipleChoice, 12, title51, ".001");
    doc.AddSection(kGroupAnswer, 0, title60, ".002");
    doc.AddSection(kEssay, 3, "Caf\xE9", ".010");
    ASSERT_TRUE(doc.OnSaveDocument(dir / "MATH.idx"));

    // The types are written as plain numbers (1, 5 and 0) so that renumbering the enumeration,
    // which would make existing index files unreadable, fails here.
    const std::string expected = title52 + Record(1, 12, title51, ".001") + Record(5, 0, std::string(51, 'b'), ".002") +
                                 Record(0, 3, "Caf\xE9", ".010");
    EXPECT_EQ(expected, ReadBytes(dir / "MATH.idx"));
    // One title and three records: 52 + 180 = 232 bytes, with no header, count or trailing data.
    EXPECT_EQ(52u + 3 * 60, ReadBytes(dir / "MATH.idx").size());
    // The long title lives on in memory until the test is read again.
    EXPECT_EQ(title60, doc.GetSection(1)->GetTitle());
    EXPECT_FALSE(doc.IsModified());

    CQdIdxDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir / "MATH.idx"));
    EXPECT_EQ(title52, back.GetTestTitle());
    ASSERT_EQ(3, back.GetSectionCount());
    // The cut made while saving becomes visible here: the 60-character title comes back as its
    // first 51 characters.
    EXPECT_EQ(std::string(51, 'b'), back.GetSection(1)->GetTitle());
    // The accented letter is the single byte E9, not a UTF-8 pair, and it must pass through
    // saving, loading and formatting unchanged.
    EXPECT_EQ("Essay - Caf\xE9 (3)", FormatSectionLine(*back.GetSection(2)));
    EXPECT_EQ("Multiple Choice - " + title51 + " (12)", FormatSectionLine(*back.GetSection(0)));
    EXPECT_FALSE(back.GetSection(0)->IsOpen());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(IndexFile, ShortAndOddFilesOpenAsTheyShould)
{
    // Fewer bytes than a title open as an empty test. After the title, whole 60-byte records count
    // and a shorter rest is dropped: 52 + 60 + 59 bytes give one section. A bad type, a negative
    // count or an empty extension refuses the file. The text file is 131 bytes, so its first
    // record is all 'z' and its type reads as 0x7A7A, or 31354, far out of range.
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
        int sections;
        std::string title;
    } cases[] = {
        {"empty file", "", true, 0, ""},
        {"placeholder", "dummy", true, 0, ""},
        {"nine bytes", "123456789", true, 0, ""},
        {"title only", Field("Unit 3", 52), true, 0, "Unit 3"},
        {"trailing partial record", Field("Unit 3", 52) + Record(0, 2, "Essays", ".001") + Record(1, 1, "x", ".002").substr(0, 59),
         true, 1, "Unit 3"},
        {"unknown type", Field("Unit 3", 52) + Record(6, 2, "Essays", ".001"), false, 0, ""},
        {"negative type", Field("Unit 3", 52) + Record(-1, 2, "Essays", ".001"), false, 0, ""},
        {"negative count", Field("Unit 3", 52) + Record(0, -4, "Essays", ".001"), false, 0, ""},
        {"no extension", Field("Unit 3", 52) + Record(0, 1, "Essays", ""), false, 0, ""},
        {"a text file", std::string("This is just a note about the test, not an index.\r\n") + std::string(80, 'z'), false, 0, ""},
    };
    // The directory, prompter and document are made anew for each case, so message counts start at
    // zero and no state carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        RecordingPrompter prompter;
        WriteBytes(dir / "NOTES.IDX", c.bytes);
        CQdIdxDoc doc;
        EXPECT_EQ(c.opens, doc.OnOpenDocument(dir / "NOTES.IDX"));
        EXPECT_EQ(c.bytes, ReadBytes(dir / "NOTES.IDX")); // never touched
        if (c.opens) {
            EXPECT_EQ(c.sections, doc.GetSectionCount());
            EXPECT_EQ(c.title, doc.GetTestTitle());
            EXPECT_TRUE(prompter.messages.empty());
            // The name loses its extension although that is in capitals here, and the directory
            // compares equal to dir.Dir() exactly as that function spells it.
            EXPECT_EQ("NOTES", doc.GetName());
            EXPECT_EQ(dir.Dir(), doc.GetDirectory());
        } else {
            // This has to be an ASSERT, because the lines below index messages[0].
            ASSERT_EQ(1u, prompter.messages.size());
            EXPECT_NE(std::string::npos, prompter.messages[0].text.find("not a test index, or it is damaged"));
            EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
            // A refused open leaves no half-read entries behind, even where the title in front of
            // the bad record was readable.
            EXPECT_TRUE(doc.IsEmpty());
        }
    }
}

TEST(IndexFile, NewTestGetsTheNewTestDefaults)
{
    CTempDir dir;
    WriteBytes(dir / "NEW.idx", "dummy");
    CQdIdxDoc doc;
    // Set to true beforehand so that the false checked below can only come from the open, not from
    // the initial value.
    doc.m_bPrintDirect = true;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "NEW.idx"));
    const PageSetup& ps = doc.PageSetupRecord();
    // There is no NEW.hed beside the placeholder, so the page setup has to come from the built-in
    // defaults.
    EXPECT_EQ(kNewTestInstructions[1], ps.m_strInstr[1]);
    EXPECT_FALSE(ps.m_lfNormal.IsSelected());
    EXPECT_FALSE(doc.m_bPrintDirect);
    EXPECT_TRUE(doc.IsEmpty());
}

TEST(OpenRule, RefusesPathsWithoutTheIndexExtension)
{
    // The names cover a wrong extension, none at all, one that merely starts with "idx", and a
    // link whose own name is right but whose target's is not. README is not created: it must still
    // get the extension message, which shows that the name is judged before the file is looked
    // for.
    CTempDir dir;
    RecordingPrompter prompter;
    ::mkdir((dir / "OLD.IDX").c_str(), 0755);
    WriteBytes(dir / "OLD.IDX/NOTES.TXT", "hello");
    WriteBytes(dir / "OLD.IDX/NOTES", "hello");
    WriteBytes(dir / "MATH.001", "q\r\na\r\n");
    WriteBytes(dir / "MATH.idxold", "dummy");
    ::symlink("MATH.001", (dir / "ALIAS.idx").c_str()); // an index name for a file that is none
    // The period of a directory name is no extension: OLD.IDX/NOTES is no index.
    for (const std::string& path : {dir / "OLD.IDX/NOTES.TXT", dir / "OLD.IDX/NOTES", dir / "MATH.001", dir / "README",
                                    dir / "MATH.idxold", dir / "ALIAS.idx"}) {
        CQdIdxDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path)) << path;
        EXPECT_FALSE(doc.OnSaveDocument(path)) << path;
    }
    // Six paths, each opened and then saved, with one message per attempt.
    ASSERT_EQ(12u, prompter.messages.size());
    for (const auto& m : prompter.messages) {
        EXPECT_EQ("The selected file is not a test index (*.idx)", m.text);
        EXPECT_EQ(MsgIcon::Exclamation, m.icon);
    }
    EXPECT_EQ("hello", ReadBytes(dir / "OLD.IDX/NOTES.TXT"));
    EXPECT_EQ("hello", ReadBytes(dir / "OLD.IDX/NOTES"));
    // Cutting OLD.IDX/NOTES at its last period would give the base OLD, and a save would then
    // leave OLD.hed next to the directory. MATH.hed would likewise betray a save that accepted
    // MATH.001.
    EXPECT_FALSE(FileUtil::Exists(dir / "OLD.hed"));
    EXPECT_FALSE(FileUtil::Exists(dir / "MATH.hed"));
    EXPECT_EQ("q\r\na\r\n", ReadBytes(dir / "MATH.001"));
}

TEST(OpenRule, TheExtensionIsIdxInAnyCase)
{
    CTempDir dir;
    RecordingPrompter prompter;
    for (const char* name : {"A.idx", "B.IDX", "C.Idx"}) {
        // A bare 52-byte title is already a complete index with no sections, so both the open and
        // the save can succeed.
        WriteBytes(dir / name, Field("T", 52));
        CQdIdxDoc doc;
        EXPECT_TRUE(doc.OnOpenDocument(dir / name)) << name;
        EXPECT_TRUE(doc.OnSaveDocument(dir / name)) << name;
    }
    EXPECT_TRUE(prompter.messages.empty());
}

// A message names the file and gives the system's reason; "Cannot find
// this file" is only for a path that names nothing.
TEST(OpenRule, MessagesSayWhy)
{
    CTempDir dir;
    const std::string failed = "Failed to open document.\n";
    ::mkdir((dir / "DIR.idx").c_str(), 0755);
    ::symlink("LOOP.idx", (dir / "LOOP.idx").c_str());
    // The content starts out valid and the file is then extended to one byte over the limit, so
    // its size is the sole reason to refuse it. BIGHED does the same with the heading file while
    // its index stays small.
    WriteBytes(dir / "HUGE.idx", Field("T", 52));
    ::truncate((dir / "HUGE.idx").c_str(), FileUtil::kMaxWholeFileBytes + 1);
    WriteBytes(dir / "BIGHED.idx", Field("T", 52));
    WriteBytes(dir / "BIGHED.hed", "");
    ::truncate((dir / "BIGHED.hed").c_str(), FileUtil::kMaxWholeFileBytes + 1);
    // The / operator binds tighter than +, so dir / "DIR.idx: " joins the directory with a string
    // that already holds the colon and space, and the reason is appended after that. LOOP.idx is a
    // link to itself, which the system reports as ELOOP.
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"NONE.idx",
         dir / "NONE.idx" + "\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {"DIR.idx", failed + dir / "DIR.idx: " + FileUtil::ErrorText(EISDIR)},
        {"LOOP.idx", failed + dir / "LOOP.idx: " + FileUtil::ErrorText(ELOOP)},
        {"HUGE.idx", failed + dir / "HUGE.idx is larger than 16 MB, far larger than any test file."},
        {"BIGHED.idx", failed + dir / "BIGHED.hed is larger than 16 MB, far larger than any test file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompter prompter;
        CQdIdxDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(dir / c.name));
        // Exactly one message is allowed: BIGHED fails on its second file and must not be reported
        // once for the heading and again for the index.
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ(c.message, prompter.messages[0].text);
    }
}

// An index reached through a link keeps its heading and section files
// beside the real index file, not beside the link.
TEST(OpenRule, ThroughALinkTheTestLivesBesideTheRealIndex)
{
    CTempDir dir;
    RecordingPrompter prompter;
    ::mkdir((dir / "real").c_str(), 0755);
    ::mkdir((dir / "links").c_str(), 0755);
    MakeTest(dir, "real/BIO", {{kEssay, ".001"}});
    ::symlink("../real/BIO.idx", (dir / "links/ALIAS.idx").c_str());
    // The temporary directory may itself be reached through a link, so the expected path has to be
    // resolved too. The name x is a dummy that is cut off again, leaving the directory with its
    // trailing slash: /t/real/x becomes /t/real/.
    std::string realDir;
    ASSERT_TRUE(FileUtil::ResolvePath(dir / "real/x", realDir));
    realDir.resize(realDir.size() - 1);

    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "links/ALIAS.idx"));
    EXPECT_EQ(realDir + "BIO", doc.GetBasePath());
    ASSERT_EQ(1, doc.GetSectionCount());
    // The teacher's name has no place in the index format, so finding it again through the real
    // index shows that the heading file was written beside that one.
    PageSetup ps = doc.GetPageSetup();
    ps.m_strTeacher = "Ms. Lind";
    doc.SetPageSetup(ps);
    ASSERT_TRUE(doc.OnSaveDocument(doc.GetPathName()));
    // Comparing the full listing also rules out a heading, section or temporary file left beside
    // the link.
    EXPECT_EQ((std::vector<std::string>{"ALIAS.idx"}), AllNames(dir / "links"));
    CQdIdxDoc direct;
    ASSERT_TRUE(direct.OnOpenDocument(dir / "real/BIO.idx"));
    EXPECT_EQ("Ms. Lind", direct.PageSetupRecord().m_strTeacher);
    EXPECT_TRUE(prompter.messages.empty());
}

// A child with little memory to spare opens an index that is large but
// under the size limit: the program says so and nothing crashes.
TEST(IndexFile, AHugeIndexUnderAMemoryLimitSaysNotEnoughMemory)
{
    CTempDir dir;
    const std::string path = dir / "HUGE.idx";
    {
        std::string bytes = Field("Huge", 52);
        // Valid records keep the format check from refusing the file first. The loop stops while
        // one more record would still stay below the limit, so the size check passes as well.
        const std::string record = Record(kEssay, 1, "A section title that fills its field", ".001");
        while (bytes.size() + record.size() < static_cast<size_t>(FileUtil::kMaxWholeFileBytes)) bytes += record;
        WriteBytes(path, bytes);
    }
    // Assertions made in a child would not reach this process, so the outcome travels back as a
    // number: 0 for the expected refusal, 1 for a wrong or absent message, 2 if the open
    // succeeded. A negative status means the child crashed.
    const int status = RunWithLittleMemory(24L << 20, [&] {
        RecordingPrompter prompter;
        CQdIdxDoc doc;
        const bool opened = doc.OnOpenDocument(path);
        const bool said = prompter.messages.size() == 1 &&
                          prompter.messages[0].text.find("not enough memory") != std::string::npos;
        return opened ? 2 : said ? 0 : 1;
    });
    EXPECT_EQ(0, status) << (status < 0 ? "the open crashed" : "no memory message");
}

TEST(OpenRule, MissingFileGetsTheFrameworkMessage)
{
    CTempDir dir;
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(dir / "GONE.idx"));
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ(dir / "GONE.idx" + "\nCannot find this file.\nPlease verify that the correct path and file name are given.",
              prompter.messages[0].text);
}

TEST(NextSectionExtension, CountsEveryNumberedFileBesideTheTest)
{
    // The result is the highest number in use plus one, and gaps are not filled: 001, 002 and 007
    // give .008. Letter case is ignored, so math.004 leads to .005, while MATHS and OTHER are
    // different tests. Extensions that are not three digits, such as .1, don't count. After .999
    // the answer is an empty string.
    struct Case { std::vector<std::string> files; std::string next; } cases[] = {
        {{}, ".001"},
        {{"MATH.idx", "MATH.hed"}, ".001"},
        {{"MATH.001", "MATH.002", "MATH.007", "MATH.TXT", "MATH.1"}, ".008"},
        {{"MATH.001", "math.004", "MATHS.009", "OTHER.005"}, ".005"},
        {{"MATH.998"}, ".999"},
        {{"MATH.999"}, ""},
    };
    for (const auto& c : cases) {
        CTempDir dir;
        // MATH.050 is added as a directory in each case. If it counted, all results below .051
        // would come out wrong.
        for (const auto& f : c.files) WriteBytes(dir / f, "x");
        ::mkdir((dir / "MATH.050").c_str(), 0755); // a directory never counts
        EXPECT_EQ(c.next, NextSectionExtension(dir / "MATH"));
    }
}

TEST(SaveAs, CopiesEverySectionAndKeepsTheOldTest)
{
    CTempDir dir;
    RecordingPrompter prompter;
    // The extensions skip from .002 to .005 on purpose: a copy must keep the numbers, as the index
    // entries refer to them. The missing ALGEBRA.003 below shows that nothing was renumbered.
    MakeTest(dir, "MATH", {{kEssay, ".001"}, {kMultipleChoice, ".002"}, {kIdentification, ".005"}});
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
    ::mkdir((dir / "copies").c_str(), 0755);
    ASSERT_TRUE(doc.OnSaveDocument(dir / "copies/ALGEBRA.idx"));
    // After a successful Save As the document belongs to the new test, so later saves go there.
    EXPECT_EQ(dir / "copies/ALGEBRA", doc.GetBasePath());
    EXPECT_EQ(dir / "copies/ALGEBRA.idx", doc.GetPathName());
    for (const std::string ext : {".001", ".002", ".005"})
        EXPECT_EQ(ReadBytes(dir / ("MATH" + ext)), ReadBytes(dir / ("copies/ALGEBRA" + ext))) << ext;
    EXPECT_TRUE(FileUtil::Exists(dir / "copies/ALGEBRA.hed"));
    EXPECT_FALSE(FileUtil::Exists(dir / "copies/ALGEBRA.003"));
    EXPECT_TRUE(FileUtil::Exists(dir / "MATH.idx"));
    EXPECT_TRUE(prompter.messages.empty());

    CQdIdxDoc copy;
    ASSERT_TRUE(copy.OnOpenDocument(dir / "copies/ALGEBRA.idx"));
    ASSERT_EQ(3, copy.GetSectionCount());
    EXPECT_EQ(".005", copy.GetSection(2)->GetExt());
}

TEST(SaveAs, AFailedCopyChangesNothing)
{
    CTempDir dir;
    RecordingPrompter prompter;
    MakeTest(dir, "MATH", {{kEssay, ".001"}, {kMultipleChoice, ".002"}});
    // The file is removed before the open, which succeeds all the same: opening the index doesn't
    // require the section files. The gap shows up when Save As tries to copy the second section.
    FileUtil::RemoveFile(dir / "MATH.002");
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
    EXPECT_FALSE(doc.OnSaveDocument(dir / "NEW.idx"));
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ("File " + dir / "MATH.002" + "not found\n" + dir / "MATH.002: " + FileUtil::ErrorText(ENOENT),
              prompter.messages[0].text);
    EXPECT_EQ(MsgIcon::Exclamation, prompter.messages[0].icon);
    // The document must still point to the old test, or the next plain save would go to a target
    // that was never completed.
    EXPECT_EQ(dir / "MATH", doc.GetBasePath());
    EXPECT_EQ(dir / "MATH.idx", doc.GetPathName());
    EXPECT_FALSE(FileUtil::Exists(dir / "NEW.idx"));
    EXPECT_FALSE(FileUtil::Exists(dir / "NEW.hed"));
}

// Save As onto another test: a failure at any copy, at the heading or at
// the index leaves every file of the target as it was, and no temporary.
TEST(SaveAs, OntoAnExistingTestChangesNothingUntilItCanFinish)
{
    CTempDir dir;
    RecordingPrompter prompter;
    MakeTest(dir, "MATH", {{kEssay, ".001"}, {kMultipleChoice, ".002"}});
    MakeTest(dir, "OTHER", {{kEssay, ".001"}, {kTrueFalse, ".002"}, {kMatching, ".003"}});
    // MakeTest gave both tests the same bytes for .001. Without this change, a copy that replaced
    // the target too early would go unnoticed. The snapshot below has to be taken after it.
    WriteBytes(dir / "OTHER.001", "other question\r\nother answer\r\n");
    const std::vector<std::string> names = AllNames(dir.Dir());
    std::map<std::string, std::string> before;
    for (const auto& n : names) before[n] = ReadBytes(dir / n);

    using Step = CSafeFileWriter::Step;
    // Four files times three steps gives twelve failing saves, all against the same target. Each
    // one must leave it intact, or the following rounds would start from the wrong state.
    for (const char* target : {"OTHER.001", "OTHER.002", "OTHER.hed", "OTHER.idx"}) {
        for (Step step : {Step::Create, Step::Write, Step::Sync}) {
            SCOPED_TRACE(std::string(target) + " step " + std::to_string(static_cast<int>(step)));
            CQdIdxDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
            // An unsaved edit makes the later IsModified check meaningful: a failed save must not
            // clear the mark and let the edit be lost on closing.
            doc.GetSection(0)->SetTitle("Changed");
            doc.SetModifiedFlag();
            // The prompter is shared by all rounds, so it is emptied to count the messages of this
            // save alone.
            prompter.messages.clear();
            {
                // The fault lasts until the end of the block, so it covers this one save and not
                // the checks or the next round.
                CWriterFault fault(step, target, ENOSPC);
                EXPECT_FALSE(doc.OnSaveDocument(dir / "OTHER.idx"));
            }
            EXPECT_EQ(1u, prompter.messages.size());
            EXPECT_EQ(dir / "MATH.idx", doc.GetPathName());
            EXPECT_EQ(dir / "MATH", doc.GetBasePath());
            EXPECT_TRUE(doc.IsModified());
            ASSERT_EQ(names, AllNames(dir.Dir()));
            for (const auto& n : names) EXPECT_EQ(before[n], ReadBytes(dir / n)) << n;
        }
    }
    // With no fault set, the same save must succeed after all the failures. The two indexes are
    // then equal byte for byte, since the index stores extensions and not the name of the test.
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
    ASSERT_TRUE(doc.OnSaveDocument(dir / "OTHER.idx"));
    EXPECT_EQ(ReadBytes(dir / "MATH.001"), ReadBytes(dir / "OTHER.001"));
    EXPECT_EQ(ReadBytes(dir / "MATH.idx"), ReadBytes(dir / "OTHER.idx"));
}

TEST(SaveAs, AFileListedTwiceIsCopiedOnce)
{
    CTempDir dir;
    RecordingPrompter prompter;
    // Both entries name the same section file. The exact listing below proves that one copy serves
    // them both and that no temporary stays behind.
    MakeTest(dir, "MATH", {{kEssay, ".001"}, {kEssay, ".001"}});
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
    ASSERT_TRUE(doc.OnSaveDocument(dir / "NEW.idx"));
    EXPECT_EQ(ReadBytes(dir / "MATH.001"), ReadBytes(dir / "NEW.001"));
    EXPECT_EQ((std::vector<std::string>{"MATH.001", "MATH.hed", "MATH.idx", "NEW.001", "NEW.hed", "NEW.idx"}),
              AllNames(dir.Dir()));
    EXPECT_TRUE(prompter.messages.empty());
}

// What can be known before copying is checked before copying.
TEST(SaveAs, ChecksTheTargetFirst)
{
    CTempDir dir;
    MakeTest(dir, "MATH", {{kEssay, ".001"}});
    ::mkdir((dir / "DIR.idx").c_str(), 0755);
    WriteBytes(dir / "RO.idx", Field("Read-only", 52));
    ::chmod((dir / "RO.idx").c_str(), 0444);
    const std::vector<std::string> names = AllNames(dir.Dir());
    // An empty message marks the case that saves onto the open test itself. MATH.idx is made
    // read-only for it in the loop, and its expected text is built there.
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"DIR.idx", "Failed to save document.\n" + dir / "DIR.idx: " + FileUtil::ErrorText(EISDIR)},
        {"RO.idx", "Failed to save document.\n" + dir / "RO.idx is read-only"},
        {"MATH.idx", ""}, // a read-only index of the open test itself: below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message.empty()) ::chmod((dir / "MATH.idx").c_str(), 0444);
        RecordingPrompter prompter;
        CQdIdxDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
        doc.GetSection(0)->SetTitle("Changed");
            doc.SetModifiedFlag();
        EXPECT_FALSE(doc.OnSaveDocument(dir / c.name));
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ(c.message.empty() ? "Failed to save document.\n" + dir / "MATH.idx is read-only" : c.message,
                  prompter.messages[0].text);
        EXPECT_TRUE(doc.IsModified());
        // The section copy would be the first new file, for example DIR.001, so an unchanged
        // listing shows that the target was refused before copying began.
        EXPECT_EQ(names, AllNames(dir.Dir()));
    }
    EXPECT_EQ(Field("Read-only", 52), ReadBytes(dir / "RO.idx"));
}

TEST(SaveAs, SamePathCopiesNothingAndOtherCaseIsANewTestHere)
{
    CTempDir dir;
    RecordingPrompter prompter;
    MakeTest(dir, "MATH", {{kEssay, ".001"}});
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
    // Same path: nothing is copied, the index is rewritten.
    FileUtil::RemoveFile(dir / "MATH.001");
    // With MATH.001 gone, an attempt to copy the sections would fail with a message, so success
    // shows that none was made.
    EXPECT_TRUE(doc.OnSaveDocument(dir / "MATH.idx"));
    EXPECT_TRUE(prompter.messages.empty());
    // Other letter case on a case-sensitive file system names another file:
    // the sections must come along or the new test would point at nothing.
    WriteBytes(dir / "MATH.001", "q\r\na\r\n");
    EXPECT_TRUE(doc.OnSaveDocument(dir / "math.idx"));
    EXPECT_EQ("q\r\na\r\n", ReadBytes(dir / "math.001"));
    // Other letter case through a link to the same file: the same test.
    ::symlink("math.idx", (dir / "Math.idx").c_str());
    // Removing the section file again turns an unwanted copy into a failure. The document's path
    // is math.idx by now, and Math.idx leads to that same file.
    FileUtil::RemoveFile(dir / "math.001");
    EXPECT_TRUE(doc.OnSaveDocument(dir / "Math.idx"));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(FileUtil::Exists(dir / "Math.001"));
}

TEST(CopyFileContents, ReportsEachFailure)
{
    CTempDir dir;
    RecordingPrompter prompter;
    WriteBytes(dir / "A.001", std::string(150000, 'q')); // more than one buffer
    EXPECT_TRUE(CopyFileContents(dir / "A.001", dir / "B.001"));
    EXPECT_EQ(ReadBytes(dir / "A.001"), ReadBytes(dir / "B.001"));
    EXPECT_FALSE(CopyFileContents(dir / "A.009", dir / "B.009"));
    EXPECT_FALSE(CopyFileContents(dir / "A.001", dir / "nodir/B.001"));
    // The successful copy adds no message, so the first belongs to the missing source and the
    // second to the missing target directory.
    ASSERT_EQ(2u, prompter.messages.size());
    EXPECT_EQ("File " + dir / "A.009" + "not found\n" + dir / "A.009: " + FileUtil::ErrorText(ENOENT),
              prompter.messages[0].text);
    EXPECT_EQ("Unable to open file " + dir / "nodir/B.001" + "\n" + dir / "nodir/B.001: " + FileUtil::ErrorText(ENOENT),
              prompter.messages[1].text);
}

TEST(CopyFileContents, FailuresByKind)
{
    struct Case {
        const char* what;
        std::string dest;
        std::string message;
        MsgIcon icon;
    };
    CTempDir dir;
    WriteBytes(dir / "A.001", std::string(10000, 'q'));
    ::mkdir((dir / "B.002").c_str(), 0755);
    // The two kinds differ in icon as well as text: a target that cannot be opened shows an
    // exclamation mark, a write that fails midway shows none.
    const Case cases[] = {
        {"a directory in the way", dir / "B.002",
         "Unable to open file " + dir / "B.002" + "\n" + dir / "B.002: " + FileUtil::ErrorText(EISDIR),
         MsgIcon::Exclamation},
        {"the disk fills up", dir / "B.003",
         "Error adding section to test. Your disk may be full or write protected.\n" + dir / "B.003: " +
             FileUtil::ErrorText(EFBIG),
         MsgIcon::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrompter prompter;
        bool copied;
        {
            // The source has 10000 bytes and the limit is 4096, so the write fails partway with
            // EFBIG and stands in for a full disk. The limit ends with the block and covers just
            // the copy.
            CFileSizeLimit full(4096);
            copied = CopyFileContents(dir / "A.001", c.dest);
        }
        EXPECT_FALSE(copied);
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ(c.message, prompter.messages[0].text);
        EXPECT_EQ(c.icon, prompter.messages[0].icon);
        EXPECT_EQ(MsgButtons::Ok, prompter.messages[0].buttons);
    }
    // No B.003 is listed: the part already written must be removed when a copy fails.
    EXPECT_EQ((std::vector<std::string>{"A.001", "B.002"}), AllNames(dir.Dir()));
}

TEST(CopyFileContents, NeverHoldsTheWholeFileInMemory)
{
    // A child with little address space to spare copies a file larger than that.
    CTempDir dir;
    const std::string source = dir / "BIG.001";
    const off_t size = 40L << 20;
    WriteBytes(source, "start");
    // Extending the file with truncate gives it 40 MB that read as zeros without writing them. The
    // child gets 16 MB to spare, so holding the whole file at once would fail.
    ASSERT_EQ(0, ::truncate(source.c_str(), size));
    const int status = RunWithLittleMemory(16L << 20, [&] { return CopyFileContents(source, dir / "COPY.001") ? 0 : 1; });
    EXPECT_EQ(0, status) << (status < 0 ? "the copy crashed" : "the copy failed");
    EXPECT_EQ(size, static_cast<off_t>(FileUtil::FileSize(dir / "COPY.001")));
    EXPECT_EQ("start", ReadBytes(dir / "COPY.001").substr(0, 5));
}

TEST(Sections, MoveDeleteAndSavedReports)
{
    CTempDir dir;
    RecordingPrompter prompter;
    MakeTest(dir, "BIO", {{kEssay, ".001"}, {kMultipleChoice, ".002"}, {kTrueFalse, ".003"}});
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "BIO.idx"));
    // Counts the notices to observers. The total checked at the end shows that moving, deleting
    // and a plain save of the index send none.
    int views = 0;
    doc.AddObserver([&](int) { ++views; });

    // Moves the third section in front of the first, so the order becomes .003, .001, .002. The
    // positions used below follow from this: index 1 is now BIO.001.
    doc.MoveSection(doc.GetSection(2), doc.GetSection(0));
    EXPECT_EQ(".003", doc.GetSection(0)->GetExt());
    EXPECT_TRUE(doc.IsModified());

    // An open section can be neither deleted nor left behind by a close.
    doc.GetSection(1)->SetOpen(true);
    EXPECT_FALSE(doc.DeleteSection(doc.GetSection(1)));
    EXPECT_FALSE(doc.CanCloseFrame());
    ASSERT_EQ(2u, prompter.messages.size());
    EXPECT_EQ("The section is open", prompter.messages[0].text);
    EXPECT_EQ("You must close all sections before closing the index", prompter.messages[1].text);
    EXPECT_EQ(MsgIcon::Stop, prompter.messages[1].icon);
    doc.OnSectionClosed(dir / "BIO.001");
    EXPECT_FALSE(doc.HasOpenSection());
    EXPECT_TRUE(doc.CanCloseFrame());

    // Deleting takes the entry out; the save removes the file and writes
    // the index (with the new order).
    ASSERT_TRUE(doc.DeleteSection(doc.GetSection(0)));
    EXPECT_TRUE(FileUtil::Exists(dir / "BIO.003"));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(doc.GetPathName()));
    EXPECT_FALSE(FileUtil::Exists(dir / "BIO.003"));
    EXPECT_FALSE(doc.IsModified());
    CQdIdxDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(dir / "BIO.idx"));
    ASSERT_EQ(2, reread.GetSectionCount());
    EXPECT_EQ(".001", reread.GetSection(0)->GetExt());

    // A saved section updates its count; an unknown one still saves the index.
    doc.OnSectionSaved(dir / "BIO.002", 17);
    EXPECT_EQ(17, doc.GetSection(1)->GetCount());
    EXPECT_FALSE(doc.IsModified());
    // The new title is not saved by itself. The call below matches no entry, so its count of 5
    // goes nowhere, yet its save carries the title to disk.
    doc.GetSection(0)->SetTitle("Renamed");
    doc.OnSectionSaved(dir / "BIO.042", 5);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(3, views); // one close, two saves
    // The same document object is opened a second time and must take on the new contents in place
    // of the old ones.
    ASSERT_TRUE(reread.OnOpenDocument(dir / "BIO.idx"));
    EXPECT_EQ(17, reread.GetSection(1)->GetCount());
    EXPECT_EQ("Renamed", reread.GetSection(0)->GetTitle());
}

TEST(Sections, DeletingASectionWhoseFileIsGoneRemovesTheEntry)
{
    CTempDir dir;
    RecordingPrompter prompter;
    MakeTest(dir, "BIO", {{kEssay, ".001"}});
    FileUtil::RemoveFile(dir / "BIO.001");
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "BIO.idx"));
    // A missing file must not block the deletion, or the entry could not be removed from the list.
    EXPECT_TRUE(doc.DeleteSection(doc.GetSection(0)));
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(Sections, ADirectoryWithAPeriodWorksThroughout)
{
    CTempDir top;
    ::mkdir((top / "MY.TST").c_str(), 0755);
    // The slash at the end is needed: the paths below are built by plain concatenation, and
    // GetDirectory is expected to return the same form.
    const std::string dir = top / "MY.TST/";
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    doc.OnNewDocument();
    doc.SetNameAndDirectory("MATH", dir);
    // The period in MY.TST must not be taken for the start of an extension. The base has to stay
    // MY.TST/MATH, or the numbered files would be looked for under the wrong name.
    EXPECT_EQ(".001", NextSectionExtension(doc.GetBasePath()));
    WriteBytes(dir + "MATH.001", "q\r\na\r\n");
    doc.AddSection(kEssay, 1, "Essays", ".001");
    ASSERT_TRUE(doc.OnSaveDocument(dir + "MATH.idx"));
    EXPECT_EQ("MATH", doc.GetName());
    EXPECT_EQ(dir, doc.GetDirectory());
    EXPECT_EQ(".002", NextSectionExtension(doc.GetBasePath()));
    doc.GetSection(0)->SetOpen(true);
    // Saving and closing both look up the section by its full path, so each would miss the entry
    // if the directory's period spoiled the comparison.
    doc.OnSectionSaved(dir + "MATH.001", 9);
    doc.OnSectionClosed(dir + "MATH.001");
    EXPECT_EQ(9, doc.GetSection(0)->GetCount());
    EXPECT_FALSE(doc.GetSection(0)->IsOpen());
    EXPECT_TRUE(prompter.messages.empty());
}
