/*
 * Checks section documents from the single record up to saving within a test. Records enter a
 * document through AppendQuestion or ReadSectionFile and leave it as the text that
 * FormatSectionFile builds and WriteSectionFile writes. A section file does not hold its own
 * number of records, so a read has to be told a count; the index, a CQdIdxDoc, keeps that count,
 * and a save has to bring both files into step. The document also guards its list: positions of
 * another document and records of another type change nothing in it. RecordingPrompter collects
 * the messages and gives the scripted answers.
 */
#include <cerrno>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/common/CSafeFileWriter.h"
#include "TestSupport.h"
#include "core/common/IClock.h"
#include "core/sections/CEssayDoc.h"
#include "core/sections/CGroupDoc.h"
#include "core/sections/CIdentDoc.h"
#include "core/sections/CMatchDoc.h"
#include "core/sections/CMultDoc.h"
#include "core/sections/CTfDoc.h"
#include "core/sections/QuestionLimit.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sections/SectionFile.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

using Choices = std::array<std::string, 5>;

// GetNextQuestion returns the record at the position and moves the position on, to null after the
// last one, which ends the loop. The record is used unchecked, so a place emptied with
// SetQuestionAt must be filled again before this is called.
std::vector<QuestionFields> Records(CQdSectionDoc& doc)
{
    std::vector<QuestionFields> out;
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;) out.push_back(doc.GetNextQuestion(pos)->Fields());
    return out;
}

std::vector<std::string> QuestionTexts(CQdSectionDoc& doc)
{
    std::vector<std::string> out;
    for (const auto& f : Records(doc)) out.push_back(f.strQuestion);
    return out;
}

} // namespace

// Every type writes its records and reads them back unchanged, with the
// file laid out line by line as the old program wrote it.
TEST(SectionFile, RoundTripsEveryType)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const std::string longText(1998, 'x');
    // \xE9 is a single byte above 127; the file carries plain bytes, so it must come back as it
    // is, with no conversion.
    const std::string accented = "Mendel's peas (Pisum sativum), prot\xE9g\xE9";
    struct Case {
        SectionType type;
        std::vector<QuestionFields> records;
        std::string file;
    } cases[] = {
        {kEssay,
         {QuestionFields::Text(longText, "{!b!}bold{!e!} answer"), QuestionFields::Text("", "")},
         longText + "\r\n{!b!}bold{!e!} answer\r\n\r\n\r\n"},
        {kIdentification, {QuestionFields::Text(accented, "Mendel")}, accented + "\r\nMendel\r\n"},
        {kTrueFalse,
         {QuestionFields::Text("Cells have walls.", "0"), QuestionFields::Text("Cells divide.", "1")},
         "Cells have walls.\r\n0\r\nCells divide.\r\n1\r\n"},
        {kMatching,
         {QuestionFields::Match("Nucleus", "DNA", -12345), QuestionFields::Match("  Ribosome  ", "", 32767)},
         "Nucleus\r\nDNA\r\n-12345\r\n  Ribosome  \r\n\r\n32767\r\n"},
        {kMultipleChoice,
         {QuestionFields::Choices("CO{!s!}2{!e!} is", {"a gas", "a metal", "", "d", longText}, 3)},
         "CO{!s!}2{!e!} is\r\na gas\r\na metal\r\n\r\nd\r\n" + longText + "\r\n3\r\n"},
        {kGroupAnswer,
         {QuestionFields::Choices("[~ANSWER~]", {"Producer", "Consumer", "Decomposer", "", ""}, 0),
          QuestionFields::Choices("Grass", {}, 0), QuestionFields::Choices("Fungus", {}, 2)},
         "[~ANSWER~]\r\nProducer\r\nConsumer\r\nDecomposer\r\n\r\n\r\n0\r\n"
         "Grass\r\n\r\n\r\n\r\n\r\n\r\n0\r\nFungus\r\n\r\n\r\n\r\n\r\n\r\n2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Types count from 0 and extensions from 1: type 0 gets TEST.001, type 5 gets TEST.006.
        const std::string path = dir / ("TEST.00" + std::to_string(c.type + 1));
        auto doc = CreateSectionDoc(c.type, path);
        ASSERT_TRUE(doc);
        for (const auto& r : c.records) doc->AppendQuestion(r);
        ASSERT_TRUE(doc->WriteSectionFile());
        EXPECT_EQ(c.file, ReadBytes(path));

        auto back = CreateSectionDoc(c.type, path);
        ASSERT_TRUE(back->ReadSectionFile(static_cast<int>(c.records.size())));
        EXPECT_EQ(c.records, Records(*back));
        // Writing what was just read must give the same bytes again, so an open and save without
        // edits changes nothing in the file.
        ASSERT_TRUE(back->WriteSectionFile());
        EXPECT_EQ(c.file, ReadBytes(path));
    }
    EXPECT_TRUE(prompter.messages.empty());
}

