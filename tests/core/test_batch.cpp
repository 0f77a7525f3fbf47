/*
 * Checks how a batch of test versions is generated, how its files are told from a teacher's own,
 * and how a batch is printed. Most tests fill a CBatchSource with hand-written sections, run the
 * generator with counters and a seed or a fixed clock, and compare the files on disk with bytes
 * built by the same record helpers. The recording prompter and notice keep the messages and
 * progress calls in order. Failures come from a directory standing at a target's name, a writer
 * fault or a read-only folder, each followed by a look at what was left on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "TestSupport.h"
#include "core/batch/BatchFiles.h"
#include "core/batch/BatchPrinting.h"
#include "core/batch/BatchRequest.h"
#include "core/batch/CBatchGenerator.h"
#include "core/batch/IBatchNotice.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/ShuffleArray.h"
#include "core/pagesetup/HeadingFile.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

using Choices = std::array<std::string, 5>;

// A section file is nothing but such records end to end, with no count or separator, which is why
// Join can build the expected bytes of a whole file.
std::string Essay(const std::string& q) { return q + "\r\nanswer to " + q + "\r\n"; }

// Seven lines: the question, five choices with unused ones kept as blank lines, and the correct
// choice counted from 0, so 2 names the third choice.
std::string Mult(const std::string& q, const Choices& c, int correct)
{
    std::string r = q + "\r\n";
    for (const auto& choice : c) r += choice + "\r\n";
    return r + std::to_string(correct) + "\r\n";
}

// The tag makes the choices of each header distinct: Header("G") offers GA, GB and GC, and a test
// can tell from the first choice which group it is reading.
std::string Header(const std::string& tag) { return Mult("[~ANSWER~]", {tag + "A", tag + "B", tag + "C", "", ""}, 0); }
// A member has no choices of its own, so its five choice lines are blank.
std::string Member(const std::string& q) { return Mult(q, {}, 1); }

std::vector<std::string> Essays(const std::string& prefix, int n)
{
    std::vector<std::string> records;
    for (int i = 1; i <= n; ++i) records.push_back(Essay(prefix + std::to_string(i)));
    return records;
}

// Takes the first n records, or the whole list when n is larger or left out.
std::string Join(const std::vector<std::string>& records, size_t n = std::string::npos)
{
    std::string out;
    for (size_t i = 0; i < records.size() && i < n; ++i) out += records[i];
    return out;
}

// The name the generator gives its files: Temp(3, ".idx") is temp03.idx, with the number padded to
// two digits.
std::string Temp(int g, const std::string& ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "temp%02d%s", g, ext.c_str());
    return name;
}

// The index bytes of one entry.
std::string Entry(int type, int count, const std::string& title, const std::string& ext)
{
    // An entry is 2 + 2 + 51 + 5 = 60 bytes. In an index the entries follow the 52-byte title
    // directly.
    return Le16(type) + Le16(count) + Field(title, 51) + Field(ext, 5);
}

// Every call goes into one list, so a test checks the order between the different calls as well as
// their number.
class CRecordingNotice : public IBatchNotice {
public:
    void ShowNotice(const std::string& text) override { calls.push_back("show " + text); }
    void OnTestGenerated(int done, int total) override
    {
        calls.push_back("test " + std::to_string(done) + "/" + std::to_string(total));
    }
    void HideNotice() override { calls.push_back("hide"); }
    void Beep() override { calls.push_back("beep"); }
    std::vector<std::string> calls;
};

// A test in a scratch directory whose sections are written by hand. Their
// files are numbered .001, .003, .005, ... so that a batch's own numbering
// shows.
struct CBatchSource {
    // Declared first, so the directory is deleted only after the document that works in it is
    // gone.
    CTempDir dir;
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    CRecordingNotice notice;
    // Stays empty when the run is refused before a seed is chosen.
    std::optional<uint32_t> seedUsed;
    // The clock a run without a seed is handed.
    const IClock* clock = &SystemClock();

    // The document is set up in memory and its index is not saved; the generator works from the
    // document and the section files alone.
    explicit CBatchSource(const std::string& name = "UNIT4")
    {
        doc.OnNewDocument();
        doc.SetNameAndDirectory(name, dir.Dir());
        PageSetup ps = doc.GetPageSetup();
        ps.m_strTitle = "Unit 4 Review";
        doc.SetPageSetup(ps);
    }
    // The entry counts `count` records (all by default).
    void Add(SectionType type, const std::string& title, const std::vector<std::string>& records, int count = -1)
    {
        char ext[16];
        std::snprintf(ext, sizeof ext, ".%03d", 2 * doc.GetSectionCount() + 1);
        WriteBytes(dir / (doc.GetName() + ext), Join(records));
        // A count above the number of records makes the entry promise more than the file holds,
        // which the test of short sources needs.
        doc.AddSection(type, count < 0 ? static_cast<int>(records.size()) : count, title, ext);
    }
    // Each call uses a new generator, so two runs share only the files on disk, the document and
    // the recorded calls. Messages and notice calls pile up until a test clears them.
    bool Generate(int tests, std::vector<int16_t> counters, bool randomize = true,
                  std::optional<uint32_t> seed = std::nullopt, bool shuffleChoices = false)
    {
        BatchRequest request;
        request.m_pSource = &doc;
        request.m_nTests = tests;
        request.m_counters = std::move(counters);
        request.m_bRandomize = randomize;
        request.m_bShuffleChoices = shuffleChoices;
        request.m_nSeed = seed;
        CBatchGenerator generator(*clock);
        generator.SetNotice(&notice);
        const bool ok = generator.Run(request);
        seedUsed = generator.GetSeed();
        return ok;
    }
    std::string Bytes(const std::string& file) const { return ReadBytes(dir / file); }
    // The records of a generated section file.
    std::vector<QuestionFields> Records(const std::string& file, SectionType type, int count) const
    {
        // The caller has to give the count, as the section file itself does not say how many
        // records it holds.
        auto section = CreateSectionDoc(type, dir / file);
        section->ReadSectionFile(count);
        std::vector<QuestionFields> records;
        // GetNextQuestion returns the question at pos and moves pos on, so the loop needs no step
        // of its own and an empty section yields an empty list.
        for (CQuestionPos pos = section->GetFirstQuestionPosition(); pos;)
            records.push_back(section->GetNextQuestion(pos)->Fields());
        return records;
    }
    std::vector<std::string> Questions(const std::string& file, SectionType type, int count) const
    {
        std::vector<std::string> texts;
        for (const auto& r : Records(file, type, count)) texts.push_back(r.strQuestion);
        return texts;
    }
    // Every generated file's bytes, by name.
    std::map<std::string, std::string> BatchFileBytes() const
    {
        std::map<std::string, std::string> files;
        // A directory placed at a batch file's name to block a write is not listed, so it does not
        // show up as a generated file.
        for (const auto& name : AllNames(dir.Dir()))
            if (BatchFiles::IsBatchFileName(name) && FileUtil::IsRegularFile(dir / name)) files[name] = Bytes(name);
        return files;
    }
};

// The bare question texts, to compare with Questions(); Essays gives whole records with answers.
std::vector<std::string> Numbered(const std::string& prefix, int n)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= n; ++i) texts.push_back(prefix + std::to_string(i));
    return texts;
}

} // namespace

TEST(ShuffleArray, FollowsTheProgramsRule)
{
    // The classic generator seeded with 1 draws 41, 18467, 6334: the
    // exchanges (0,2), (1,2), (2,1).
    CQdRandom random(1);
    std::vector<char> items{'a', 'b', 'c'};
    ShuffleArray(random, true, items);
    // The three draws leave 2, 2 and 1 when divided by 3, the second place of each exchange. So
    // abc becomes cba, then cab, then cba again.
    EXPECT_EQ((std::vector<char>{'c', 'b', 'a'}), items);

    // Nothing shuffled, nothing drawn.
    CQdRandom idle(77);
    std::vector<int> one{1}, many{1, 2, 3};
    ShuffleArray(idle, true, one);
    ShuffleArray(idle, false, many);
    // The state must still be the seed: a draw made for a list that is not shuffled would change
    // every later shuffle of a seeded run.
    EXPECT_EQ(77u, idle.State());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), many);

    // Whatever the seed: two items swap, the first never stays first, and
    // nothing is lost or doubled.
    for (uint32_t seed = 0; seed < 200; ++seed) {
        CQdRandom r(seed);
        std::vector<int> two{1, 2}, seven{1, 2, 3, 4, 5, 6, 7};
        ShuffleArray(r, true, two);
        ShuffleArray(r, true, seven);
        EXPECT_EQ((std::vector<int>{2, 1}), two);
        EXPECT_NE(1, seven[0]) << seed;
        std::vector<int> sorted = seven;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), sorted);
    }
}

// A batch file's name is TEMP in any letter case, exactly two digits, and .idx, .hed or three
// digits as extension, with nothing after it. A new batch may delete what matches, so the near
// misses matter as much as the hits.
TEST(BatchFiles, NamesOfEarlierBatches)
{
    for (const char* name : {"TEMP01.IDX", "temp99.hed", "Temp07.Idx", "TEMP00.001", "temp12.999"})
        EXPECT_TRUE(BatchFiles::IsBatchFileName(name)) << name;
    for (const char* name : {"TEMPLATE.DOC", "TEMP1.IDX", "TEMP001.IDX", "TEMP01.TXT", "TEMP01.IDX.BAK", "XTEMP01.IDX",
                             "TEMP01.01", "TEMP01.0001", "TEMPAB.IDX", "TEMP01IDX", "TEMP01.1A2", "temp01"})
        EXPECT_FALSE(BatchFiles::IsBatchFileName(name)) << name;
    EXPECT_EQ("temp03", BatchFiles::TestName(3));
}

// Printing a batch: the tests by number, and every one with the first's
// heading file; the teacher's own TEMPLATE test is left alone.
TEST(BatchFiles, PrintingFindsTheTestsByNumberAndSharesTheFirstHeading)
{
    CTempDir dir;
    RecordingPrompter prompter;
    // The two characters after "temp" go into the title, so temp02.idx is titled "Quiz - 02" and
    // its title agrees with its number. The files are made out of order to show that the result is
    // sorted by number.
    for (const char* name : {"temp02.idx", "TEMP10.IDX", "temp01.idx"})
        WriteBytes(dir / name, Field(std::string("Quiz - ") + (name + 4)[0] + (name + 4)[1], 52));
    for (const char* name : {"TEMPLATE.IDX", "temp1.idx", "temp04.001"}) WriteBytes(dir / name, "index");
    ::mkdir((dir / "temp05.idx").c_str(), 0755); // a directory is no test
    WriteBytes(dir / "temp01.hed", "first");
    WriteBytes(dir / "temp02.hed", "own");
    WriteBytes(dir / "TEMPLATE.hed", "teacher");
    const auto tests = BatchFiles::FindBatchTests(dir.Dir());
    EXPECT_EQ((std::vector<std::string>{"temp01.idx", "temp02.idx", "TEMP10.IDX"}), tests);
    EXPECT_TRUE(BatchFiles::ShareFirstHeading(dir.Dir(), tests));
    EXPECT_EQ("first", ReadBytes(dir / "temp02.hed"));
    // TEMP10 had no heading file, so one is created from its index's name with a lower-case .hed.
    EXPECT_EQ("first", ReadBytes(dir / "TEMP10.hed"));
    EXPECT_EQ("teacher", ReadBytes(dir / "TEMPLATE.hed"));
    EXPECT_TRUE(prompter.messages.empty());
    // A directory that does not exist gives an empty list.
    EXPECT_TRUE(BatchFiles::FindBatchTests((dir / "none/")).empty());
}

// Counters 3, 0, 20 over sections of 10, 5 and 8 questions, randomising
// off: every test lists two sections numbered .001 and .002, holding the
// first 3 questions of A and all 8 of C.
TEST(Batch, CountersPickTheFirstQuestionsInOrderWithoutRandomize)
{
    CBatchSource test;
    const auto a = Essays("A", 10), b = Essays("B", 5), c = Essays("C", 8);
    test.Add(kEssay, "Section A", a);
    test.Add(kEssay, "Section B", b);
    test.Add(kEssay, "Section C", c);

    EXPECT_TRUE(test.Generate(2, {3, 0, 20}, false));

    for (int g = 1; g <= 2; ++g) {
        SCOPED_TRACE(g);
        // The title carries the test's number, and the entries count what was taken: 3 for A as
        // asked, and 8 for C, where 20 exceeds what the section has.
        EXPECT_EQ(Field("Unit 4 Review - 0" + std::to_string(g), 52) + Entry(kEssay, 3, "Section A", ".001") +
                      Entry(kEssay, 8, "Section C", ".002"),
                  test.Bytes(Temp(g, ".idx")));
        EXPECT_EQ(Join(a, 3), test.Bytes(Temp(g, ".001")));
        EXPECT_EQ(Join(c), test.Bytes(Temp(g, ".002")));
        EXPECT_TRUE(FileUtil::IsRegularFile(test.dir / Temp(g, ".hed")));
    }
    // The skipped section B takes no number, so C is .002 and there is no third section file.
    EXPECT_FALSE(FileUtil::Exists(test.dir / "temp01.003"));
    EXPECT_FALSE(FileUtil::Exists(test.dir / "temp03.idx"));
    EXPECT_EQ((std::vector<std::string>{"Test generation is complete"}), test.prompter.Texts());
    EXPECT_EQ(MsgIcon::Information, test.prompter.messages[0].icon);
    // The notice opens before the first test, is told of each test as it is done, and closes
    // before the beep.
    EXPECT_EQ((std::vector<std::string>{"show Generating Tests", "test 1/2", "test 2/2", "hide", "beep"}),
              test.notice.calls);
}

TEST(Batch, ShufflesMoveEveryFirstQuestionAndDrawWithoutReplacement)
{
    // The fixed clock supplies the seed, so the twenty tests come out the same each time this test
    // runs.
    CFixedClock clock(1765000000);
    CBatchSource test;
    test.clock = &clock;
    test.Add(kEssay, "Two", Essays("T", 2));
    test.Add(kTrueFalse, "Three", {"S1\r\n1\r\n", "S2\r\n0\r\n", "S3\r\n1\r\n"});
    test.Add(kEssay, "Ten", Essays("Q", 10));

    ASSERT_TRUE(test.Generate(20, {2, 3, 10}));

    for (int g = 1; g <= 20; ++g) {
        SCOPED_TRACE(g);
        // Two questions can only change places, so the order is known whatever the seed.
        EXPECT_EQ((std::vector<std::string>{"T2", "T1"}), test.Questions(Temp(g, ".001"), kEssay, 2));
        for (auto [ext, type, texts] : {std::make_tuple(".002", kTrueFalse, Numbered("S", 3)),
                                        std::make_tuple(".003", kEssay, Numbered("Q", 10))}) {
            std::vector<std::string> got = test.Questions(Temp(g, ext), type, static_cast<int>(texts.size()));
            // Compared before the sort below, while texts[0] is still the first question of the
            // source. The sorted lists then show that no question was lost or drawn twice.
            EXPECT_NE(texts[0], got[0]);
            std::sort(got.begin(), got.end());
            std::sort(texts.begin(), texts.end());
            EXPECT_EQ(texts, got);
        }
    }
    // Records travel whole: the truth markers stay with their statements.
    for (const auto& r : test.Records("temp01.002", kTrueFalse, 3))
        EXPECT_EQ(r.strQuestion == "S2" ? "0" : "1", r.strAnswer) << r.strQuestion;
}

// The old program reseeded from the clock for every shuffle, so versions
// made within one second all came out alike.
TEST(Batch, VersionsMadeInTheSameSecondDiffer)
{
    CFixedClock clock(1765000000);
    CBatchSource test;
    test.clock = &clock;
    test.Add(kEssay, "Ten", Essays("Q", 10));

    // One seed serves the whole run and the random sequence carries on from test to test, which is
    // what makes the five versions differ.
    ASSERT_TRUE(test.Generate(5, {4}));

    std::set<std::string> versions;
    for (int g = 1; g <= 5; ++g) versions.insert(test.Bytes(Temp(g, ".001")));
    EXPECT_EQ(5u, versions.size());
    // The seed is the low 16 bits of the clock: 1765000000 is 26931 * 65536 + 49984, so the run
    // reports 49984.
    EXPECT_EQ(1765000000u & 0xFFFF, test.seedUsed);
}

TEST(Batch, AFixedSeedRepeatsTheRunByteForByte)
{
    CBatchSource test;
    test.Add(kEssay, "Essays", Essays("E", 12));
    test.Add(kMultipleChoice, "Choices", {Mult("M1", {"aa", "bb", "cc", "dd", "ee"}, 2), Mult("M2", {"ff", "gg", "", "", ""}, 1),
                                          Mult("M3", {"hh", "ii", "jj", "", ""}, 0)});
    test.Add(kGroupAnswer, "Groups", {Header("G"), Member("g1"), Member("g2"), Header("H"), Member("h1")});

    ASSERT_TRUE(test.Generate(4, {7, 3, 5}, true, 0xDEADBEEF, true));
    const auto first = test.BatchFileBytes();
    // Four tests of five files each: the index, the heading and three sections.
    ASSERT_EQ(20u, first.size());
    ASSERT_TRUE(test.Generate(4, {7, 3, 5}, true, 0xDEADBEEF, true));
    EXPECT_EQ(first, test.BatchFileBytes());
    EXPECT_EQ(0xDEADBEEFu, test.seedUsed);

    // The clock's seed is the low 16 bits of the time; given as a seed it
    // repeats that run.
    ASSERT_TRUE(test.Generate(4, {7, 3, 5}, true, 0x4242));
    // Choices are not shuffled here nor in the clock's run below, so the two can be compared byte
    // for byte.
    const auto seeded = test.BatchFileBytes();
    {
        // The low 16 bits of this time are 0x4242, the seed of the run before.
        CFixedClock clock(0x5A5A4242);
        test.clock = &clock;
        ASSERT_TRUE(test.Generate(4, {7, 3, 5}));
        // The fixed clock ends with this block, so the source must not keep pointing at it.
        test.clock = &SystemClock();
    }
    EXPECT_EQ(0x4242u, test.seedUsed);
    EXPECT_EQ(seeded, test.BatchFileBytes());
    // Shows that the comparisons above can fail: another seed, with the choices left alone, gives
    // other files.
    EXPECT_NE(first, seeded);
}

// The draws of a run come in a fixed order: for each test, for each chosen
// section in list order, the section's records (for Group Answer: each
// group's members, then the groups), then the choices of its Multiple
// Choice questions. A repeated seed depends on it.
TEST(Batch, DrawsFollowTestsSectionsAndGroupsInOrder)
{
    CBatchSource test;
    const Choices mc{"c1", "c2", "c3", "c4", "c5"};
    test.Add(kMultipleChoice, "MC", {Mult("M1", mc, 0), Mult("M2", mc, 1), Mult("M3", mc, 2), Mult("M4", mc, 3)});
    test.Add(kEssay, "Skipped", Essays("E", 3));
    test.Add(kGroupAnswer, "Groups",
             {Header("G"), Member("a"), Member("b"), Header("H"), Member("c"), Member("d"), Member("e")});
    ASSERT_TRUE(test.Generate(2, {2, 0, 7}, true, 99, true));

    // A second generator with the same seed replays the run beside it. The shuffles below must
    // come in exactly the order the batch makes them; one too many or too few would shift all that
    // follow, including those of the second test.
    CQdRandom random(99);
    const std::vector<std::string> group[2] = {{"[~ANSWER~]", "a", "b"}, {"[~ANSWER~]", "c", "d", "e"}};
    for (int g = 1; g <= 2; ++g) {
        SCOPED_TRACE(g);
        std::vector<int> questions{1, 2, 3, 4};
        // All four questions are shuffled although only two are kept, so the draws depend on the
        // size of the section and not on the counter.
        ShuffleArray(random, true, questions);
        const auto got = test.Records(Temp(g, ".001"), kMultipleChoice, 2);
        ASSERT_EQ(2u, got.size());
        for (int i = 0; i < 2; ++i) {
            std::vector<int> places{0, 1, 2, 3, 4};
            // Only a kept question has its choices shuffled. The draws come question by question,
            // after the shuffle of the questions themselves.
            ShuffleArray(random, true, places);
            EXPECT_EQ("M" + std::to_string(questions[static_cast<size_t>(i)]), got[static_cast<size_t>(i)].strQuestion);
            for (size_t p = 0; p < 5; ++p)
                EXPECT_EQ("c" + std::to_string(places[p] + 1), got[static_cast<size_t>(i)].strChoices[p]);
        }
        // Copied afresh for each test: a version starts from the source's order, while the random
        // sequence goes on from the test before.
        std::vector<std::vector<std::string>> groups(std::begin(group), std::end(group));
        for (auto& members : groups) {
            // The header is kept out of the shuffle so that it stays in front of its members.
            std::vector<std::string> tail(members.begin() + 1, members.end());
            ShuffleArray(random, true, tail);
            std::copy(tail.begin(), tail.end(), members.begin() + 1);
        }
        // The groups move as whole blocks, after the members of each have been shuffled. The
        // skipped essay section has drawn nothing in between.
        ShuffleArray(random, true, groups);
        std::vector<std::string> expected;
        for (const auto& members : groups) expected.insert(expected.end(), members.begin(), members.end());
        EXPECT_EQ(expected, test.Questions(Temp(g, ".002"), kGroupAnswer, 7));
    }
}

TEST(Batch, ASecondRunReplacesEveryEarlierBatchFileAndNothingElse)
{
    CBatchSource test;
    test.Add(kEssay, "A", Essays("A", 3));
    test.Add(kEssay, "B", Essays("B", 2));
    const std::vector<std::string> keep = {"TEMPLATE.DOC", "TEMP1.IDX", "TEMP001.IDX", "TEMP01.TXT", "TEMP01.IDX.BAK",
                                           "XTEMP01.IDX", "temp07.1a2"};
    for (const auto& name : keep) WriteBytes(test.dir / name, "keep me");
    for (const char* name : {"Temp08.Hed", "temp09.123"}) WriteBytes(test.dir / name, "stale");
    // A title ending in its own number marks this index as an earlier batch's, so it may go. The
    // two stale files above have no index beside them and go for that reason.
    WriteBytes(test.dir / "TEMP07.IDX", Field("Old quiz - 07", 52));

    // The second run is shorter, so temp03 to temp05 have to be deleted and not just overwritten.
    ASSERT_TRUE(test.Generate(5, {2, 1}));
    ASSERT_TRUE(test.Generate(2, {2, 1}));

    std::vector<std::string> expected = keep;
    for (const char* name : {"UNIT4.001", "UNIT4.003"}) expected.push_back(name);
    for (int g = 1; g <= 2; ++g)
        for (const char* ext : {".idx", ".hed", ".001", ".002"}) expected.push_back(Temp(g, ext));
    std::sort(expected.begin(), expected.end());
    // AllNames lists hidden files too, so a temporary file left behind would fail this as well.
    EXPECT_EQ(expected, AllNames(test.dir.Dir()));
    for (const auto& name : keep) EXPECT_EQ("keep me", test.Bytes(name)) << name;
}

TEST(Batch, EveryTestCarriesTheSourcesPageSetup)
{
    CBatchSource test;
    test.Add(kTrueFalse, "Facts", {"S1\r\n1\r\n"});
    const std::array<std::string, 6> instr = {"essay -", "mc -", "match -", "TRUE OR FALSE: circle T or F.", "ident -",
                                              "group -"};
    test.doc.SetInstructions(instr);
    PageSetup ps = test.doc.GetPageSetup();
    ps.m_strTeacher = "Ms. Okafor";
    ps.m_strClass = "Biology 2";
    ps.m_nMargin = 9;
    ps.m_bNumberConsecutively = 1;
    ps.m_strStdHeading = {"Name", "Group", "Day"};
    test.doc.SetPageSetup(ps);
    QdLogFont normal, instrFont;
    normal.SetFaceName("Times New Roman");
    normal.lfHeight = -50;
    instrFont.SetFaceName("Arial");
    test.doc.SetNormalFont(normal);
    test.doc.SetInstrFont(instrFont);

    ASSERT_TRUE(test.Generate(3, {1}));

    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE(g);
        CQdIdxDoc temp;
        ASSERT_TRUE(temp.OnOpenDocument(test.dir / Temp(g, ".idx")));
        EXPECT_EQ(instr, temp.GetInstructions());
        // ps was changed without the instructions and fonts, which were set on the document
        // separately, so they are filled in here. The title is the only thing that may differ from
        // the source.
        PageSetup want = ps;
        want.m_strInstr = instr;
        want.m_lfNormal = normal;
        want.m_lfInstr = instrFont;
        want.m_strTitle = "Unit 4 Review - 0" + std::to_string(g);
        // Comparing the encoded records covers whatever the heading file stores, without a check
        // for each field.
        EXPECT_EQ(HeadingFile::Encode(want), HeadingFile::Encode(temp.PageSetupRecord()));
        EXPECT_EQ(want.m_strTitle, temp.GetTestTitle());
    }
}

// Records before the first header form a group of their own; every header
// comes with its own members, whatever the order.
TEST(Batch, GroupAnswerHeadersAreFollowedByTheirMembers)
{
    CFixedClock clock(1765000123);
    CBatchSource test;
    test.clock = &clock;
    const std::vector<std::string> records = {Member("x1"), Member("x2"), Header("G"), Member("g1"), Member("g2"),
                                              Header("H"),  Member("h1"), Member("h2"), Member("h3"), Header("K"),
                                              Member("k1")};
    test.Add(kGroupAnswer, "Groups", records);

    ASSERT_TRUE(test.Generate(6, {5}));

    // Gives each member the first choice of its header as the name of its block, and "x" to the
    // two records before any header.
    const std::map<std::string, std::string> groupOf = {{"x1", "x"}, {"x2", "x"}, {"g1", "GA"}, {"g2", "GA"}, {"h1", "HA"},
                                                        {"h2", "HA"}, {"h3", "HA"}, {"k1", "KA"}};
    for (int g = 1; g <= 6; ++g) {
        SCOPED_TRACE(g);
        CQdIdxDoc temp;
        ASSERT_TRUE(temp.OnOpenDocument(test.dir / Temp(g, ".idx")));
        // The index counts the 5 questions asked for, while the section file still holds all 11
        // records.
        EXPECT_EQ(5, temp.GetSection(0)->GetCount());
        // The file holds every group, each a block that starts with its
        // header; the headerless one is a block of its own.
        const auto got = test.Records(Temp(g, ".001"), kGroupAnswer, 11);
        ASSERT_EQ(11u, got.size());
        std::vector<std::string> blocks;
        for (const auto& r : got) {
            const bool header = r.strQuestion == "[~ANSWER~]";
            const std::string block = header ? r.strChoices[0] : groupOf.at(r.strQuestion);
            // A record that opens a new block must be a header, except in block "x", and a record
            // that continues one must not be. A member placed away from its header fails here.
            if (blocks.empty() || blocks.back() != block) {
                blocks.push_back(block);
                EXPECT_EQ(block != "x", header) << r.strQuestion;
            } else {
                EXPECT_FALSE(header);
            }
        }
        // Sorted, since the order of the groups is random. A group split in two would appear twice
        // in this list.
        std::sort(blocks.begin(), blocks.end());
        EXPECT_EQ((std::vector<std::string>{"GA", "HA", "KA", "x"}), blocks);
    }
    // Without randomising, the file is the source's, record for record.
    ASSERT_TRUE(test.Generate(1, {3}, false));
    EXPECT_EQ(Join(records), test.Bytes("temp01.001"));
}

TEST(Batch, MissingAndShortSourcesGiveOnlyTheRecordsThatExist)
{
    CBatchSource test;
    const auto shortRecords = Essays("S", 4);
    test.Add(kEssay, "Short", shortRecords, 10);
    test.Add(kEssay, "Missing", Essays("M", 3));
    test.Add(kGroupAnswer, "Short groups", {Header("G"), Member("g1"), Member("g2")}, 30);
    test.Add(kEssay, "Fine", Essays("F", 2));
    // Add has just written this file. Removing it leaves an entry in the source whose section
    // cannot be read.
    FileUtil::RemoveFile(test.dir / "UNIT4.003");

    // Asking 6 of a file with 4 records gives 4. The group section is asked for 32767 and gives
    // its 3 records, the header being one of them. The missing file makes the run return false
    // although both tests are made.
    EXPECT_FALSE(test.Generate(2, {6, 2, 32767, 2}, false));

    // Two tests are made, but the missing source is reported just once.
    EXPECT_EQ((std::vector<std::string>{"Unable to open Essay file\n" + test.dir / "UNIT4.003" +
                                            ": No such file or directory",
                                        "Test generation is complete"}),
              test.prompter.Texts());
    for (int g = 1; g <= 2; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(Field("Unit 4 Review - 0" + std::to_string(g), 52) + Entry(kEssay, 4, "Short", ".001") +
                      Entry(kEssay, 0, "Missing", ".002") + Entry(kGroupAnswer, 3, "Short groups", ".003") +
                      Entry(kEssay, 2, "Fine", ".004"),
                  test.Bytes(Temp(g, ".idx")));
        EXPECT_EQ(Join(shortRecords), test.Bytes(Temp(g, ".001")));
        // The section that could not be read is still listed, with a count of 0 and an empty file,
        // so the section after it keeps the number .004.
        EXPECT_EQ("", test.Bytes(Temp(g, ".002")));
        EXPECT_EQ(Join({Header("G"), Member("g1"), Member("g2")}), test.Bytes(Temp(g, ".003")));
    }
}

// A test whose index cannot be written is left out with a message; the
// tests after it are the ones any run of the same seed makes.
TEST(Batch, AnIndexThatCannotBeWrittenLeavesItsTestOut)
{
    CBatchSource test;
    test.Add(kEssay, "Ten", Essays("Q", 10));
    ASSERT_TRUE(test.Generate(3, {5}, true, 7));
    const auto undisturbed = test.BatchFileBytes();

    FileUtil::RemoveFile(test.dir / "temp01.idx");
    // A directory at the index's name makes the write fail for any user, root included, which
    // permissions alone would not do.
    std::filesystem::create_directory(test.dir / "temp01.idx");
    test.prompter.Clear();
    EXPECT_FALSE(test.Generate(3, {5}, true, 7));

    ASSERT_EQ(2u, test.prompter.messages.size());
    EXPECT_EQ(0u, test.prompter.messages[0].text.find("Unable to write the test index " + test.dir / "temp01.idx"));
    EXPECT_EQ(MsgIcon::Stop, test.prompter.messages[0].icon);
    EXPECT_EQ("Test generation is complete", test.prompter.messages[1].text);
    auto expected = undisturbed;
    // The heading and section of the first test must be gone too, so that no files are left
    // without their index.
    for (const char* name : {"temp01.idx", "temp01.hed", "temp01.001"}) expected.erase(name);
    // Tests 2 and 3 match the undisturbed run only because the draws of test 1 are still made.
    EXPECT_EQ(expected, test.BatchFileBytes());
}

// A test any of whose files cannot be written is left out whole, with one
// message; the run goes on with the next test.
TEST(Batch, AHeadingOrSectionThatCannotBeWrittenIsReportedAndTheRunGoesOn)
{
    CBatchSource test;
    test.Add(kEssay, "A", Essays("A", 3));
    test.Add(kMultipleChoice, "B", {Mult("M1", {"aa", "bb", "", "", ""}, 0)});
    // Two tests fail over different kinds of file: the first over its heading, the second over a
    // section.
    for (const char* blocked : {"temp01.hed", "temp02.001"}) std::filesystem::create_directory(test.dir / blocked);

    EXPECT_FALSE(test.Generate(3, {3, 1}));

    const auto texts = test.prompter.Texts();
    ASSERT_EQ(3u, texts.size());
    // Each tuple holds the message's place, how it starts and the end of the file name it must
    // give. The system's reason follows the name and is not compared here.
    for (auto [i, start, file] : {std::make_tuple(0, "Unable to open Page Setup file for write\n", "temp01.hed: "),
                                  std::make_tuple(1, "Unable to Save Essay file\n", "temp02.001: ")}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0u, texts[static_cast<size_t>(i)].find(start));
        EXPECT_NE(std::string::npos, texts[static_cast<size_t>(i)].find(file));
        EXPECT_NE(std::string::npos, texts[static_cast<size_t>(i)].find("This test is left out"));
        EXPECT_EQ(MsgIcon::Stop, test.prompter.messages[static_cast<size_t>(i)].icon);
    }
    EXPECT_EQ("Test generation is complete", texts[2]);
    std::set<std::string> written;
    for (const auto& file : test.BatchFileBytes()) written.insert(file.first);
    // Nothing of tests 1 and 2 remains, not even the files that could have been written.
    EXPECT_EQ((std::set<std::string>{"temp03.idx", "temp03.hed", "temp03.001", "temp03.002"}), written);
}

TEST(Batch, NothingIsGeneratedWithoutSelectionOrOutsideOneToNinetyNine)
{
    // No counters, or counters of 0 and below, select nothing. The number of tests is turned back
    // on either side of its range, at 0 and at 100.
    struct Case { int tests; std::vector<int16_t> counters; const char* message; } cases[] = {
        {3, {}, "No questions were selected"},
        {3, {0, -4}, "No questions were selected"},
        {0, {1}, "Please enter an integer between 1 and 99."},
        {100, {1}, "Please enter an integer between 1 and 99."},
    };
    for (const auto& c : cases) {
        CBatchSource test;
        test.Add(kEssay, "A", Essays("A", 3));
        test.Add(kEssay, "B", Essays("B", 3));
        EXPECT_FALSE(test.Generate(c.tests, c.counters));
        ASSERT_EQ((std::vector<std::string>{c.message}), test.prompter.Texts());
        EXPECT_EQ(MsgIcon::Exclamation, test.prompter.messages[0].icon);
        // A refused request stops before the notice is shown, before any file is written and
        // before a seed is chosen.
        EXPECT_TRUE(test.notice.calls.empty());
        EXPECT_TRUE(test.BatchFileBytes().empty());
        EXPECT_FALSE(test.seedUsed);
    }
}

// A new batch deletes every TEMPnn file first, so a batch test cannot be
// the source of another in its own directory.
TEST(Batch, ABatchTestIsNotASource)
{
    CBatchSource test("TEMP03");
    test.Add(kEssay, "A", Essays("A", 3));
    // Puts the batch-named index on disk, so the comparison at the end can show that the refused
    // run did not delete it.
    ASSERT_TRUE(test.doc.OnSaveDocument(test.dir / "TEMP03.idx"));
    const auto before = test.BatchFileBytes();

    EXPECT_FALSE(test.Generate(2, {2}));

    EXPECT_EQ(1u, test.prompter.messages.size());
    EXPECT_NE(std::string::npos, test.prompter.Texts()[0].find("TEMP03 is itself a batch test"));
    EXPECT_EQ(before, test.BatchFileBytes());
}

TEST(Batch, ShuffledChoicesKeepTheirCorrectLetterAndShortChoicesStay)
{
    CBatchSource test;
    // The empty choice and the one-character "x" keep places 2 and 3. Only Paris, Lyon and Nice
    // change places among 0, 1 and 4.
    const Choices capitals{"Paris", "Lyon", "", "x", "Nice"};
    test.Add(kMultipleChoice, "Cities", {Mult("Capital?", capitals, 0), Mult("Two?", {"yes", "no", "", "", ""}, 1)});
    const std::vector<std::string> groups = {Header("G"), Member("g1")};
    test.Add(kGroupAnswer, "Groups", groups);

    // The questions are not shuffled, only their choices, so got[0] is "Capital?" in each version.
    ASSERT_TRUE(test.Generate(8, {2, 2}, false, 5, true));

    for (int g = 1; g <= 8; ++g) {
        SCOPED_TRACE(g);
        const auto got = test.Records(Temp(g, ".001"), kMultipleChoice, 2);
        const Choices& c = got[0].strChoices;
        EXPECT_EQ("", c[2]);
        EXPECT_EQ("x", c[3]);
        EXPECT_NE("Paris", c[0]);
        // The correct choice is found through the record's number, which has to follow Paris to
        // its new place.
        EXPECT_EQ("Paris", c[static_cast<size_t>(got[0].nNumber)]);
        std::multiset<std::string> printed{c[0], c[1], c[4]};
        EXPECT_EQ((std::multiset<std::string>{"Paris", "Lyon", "Nice"}), printed);
        EXPECT_EQ((Choices{"no", "yes", "", "", ""}), got[1].strChoices);
        // "no" was correct as choice 1. The two choices swap, so its number becomes 0.
        EXPECT_EQ(0, got[1].nNumber);
        // Group Answer choices belong to all of the group's questions.
        EXPECT_EQ(Join(groups), test.Bytes(Temp(g, ".002")));
    }

    // Off by default: the choices stay as written.
    ASSERT_TRUE(test.Generate(1, {2, 2}, false));
    EXPECT_EQ(Mult("Capital?", capitals, 0) + Mult("Two?", {"yes", "no", "", "", ""}, 1), test.Bytes("temp01.001"));
}

namespace {

// An index file of the given title and no section.
void WriteIndex(const std::string& path, const std::string& title) { WriteBytes(path, Field(title, 52)); }

bool IsLink(const std::string& path)
{
    // lstat looks at the link itself; stat would follow it and report the file it points to.
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The folder made read-only for as long as this lives; a process running
// as root (which writes anywhere) acts as an unprivileged user meanwhile.
class CReadOnlyFolder {
public:
    explicit CReadOnlyFolder(std::string dir) : m_dir(std::move(dir))
    {
        ::chmod(m_dir.c_str(), 0555);
        // The mode is changed before this switch, while the process may still change it. The flag
        // is set only when the switch worked, so the destructor knows whether there is anything to
        // undo.
        m_bRoot = ::geteuid() == 0 && ::seteuid(65534) == 0;
    }
    ~CReadOnlyFolder()
    {
        // Root comes back first, because the unprivileged user does not own the folder and could
        // not restore its mode. If that fails the program ends, as the tests after it would run
        // without their rights.
        if (m_bRoot && ::seteuid(0) != 0) std::abort();
        ::chmod(m_dir.c_str(), 0700);
    }
    CReadOnlyFolder(const CReadOnlyFolder&) = delete;
    CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;

private:
    std::string m_dir;
    bool m_bRoot = false;
};

// Longer than the 52 characters an index keeps of a title, so a batch number after it is cut off.
const std::string kLongTitle(60, 'L');

} // namespace

TEST(BatchFiles, ABatchTitleIsTheSourceTitleAndItsNumber)
{
    // With " - 10" behind it this title has 55 characters; the index keeps 52, ending in " -" with
    // the number lost.
    const std::string fifty(50, 'F');
    struct Case { std::string title; int number; std::vector<std::string> sources; bool batch; } cases[] = {
        {"Unit 4 Review - 10", 10, {}, true},
        {"Unit 4 Review - 01", 10, {}, false},
        {"Unit 4 Review - 10 (mine)", 10, {}, false},
        {"TEMP10", 10, {}, false},
        {"", 10, {""}, false},
        {" - 07", 7, {}, true},
        // Cut at the index's 52 characters: only the source tells.
        {fifty + " -", 10, {}, false},
        {fifty + " -", 10, {"Other", fifty}, true},
        {kLongTitle.substr(0, 52), 3, {kLongTitle}, true},
        {kLongTitle.substr(0, 51), 3, {kLongTitle}, false},
        {kLongTitle.substr(0, 52), 3, {kLongTitle.substr(0, 40)}, false},
    };
    // A cut title counts as a batch's only if a given source title, numbered and cut the same way,
    // yields exactly it. Of the long title, 52 characters match and 51 do not.
    for (const auto& c : cases)
        EXPECT_EQ(c.batch, BatchFiles::IsBatchTitle(c.title, c.number, c.sources)) << c.title << " " << c.number;
}

// Only an earlier batch's files go: a file named like a batch file without
// an index beside it, or one whose index is titled as a batch test.
TEST(Batch, ATeachersTestNamedLikeABatchTestIsLeftAsItIs)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> files; // named like batch files, before the run
        bool kept;                                // left as they were
    } cases[] = {
        {"the teacher's unit", {{"TEMP10.IDX", Field("My own unit", 52)}, {"TEMP10.HED", "mine"}, {"TEMP10.001", "q"}}, true},
        {"an index that cannot be read as a batch's", {{"Temp10.Idx", ""}, {"temp10.001", "q"}}, true},
        {"one index of two is the teacher's",
         {{"temp10.idx", Field("Unit 4 Review - 10", 52)}, {"TEMP10.IDX", Field("Mine", 52)}}, true},
        {"a section file without an index", {{"TEMP10.001", "q"}, {"temp10.hed", "h"}}, false},
        {"an old batch of this source", {{"temp10.idx", Field("Unit 4 Review - 10", 52)}, {"temp10.002", "q"}}, false},
        {"an old batch of another source", {{"TEMP10.IDX", Field("Spelling - 10", 52)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBatchSource test;
        test.Add(kEssay, "A", Essays("A", 3));
        for (const auto& [name, bytes] : c.files) WriteBytes(test.dir / name, bytes);

        // The run makes tests 1 to 5, so a kept TEMP10 is not in its way and the run succeeds.
        EXPECT_TRUE(test.Generate(5, {2}));

        auto expected = c.kept ? c.files : std::map<std::string, std::string>{};
        for (int g = 1; g <= 5; ++g)
            for (const char* ext : {".idx", ".hed", ".001"}) expected[Temp(g, ext)] = test.Bytes(Temp(g, ext));
        EXPECT_EQ(expected, test.BatchFileBytes());
        std::vector<std::string> messages;
        // The message uses the name of the index that was found. The first six characters of the
        // first key give it; where both cases occur, the upper-case name sorts first.
        if (c.kept) messages.push_back(c.files.begin()->first.substr(0, 6) + " is not a batch test; it was left as it is");
        messages.push_back("Test generation is complete");
        EXPECT_EQ(messages, test.prompter.Texts());
    }
}

// A batch of 12 beside the teacher's TEMP10: test 10 is not made, the others
// are those of any run of the seed, and the teacher's files stay as they were.
TEST(Batch, ATeachersTestInTheRunKeepsItsNumber)
{
    CBatchSource test;
    test.Add(kEssay, "Ten", Essays("Q", 10));
    ASSERT_TRUE(test.Generate(12, {4}, true, 3));
    auto expected = test.BatchFileBytes();
    const std::map<std::string, std::string> mine = {{"TEMP10.IDX", Field("My own unit", 52)}, {"TEMP10.HED", "mine"},
                                                     {"TEMP10.001", "q"}};
    // The generated test 10 is removed first, so that only the teacher's upper-case files carry
    // the number.
    for (const char* ext : {".idx", ".hed", ".001"}) FileUtil::RemoveFile(test.dir / Temp(10, ext));
    for (const auto& [name, bytes] : mine) WriteBytes(test.dir / name, bytes);
    test.prompter.Clear();

    // The run fails because one of the twelve tests it was asked for is not made.
    EXPECT_FALSE(test.Generate(12, {4}, true, 3));

    for (const char* ext : {".idx", ".hed", ".001"}) expected.erase(Temp(10, ext));
    expected.insert(mine.begin(), mine.end());
    // Tests 11 and 12 equal those of the full run, so the draws for test 10 are made even though
    // its files are not.
    EXPECT_EQ(expected, test.BatchFileBytes());
    EXPECT_EQ((std::vector<std::string>{"TEMP10 is not a batch test; it was left as it is", "Test generation is complete"}),
              test.prompter.Texts());
}

// A source title too long for " - nn" leaves its batch titled by the source
// alone: still that batch's, and gone in the next run.
TEST(Batch, AnEarlierBatchOfALongTitleIsReplaced)
{
    CBatchSource test;
    PageSetup ps = test.doc.GetPageSetup();
    ps.m_strTitle = kLongTitle;
    test.doc.SetPageSetup(ps);
    test.Add(kEssay, "A", Essays("A", 3));
    ASSERT_TRUE(test.Generate(3, {1}));
    // Title and number do not fit in 52 characters, so the index shows just the start of the
    // source's title.
    EXPECT_EQ(Field(kLongTitle, 52), test.Bytes("temp03.idx").substr(0, 52));

    ASSERT_TRUE(test.Generate(2, {1}));

    EXPECT_FALSE(FileUtil::Exists(test.dir / "temp03.idx"));
    // Two tests of three files each. The first run's third test is gone because the source's title
    // identifies it.
    EXPECT_EQ(6u, test.BatchFileBytes().size());
    EXPECT_EQ((std::vector<std::string>{"Test generation is complete", "Test generation is complete"}),
              test.prompter.Texts());
}

// Links named like batch files are removed themselves: nothing is written
// or removed where they point, and the batch's files are regular files.
TEST(Batch, LinksNamedLikeBatchFilesAreReplacedNotFollowed)
{
    CBatchSource test;
    test.Add(kEssay, "A", Essays("A", 3));
    CTempDir outside;
    WriteBytes(outside / "teacher.hed", "the teacher's heading");
    WriteBytes(outside / "unit.001", "the teacher's questions");
    // Four kinds of link: to a file that does not exist, to a teacher's heading, to a teacher's
    // section under an upper-case name, and to itself.
    const std::map<std::string, std::string> links = {
        {"temp01.idx", outside / "made.idx"}, {"temp02.hed", outside / "teacher.hed"}, {"TEMP03.001", outside / "unit.001"},
        {"temp04.idx", "temp04.idx"}};
    for (const auto& [name, target] : links) ASSERT_EQ(0, ::symlink(target.c_str(), (test.dir / name).c_str()));

    EXPECT_TRUE(test.Generate(4, {2}));

    // Writing through the first link would have created made.idx here.
    EXPECT_EQ((std::vector<std::string>{"teacher.hed", "unit.001"}), AllNames(outside.Dir()));
    EXPECT_EQ("the teacher's heading", ReadBytes(outside / "teacher.hed"));
    EXPECT_EQ("the teacher's questions", ReadBytes(outside / "unit.001"));
    EXPECT_FALSE(FileUtil::Exists(test.dir / "TEMP03.001") && IsLink(test.dir / "TEMP03.001"));
    for (int g = 1; g <= 4; ++g)
        for (const char* ext : {".idx", ".hed", ".001"}) {
            EXPECT_TRUE(FileUtil::IsRegularFile(test.dir / Temp(g, ext))) << Temp(g, ext);
            EXPECT_FALSE(IsLink(test.dir / Temp(g, ext))) << Temp(g, ext);
        }
    EXPECT_EQ((std::vector<std::string>{"Test generation is complete"}), test.prompter.Texts());
}

// A full disk under one section file: that test is not written at all (no
// index listing a missing section), the others are those of the seed.
TEST(Batch, ATestIsCommittedWholeOrNotAtAll)
{
    // Each kind of file fails in turn, since a test must be dropped whole whichever of its files
    // is the one that cannot be written.
    for (const char* failing : {".001", ".002", ".idx", ".hed"}) {
        SCOPED_TRACE(failing);
        CBatchSource test;
        test.Add(kEssay, "A", Essays("A", 6));
        test.Add(kTrueFalse, "B", {"S1\r\n1\r\n", "S2\r\n0\r\n", "S3\r\n1\r\n"});
        ASSERT_TRUE(test.Generate(3, {4, 2}, true, 21));
        auto expected = test.BatchFileBytes();
        test.prompter.Clear();
        {
            // Lasts for this block only and makes one write of this file fail as a full disk
            // would. The first run has already given the expected bytes.
            CWriterFault full(CSafeFileWriter::Step::Write, std::string("temp02") + failing, ENOSPC);
            EXPECT_FALSE(test.Generate(3, {4, 2}, true, 21));
        }
        for (const char* ext : {".idx", ".hed", ".001", ".002"}) expected.erase(Temp(2, ext));
        EXPECT_EQ(expected, test.BatchFileBytes());
        const auto texts = test.prompter.Texts();
        ASSERT_EQ(2u, texts.size());
        EXPECT_NE(std::string::npos, texts[0].find(std::string("temp02") + failing + ": No space left on device\n"
                                                   "This test is left out; generation goes on with the next one."))
            << texts[0];
        EXPECT_EQ("Test generation is complete", texts[1]);
        // No temporary file is left behind.
        for (const auto& name : AllNames(test.dir.Dir())) EXPECT_NE('.', name[0]) << name;
    }
}

// The files are synced on a worker while the next test is made: a sync that
// fails there fails the run, and no file of it is left in place.
TEST(Batch, ASyncThatFailsLeavesNoFileOfTheRun)
{
    CBatchSource test;
    test.Add(kEssay, "A", Essays("A", 6));
    ASSERT_TRUE(test.Generate(3, {4}, true, 21));
    test.prompter.Clear();
    {
        // The writes themselves succeed; only the later sync of one section of test 2 fails. That
        // is enough to take back tests 1 and 3 as well.
        CWriterFault failing(CSafeFileWriter::Step::Sync, "temp02.001", EIO);
        EXPECT_FALSE(test.Generate(3, {4}, true, 21));
    }
    EXPECT_TRUE(test.BatchFileBytes().empty()); // the earlier run's were deleted first, as always
    const auto texts = test.prompter.Texts();
    ASSERT_EQ(2u, texts.size());
    std::string real;
    // The message gives the resolved path, which differs from the test's own when the scratch
    // directory is reached through a link.
    ASSERT_TRUE(FileUtil::ResolvePath(test.dir / "temp02.001", real));
    EXPECT_EQ("Unable to write the batch tests in " + test.dir.Dir() + " (" + real + ": " + FileUtil::ErrorText(EIO) +
                  ").",
              texts[0]);
    EXPECT_EQ("Test generation is complete", texts[1]);
    for (const auto& name : AllNames(test.dir.Dir())) EXPECT_NE('.', name[0]) << name;
}

// A folder that takes no file: one message naming it, nothing deleted, and
// no closing message.
TEST(Batch, AReadOnlyFolderStopsTheRunWithOneMessage)
{
    CBatchSource test;
    test.Add(kEssay, "A", Essays("A", 3));
    ASSERT_TRUE(test.Generate(2, {2}));
    // A section file without an index would be deleted by a run that got started, so its survival
    // shows that this one stopped before deleting.
    WriteBytes(test.dir / "TEMP07.001", "an orphan");
    const auto before = test.BatchFileBytes();
    test.prompter.Clear();
    // The first run has filled the list. Cleared, it can show that the failing run does not even
    // open the notice.
    test.notice.calls.clear();
    {
        CReadOnlyFolder readOnly(test.dir.Dir());
        EXPECT_FALSE(test.Generate(5, {2}));
    }
    // The message names the folder without its trailing separator.
    const std::string dir = test.dir.Dir().substr(0, test.dir.Dir().size() - 1);
    EXPECT_EQ((std::vector<std::string>{"Unable to write in " + dir + ": Permission denied"}), test.prompter.Texts());
    EXPECT_EQ(MsgIcon::Stop, test.prompter.messages[0].icon);
    EXPECT_TRUE(test.notice.calls.empty());
    EXPECT_EQ(before, test.BatchFileBytes());
}

// Printing shares the first heading only among batch tests, by name in any
// letter case, never through a link, and says once which test it left.
TEST(BatchFiles, PrintingSharesTheHeadingOnlyAmongBatchTests)
{
    CTempDir dir, outside;
    RecordingPrompter prompter;
    WriteIndex(dir / "TEMP01.IDX", "Quiz - 01");
    WriteBytes(dir / "TEMP01.HED", "first");
    WriteIndex(dir / "TEMP02.IDX", "Quiz - 02");
    WriteBytes(dir / "TEMP02.HED", "old");
    WriteIndex(dir / "temp03.idx", "Quiz - 03");
    WriteBytes(outside / "teacher.hed", "the teacher's heading");
    ASSERT_EQ(0, ::symlink((outside / "teacher.hed").c_str(), (dir / "temp03.hed").c_str()));
    // The source of a long title beside its batch test, titled by it alone.
    WriteIndex(dir / "LONG.IDX", kLongTitle);
    // The number is cut from this title, so only LONG.IDX in the same folder proves that the test
    // belongs to a batch.
    WriteIndex(dir / "temp04.idx", kLongTitle.substr(0, 52));
    const std::map<std::string, std::string> mine = {{"Temp10.Idx", Field("My own unit", 52)}, {"Temp10.Hed", "mine"}};
    for (const auto& [name, bytes] : mine) WriteBytes(dir / name, bytes);

    // The second argument asks for the message about tests left out; the call without it below
    // finds the same tests and adds no message.
    const auto tests = BatchFiles::FindBatchTests(dir.Dir(), true);
    EXPECT_EQ((std::vector<std::string>{"TEMP01.IDX", "TEMP02.IDX", "temp03.idx", "temp04.idx"}), tests);
    EXPECT_EQ((std::vector<std::string>{"Temp10 is not a batch test; it was left as it is"}), prompter.Texts());
    EXPECT_EQ(tests, BatchFiles::FindBatchTests(dir.Dir()));
    EXPECT_EQ(1u, prompter.messages.size());

    EXPECT_TRUE(BatchFiles::ShareFirstHeading(dir.Dir(), tests));

    for (const char* name : {"TEMP02.HED", "temp03.hed", "temp04.hed"}) {
        // An existing heading is replaced under the name it has, TEMP02.HED in upper case, and the
        // link temp03.hed gives way to a regular file.
        EXPECT_EQ("first", ReadBytes(dir / name)) << name;
        EXPECT_FALSE(IsLink(dir / name)) << name;
    }
    // A second heading that differs only in letter case would leave two candidates for one test.
    EXPECT_FALSE(FileUtil::Exists(dir / "TEMP02.hed"));
    EXPECT_EQ("the teacher's heading", ReadBytes(outside / "teacher.hed"));
    for (const auto& [name, bytes] : mine) EXPECT_EQ(bytes, ReadBytes(dir / name)) << name;
    EXPECT_EQ(1u, prompter.messages.size());

    // Without its source the long-titled test cannot be told from the teacher's.
    FileUtil::RemoveFile(dir / "LONG.IDX");
    EXPECT_EQ((std::vector<std::string>{"TEMP01.IDX", "TEMP02.IDX", "temp03.idx"}), BatchFiles::FindBatchTests(dir.Dir()));
}

TEST(BatchFiles, AHeadingCopyThatFailsNamesTheFileAndTheReason)
{
    CTempDir dir;
    RecordingPrompter prompter;
    for (int g = 1; g <= 3; ++g) {
        WriteIndex(dir / Temp(g, ".idx"), "Quiz - 0" + std::to_string(g));
        WriteBytes(dir / Temp(g, ".hed"), "heading " + std::to_string(g));
    }
    {
        CWriterFault full(CSafeFileWriter::Step::Write, "temp02.hed", ENOSPC);
        EXPECT_FALSE(BatchFiles::ShareFirstHeading(dir.Dir(), BatchFiles::FindBatchTests(dir.Dir())));
    }
    std::string real;
    ASSERT_TRUE(FileUtil::ResolvePath(dir / "temp02.hed", real));
    EXPECT_EQ((std::vector<std::string>{"Error adding section to test. Your disk may be full or write protected.\n" +
                                        real + ": No space left on device"}),
              prompter.Texts());
    // The failed copy leaves the old heading whole, and the copying goes on to the third test.
    EXPECT_EQ("heading 2", ReadBytes(dir / "temp02.hed"));
    EXPECT_EQ("heading 1", ReadBytes(dir / "temp03.hed"));

    // A read-only folder: said once, nothing copied.
    prompter.Clear();
    {
        CReadOnlyFolder readOnly(dir.Dir());
        EXPECT_FALSE(BatchFiles::ShareFirstHeading(dir.Dir(), BatchFiles::FindBatchTests(dir.Dir())));
    }
    const std::string shown = dir.Dir().substr(0, dir.Dir().size() - 1);
    EXPECT_EQ((std::vector<std::string>{"Unable to write in " + shown + ": Permission denied"}), prompter.Texts());
    EXPECT_EQ("heading 2", ReadBytes(dir / "temp02.hed"));
}

namespace {
// Records every call of a batch print; can change the order before sharing,
// turn back at the check, or fail a job.
struct CRecordingBatchPrinter : IBatchPrinter {
    // The order comes by reference, so what is changed here decides which jobs follow. A directory
    // without its final separator adds a note to the call and so fails the comparison.
    void BeforeSharing(const std::string& dir, const std::string& firstIndex, BatchPrintOrder& order) override
    {
        calls.push_back("share " + firstIndex + (dir.back() == '/' ? "" : " (no separator)"));
        if (sheetsFromDialog) order.bSheets = true;
    }
    bool ConfirmTests(const std::string&, const std::vector<std::string>& tests) override
    {
        calls.push_back("confirm " + std::to_string(tests.size()));
        return confirm;
    }
    bool Print(const BatchPrintJob& job) override
    {
        // The job's kind is the index into this list: test 0, key 1, sheet 2.
        static const char* const kinds[] = {"test ", "key ", "sheet "};
        calls.push_back(kinds[job.kind] + job.strIndex);
        // Each job of the failing index returns false, its key as well as the test itself.
        return job.strIndex != failing;
    }
    bool sheetsFromDialog = false;
    bool confirm = true;
    std::string failing;
    std::vector<std::string> calls;
};
} // namespace

// The batch print order, for the program and the command line alike: the
// first heading shared, then by number each test, its key and its sheet.
TEST(BatchPrinting, RunsTheTestsByNumberWithKeysAndSheetsBesideThem)
{
    struct Case {
        const char* what;
        BatchPrintOrder order;
        bool sheetsFromDialog, confirm;
        std::string failing;
        BatchPrintResult result;
        std::vector<std::string> calls;
    } const cases[] = {
        {"tests only", {}, false, true, "", BatchPrintResult::kPrinted,
         {"share temp01.idx", "confirm 2", "test temp01.idx", "test TEMP02.IDX"}},
        {"keys and sheets", {true, true}, false, true, "", BatchPrintResult::kPrinted,
         {"share temp01.idx", "confirm 2", "test temp01.idx", "key temp01.idx", "sheet temp01.idx",
          "test TEMP02.IDX", "key TEMP02.IDX", "sheet TEMP02.IDX"}},
        {"sheets asked for before sharing", {}, true, true, "", BatchPrintResult::kPrinted,
         {"share temp01.idx", "confirm 2", "test temp01.idx", "sheet temp01.idx", "test TEMP02.IDX",
          "sheet TEMP02.IDX"}},
        {"turned back at the check", {true, true}, false, false, "", BatchPrintResult::kDeclined,
         {"share temp01.idx", "confirm 2"}},
        {"a failed job, the rest still printed", {true, false}, false, true, "temp01.idx", BatchPrintResult::kFailed,
         {"share temp01.idx", "confirm 2", "test temp01.idx", "key temp01.idx", "test TEMP02.IDX",
          "key TEMP02.IDX"}},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        RecordingPrompter prompter;
        // The second test is written first, so the order of the calls cannot come from the order
        // of creation.
        WriteIndex(dir / "TEMP02.IDX", "Quiz - 02");
        WriteBytes(dir / "TEMP02.HED", "own");
        WriteIndex(dir / "temp01.idx", "Quiz - 01");
        WriteBytes(dir / "temp01.hed", "first");
        CRecordingBatchPrinter printer;
        printer.sheetsFromDialog = c.sheetsFromDialog;
        printer.confirm = c.confirm;
        printer.failing = c.failing;
        EXPECT_EQ(c.result, RunBatchPrint(dir.Dir(), c.order, printer)) << c.what;
        EXPECT_EQ(c.calls, printer.calls) << c.what;
        // The heading is shared before the check, so it has changed even when the print is turned
        // back.
        EXPECT_EQ("first", ReadBytes(dir / "TEMP02.HED")) << c.what;
        EXPECT_TRUE(prompter.messages.empty()) << c.what;
    }
}

TEST(BatchPrinting, NoBatchTestsIsSaidAndNothingRuns)
{
    CTempDir dir;
    RecordingPrompter prompter;
    // The name fits a batch test but the title lacks the number, so the folder counts as having
    // none.
    WriteIndex(dir / "Temp10.Idx", "My own unit");
    CRecordingBatchPrinter printer;
    EXPECT_EQ(BatchPrintResult::kNoTests, RunBatchPrint(dir.Dir(), {true, true}, printer));
    EXPECT_TRUE(printer.calls.empty());
    EXPECT_EQ((std::vector<std::string>{"Temp10 is not a batch test; it was left as it is",
                                        "No batch tests found in this directory"}),
              prompter.Texts());
}

// The dialog's limits and the counter's 16 bits come from the request's
// constants.
TEST(BatchRequest, CountersKeepTheLow16Bits)
{
    // Values beyond 16 bits wrap: 70000 - 65536 = 4464, 32768 becomes -32768, and 65536 becomes 0,
    // which would select nothing.
    struct Case { long long typed; int16_t kept; } const cases[] = {
        {5, 5}, {-3, -3}, {32767, 32767}, {32768, -32768}, {70000, 4464}, {65536, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.kept, BatchCounter(c.typed)) << c.typed;
}
