// Grading scanned answer sheets: pages matched to their test or version,
// the pages of one student joined, questions scored, marks the reader was
// unsure of left to the teacher, item analysis, the files handed on and
// the grading file.
#include <gtest/gtest.h>

#include <algorithm>

#include "GradingReadings.h"
#include "SheetTestFiles.h"
#include "TestSupport.h"
#include "core/common/JsonValue.h"
#include "core/grading/ClassGrading.h"
#include "core/grading/CTestSheets.h"
#include "core/grading/GradingFile.h"
#include "core/grading/GradingReports.h"
#include "core/grading/ItemAnalysis.h"

namespace {

constexpr double kLetterW = 612, kLetterH = 792;
using F = QuestionFields;

// Four Multiple Choice questions keyed A, C, E, A and one Essay question.
bool WriteTest(const std::string& dir, const std::string& name, std::array<int, 4> keys)
{
    CSheetTestFiles t(dir, name);
    t.Consecutive(false);
    std::vector<QuestionFields> choices;
    for (int k : keys) choices.push_back(F::Choices("Pick", {"one", "two", "three", "four", "five"}, k));
    return t.AddSection(kMultipleChoice, choices, "Choices") &&
           t.AddSection(kEssay, {F::Text("Why?", "Because")}, "Essay") && t.Save();
}

// Enough True/False questions for a sheet of two pages.
bool WriteLongTest(const std::string& dir)
{
    CSheetTestFiles t(dir, "LONG");
    std::vector<QuestionFields> questions;
    for (int i = 0; i < 200; ++i) questions.push_back(F::Text("Statement", "1 "));
    return t.AddSection(kTrueFalse, questions, "Truth") && t.Save();
}

class GradingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteTest(dir.Dir(), "T", {0, 2, 4, 0}));
        ASSERT_TRUE(WriteTest(dir.Dir(), "temp01", {1, 1, 1, 1}));
        ASSERT_TRUE(WriteTest(dir.Dir(), "temp02", {3, 3, 3, 3}));
        ASSERT_TRUE(WriteLongTest(dir.Dir()));
        for (const char* name : {"T", "temp01", "temp02", "LONG"}) ASSERT_TRUE(sheets.Add(dir / (std::string(name) + ".idx")));
        ASSERT_EQ(Sheet("LONG").layout.Pages().size(), 2u);
    }
    const CTestSheets::Sheet& Sheet(const std::string& name) const
    {
        for (const auto& s : sheets.Sheets())
            if (s->strPath == dir / (name + ".idx")) return *s;
        throw std::runtime_error("no sheet " + name);
    }

    RecordingPrompter prompter;
    CTempDir dir;
    CTestSheets sheets{kLetterW, kLetterH, SheetOptions{}};
};

struct PageSpec {
    const char* test;
    int page;
    const char* student;
    MarkedAnswers answers;
};
struct StudentSpec {
    std::string student;
    int version, score, maximum;
    bool review;
};
struct JoinCase {
    const char* name;
    std::vector<PageSpec> pages;
    std::vector<StudentSpec> students;
    std::vector<std::string> problems; // each found in one problem, in order
    int unread;
};

// "unreadable" stands for a page the reader could not read, "other" for a
// sheet of a test not given.
std::vector<PageReading> Pages(const std::vector<PageSpec>& specs,
                               const std::function<const CTestSheets::Sheet&(const std::string&)>& sheet)
{
    std::vector<PageReading> pages;
    int filePage = 0;
    for (const PageSpec& p : specs) {
        if (std::string(p.test) == "unreadable") {
            PageReading bad;
            bad.strFile = "scan.pdf";
            bad.nPage = ++filePage;
            bad.strError = "no QR code found";
            pages.push_back(bad);
            continue;
        }
        const bool other = std::string(p.test) == "other";
        pages.push_back(FakeReading(sheet(other ? "T" : p.test), p.page, p.student, p.answers, "scan.pdf", ++filePage));
        if (other) pages.back().qr.strTest = "0123456789AB";
    }
    return pages;
}