// What the reader makes of files the writer never produces.
TEST(SectionFile, ReaderRules)
{
    CTempDir dir;
    RecordingPrompter prompter;
    // One character over the limit of a text line. The reader stops after 1998 and leaves the rest
    // for the next field: the last y becomes the answer, and the real answer becomes the question
    // of the second record.
    const std::string text1999(1999, 'y');
    struct Case {
        const char* what;
        SectionType type;
        std::string file;
        // How many records to read, which rules over what the file holds: too large a count gives
        // empty records for the missing ones, 0 or less gives none, and lines after the last
        // record asked for are left alone.
        int count;
        // Number fields follow the text-to-integer rule and then keep 16 bits: "  -12abc" gives
        // -12, "xyz" gives 0 and 70000 gives 70000 - 65536 = 4464.
        std::vector<QuestionFields> expected;
    } cases[] = {
        {"truth markers as read; T is false", kTrueFalse, "a\r\n1\r\nb\r\nT\r\nc\r\n0\r\nd\r\n1 \r\n", 4,
         {QuestionFields::Text("a", "1"), QuestionFields::Text("b", "T"), QuestionFields::Text("c", "0"),
          QuestionFields::Text("d", "1 ")}},
        {"empty correct line is A, 3 is D", kMultipleChoice, "q\n\n\n\n\n\n\nr\nA\nB\nC\nD\nE\n3\n", 2,
         {QuestionFields::Choices("q", {}, 0), QuestionFields::Choices("r", {"A", "B", "C", "D", "E"}, 3)}},
        {"count larger than the file", kMatching, "left\r\nright\r\n-7\r\n", 3,
         {QuestionFields::Match("left", "right", -7), QuestionFields::Match("", "", 0),
          QuestionFields::Match("", "", 0)}},
        {"last line without its line feed", kEssay, "q\r\na", 1, {QuestionFields::Text("q", "a")}},
        {"count of 0", kEssay, "q\r\na\r\n", 0, {}},
        {"lines beyond the count are never read", kIdentification, "q\r\na\r\nq2\r\na2\r\n", 1,
         {QuestionFields::Text("q", "a")}},
        {"text-to-integer rule", kMatching, "a\nb\n  -12abc\nc\nd\n+42\ne\nf\nxyz\ng\nh\n70000\n", 4,
         {QuestionFields::Match("a", "b", -12), QuestionFields::Match("c", "d", 42), QuestionFields::Match("e", "f", 0),
          QuestionFields::Match("g", "h", 70000 - 65536)}},
        {"a text line longer than 1998 shifts the fields after it", kEssay, text1999 + "\r\nanswer\r\n", 2,
         {QuestionFields::Text(std::string(1998, 'y'), "y"), QuestionFields::Text("answer", "")}},
        {"the truth marker line holds at most 7", kTrueFalse, "s\r\n12345678\r\n", 2,
         {QuestionFields::Text("s", "1234567"), QuestionFields::Text("8", "")}},
        {"a number line holds at most 17", kMatching, "l\r\nr\r\n12345678901234567\r\n", 1,
         {QuestionFields::Match("l", "r", static_cast<int16_t>(12345678901234567LL & 0xFFFF))}},
        {"a lone CR stays in the text", kEssay, "a\rb\r\n\r\r\n", 1, {QuestionFields::Text("a\rb", "\r")}},
        {"1998 characters and a bare LF", kEssay, text1999.substr(1) + "\nanswer\n", 1,
         {QuestionFields::Text(text1999.substr(1), "answer")}},
        {"CR without LF is no line end", kEssay, "a\rb\rc", 2,
         {QuestionFields::Text("a\rb\rc", ""), QuestionFields::Text("", "")}},
        {"NUL bytes are kept", kMatching, std::string("l\0x\r\n\0\r\n\0003\r\n", 12), 1,
         {QuestionFields::Match(std::string("l\0x", 3), std::string(1, '\0'), 0)}},
        {"a negative count reads nothing", kEssay, "q\r\na\r\n", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir / "S.001", c.file);
        auto doc = CreateSectionDoc(c.type, dir / "S.001");
        ASSERT_TRUE(doc->ReadSectionFile(c.count));
        EXPECT_EQ(c.expected, Records(*doc));
        EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_TRUE(prompter.messages.empty());

    // A 17-digit line read as a number still leaves the next line in place.
    WriteBytes(dir / "S.001", "l\r\nr\r\n12345678901234567\r\nnext\r\n");
    CMatchDoc match(dir / "S.001");
    match.ReadSectionFile(2);
    // 17 characters are just the limit of a number line, so its CR LF is still taken with it. A
    // reader that stopped before the line end would give an empty question here instead of "next".
    EXPECT_EQ("next", Records(match)[1].strQuestion);
}

// Files the program never wrote: the reader neither crashes nor reads past
// the end, and a huge count on a tiny file stays cheap.
TEST(SectionFile, OddFilesAreReadSafely)
{
    CTempDir dir;
    RecordingPrompter prompter;
    WriteBytes(dir / "M.002", "Only one line\r\n");
    CMultDoc mult(dir / "M.002");
    // The one line fills the question of the first record; the other fields of all 32767 records
    // lie past the end and come back empty, the number as 0.
    ASSERT_TRUE(mult.ReadSectionFile(32767));
    ASSERT_EQ(32767, mult.GetQuestionCount());
    EXPECT_EQ("Only one line", Records(mult).front().strQuestion);
    EXPECT_EQ(QuestionFields::Choices("", {}, 0), Records(mult).back());

    // Bytes of every value, NUL, CR and 0xFF included, in lines long and short.
    std::string garbage;
    // A fixed start value makes the same bytes on every run. The 32-bit unsigned product wraps
    // around, which the language defines, and the top byte of each step is used.
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        const char c = static_cast<char>(x >> 24);
        // Every 4000th byte is forced to a line feed; others can fall on one by chance, so line
        // lengths vary.
        garbage += (i % 4000 == 3999) ? '\n' : c;
    }
    WriteBytes(dir / "G.006", garbage);
    for (SectionType type : kAllSectionTypes) {
        SCOPED_TRACE(type);
        auto doc = CreateSectionDoc(type, dir / "G.006");
        ASSERT_TRUE(doc->ReadSectionFile(500));
        EXPECT_EQ(500, doc->GetQuestionCount());
        // What was read can be written, and reads back as it was written
        // (the truth marker is written as "1" or "0").
        doc->SetSectionPath(dir / "G.copy");
        ASSERT_TRUE(doc->WriteSectionFile());
        auto again = CreateSectionDoc(type, dir / "G.copy");
        ASSERT_TRUE(again->ReadSectionFile(500));
        EXPECT_TRUE(doc->FormatSectionFile() == again->FormatSectionFile());
        // A True/False marker such as "x" is written as "0", so the records can differ after the
        // round trip even though the written text is the same.
        if (type != kTrueFalse) {
            EXPECT_TRUE(Records(*doc) == Records(*again));
        }
    }
    WriteBytes(dir / "E.001", "");
    CEssayDoc empty(dir / "E.001");
    ASSERT_TRUE(empty.ReadSectionFile(3));
    EXPECT_EQ(3, empty.GetQuestionCount());
    EXPECT_TRUE(prompter.messages.empty());
}

// A text field is one line: every kind of line break typed or pasted into
// a text becomes the line-break code.
TEST(SectionDoc, LineBreaksBecomeTheLineBreakCode)
{
    // CR LF counts as one break, a lone CR or LF as one each. "\n\r" is therefore two breaks,
    // since only the order CR then LF makes a pair.
    struct Case { std::string typed, stored; } cases[] = {
        {"one\r\ntwo", "one{!e!}{!n!}two"},
        {"one\ntwo\n", "one{!e!}{!n!}two{!e!}{!n!}"},
        {"one\rtwo", "one{!e!}{!n!}two"},
        {"one\r\n\r\ntwo", "one{!e!}{!n!}{!e!}{!n!}two"},
        {"\n\r", "{!e!}{!n!}{!e!}{!n!}"},
    };
    CTempDir dir;
    CEssayDoc doc(dir / "B.001");
    for (const auto& c : cases) {
        CQdQuestion* r = doc.AppendQuestion(QuestionFields::Text(c.typed, "a"));
        EXPECT_EQ(c.stored, r->GetQuestionText()) << c.typed;
        doc.SetQuestionFields(r, QuestionFields::Text("q", c.typed));
        EXPECT_EQ(c.stored, r->GetAnswerText()) << c.typed;
    }
    // So the file keeps two lines per record.
    ASSERT_TRUE(doc.WriteSectionFile());
    CEssayDoc back(dir / "B.001");
    ASSERT_TRUE(back.ReadSectionFile(doc.GetQuestionCount()));
    // An unconverted break would add a line to its record and shift the fields after it; equal
    // records show that none got through.
    EXPECT_EQ(Records(doc), Records(back));
}

TEST(SectionFile, TrueFalseAnswerLineIsWrittenFromTheMarker)
{
    CTempDir dir;
    // AppendQuestion takes the marker as given; the blank in "1 " and "0 " does not get into the
    // file, where the line is the digit alone.
    CTfDoc doc(dir / "T.004");
    doc.AppendQuestion(QuestionFields::Text("a", "1 "));
    doc.AppendQuestion(QuestionFields::Text("b", "0 "));
    doc.AppendQuestion(QuestionFields::Text("c", "T")); // not a marker that means true
    ASSERT_TRUE(doc.WriteSectionFile());
    EXPECT_EQ("a\r\n1\r\nb\r\n0\r\nc\r\n0\r\n", ReadBytes(dir / "T.004"));
}

