// Answer sheets: what a test's sheet holds (rows, bubbles, numbers as the
// test prints them) and where the layout puts it on the paper.
#include <gtest/gtest.h>

// Result::text() as UTF-8.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <cmath>
#include <map>
#include <set>

#include "core/common/CSafeFileWriter.h"
#include "SheetTestFiles.h"
#include "TestSupport.h"
#include "core/printing/CPrintLayout.h"
#include "core/printing/CTextPrintDevice.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sheets/CSheetLayout.h"
#include "core/sheets/SheetGeometryJson.h"
#include "core/sheets/SheetQr.h"
#include "core/sheets/TestIdentity.h"

namespace {

// Page sizes are in points, 72 to the inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792, and A4 is
// rounded to whole points.
constexpr double kLetterW = 612, kLetterH = 792, kA4W = 595, kA4H = 842;
constexpr double kMm = CSheetLayout::kMm;

using Strings = std::vector<std::string>;

std::vector<QuestionFields> TrueFalse(int n)
{
    std::vector<QuestionFields> questions;
    for (int i = 0; i < n; ++i) questions.push_back(QuestionFields::Text("Statement " + std::to_string(i), "1 "));
    return questions;
}

std::vector<QuestionFields> MatchingQuestions(int n)
{
    std::vector<QuestionFields> questions;
    for (int i = 1; i <= n; ++i)
        questions.push_back(QuestionFields::Match("q" + std::to_string(i), "ans" + std::to_string(i), 1234));
    return questions;
}

struct Circle {
    double x, y, r;
};

// Every circle a page holds: student number, answers and scores.
std::vector<Circle> Circles(const SheetPage& page)
{
    std::vector<Circle> circles;
    for (const auto& b : page.id) circles.push_back({b.x, b.y, b.r});
    for (const auto& b : page.bubbles) circles.push_back({b.x, b.y, b.r});
    for (const auto& b : page.scores) circles.push_back({b.x, b.y, b.r});
    return circles;
}

// Every bubble inside the printable area (a quarter inch from each edge)
// and clear of every other bubble, every mark and the QR code.
void ExpectClearAndInside(const CSheetLayout& layout)
{
    // 18 points are a quarter of 72. The ASSERTs below leave only this helper at the first bad
    // bubble; the calling test goes on.
    const double edge = 18;
    for (const SheetPage& page : layout.Pages()) {
        const std::vector<Circle> circles = Circles(page);
        for (size_t i = 0; i < circles.size(); ++i) {
            const Circle& c = circles[i];
            ASSERT_GE(c.x - c.r, edge);
            ASSERT_LE(c.x + c.r, layout.PageWidth() - edge);
            ASSERT_GE(c.y - c.r, edge);
            ASSERT_LE(c.y + c.r, layout.PageHeight() - edge);
            // Starting at i + 1 compares each pair once and never a bubble with itself. The
            // centres must be at least a full point further apart than the radii together: two
            // bubbles of radius 5 need 11.
            for (size_t j = i + 1; j < circles.size(); ++j)
                ASSERT_GE(std::hypot(c.x - circles[j].x, c.y - circles[j].y), c.r + circles[j].r + 1)
                    << "page " << page.nPage << " bubbles at " << c.x << "," << c.y;
            // The code's position is its centre, and y grows downwards. A bubble has to end left
            // of the code or start below it: for a code of size 60 centred on (560, 60), a bubble
            // of radius 5 needs x under 525 or y over 95. Being right of it or above it does not
            // count.
            const SheetQrBox& qr = page.qr;
            ASSERT_TRUE(c.x + c.r < qr.x - qr.size / 2 || c.y - c.r > qr.y + qr.size / 2);
        }
        ASSERT_EQ(4u, page.marks.size());
        for (const SheetMark& m : page.marks) {
            ASSERT_GE(m.x - m.size / 2, edge);
            ASSERT_LE(m.y + m.size / 2, layout.PageHeight() - edge);
        }
    }
}

// Members are built in the order they are declared: the prompter comes first and is there for
// messages from the start, and dir must come before files, which is built from dir.Dir().
class SheetTest : public ::testing::Test {
protected:
    // Saves before reading, so changes made to files since the last call are written out first.
    SheetContent Content(const SheetOptions& options = {})
    {
        EXPECT_TRUE(files.Save());
        return ReadSheetContent(files.Doc(), options);
    }
    // The rows as "section/number: answers (correct)".
    static Strings Describe(const SheetContent& content)
    {
        Strings lines;
        for (const SheetRow& row : content.rows) {
            std::string line = std::to_string(row.nSection) + "/" + std::to_string(row.nNumber) + ":";
            for (const auto& a : row.answers) line += " " + a;
            // nCorrect is an index into the row's printed answers, not a letter: with A B E and
            // index 2 the line ends in (E). A negative value means the row has no key, and nothing
            // is added.
            if (row.nCorrect >= 0) line += " (" + row.answers[static_cast<size_t>(row.nCorrect)] + ")";
            lines.push_back(line);
        }
        return lines;
    }