TEST_F(GradingTest, PagesAreMatchedJoinedAndTheirProblemsReported)
{
    const MarkedAnswers allTrue = [] {
        MarkedAnswers m;
        for (int q = 1; q <= 200; ++q) m[{1, q}] = "T";
        return m;
    }();
    const int firstPageRows = static_cast<int>(Sheet("LONG").layout.Pages()[0].bubbles.size() / 2);
    const std::vector<JoinCase> cases = {
        {"version matched",
         {{"temp02", 1, "000002", {{{1, 1}, "D"}, {{1, 2}, "D"}, {{1, 3}, "D"}, {{1, 4}, "D"}, {{2, 1}, "5"}}},
          {"temp01", 1, "000001", {{{1, 1}, "B"}, {{1, 2}, "B"}, {{1, 3}, "A"}, {{2, 1}, "3"}}}},
         {{"000001", 1, 5, 9, false}, {"000002", 2, 9, 9, false}},
         {},
         0},
        {"multi-page student, pages in any order",
         {{"LONG", 2, "123456", allTrue}, {"LONG", 1, "123456", allTrue}},
         {{"123456", 0, 200, 200, false}},
         {},
         0},
        {"a page of another test and a page not read",
         {{"other", 1, "000001", {}}, {"unreadable", 1, "", {}}, {"T", 1, "000003", {{{1, 1}, "A"}}}},
         {{"000003", 0, 1, 9, false}},
         {"scan.pdf page 1: the sheet belongs to none of the given tests", "scan.pdf page 2: no QR code found"},
         2},
        {"missing page",
         {{"LONG", 1, "123456", allTrue}},
         {{"123456", 0, firstPageRows, 200, true}},
         {"Student 123456 (version 0): page 2 of 2 is missing"},
         0},
        {"duplicate student number",
         {{"T", 1, "000007", {{{1, 1}, "A"}}}, {"T", 1, "000007", {{{1, 1}, "B"}}}},
         {{"000007", 0, 1, 9, false}, {"000007", 0, 0, 9, false}},
         {"scan.pdf page 2: student number 000007 is on another sheet too (scan.pdf page 1)"},
         0},
        {"student number not clearly filled",
         {{"T", 1, "12?4", {}}},
         {{"12?4??", 0, 0, 9, false}},
         {"scan.pdf page 1: the student number is not clearly filled in (read as 12?4??)"},
         0},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PageReading> pages =
            Pages(c.pages, [this](const std::string& name) -> const CTestSheets::Sheet& { return Sheet(name); });
        const GradingResult result = GradeClass(pages, sheets, {});
        ASSERT_EQ(result.students.size(), c.students.size());
        for (size_t i = 0; i < c.students.size(); ++i) {
            const StudentGrade& s = result.students[i];
            EXPECT_EQ(s.strStudent, c.students[i].student);
            EXPECT_EQ(s.nVersion, c.students[i].version);
            EXPECT_EQ(s.Score(), c.students[i].score);
            EXPECT_EQ(s.Maximum(), c.students[i].maximum);
            EXPECT_EQ(s.NeedsReview(), c.students[i].review);
        }
        ASSERT_EQ(result.problems.size(), c.problems.size()) << (result.problems.empty() ? "" : result.problems[0]);
        for (size_t i = 0; i < c.problems.size(); ++i) EXPECT_EQ(result.problems[i], c.problems[i]);
        EXPECT_EQ(result.nUnread, c.unread);
    }
}