// The three messages of each type, verbatim.
TEST(SectionFile, FailuresShowTheTypesMessages)
{
    CTempDir dir;
    // The three tables are indexed by type, so their order has to follow SectionType: Essay,
    // Multiple Choice, Matching, True/False, Identification, Group Answer.
    const char* open[] = {"Unable to open Essay file", "Unable to open Mult file", "Unable to open Match file",
                          "Unable to open Tf file", "Unable to open Ident file", "Unable to open Group file"};
    const char* save[] = {"Unable to Save Essay file", "Unable to Save Multiple Choice file",
                          "Unable to Save Match file", "Unable to Save Tf file", "Unable to Save Ident file",
                          "Unable to Save Groupiple Choice file"};
    const char* memory[] = {"Not enough memory to read Essay file", "Not enough memory to read Mult file",
                            "Not enough memory to read Matching file", "Not enough memory to read Tf file",
                            "Not enough memory to read Ident file", "Not enough memory to read Group file"};
    for (SectionType type : kAllSectionTypes) {
        SCOPED_TRACE(type);
        RecordingPrompter prompter;
        EXPECT_STREQ(memory[type], FindSectionTypeInfo(type)->pszNoMemory);
        // The directory does not exist, so the read and the write both fail with ENOENT.
        auto doc = CreateSectionDoc(type, dir / "missing/X.001");
        doc->AppendQuestion(QuestionFields::Text("kept", ""));
        EXPECT_FALSE(doc->ReadSectionFile(3));
        EXPECT_EQ(1, doc->GetQuestionCount());
        EXPECT_FALSE(doc->WriteSectionFile());
        ASSERT_EQ(2u, prompter.messages.size());
        // The / joins before the + does, so the colon is part of the joined name and the newline
        // goes in front: a line break, the path, a colon and the system's reason.
        const std::string reason = "\n" + dir / "missing/X.001: " + FileUtil::ErrorText(ENOENT);
        EXPECT_EQ(open[type] + reason, prompter.messages[0].text);
        EXPECT_EQ(save[type] + reason, prompter.messages[1].text);
        EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
        EXPECT_EQ(MsgIcon::Stop, prompter.messages[1].icon);
    }
    // 6 is one past the last type; the lookup gives null for it.
    EXPECT_FALSE(FindSectionTypeInfo(6));
}

TEST(SectionFile, SampleTestReadsBackByteForByte)
{
    RecordingPrompter prompter;
    CQdIdxDoc idx;
    ASSERT_TRUE(idx.OnOpenDocument(std::string(QUINDALE_EXAMPLES_DIR) + "/BIOLOGY.idx"));
    ASSERT_EQ(6, idx.GetSectionCount());
    // Marks the types met, so that the sample is known to cover all six and the byte check leaves
    // none out.
    bool seen[kSectionTypeCount] = {};
    for (int i = 0; i < idx.GetSectionCount(); ++i) {
        const CQdSection& s = *idx.GetSection(i);
        const std::string path = idx.GetBasePath() + s.GetExt();
        seen[s.GetType()] = true;
        auto doc = CreateSectionDoc(s.GetType(), path);
        ASSERT_TRUE(doc->ReadSectionFile(s.GetCount()));
        EXPECT_GE(s.GetCount(), 3);
        EXPECT_EQ(ReadBytes(path), doc->FormatSectionFile()) << path;
    }
    for (bool b : seen) EXPECT_TRUE(b);
    EXPECT_TRUE(prompter.messages.empty());
}

// A test in a scratch directory with one section of each type.
class SectionSaving : public ::testing::Test {
protected:
    // Builds the state of a test with its section windows open: an index saved on disk, six
    // section files, and each section flagged open with a count of 0.
    void SetUp() override
    {
        m_idx = std::make_unique<CQdIdxDoc>();
        m_idx->OnNewDocument();
        m_idx->SetNameAndDirectory("BIO", m_dir.Dir());
        // GetSection is called with a type below, which works because the sections are added in
        // type order, one each: section 1 is Multiple Choice, with extension .002.
        for (SectionType type : kAllSectionTypes) {
            const std::string ext = ".00" + std::to_string(type + 1);
            // The text "dummy" is a mark: a test that still finds it knows that the file was not
            // written.
            WriteBytes(m_dir / ("BIO" + ext), "dummy");
            m_idx->AddSection(type, 0, "Section", ext)->SetOpen(true);
        }
        ASSERT_TRUE(m_idx->OnSaveDocument(m_dir / "BIO.idx"));
    }
    // An open section window's document, as the section list opens it.
    std::unique_ptr<CQdSectionDoc> Open(SectionType type, const std::string& path)
    {
        // No path is given to the factory, so the paths are set before the read needs them. The
        // count comes from the index: after SetUp it is 0, so the document starts empty whatever
        // the file holds.
        auto doc = CreateSectionDoc(type);
        doc->SetPathName(path);
        doc->SetSectionPath(path);
        doc->SetOwner(m_idx.get());
        doc->ReadSectionFile(m_idx->GetSection(type)->GetCount());
        return doc;
    }
    int StoredCount(SectionType type)
    {
        // A second index object reads the file anew, so this is the count on disk and not the one
        // in m_idx.
        CQdIdxDoc back;
        back.OnOpenDocument(m_dir / "BIO.idx");
        return back.GetSection(type)->GetCount();
    }

    // Members are destroyed in reverse order: the index first, then the prompter, and the
    // directory last, when neither of them needs it any more.
    CTempDir m_dir;
    RecordingPrompter m_prompter;
    std::unique_ptr<CQdIdxDoc> m_idx;
};

TEST_F(SectionSaving, SaveCommitsEditsWritesAndReportsTheCount)
{
    auto doc = Open(kMultipleChoice, m_dir / "BIO.002");
    doc->AppendQuestion(QuestionFields::Choices("q1", {"a", "b", "c", "d", "e"}, 1));
    bool committed = false;
    // OnSaveDocument calls this before it writes, so text still in an edit field gets into the
    // file. The record added here has to appear in the file and raise the count from 1 to 2.
    doc->SetCommitEditsHandler([&] {
        committed = true;
        doc->AppendQuestion(QuestionFields::Choices("edited in the window", {}, 4));
    });
    // The argument is not the target: the file goes to the section path set in Open.
    ASSERT_TRUE(doc->OnSaveDocument("ignored"));
    EXPECT_TRUE(committed);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(2, m_idx->GetSection(kMultipleChoice)->GetCount());
    EXPECT_EQ(2, StoredCount(kMultipleChoice));
    CMultDoc back(m_dir / "BIO.002");
    ASSERT_TRUE(back.ReadSectionFile(2));
    EXPECT_EQ((std::vector<std::string>{"q1", "edited in the window"}), QuestionTexts(back));
    EXPECT_TRUE(m_prompter.messages.empty());
}

// A failed write is reported, keeps the edits marked unsaved and leaves the
// index's count and the old file alone.
TEST_F(SectionSaving, FailedSaveKeepsDocumentModifiedAndCountUnchanged)
{
    struct Case { const char* what; std::string path; std::string reason; } cases[] = {
        {"directory does not exist", m_dir / "gone/BIO.001", m_dir / "gone/BIO.001: " + FileUtil::ErrorText(ENOENT)},
        {"target is a directory", m_dir / "BIO.001", m_dir / "BIO.001: " + FileUtil::ErrorText(EISDIR)},
    };
    std::filesystem::remove(m_dir / "BIO.001");
    std::filesystem::create_directory(m_dir / "BIO.001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompter.messages.clear();
        auto doc = CreateSectionDoc(kEssay);
        doc->SetSectionPath(c.path);
        doc->SetOwner(m_idx.get());
        doc->AppendQuestion(QuestionFields::Text("q", "a"));
        ASSERT_TRUE(doc->IsModified());
        EXPECT_FALSE(doc->OnSaveDocument(c.path));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(0, m_idx->GetSection(kEssay)->GetCount());
        EXPECT_EQ(0, StoredCount(kEssay));
        ASSERT_EQ(1u, m_prompter.messages.size());
        EXPECT_EQ("Unable to Save Essay file\n" + c.reason, m_prompter.messages[0].text);
        // Unlinked before the document goes, so that the closing rule in its destructor leaves the
        // index alone.
        doc->SetOwner(nullptr);
    }
}