    RecordingPrompter prompter;
    CTempDir dir;
    CSheetTestFiles files{dir.Dir()};
};

} // namespace

TEST_F(SheetTest, RowsOfEveryQuestionTypeNumberedAsPrinted)
{
    ASSERT_TRUE(files.AddEveryType());
    // Two runs over the same files. When numbering restarts, section 2 begins at 1. When it runs
    // on, the two open questions of section 1 keep 1 and 2, so section 2 begins at 3; the open
    // question of section 5 keeps 10, so section 6 begins at 11.
    const struct {
        bool consecutive;
        bool open;
        Strings rows;
    } cases[] = {
        {false, true,
         {"1/1: 0 1 2 3 4 5", "1/2: 0 1 2 3 4 5", "2/1: A B E (E)", "2/2: A B C", "3/1: A B C (B)", "3/2: A B C (A)",
          "3/3: A B C (C)", "4/1: T F (T)", "4/2: T F (F)", "5/1: 0 1", "6/1: A B D (B)", "6/2: A B D (D)"}},
        // Open questions left out still take their numbers.
        {true, false,
         {"2/3: A B E (E)", "2/4: A B C", "3/5: A B C (B)", "3/6: A B C (A)", "3/7: A B C (C)", "4/8: T F (T)",
          "4/9: T F (F)", "6/11: A B D (B)", "6/12: A B D (D)"}},
    };
    for (const auto& c : cases) {
        files.Consecutive(c.consecutive);
        SheetOptions options;
        options.bOpenQuestions = c.open;
        const SheetContent content = Content(options);
        EXPECT_EQ(c.rows, Describe(content)) << c.consecutive;
        EXPECT_EQ(!c.consecutive, content.bGrouped);
        // The Multiple Choice question keyed to its one-character choice.
        EXPECT_EQ(Strings{"Question " + std::string(c.consecutive ? "4" : "2") + " of section 2 (Choices)"},
                  UnprintedAnswers(content));
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SheetTest, MatchingLettersAreThoseOfThePrintedAnswerKey)
{
    ASSERT_TRUE(files.AddSection(kMatching, MatchingQuestions(30), "Match"));
    const SheetContent content = Content();
    ASSERT_EQ(30u, content.rows.size());
    Strings letters = content.rows[0].answers;
    EXPECT_EQ("Z", letters[25]);
    EXPECT_EQ((Strings{"AA", "AB", "AC", "AD"}), Strings(letters.begin() + 26, letters.end()));

    // The Answer key prints each question's letter before its number.
    PageSetup ps = files.Doc().GetPageSetup();
    ps.m_nOutputType = kOutputAnswerKey;
    ps.m_bStdHeading = 0;
    files.Doc().SetPageSetup(ps);
    CTextPrintDevice device(85, 200);
    CPrintLayout layout(device);
    ASSERT_EQ(PrintTestResult::kPrinted, layout.print_test(files.Doc()));
    // Keyed by line, the map gives the letters from top to bottom in whatever order the items were
    // laid out. Two letters on one line would replace each other, which the count of 30 below
    // would show.
    std::map<int, std::string> printed; // line -> letter
    Strings keyed;
    for (const auto& item : layout.Items())
        if (item.m_strText.size() <= 2 && item.m_strText.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos)
            printed[item.m_y] = item.m_strText;
    for (const auto& entry : printed) keyed.push_back(entry.second);
    Strings sheet;
    for (const SheetRow& row : content.rows) sheet.push_back(row.answers[static_cast<size_t>(row.nCorrect)]);
    ASSERT_EQ(30u, keyed.size());
    EXPECT_EQ(keyed, sheet);
}

TEST_F(SheetTest, StudentNumberGridAndHeaderOnEveryPage)
{
    ASSERT_TRUE(files.AddSection(kTrueFalse, TrueFalse(3), "Truth"));
    for (int digits : {0, 6, 10}) {
        SheetOptions options;
        options.nIdDigits = digits;
        const CSheetLayout layout(kLetterW, kLetterH, Content(options), options);
        const SheetPage& page = layout.Pages().at(0);
        // Ten bubbles per digit: 6 digits give 60. With 0 digits there are none, and the loops
        // over page.id have nothing to test.
        ASSERT_EQ(static_cast<size_t>(digits * 10), page.id.size());
        std::map<int, std::set<int>> values; // digit -> values, one column each
        for (const auto& b : page.id) values[b.nDigit].insert(b.nValue);
        for (const auto& [digit, set] : values) EXPECT_EQ(10u, set.size()) << digit;
        // The first row starts below the grid.
        for (const auto& b : page.id) EXPECT_LT(b.y + b.r, page.bubbles.front().y - b.r);
        ExpectClearAndInside(layout);
        bool instruction = false;
        for (const auto& t : page.texts) instruction |= t.text == "Fill the circle completely with a dark pen or pencil.";
        EXPECT_TRUE(instruction);
    }
}

TEST_F(SheetTest, RowsOverflowIntoColumnsAndPages)
{
    // 300 True/False questions in 3 sections of 100: numbering restarts,
    // so every section has its title; A4 and Letter both.
    for (int s = 0; s < 3; ++s) ASSERT_TRUE(files.AddSection(kTrueFalse, TrueFalse(100), "Part " + std::to_string(s)));
    const SheetContent content = Content();
    for (const auto& [w, h] : {std::pair{kLetterW, kLetterH}, std::pair{kA4W, kA4H}}) {
        const CSheetLayout layout(w, h, content, SheetOptions{});
        const auto& pages = layout.Pages();
        ASSERT_GE(pages.size(), 2u);
        // A multiset, because T and F of one question enter the same pair: 300 questions x 2
        // bubbles make 600, where a set would hold 300 and hide a row drawn twice.
        std::multiset<std::pair<int, int>> seen;
        for (const SheetPage& page : pages) {
            for (const auto& b : page.bubbles) seen.insert({b.nSection, b.nQuestion});
            SheetQrFields qr;
            ASSERT_TRUE(SheetQrFields::FromText(page.qr.text, qr));
            EXPECT_EQ(page.nPage, qr.nPage);
            EXPECT_EQ(static_cast<int>(pages.size()), qr.nPages);
            // Rows of one column stand at least 6 mm apart.
            std::map<double, std::set<double>> rowsOfColumn;
            // The T bubble stands for its row, so one x is one column. Using a double as the key
            // needs all rows of a column to have exactly the same x.
            for (const auto& b : page.bubbles)
                if (b.answer == "T") rowsOfColumn[b.x].insert(b.y);
            // A set here is made by its first insert and is never empty, so std::next is valid; a
            // column with one row has no pair to compare.
            for (const auto& [x, ys] : rowsOfColumn)
                for (auto it = std::next(ys.begin()); it != ys.end(); ++it)
                    EXPECT_GE(*it - *std::prev(it), 6 * kMm - 1e-9);
        }
        EXPECT_EQ(600u, seen.size()); // T and F of every question, once each
        ExpectClearAndInside(layout);
        EXPECT_GT(layout.Columns(), 1);
    }
}

TEST_F(SheetTest, WideRowsWrapAndKeyFillsTheCorrectBubble)
{
    // 150 Matching letters do not fit a line: the row runs on.
    ASSERT_TRUE(files.AddSection(kMatching, MatchingQuestions(150), "Match"));
    // Added second, so each of its sections stands one later than in the test of every question
    // type: 2/1 there is {3, 1} here, 4/2 is {5, 2} and 6/2 is {7, 2}.
    ASSERT_TRUE(files.AddEveryType());
    SheetOptions options;
    options.bKey = true;
    const SheetContent content = Content(options);
    const CSheetLayout layout(kLetterW, kLetterH, content, options);
    EXPECT_EQ(1, layout.Columns());
    EXPECT_LT(layout.BubblesPerLine(), 150);
    ExpectClearAndInside(layout);
    std::map<std::pair<int, int>, Strings> filled;
    for (const SheetPage& page : layout.Pages())
        for (const auto& b : page.bubbles)
            if (b.bFilled) filled[{b.nSection, b.nQuestion}].push_back(b.answer);
    EXPECT_EQ(Strings{"E"}, (filled[{3, 1}]));
    // count() and not [], because [] would insert an empty entry and raise the size tested last.
    EXPECT_EQ(0u, (filled.count({3, 2}))); // its correct choice does not print
    EXPECT_EQ(Strings{"F"}, (filled[{5, 2}]));
    EXPECT_EQ(Strings{"D"}, (filled[{7, 2}]));
    // Of the 12 rows of AddEveryType, 8 fill a bubble: one in section 3, three in section 4, two
    // each in 5 and 7. The rest are three open questions and the unprinted one.
    EXPECT_EQ(150u + 8u, filled.size()); // all but the unprinted one
}

TEST_F(SheetTest, SameTestSameLayoutAndAnEditChangesTheIdentity)
{
    ASSERT_TRUE(files.AddEveryType());
    const SheetContent first = Content();
    const std::string json = SheetGeometryJson(CSheetLayout(kLetterW, kLetterH, first, {}), first);
    // Content() saves and reads the files again, so saving an unchanged test must keep its
    // identity too.
    EXPECT_EQ(json, SheetGeometryJson(CSheetLayout(kLetterW, kLetterH, Content(), {}), Content()));
    EXPECT_EQ(0, json.find("{\"format\": 1, \"test\": \"" + first.strTestId + "\", \"version\": 0, \"pages\": ["));
    EXPECT_EQ(12u, first.strTestId.size());

    // A changed section file is another state of the test.
    auto section = CreateSectionDoc(kTrueFalse, files.Doc().GetBasePath() + ".004");
    section->ReadSectionFile(2);
    section->AppendQuestion(QuestionFields::Text("New", "1 "));
    // Written straight to the section's file, while the test document in memory stays as it was
    // and is not saved again, so the new identity can only come from the file.
    ASSERT_TRUE(CSafeFileWriter::Write(section->GetSectionPath(), section->FormatSectionFile()));
    EXPECT_NE(first.strTestId, TestIdentity(files.Doc()));
}

TEST(SheetQr, FieldsRoundTripThroughTheCode)
{
    SheetQrFields fields;
    fields.strTest = "0123456789AB";
    fields.nVersion = 17;
    fields.nPage = 2;
    fields.nPages = 3;
    EXPECT_EQ("QDSHEET/1/0123456789AB/17/2/3", fields.ToText());

    // Drawn module by module (4 pixels each, quiet zone around), read back.
    const QrModules qr = EncodeQr(fields.ToText());
    ASSERT_GT(qr.nSize, 20);
    // Four quiet modules on each side make 8: a code of 25 modules gives (25 + 8) x 4 = 132 pixels
    // a side.
    const int scale = 4, side = (qr.nSize + 8) * scale;
    std::vector<uint8_t> pixels(static_cast<size_t>(side * side), 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Pixels 0 to 15 fall on the quiet modules -4 to -1, pixel 16 on module 0. The range
            // is tested before At(), which is called only for modules of the code.
            const int mx = x / scale - 4, my = y / scale - 4;
            if (mx >= 0 && my >= 0 && mx < qr.nSize && my < qr.nSize && qr.At(mx, my))
                pixels[static_cast<size_t>(y * side + x)] = 0;
        }
    const ZXing::Result read = ZXing::ReadBarcode({pixels.data(), side, side, ZXing::ImageFormat::Lum});
    ASSERT_TRUE(read.isValid());
    SheetQrFields back;
    ASSERT_TRUE(SheetQrFields::FromText(read.text(), back));
    EXPECT_EQ(fields, back);

    SheetQrFields ignored;
    // In order: nothing at all, one field too few, a page count that is no number, another prefix,
    // an empty test identity, a negative version, and a trailing slash that adds an empty field.
    for (const char* bad : {"", "QDSHEET/1/AB/1/1", "QDSHEET/1/AB/1/1/x", "OTHER/1/AB/1/1/1", "QDSHEET/1//1/1/1",
                            "QDSHEET/1/AB/-1/1/1", "QDSHEET/1/AB/1/1/1/"})
        EXPECT_FALSE(SheetQrFields::FromText(bad, ignored)) << bad;
}

TEST(SheetContentNames, BatchVersionFromTheIndexFileName)
{
    // A version is read from temp, two digits and .idx, in upper or lower case. The other names
    // give 0, also with one digit or with a character after the digits.
    const std::pair<const char*, int> cases[] = {{"temp03.idx", 3}, {"TEMP99.IDX", 99}, {"Temp01.Idx", 1},
                                                 {"BIOLOGY.idx", 0}, {"temp3.idx", 0},   {"temp03x.idx", 0}};
    for (const auto& [name, version] : cases) EXPECT_EQ(version, BatchVersionOf(name)) << name;
}