TEST_F(GradingTest, QuestionsAreScoredAndUnclearMarksLeftToTheTeacher)
{
    // Keys A, C, E, A; the essay scores its filled bubble.
    struct Case {
        const char* name;
        std::pair<int, int> question;
        const char* token;
        const char* read;
        int right, points;
        bool review;
        std::string looks; // each bubble as shown: Right Wrong . Unsure Multiple
    };
    const std::vector<Case> cases = {
        {"right letter", {1, 1}, "A", "A", 1, 1, false, "R...."},
        {"wrong letter", {1, 2}, "B", "B", 0, 0, false, ".W..."},
        {"blank", {1, 3}, "", "blank", 0, 0, false, "....."},
        {"two filled", {1, 4}, "A+B", "multiple", -1, 0, true, "MM..."},
        {"a light mark beside a filled one", {1, 1}, "A+B?", "unsure", -1, 0, true, "UU..."},
        {"open question's points", {2, 1}, "4", "4", 0, 4, false, "....R."},
        {"open question at full points", {2, 1}, "5", "5", 1, 5, false, ".....R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageReading page = FakeReading(Sheet("T"), 1, "000001", {{c.question, c.token}});
        const GradingResult result = GradeClass({page}, sheets, {});
        ASSERT_EQ(result.students.size(), 1u);
        const auto& qs = result.students[0].questions;
        const auto q = std::find_if(qs.begin(), qs.end(), [&](const QuestionGrade& g) {
            return g.nSection == c.question.first && g.nQuestion == c.question.second;
        });
        ASSERT_NE(q, qs.end());
        EXPECT_EQ(q->ReadText(), c.read);
        EXPECT_EQ(q->Right(), c.right);
        EXPECT_EQ(q->Points(), c.points);
        EXPECT_EQ(q->bReview, c.review);
        EXPECT_EQ(UndecidedMarks(result.students).size(), c.review ? 1u : 0u);
        std::string looks;
        for (size_t i = 0; i < q->labels.size(); ++i) looks += "RW.UM"[static_cast<int>(q->LookOf(i))];
        EXPECT_EQ(looks, c.looks);
    }
}

TEST_F(GradingTest, TheTeachersDecisionCountsOnlyForItsMark)
{
    const PageReading page = FakeReading(Sheet("T"), 1, "000001", {{{1, 1}, "A?"}, {{1, 2}, "C+D"}}, "a.pdf", 3);
    std::vector<ReviewDecision> decisions = {{{"a.pdf", 3}, 1, 1, 0}, // A counts: right
                                             {{"a.pdf", 3}, 1, 2, -1}, // none counts
                                             {{"b.pdf", 3}, 1, 3, 4}}; // another page's: ignored
    const GradingResult result = GradeClass({page}, sheets, decisions);
    const StudentGrade& s = result.students.at(0);
    EXPECT_EQ(s.questions[0].ReadText(), "A");
    EXPECT_TRUE(s.questions[0].bDecided);
    EXPECT_EQ(s.questions[1].ReadText(), "blank");
    EXPECT_EQ(s.questions[1].Right(), 0);
    EXPECT_EQ(s.questions[2].ReadText(), "blank");
    EXPECT_FALSE(s.questions[2].bDecided);
    EXPECT_EQ(s.Score(), 1);
    EXPECT_FALSE(s.NeedsReview());
    EXPECT_TRUE(UndecidedMarks(result.students).empty());
}

TEST_F(GradingTest, ItemAnalysisOfAClassOfFive)
{
    // Keys A C E A. Right answers and totals:
    //   s1 A C E B  1 1 1 0  3      s4 B C E B  0 1 1 0  2
    //   s2 A C B B  1 1 0 0  2      s5 - A+C A A 0 0 0 1  1
    //   s3 A B B A  1 0 0 1  2
    // Totals have mean 2, deviations 1 0 0 0 -1, sum of squares 2.
    // q1 right 1 1 1 0 0: mean .6, deviations .4 .4 .4 -.6 -.6, squares 1.2,
    // products with the totals' .4 + .6 = 1; r = 1 / sqrt(1.2 * 2) = .6455.
    // q2 and q3 likewise .6455 (q3's mean .4); q4 right 0 0 1 0 1: -.6455.
    CTestSheets closed(kLetterW, kLetterH, [] {
        SheetOptions o;
        o.bOpenQuestions = false;
        return o;
    }());
    ASSERT_TRUE(closed.Add(dir / "T.idx"));
    const CTestSheets::Sheet& sheet = *closed.Sheets()[0];
    const std::vector<std::vector<const char*>> marked = {
        {"A", "C", "E", "B"}, {"A", "C", "B", "B"}, {"A", "B", "B", "A"}, {"B", "C", "E", "B"}, {"", "A+C", "A", "A"}};
    std::vector<PageReading> pages;
    for (size_t s = 0; s < marked.size(); ++s) {
        MarkedAnswers answers;
        for (int q = 0; q < 4; ++q) answers[{1, q + 1}] = marked[s][static_cast<size_t>(q)];
        pages.push_back(FakeReading(sheet, 1, "00000" + std::to_string(s + 1), answers, "scan.pdf",
                                    static_cast<int>(s) + 1));
    }
    // The multiple mark decided as none counting, so that nothing is left.
    const GradingResult result = GradeClass(pages, closed, {{{"scan.pdf", 5}, 1, 2, -1}});
    const std::vector<ItemStats> items = AnalyseItems(result.students);
    ASSERT_EQ(items.size(), 4u);

    struct Expected {
        double difficulty, discrimination;
        std::vector<int> counts; // A B C D E
        int blank;
        bool mostlyWrong, negative;
    };
    const std::vector<Expected> expected = {
        {0.6, 0.6455, {3, 1, 0, 0, 0}, 1, false, false},
        {0.6, 0.6455, {0, 1, 3, 0, 0}, 1, false, false},
        {0.4, 0.6455, {1, 2, 0, 0, 2}, 0, true, false},
        {0.4, -0.6455, {2, 3, 0, 0, 0}, 0, true, true},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("question " + std::to_string(i + 1));
        EXPECT_EQ(items[i].nStudents, 5);
        EXPECT_NEAR(items[i].dDifficulty, expected[i].difficulty, 1e-9);
        EXPECT_NEAR(items[i].dDiscrimination, expected[i].discrimination, 1e-4);
        EXPECT_EQ(items[i].counts, expected[i].counts);
        EXPECT_EQ(items[i].nBlank, expected[i].blank);
        EXPECT_EQ(items[i].MostlyWrong(), expected[i].mostlyWrong);
        EXPECT_EQ(items[i].NegativeDiscrimination(), expected[i].negative);
    }
    // Undecided, the multiple mark counts as such.
    const std::vector<ItemStats> open = AnalyseItems(GradeClass(pages, closed, {}).students);
    EXPECT_EQ(open[1].nMultiple, 1);
    EXPECT_EQ(open[1].nBlank, 0);

    EXPECT_EQ(GradingReports::AnalysisCsv(items),
              "version,section,question,students,difficulty,discrimination,correct,A,B,C,D,E,blank,multiple,unsure,"
              "flag\n"
              "0,1,1,5,0.600,0.645,A,3,1,0,0,0,1,0,0,\n"
              "0,1,2,5,0.600,0.645,C,0,1,3,0,0,1,0,0,\n"
              "0,1,3,5,0.400,0.645,E,1,2,0,0,2,0,0,0,mostly wrong\n"
              "0,1,4,5,0.400,-0.645,A,2,3,0,0,0,0,0,0,mostly wrong; negative discrimination\n");
}

TEST_F(GradingTest, ScoresDetailsReviewAndGradebookFiles)
{
    const PageReading a = FakeReading(Sheet("T"), 1, "000001", {{{1, 1}, "A"}, {{1, 2}, "B?"}, {{2, 1}, "2"}});
    const PageReading b = FakeReading(Sheet("temp01"), 1, "000002", {{{1, 1}, "B"}}, "scan.pdf", 2);
    const GradingResult result = GradeClass({a, b}, sheets, {});
    EXPECT_EQ(GradingReports::ScoresCsv(result.students),
              "student,version,score,maximum,percent,review\n"
              "000001,0,3,9,33.3,1\n"
              "000002,1,1,9,11.1,\n");
    const std::string details = GradingReports::DetailsCsv(result.students);
    EXPECT_EQ(details.substr(0, details.find('\n', details.find('\n', details.find('\n') + 1) + 1) + 1),
              "student,version,section,question,read,correct,right,points\n"
              "000001,0,1,1,A,A,1,1\n"
              "000001,0,1,2,unsure,C,,0\n");
    EXPECT_NE(details.find("000001,0,2,1,2,,0,2\n"), std::string::npos);
    EXPECT_EQ(GradingReports::MoodleCsv(result.students, "Unit Test, part 1"),
              "ID number,\"Unit Test, part 1\"\n000001,3\n000002,1\n");

    CJsonValue review;
    std::string error;
    ASSERT_TRUE(CJsonValue::Parse(GradingReports::ReviewJson(result.students), review, error)) << error;
    ASSERT_EQ(review.Items().size(), 1u);
    const CJsonValue& mark = review.Items()[0];
    EXPECT_EQ(mark.Member("file")->String(), "scan.pdf");
    EXPECT_EQ(mark.Member("page")->Number(), 1);
    EXPECT_EQ(mark.Member("question")->Number(), 2);
    EXPECT_EQ(mark.Member("darkness")->Items().size(), 5u);
    EXPECT_NEAR(mark.Member("darkness")->Items()[1].Number(), 0.3, 1e-9);
    EXPECT_TRUE(mark.Member("crop_png_base64")->IsString());
}

TEST_F(GradingTest, TheGradingFileReadsBackAsWrittenAndABadOneIsRefused)
{
    GradingFile file;
    file.tests = {dir / "T.idx"};
    file.dPageWidth = 595;
    file.dPageHeight = 842;
    file.options.nIdDigits = 4;
    file.scans = {"/scans/class \"a\".pdf"};
    file.pages = {FakeReading(Sheet("T"), 1, "000001", {{{1, 1}, "A?"}, {{2, 1}, "3"}}), PageReading{}};
    file.pages[0].homography[2] = 1.0 / 3;
    file.pages[1].strFile = "x.png";
    file.pages[1].strError = "no registration marks found";
    file.Decide({{"scan.pdf", 1}, 1, 1, 0});
    file.Decide({{"scan.pdf", 1}, 1, 1, 2}); // replaces the first
    const std::string path = GradingFileOf(dir / "T.idx");
    EXPECT_EQ(path, dir / "T-grading.json");
    std::string error;
    ASSERT_TRUE(SaveGradingFile(path, file, error)) << error;

    GradingFile back;
    ASSERT_TRUE(LoadGradingFile(path, back, error)) << error;
    EXPECT_EQ(GradingFileJson(back), GradingFileJson(file));
    EXPECT_EQ(back.pages[0].homography[2], 1.0 / 3);
    EXPECT_EQ(back.pages[0].rows[0].bubbles[0].mark, BubbleMark::Unsure);
    ASSERT_EQ(back.decisions.size(), 1u);
    EXPECT_EQ(back.decisions[0].nChoice, 2);

    const std::string good = ReadBytes(path);
    struct Bad {
        std::string text, message;
    };
    const std::vector<Bad> bad = {
        {good.substr(0, good.rfind('}')), "line 1: unexpected end"},
        {"{\"format\": \"something else\"}", "it is no grading file"},
        {"[1, 2]", "\"format\" is missing or wrong"},
        {std::string(good).replace(good.find("\"id_digits\": 4"), 14, "\"id_digits\": 11"),
         "\"id_digits\" is out of range"},
        {std::string(good).replace(good.find("\"marks\": \"UE"), 12, "\"marks\": \"XE"), "a row's marks are wrong"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.message);
        WriteBytes(path, b.text);
        GradingFile kept = file;
        ASSERT_FALSE(LoadGradingFile(path, kept, error));
        EXPECT_EQ(error, "The grading file " + path + " cannot be used: " + b.message);
        EXPECT_EQ(GradingFileJson(kept), GradingFileJson(file)); // untouched
        EXPECT_EQ(ReadBytes(path), b.text);                      // the file too
    }
}

} // namespace