// The section file is written, then the index that records its count
// cannot be: the save fails with the reason and stays to be done again,
// or the next open would read only the old count and lose the rest.
TEST_F(SectionSaving, AnIndexThatCannotBeWrittenFailsTheSectionSave)
{
    auto doc = Open(kEssay, m_dir / "BIO.001");
    for (const char* q : {"q1", "q2", "q3"}) doc->AppendQuestion(QuestionFields::Text(q, "a"));
    for (auto step : {CSafeFileWriter::Step::Create, CSafeFileWriter::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        m_prompter.messages.clear();
        {
            // The fault lasts as long as this block, so the reads after it and the final save are
            // not hit.
            CWriterFault fault(step, "BIO.idx", ENOSPC);
            EXPECT_FALSE(doc->OnSaveDocument("ignored"));
        }
        EXPECT_NE("dummy", ReadBytes(m_dir / "BIO.001")); // the section file went first
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(0, StoredCount(kEssay));
        ASSERT_EQ(1u, m_prompter.messages.size());
        // The message names the index file and not the section file, since the index is the one
        // that failed.
        EXPECT_EQ("Failed to save document.\n" + m_dir / "BIO.idx: " + FileUtil::ErrorText(ENOSPC),
                  m_prompter.messages[0].text);
    }
    ASSERT_TRUE(doc->OnSaveDocument("ignored"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(3, StoredCount(kEssay));
}

TEST_F(SectionSaving, FailedSaveKeepsTheOldFile)
{
    WriteBytes(m_dir / "BIO.005", "old\r\nfile\r\n");
    auto doc = Open(kIdentification, m_dir / "BIO.005");
    // BIO.005 is a file, so nothing can be made below it as if it were a directory.
    doc->SetSectionPath(m_dir / "BIO.005/sub"); // cannot be created
    doc->AppendQuestion(QuestionFields::Text("q", "a"));
    EXPECT_FALSE(doc->OnSaveDocument(""));
    EXPECT_EQ("old\r\nfile\r\n", ReadBytes(m_dir / "BIO.005"));
}

// Texts the file cannot carry: a line break becomes the line-break code; a
// text over 1998 characters stops the save instead of splitting the record.
TEST_F(SectionSaving, TextsTheFileCannotHold)
{
    WriteBytes(m_dir / "BIO.002", "old\r\n");
    auto doc = Open(kMultipleChoice, m_dir / "BIO.002");
    doc->AppendQuestion(QuestionFields::Choices("first", {}, 0));
    CQdQuestion* r = doc->AppendQuestion(QuestionFields::Choices("one\r\ntwo\nthree", {"a\nb"}, 0));
    EXPECT_EQ("one{!e!}{!n!}two{!e!}{!n!}three", r->GetQuestionText());
    EXPECT_EQ("a{!e!}{!n!}b", r->GetChoice(0));

    // 1999 characters are one too many. They sit in the third choice, so the check has to look at
    // the choices and not just at the question text.
    doc->SetQuestionFields(r, QuestionFields::Choices("q", {"", "", std::string(1999, 'z')}, 0));
    m_prompter.messages.clear();
    EXPECT_FALSE(doc->OnSaveDocument(""));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(1u, m_prompter.messages.size());
    EXPECT_EQ("Question 2 holds a text longer than 1998 characters, which a section file cannot hold. "
              "Shorten it and save again.",
              m_prompter.messages[0].text);
    // The length check comes before the file is touched: neither the first, fitting record nor a
    // part of the second is written, and the count stays 0.
    EXPECT_EQ("old\r\n", ReadBytes(m_dir / "BIO.002"));
    EXPECT_EQ(0, m_idx->GetSection(kMultipleChoice)->GetCount());
}

TEST_F(SectionSaving, ClosingClearsTheOpenFlag)
{
    // The Yes case has to stay last: its save raises the count in the index to 1, and Open in a
    // later pass would then read a record from "dummy".
    struct Case { const char* what; std::deque<MsgAnswer> answers; bool closes; bool written; } cases[] = {
        {"Cancel keeps the window and the flag", {MsgAnswer::Cancel}, false, false},
        {"No closes without writing", {MsgAnswer::No}, true, false},
        {"Yes saves, then closes", {MsgAnswer::Yes}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(m_dir / "BIO.004", "dummy");
        // The No and Yes passes clear the flag, so it is set anew for each pass.
        m_idx->GetSection(kTrueFalse)->SetOpen(true);
        m_prompter.messages.clear();
        m_prompter.script = c.answers;
        auto doc = Open(kTrueFalse, m_dir / "BIO.004");
        doc->InsertQuestionAfter({});
        // The window's close: the save question, then the closing rule.
        const bool closes = doc->SaveModified();
        // False here means Cancel, and then the closing rule must not run, or the flag would be
        // cleared with the window still open.
        if (closes) doc->OnCloseDocument();
        EXPECT_EQ(c.closes, closes);
        ASSERT_EQ(1u, m_prompter.messages.size());
        EXPECT_EQ("Save changes to the section \"Section\" of BIO?", m_prompter.messages[0].text);
        EXPECT_EQ(MsgButtons::YesNoCancel, m_prompter.messages[0].buttons);
        EXPECT_EQ(!c.closes, m_idx->GetSection(kTrueFalse)->IsOpen());
        // Only a save clears the modified flag.
        EXPECT_EQ(!c.written, doc->IsModified());
        // A new True/False record has no text and counts as true, so it is written as an empty
        // line and "1".
        EXPECT_EQ(c.written ? "\r\n1\r\n" : "dummy", ReadBytes(m_dir / "BIO.004"));
        doc->SetOwner(nullptr);
    }
    // File Close on an unmodified section; the other entries stay open.
    auto doc = Open(kGroupAnswer, m_dir / "BIO.006");
    doc->OnCloseDocument();
    EXPECT_FALSE(m_idx->GetSection(kGroupAnswer)->IsOpen());
    EXPECT_TRUE(m_idx->GetSection(kEssay)->IsOpen());
}

TEST_F(SectionSaving, SectionClosingAfterItsIndexNeverReachesIt)
{
    auto doc = Open(kMatching, m_dir / "BIO.003");
    // The index goes first, as when it is closed before the section. The document must forget it:
    // GetOwner gives null, and the save writes the section file but has no index to report a count
    // to.
    m_idx.reset();
    EXPECT_EQ(nullptr, doc->GetOwner());
    doc->AppendQuestion(QuestionFields::Match("l", "r", 1));
    EXPECT_TRUE(doc->OnSaveDocument(""));
    doc->OnCloseDocument();
    doc.reset(); // the destructor's closing rule must not reach it either
}

TEST(SectionDoc, TitleCarriesTheTypeSuffix)
{
    const char* captions[] = {"BIOLOGY.003(Essay)",      "BIOLOGY.003(Multiple Choice)", "BIOLOGY.003(Matching)",
                              "BIOLOGY.003(True/False)", "BIOLOGY.003(Identification)", "BIOLOGY.003(Group Answer)"};
    for (SectionType type : kAllSectionTypes) {
        auto doc = CreateSectionDoc(type);
        doc->SetPathName("/tests/BIOLOGY.003");
        EXPECT_EQ(captions[type], doc->GetTitle());
    }
}

TEST(SectionDoc, NamedClassesAreTheirTypes)
{
    struct Case { std::unique_ptr<CQdSectionDoc> doc; SectionType type; } cases[] = {
        {std::make_unique<CEssayDoc>(), kEssay},         {std::make_unique<CMultDoc>(), kMultipleChoice},
        {std::make_unique<CMatchDoc>(), kMatching},      {std::make_unique<CTfDoc>(), kTrueFalse},
        {std::make_unique<CIdentDoc>(), kIdentification}, {std::make_unique<CGroupDoc>(), kGroupAnswer},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.type, c.doc->GetType());
        c.doc->InsertQuestionAfter({});
        EXPECT_EQ(c.type, c.doc->GetQuestionAt(c.doc->GetFirstQuestionPosition())->GetType());
    }
    EXPECT_TRUE(dynamic_cast<CTfQuestion*>(cases[3].doc->GetQuestionAt(cases[3].doc->GetFirstQuestionPosition())));
    EXPECT_TRUE(dynamic_cast<CMatchDoc*>(CreateSectionDoc(kMatching).get()));
    // Of Multiple Choice and Matching, one declares its command state and the other does not; the
    // two flags have to differ.
    EXPECT_FALSE(cases[1].doc->GetTypeInfo().bDeclaresCommandState == cases[2].doc->GetTypeInfo().bDeclaresCommandState);
}

TEST(SectionDoc, PositionsWalkBothWaysAndSurviveRemovals)
{
    CEssayDoc doc;
    for (const char* q : {"a", "b", "c", "d"}) doc.AppendQuestion(QuestionFields::Text(q, ""));
    doc.SetModifiedFlag(false);

    // Taken before c is removed. A position belongs to a place in the list and not to an index: b
    // and d stay valid, and the step from b leads straight to d.
    CQuestionPos b = doc.FindIndex(1), d = doc.FindIndex(3);
    doc.RemoveQuestionAt(doc.FindIndex(2));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ("b", doc.GetQuestionAt(b)->GetQuestionText());
    CQuestionPos pos = b;
    EXPECT_EQ("b", doc.GetNextQuestion(pos)->GetQuestionText());
    EXPECT_EQ(d, pos);
    EXPECT_EQ("d", doc.GetNextQuestion(pos)->GetQuestionText());
    EXPECT_TRUE(pos.IsNull());
    EXPECT_EQ(nullptr, doc.GetNextQuestion(pos));

    std::vector<std::string> backwards;
    for (pos = doc.GetLastQuestionPosition(); pos;) backwards.push_back(doc.GetPrevQuestion(pos)->GetQuestionText());
    EXPECT_EQ((std::vector<std::string>{"d", "b", "a"}), backwards);

    // Insert after a position, and at the end for a null one.
    doc.InsertQuestionAfter(doc.GetFirstQuestionPosition());
    doc.InsertQuestionAfter({});
    EXPECT_EQ((std::vector<std::string>{"a", "", "b", "d", ""}), QuestionTexts(doc));
    // The list holds five questions, so 4 is the last index; an index outside gives a null
    // position, not the nearest end. Check it before passing it to InsertQuestionAfter, which
    // takes null as the end of the list.
    EXPECT_TRUE(doc.FindIndex(5).IsNull());
    EXPECT_TRUE(doc.FindIndex(-1).IsNull());
}

// Positions of another document can be read (copying between sections)
// but never change this document's list, nor the other one's.
TEST(SectionDoc, ForeignPositionsChangeNothing)
{
    CEssayDoc source, target;
    for (const char* q : {"s1", "s2"}) source.AppendQuestion(QuestionFields::Text(q, ""));
    target.AppendQuestion(QuestionFields::Text("t1", ""));
    source.SetModifiedFlag(false);
    target.SetModifiedFlag(false);
    const CQuestionPos s1 = source.FindIndex(0);

    // s1 lies in source. Removing at it, inserting after it, setting a record at it and swapping
    // with it are tried on target, and each has to leave both lists and both modified flags as
    // they were.
    target.RemoveQuestionAt(s1);
    EXPECT_TRUE(target.InsertQuestionAfter(s1).IsNull());
    CEssayDoc spare;
    spare.AppendQuestion(QuestionFields::Text("spare", ""));
    auto held = spare.DetachAllQuestions();
    CQdQuestion* raw = held[0].get();
    // A refused record is handed back to the caller, so no record is lost. raw is taken before the
    // move, since held[0] is empty after it.
    EXPECT_EQ(raw, target.SetQuestionAt(s1, std::move(held[0])).get());
    target.SwapQuestionsAt(s1, target.FindIndex(0));

    EXPECT_EQ((std::vector<std::string>{"s1", "s2"}), QuestionTexts(source));
    EXPECT_EQ((std::vector<std::string>{"t1"}), QuestionTexts(target));
    EXPECT_FALSE(source.IsModified());
    EXPECT_FALSE(target.IsModified());

    // Walking and reading at them works from any document.
    CQuestionPos pos = s1;
    EXPECT_EQ("s1", target.GetNextQuestion(pos)->GetQuestionText());
    EXPECT_EQ("s2", target.GetNextQuestion(pos)->GetQuestionText());
    EXPECT_TRUE(pos.IsNull());
    pos = source.FindIndex(1);
    EXPECT_EQ("s2", target.GetPrevQuestion(pos)->GetQuestionText());
    EXPECT_EQ(s1, pos);
    EXPECT_EQ("s1", target.GetPrevQuestion(pos)->GetQuestionText());
    EXPECT_TRUE(pos.IsNull());
    EXPECT_NE(source.FindIndex(0), target.FindIndex(0));

    // A record of another section type is refused at a position too.
    CMultDoc mult;
    mult.AppendQuestion(QuestionFields::Choices("m", {}, 0));
    auto multRecord = std::move(mult.DetachAllQuestions()[0]);
    const CQdQuestion* multRaw = multRecord.get();
    // The position is target's own; only the type is wrong. The record comes back as it does for a
    // foreign position, and target keeps its Essay record.
    EXPECT_EQ(multRaw, target.SetQuestionAt(target.FindIndex(0), std::move(multRecord)).get());
    EXPECT_EQ(kEssay, target.GetQuestionAt(target.FindIndex(0))->GetType());
    EXPECT_FALSE(target.IsModified());
}

TEST(SectionDoc, ExchangingAndRebuildingTheOrderLosesNoRecord)
{
    CIdentDoc doc;
    for (const char* q : {"a", "b", "c"}) doc.AppendQuestion(QuestionFields::Text(q, ""));
    CQdQuestion* a = doc.GetQuestionAt(doc.FindIndex(0));

    // Scramble's exchange through SetQuestionAt.
    auto held = doc.SetQuestionAt(doc.FindIndex(0), nullptr);
    // Place 0 is empty at this point and held has a. Putting a at place 2 returns c, and putting c
    // at place 0 returns null, because that place held nothing: a b c becomes c b a.
    held = doc.SetQuestionAt(doc.FindIndex(2), std::move(held));
    EXPECT_EQ(nullptr, doc.SetQuestionAt(doc.FindIndex(0), std::move(held)));
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), QuestionTexts(doc));
    EXPECT_EQ(a, doc.GetQuestionAt(doc.FindIndex(2)));
    doc.SwapQuestionsAt(doc.FindIndex(0), doc.FindIndex(1));
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), QuestionTexts(doc));

    // Move: detach everything, put it back in another order.
    auto records = doc.DetachAllQuestions();
    EXPECT_EQ(0, doc.GetQuestionCount());
    ASSERT_EQ(3u, records.size());
    // The records stand as b, c, a; taking 2, 0, 1 gives a, b, c. Each entry is moved out once, so
    // no index may come twice.
    for (int i : {2, 0, 1}) EXPECT_TRUE(doc.AppendExistingQuestion(std::move(records[static_cast<size_t>(i)])));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), QuestionTexts(doc));
    EXPECT_EQ(a, doc.GetQuestionAt(doc.FindIndex(0)));

    // A place left empty still writes a record, keeping file and count in step.
    CTempDir dir;
    doc.SetSectionPath(dir / "H.005");
    auto taken = doc.SetQuestionAt(doc.FindIndex(1), nullptr);
    ASSERT_TRUE(doc.WriteSectionFile());
    // The emptied place writes two empty lines, as an Identification record has two. Without them
    // the file would hold 2 records for a count of 3, and c would be read as the second.
    EXPECT_EQ("a\r\n\r\n\r\n\r\nc\r\n\r\n", ReadBytes(dir / "H.005"));
    doc.SetQuestionAt(doc.FindIndex(1), std::move(taken));

    CEssayDoc other;
    other.AppendQuestion(QuestionFields::Text("essay", ""));
    EXPECT_FALSE(doc.AppendExistingQuestion(std::move(other.DetachAllQuestions()[0])));
    EXPECT_EQ(3, doc.GetQuestionCount());
}

TEST(SectionDoc, FieldsAreCopiesAndOnlyTheTypesOwn)
{
    CMultDoc doc;
    QuestionFields f = QuestionFields::Choices("q", {"a", "b", "c", "d", "e"}, 2);
    // Multiple Choice has no answer text, so this must not come back in a copy.
    f.strAnswer = "not a Multiple Choice field";
    CQdQuestion* r = doc.AppendQuestion(f);
    QuestionFields copy = doc.CopyQuestionFields(r);
    EXPECT_EQ("", copy.strAnswer);
    copy.strChoices[0] = "changed";
    EXPECT_EQ("a", r->GetChoice(0));
    doc.SetQuestionFields(r, QuestionFields::Choices("new", {"1", "2", "3", "4", "5"}, 4));
    EXPECT_EQ(QuestionFields::Choices("new", {"1", "2", "3", "4", "5"}, 4), doc.CopyQuestionFields(r));

    CEssayDoc essay;
    QuestionFields mixed = QuestionFields::Choices("q", {"x"}, 3);
    mixed.strAnswer = "a";
    EXPECT_EQ(QuestionFields::Text("q", "a"), essay.CopyQuestionFields(essay.AppendQuestion(mixed)));
}

TEST(SectionDoc, TrueFalseMarkers)
{
    CTfDoc doc;
    CQdQuestion* fresh = doc.GetQuestionAt(doc.InsertQuestionAfter({}));
    EXPECT_EQ("1 ", fresh->GetAnswerText());
    EXPECT_TRUE(fresh->IsTrue());

    // SetQuestionFields takes a letter here, not the marker: T or t means true, and the other
    // texts, "TRUE" and the empty one included, mean false. CopyQuestionFields gives the letter
    // back.
    struct Case { const char* letter; const char* marker; const char* back; } cases[] = {
        {"T", "1 ", "T"}, {"t", "1 ", "T"}, {"F", "0 ", "F"}, {"x", "0 ", "F"}, {"", "0 ", "F"}, {"TRUE", "0 ", "F"},
    };
    for (const auto& c : cases) {
        doc.SetQuestionFields(fresh, QuestionFields::Text("s", c.letter));
        EXPECT_EQ(c.marker, fresh->GetAnswerText()) << c.letter;
        EXPECT_EQ(c.back, doc.CopyQuestionFields(fresh).strAnswer) << c.letter;
    }

    // AppendQuestion takes the marker; copies carry "1" or "0".
    CTfDoc source;
    // Here the same "T" is a marker and not a letter, so it counts as false: the copies read 1, 1,
    // 0, 0, 0.
    for (const char* m : {"1", "1 ", "0", "T", "0 "}) source.AppendQuestion(QuestionFields::Text(m, m));
    std::vector<CQuestionPos> all;
    for (int i = 0; i < 5; ++i) all.push_back(source.FindIndex(i));
    CTfDoc copy;
    copy.AppendCopiesOf(all, 5);
    std::vector<std::string> markers;
    for (const auto& f : Records(copy)) markers.push_back(f.strAnswer);
    EXPECT_EQ((std::vector<std::string>{"1", "1", "0", "0", "0"}), markers);
}

TEST(SectionDoc, MatchingSeedComesFromTheClock)
{
    // The seed is the low 16 bits of the time, taken as signed: 0x1FFFF leaves 0xFFFF, which is
    // -1, and 0x18000 leaves 0x8000, which is -32768.
    struct Case { int64_t now; int seed; } cases[] = {
        {0x5A5A1234, 0x1234}, {0x1FFFF, -1}, {0x18000, -32768}, {0x10000, 0},
    };
    for (const auto& c : cases) {
        CFixedClock clock(c.now);
        CMatchDoc doc;
        doc.SetClock(clock);
        EXPECT_EQ(c.seed, doc.GetQuestionAt(doc.InsertQuestionAfter({}))->GetNumber()) << c.now;
        // Copies keep the seed they had.
        CMatchDoc copy;
        copy.SetClock(clock);
        copy.AppendCopiesOf({doc.GetFirstQuestionPosition()}, 1);
        // The clock moves on before the copy is read, so a seed worked out at reading time would
        // show.
        clock.m_nNow = 99;
        EXPECT_EQ(c.seed, copy.GetQuestionAt(copy.GetFirstQuestionPosition())->GetNumber());
    }
    CMatchDoc doc;
    CQdQuestion* second = doc.AppendQuestion(QuestionFields::Match("b", "2", 5));
    doc.InsertQuestionAfter({});
    EXPECT_EQ(second, doc.GetQuestionAt(doc.FindQuestion(second)));
    CMatchDoc other;
    EXPECT_TRUE(other.FindQuestion(second).IsNull());
}

TEST(SectionDoc, SameQuestionTextIgnoresTheCaseOfAToZOnly)
{
    CEssayDoc essay;
    // \xE9 and \xC9 are the small and capital form of one letter in Latin-1; as bytes outside A to
    // Z they are compared as they are, and the texts differ.
    CQdQuestion* r = essay.AppendQuestion(QuestionFields::Text("Caf\xE9 Cells [~ANSWER~]", ""));
    struct Case { const char* text; bool same; } cases[] = {
        {"Caf\xE9 Cells [~ANSWER~]", true}, {"cAF\xE9 cELLS [~answer~]", true},
        {"Caf\xC9 Cells [~ANSWER~]", false}, {"Caf\xE9 Cells", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.same, essay.IsSameQuestionText(c.text, r)) << c.text;

    // Answer group headers never count as duplicates.
    CGroupDoc group;
    CQdQuestion* header = group.GetQuestionAt(group.InsertAnswerGroupAfter({}));
    EXPECT_FALSE(group.IsSameQuestionText("[~ANSWER~]", header));
    EXPECT_FALSE(group.IsSameQuestionText("[~answer~]", header));
    // The exception belongs to Group Answer: in an Essay section the marker is ordinary text and
    // matches.
    CEssayDoc plain;
    EXPECT_TRUE(plain.IsSameQuestionText("[~answer~]", plain.AppendQuestion(QuestionFields::Text("[~ANSWER~]", ""))));
}

TEST(SectionDoc, AnswerGroups)
{
    CGroupDoc doc;
    // A null position adds at the end, so h0 lands behind h1 and m1. The later inserts go after m1
    // and m2 and so stay in front of h0.
    CQuestionPos h1 = doc.InsertAnswerGroupAfter({});
    CQuestionPos m1 = doc.InsertQuestionAfter(h1);
    CQuestionPos h0 = doc.InsertAnswerGroupAfter({});
    doc.SetQuestionFields(doc.GetQuestionAt(h1), QuestionFields::Choices("[~ANSWER~] Roles", {"P", "C", "D", "", ""}, 0));
    doc.SetQuestionFields(doc.GetQuestionAt(m1), QuestionFields::Choices("Grass", {}, 0));
    CQuestionPos m2 = doc.InsertQuestionAfter(m1);
    doc.SetQuestionFields(doc.GetQuestionAt(m2), QuestionFields::Choices("Fox", {}, 1));
    doc.InsertQuestionAfter(m2);

    EXPECT_EQ(QuestionFields::Choices("[~ANSWER~]", {}, 0), doc.GetQuestionAt(h0)->Fields());
    EXPECT_TRUE(CGroupDoc::IsAnswerGroup(doc.GetQuestionAt(h1)));
    EXPECT_TRUE(CGroupDoc::IsAnswerGroup(doc.GetQuestionAt(h0)));
    EXPECT_FALSE(CGroupDoc::IsAnswerGroup(doc.GetQuestionAt(m1)));
    EXPECT_EQ((std::vector<std::string>{"[~ANSWER~] Roles", "Grass", "Fox", "", "[~ANSWER~]"}), QuestionTexts(doc));

    CGroupDoc copy;
    // Each entry is a header and its members in the order wanted, so Fox comes out before Grass. A
    // header with no members is copied alone, and the members keep their correct number, 1 for
    // Fox.
    copy.AppendGroupCopies({{h1, {m2, m1}}, {h0, {}}});
    EXPECT_EQ((std::vector<std::string>{"[~ANSWER~] Roles", "Fox", "Grass", "[~ANSWER~]"}), QuestionTexts(copy));
    EXPECT_EQ(1, copy.GetQuestionAt(copy.FindIndex(1))->GetNumber());
    EXPECT_EQ("D", copy.GetQuestionAt(copy.FindIndex(0))->GetChoice(2));
    EXPECT_NE(doc.GetQuestionAt(h1), copy.GetQuestionAt(copy.FindIndex(0)));
    // A Multiple Choice record with the marker is no header.
    CMultDoc mult;
    EXPECT_FALSE(mult.AppendQuestion(QuestionFields::Choices("[~ANSWER~]", {}, 0))->IsAnswerGroup());
}

TEST(SectionDoc, AppendCopiesOfTakesTheFirstNPositions)
{
    CMultDoc source;
    for (const char* q : {"a", "b", "c"}) source.AppendQuestion(QuestionFields::Choices(q, {q}, 1));
    CMultDoc target;
    // Order comes from the list of positions and not from the source: places 2 and 0 give c and a,
    // and the third position is left out.
    target.AppendCopiesOf({source.FindIndex(2), source.FindIndex(0), source.FindIndex(1)}, 2);
    EXPECT_EQ((std::vector<std::string>{"c", "a"}), QuestionTexts(target));
    EXPECT_EQ(3, source.GetQuestionCount());
    EXPECT_TRUE(target.IsModified());
}

// The index keeps a count in 16 signed bits: every way of adding questions
// stops at 32767, all or nothing, and a save never writes more.
TEST(SectionDoc, ASectionHoldsAtMost32767Questions)
{
    CTempDir dir;
    // An empty file is enough to fill a section: reading it with a count of 32767 gives that many
    // empty records.
    WriteBytes(dir / "FULL.006", "");
    CGroupDoc source;
    const CQuestionPos header = source.InsertAnswerGroupAfter(CQuestionPos());
    source.AppendQuestion(QuestionFields::Text("member", ""));
    const struct {
        const char* what;
        int room;   // free places before the attempt
        int adding; // questions the attempt asks for
        std::function<bool(CGroupDoc&)> add;
    } cases[] = {
        {"insert", 0, 1, [](CGroupDoc& d) { return !d.InsertQuestionAfter(d.GetFirstQuestionPosition()).IsNull(); }},
        {"answer group", 0, 1, [](CGroupDoc& d) { return !d.InsertAnswerGroupAfter(CQuestionPos()).IsNull(); }},
        {"append", 0, 1, [](CGroupDoc& d) { return d.AppendQuestion(QuestionFields::Text("q", "")) != nullptr; }},
        {"copies", 1, 2,
         [&](CGroupDoc& d) { return d.AppendCopiesOf({source.FindIndex(0), source.FindIndex(1)}, 2); }},
        {"group copies", 1, 2,
         [&](CGroupDoc& d) { return d.AppendGroupCopies({{header, {source.FindIndex(1)}}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrompter prompter;
        CGroupDoc doc(dir / "FULL.006");
        ASSERT_TRUE(doc.ReadSectionFile(kMaxQuestions - c.room));
        EXPECT_FALSE(c.add(doc));
        // In the two copy cases one place is free for two questions. The count must not move at
        // all: adding the one that fits would leave half a copy.
        EXPECT_EQ(kMaxQuestions - c.room, doc.GetQuestionCount());
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ(TooManyQuestionsMessage(kMaxQuestions - c.room, c.adding), prompter.messages[0].text);
        EXPECT_NE(std::string::npos, prompter.messages[0].text.find("at most 32767 questions"));
    }
    // The first argument is the number held, the second the number to add: 32766 + 1 is just
    // allowed, 32767 + 1 and 0 + 32768 are not.
    EXPECT_TRUE(QuestionsFit(kMaxQuestions - 1, 1));
    EXPECT_FALSE(QuestionsFit(kMaxQuestions, 1));
    EXPECT_FALSE(QuestionsFit(0, kMaxQuestions + 1));

    // A file holding more than that (written elsewhere) is refused at save.
    RecordingPrompter prompter;
    CEssayDoc doc(dir / "BIG.001");
    WriteBytes(dir / "BIG.001", "old");
    // Reads from a text instead of a file and does not stop at the limit, which is how the
    // document gets its 32768 empty records.
    doc.AppendFromSectionFile("", kMaxQuestions + 1);
    EXPECT_FALSE(doc.WriteSectionFile());
    EXPECT_EQ("old", ReadBytes(dir / "BIG.001"));
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ("This section holds 32768 questions; a section can hold at most 32767. Delete some and save again.",
              prompter.messages[0].text);
}

// A section file is read only as far as its count needs: a child with
// little memory to spare reads three questions from the head of a 2 GB file.
TEST(SectionFile, OnlyWhatTheCountNeedsIsRead)
{
    CTempDir dir;
    const std::string path = dir / "HUGE.001";
    WriteBytes(path, "q1\r\na1\r\nq2\r\na2\r\nq3\r\na3\r\n");
    ASSERT_EQ(0, ::truncate(path.c_str(), 2L << 30));
    // 32 MB is far less than the file, so a reader that loads it whole fails in the child. The
    // child's result comes back as status: 0 for success, 1 for wrong records, below 0 for a
    // crash.
    const int status = RunWithLittleMemory(32L << 20, [&] {
        RecordingPrompter prompter;
        CEssayDoc doc(path);
        const bool ok = doc.ReadSectionFile(3) && doc.GetQuestionCount() == 3 &&
                        doc.GetQuestionAt(doc.FindIndex(2))->GetAnswerText() == "a3" && prompter.messages.empty();
        return ok ? 0 : 1;
    });
    EXPECT_EQ(0, status) << (status < 0 ? "the read crashed" : "the read failed");
}

// The file reader takes the file in 64 KB chunks: a line end split between
// two chunks (CR at the last byte of one, LF at the first of the next) is
// still one line end.
TEST(SectionFile, LineEndsAcrossTheReadersChunks)
{
    CTempDir dir;
    // Records of 1004 bytes after a first one of pad + 6: with pad 280 the
    // CR of record 64's question is byte 65535.
    for (int pad : {279, 280, 281}) {
        // The three paddings move a line end over the chunk border: with 279 the CR and LF are
        // bytes 65534 and 65535, with 280 they are split, with 281 both open the second chunk. For
        // 280 the CR is at 286 + 64 * 1004 + 993 = 65535.
        SCOPED_TRACE(pad);
        CEssayDoc doc(dir / "L.001");
        doc.AppendQuestion(QuestionFields::Text(std::string(static_cast<size_t>(pad + 1), 'p'), "a"));
        for (int i = 0; i < 200; ++i) {
            char number[8];
            // Three digits for each number keep the question at 3 + 990 = 993 characters; with the
            // answer and two line ends a record is 993 + 2 + 7 + 2 = 1004 bytes.
            std::snprintf(number, sizeof number, "%03d", i);
            doc.AppendQuestion(QuestionFields::Text(number + std::string(990, 'q'), std::string(7, 'a')));
        }
        ASSERT_TRUE(doc.WriteSectionFile());
        CEssayDoc back(dir / "L.001");
        ASSERT_TRUE(back.ReadSectionFile(doc.GetQuestionCount()));
        EXPECT_TRUE(doc.FormatSectionFile() == back.FormatSectionFile());
        EXPECT_EQ("064" + std::string(990, 'q'), back.GetQuestionAt(back.FindIndex(65))->GetQuestionText());
    }
}

// A section is named by its title in its test and its type; without a test
// (or a title) the framework's forms remain.
TEST_F(SectionSaving, CaptionAndSaveQuestionNameTheSection)
{
    m_idx->GetSection(kEssay)->SetTitle("Cells and Heredity");
    m_idx->SetNameAndDirectory("BIOLOGY", m_dir.Dir());
    for (const char* file : {"BIOLOGY.001", "BIOLOGY.004"}) WriteBytes(m_dir / file, "");
    auto titled = Open(kEssay, m_dir / "BIOLOGY.001");
    // The document's own title does not get into the caption; GetTitle still adds the type to it.
    titled->SetTitle("BIOLOGY.001");
    EXPECT_EQ("Cells and Heredity - Essay", titled->GetCaption());
    EXPECT_EQ("Cells and Heredity - Essay - " + m_dir / "BIOLOGY.001", titled->GetLongCaption());
    EXPECT_EQ("BIOLOGY.001(Essay)", titled->GetTitle());
    // An empty title leaves the type name alone in its place, in the caption and in the save
    // question.
    m_idx->GetSection(kTrueFalse)->SetTitle("");
    auto untitled = Open(kTrueFalse, m_dir / "BIOLOGY.004");
    EXPECT_EQ("True/False", untitled->GetCaption());

    m_prompter.script = {MsgAnswer::Cancel, MsgAnswer::Cancel, MsgAnswer::Cancel};
    for (auto* doc : {titled.get(), untitled.get()}) {
        doc->InsertQuestionAfter({});
        EXPECT_FALSE(doc->SaveModified());
    }
    // No owner is set, so there is no section title or test name, and the question names the
    // file's path.
    auto alone = CreateSectionDoc(kEssay);
    alone->SetSectionPath(m_dir / "LOOSE.001");
    alone->InsertQuestionAfter({});
    EXPECT_FALSE(alone->SaveModified());
    EXPECT_EQ((std::vector<std::string>{"Save changes to the section \"Cells and Heredity\" of BIOLOGY?",
                                        "Save changes to the section \"True/False\" of BIOLOGY?",
                                        "Save Changes to " + m_dir / "LOOSE.001" + "?"}),
              m_prompter.Texts());
    for (auto* doc : {titled.get(), untitled.get(), alone.get()}) doc->SetModifiedFlag(false);
}

// Lines end at CR LF or LF or at the reader's limit, however the bytes
// arrive; a lone CR is text. Past the end every line is empty.
TEST(SectionFile, LinesEndAtLineFeedsOrAtTheLimit)
{
    const std::string bytes = "ab\r\ncd\nefghij\r\nx\ry\r\n";
    // With chunks of 1 or 2 bytes a CR can arrive without its LF, so the reader has to fetch more
    // before it knows whether the CR is text or part of a line end.
    for (size_t chunk : {size_t(1), size_t(2), size_t(1000)}) {
        size_t taken = 0;
        CLineReader reader([&](char* buf, size_t size) {
            // Hands out the smallest of the room asked for, the chunk and what is left; 0 tells
            // the reader that the end is reached.
            const size_t n = std::min({size, chunk, bytes.size() - taken});
            std::copy_n(bytes.data() + taken, n, buf);
            taken += n;
            return n;
        });
        std::vector<std::string> lines;
        // The limit of 4 cuts "efghij" after "efgh", and the next call goes on with "ij" up to the
        // line end.
        for (size_t limit : {10, 10, 4, 10, 10}) lines.push_back(reader.Next(limit));
        EXPECT_EQ((std::vector<std::string>{"ab", "cd", "efgh", "ij", "x\ry"}), lines) << chunk;
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ("", reader.Next(10));
    }
}

// A record's lines in the order of its type, CR LF after each; numbers
// come back as 16-bit values.
TEST(SectionFile, RecordsAreWrittenAndReadLineByLine)
{
    const SectionTypeInfo& mult = *FindSectionTypeInfo(kMultipleChoice);
    const QuestionFields f = QuestionFields::Choices("Capital?", {"Paris", "Rome", "", "", ""}, 1);
    std::string out = "before\r\n";
    // Appends to the text it is given, so a whole file can be built record by record; "before" has
    // to stay in front.
    SectionFile::FormatRecord(mult, f, false, out);
    EXPECT_EQ("before\r\nCapital?\r\nParis\r\nRome\r\n\r\n\r\n\r\n1\r\n", out);

    size_t taken = 0;
    // substr(8) drops "before" and its CR LF. The second record has seven lines like the first:
    // its question, the choice A, four empty choices and the number 70000, which comes back as
    // 70000 - 65536 = 4464.
    const std::string bytes = out.substr(8) + "Next\r\nA\r\n\r\n\r\n\r\n\r\n70000\r\n";
    CLineReader reader([&](char* buf, size_t size) {
        const size_t n = std::min(size, bytes.size() - taken);
        std::copy_n(bytes.data() + taken, n, buf);
        taken += n;
        return n;
    });
    QuestionFields back, next;
    SectionFile::ReadRecord(reader, mult, back);
    SectionFile::ReadRecord(reader, mult, next);
    EXPECT_EQ(f, back);
    EXPECT_EQ(4464, next.nNumber);
    EXPECT_EQ(-1, ToInt16(0xFFFF));

    const SectionTypeInfo& tf = *FindSectionTypeInfo(kTrueFalse);
    std::string marker;
    SectionFile::FormatRecord(tf, QuestionFields::Text("Sky is blue", "1 "), true, marker);
    EXPECT_EQ("Sky is blue\r\n1\r\n", marker);

    QuestionFields longText = f;
    EXPECT_TRUE(SectionFile::TextsFit(mult, longText));
    // One character over the limit, in the last choice, so the check has to reach all five.
    longText.strChoices[4] = std::string(kMaxTextLength + 1, 'x');
    EXPECT_FALSE(SectionFile::TextsFit(mult, longText));
    // A field the type does not write is not its concern.
    EXPECT_TRUE(SectionFile::TextsFit(tf, longText));
}
