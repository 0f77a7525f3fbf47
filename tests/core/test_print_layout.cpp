// The print layout on the text printer: every case is a small test built
// here, laid out, and checked as printed rows or as print items.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "BmpFixture.h"
#include "TestSupport.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/printing/CPrintLayout.h"
#include "core/printing/CTextPrintDevice.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// A test in a scratch directory: no headings, no standard heading column,
// no instructions, a selected normal font; each case changes what it needs.
class PrintFixture {
public:
    // The constructor strips the page down to what a case wants to measure. The font has to be
    // set, since print_test refuses a document without one.
    PrintFixture()
    {
        m_doc.SetNameAndDirectory("T", m_dir.Dir());
        m_doc.SetNewTestDefaults();
        QdLogFont font;
        font.SetFaceName("Courier New");
        font.lfHeight = -42;
        m_doc.SetNormalFont(font);
        m_doc.SetInstructions({"", "", "", "", "", ""});
        Setup([](PageSetup& ps) {
            ps.m_bStdHeading = 0;
            ps.m_bSectionTitles = 0;
        });
    }

    // GetPageSetup is copied, changed and stored back, so successive calls add up: a case changes
    // the fields it names and keeps what the constructor or an earlier call set.
    void Setup(const std::function<void(PageSetup&)>& change)
    {
        PageSetup ps = m_doc.GetPageSetup();
        change(ps);
        m_doc.SetPageSetup(ps);
    }
    CQdIdxDoc& Doc() { return m_doc; }
    std::string Dir() const { return m_dir.Dir(); }

    // The index document gets the entry and the question count, and the questions go to the file
    // that the layout later reads. The extension is built from the count before the entry is
    // added: .001, .002 and so on.
    void AddSection(SectionType type, const std::vector<QuestionFields>& questions, const std::string& title = "SEC")
    {
        char ext[16];
        std::snprintf(ext, sizeof ext, ".%03d", m_doc.GetSectionCount() + 1);
        m_doc.AddSection(type, static_cast<int>(questions.size()), title, ext);
        auto section = CreateSectionDoc(type, m_doc.GetBasePath() + ext);
        for (const auto& q : questions) section->AppendQuestion(q);
        ASSERT_TRUE(CSafeFileWriter::Write(section->GetSectionPath(), section->FormatSectionFile()));
    }

    // A new device and layout are made for each run, so nothing carries over from an earlier one.
    // Until the first call there is no layout, and Layout(), Items() and Page() must not be used.
    PrintTestResult Run(int columns = 85, int lines = 66)
    {
        m_device = std::make_unique<CTextPrintDevice>(columns, lines);
        m_layout = std::make_unique<CPrintLayout>(*m_device);
        return m_layout->print_test(m_doc);
    }
    CPrintLayout& Layout() { return *m_layout; }
    const CPrintItemList& Items() const { return m_layout->Items(); }

    // The rows of page `page` as printed, trailing blanks removed.
    std::vector<std::string> Page(int page)
    {
        std::string text;
        EXPECT_TRUE(PrintItemsAsText(Items(), m_layout->PageCount(), m_layout->conf().fonts, *m_device, text));
        std::vector<std::string> rows;
        int current = 1;
        std::istringstream in(text);
        for (std::string row; std::getline(in, row);) {
            // A form feed on a row by itself separates two pages. It raises the page count and
            // belongs to neither page.
            if (row == "\f") ++current;
            else if (current == page) rows.push_back(row);
        }
        return rows;
    }
    // The texts of the items at column `column` in list order.
    std::vector<std::string> TextsAt(int column) const
    {
        std::vector<std::string> texts;
        // The match is on the exact x position, so an item that starts one column further in is
        // left out. Callers use this to pick out the question numbers at the margin.
        for (const auto& item : Items())
            if (item.m_x == column * CTextPrintDevice::kCharWidth) texts.push_back(item.m_strText);
        return texts;
    }
    // Returns the first item whose whole text matches, or null. The pointer leads into the
    // layout's own list, so it must not be kept across another run.
    const CPrintItem* Find(const std::string& text) const
    {
        for (const auto& item : Items())
            if (item.m_strText == text) return &item;
        return nullptr;
    }

    RecordingPrompter m_prompter;

private:
    CTempDir m_dir;
    CQdIdxDoc m_doc;
    // The device is declared before the layout that is built on it. Members are destroyed in
    // reverse order, so the layout goes first.
    std::unique_ptr<CTextPrintDevice> m_device;
    std::unique_ptr<CPrintLayout> m_layout;
};

QuestionFields Essay(const std::string& q, const std::string& a = "answer") { return QuestionFields::Text(q, a); }
// The correct choice is an index from 0, so 1 stands for B. An empty string leaves its letter
// unused without moving the later ones up.
QuestionFields Choice(const std::string& q, std::array<std::string, 5> c, int correct = 0)
{
    return QuestionFields::Choices(q, std::move(c), correct);
}

// A row of the page, or "" past its end.
std::string Row(const std::vector<std::string>& rows, int row)
{
    // A row past the end reads as blank. A test can therefore ask for a line that did not print
    // and get a text difference instead of an access out of range.
    return row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : std::string();
}

} // namespace

TEST(PrintLayout, HeadingLinesAndWhereTheBodyStarts)
{
    // The standard heading starts at column 85 - 50 - 5 = 30 and is filled with underscores to 40
    // characters: 5 + 35 for "Name ", 12 + 28 for "Student No. ".
    const std::string name = Blanks(30) + "Name " + std::string(35, '_');
    struct Case {
        const char* what;
        std::function<void(PageSetup&)> setup;
        std::map<int, std::string> rows; // row -> text
        int bodyRow;                     // where the section title prints
    };
    // In these cases the body starts three rows below the last heading line: 3 + 3 = 6 under the
    // standard heading, 1 + 3 = 4 under a title, 2 + 3 = 5 under teacher and class, and 3 with no
    // heading.
    const Case cases[] = {
        {"standard heading, nothing else",
         [](PageSetup& ps) { ps.m_bStdHeading = 1; },
         {{1, name}, {2, Blanks(30) + "Student No. " + std::string(28, '_')}, {3, Blanks(30) + "Date " + std::string(35, '_')}},
         6},
        {"no heading at all", [](PageSetup&) {}, {{1, ""}}, 3},
        {"a one-character title takes no line", [](PageSetup& ps) { ps.m_strTitle = "X"; }, {{1, ""}}, 3},
        {"a title of one blank counts as empty", [](PageSetup& ps) { ps.m_strTitle = " "; }, {{1, ""}}, 3},
        {"a two-character title", [](PageSetup& ps) { ps.m_strTitle = "AB"; }, {{1, "     AB"}}, 4},
        {"39-character standard heading: one underscore, no blank",
         [](PageSetup& ps) {
             ps.m_bStdHeading = 1;
             ps.m_strTitle = "AB";
             // The heading is filled to 40 characters, so 39 leave room for a single underscore
             // and none for a blank before it.
             ps.m_strStdHeading[0] = std::string(39, 'N');
         },
         {{1, "     AB" + Blanks(23) + std::string(39, 'N') + "_"}},
         6},
        {"a long title stops short of the standard heading column",
         [](PageSetup& ps) {
             ps.m_bStdHeading = 1;
             // The title has from column 5 up to two blanks before column 30, which is 30 - 5 - 2
             // = 23 characters of the 50.
             ps.m_strTitle = std::string(50, 'T');
         },
         {{1, Blanks(5) + std::string(23, 'T') + Blanks(2) + "Name " + std::string(35, '_')}},
         6},
        {"teacher and class keep their own lines",
         [](PageSetup& ps) {
             // With no title, the teacher moves up to row 1 and the class to row 2, and no blank
             // row is kept for the title.
             ps.m_strTeacher = "Mr. B";
             ps.m_strClass = "C2";
         },
         {{1, "     Mr. B"}, {2, "     C2"}},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintFixture f;
        f.Setup([&](PageSetup& ps) {
            ps.m_bSectionTitles = 1;
            // The section title is switched on here because it marks the row where the body
            // starts. The section has no questions, so nothing else prints in the body.
            c.setup(ps);
        });
        f.AddSection(kEssay, {});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
        const auto rows = f.Page(1);
        for (const auto& [row, text] : c.rows) EXPECT_EQ(text, Row(rows, row)) << "row " << row;
        EXPECT_EQ("     SEC", Row(rows, c.bodyRow));
        EXPECT_EQ(FONT_INSTR, f.Find("SEC")->m_nFont);
    }
}

TEST(PrintLayout, TestWithoutSectionsIsOnePageWithItsNumber)
{
    PrintFixture f;
    // With no sections and no headings, the page number is the one item left to print. It still
    // has to appear, and the page has to be counted.
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
    EXPECT_EQ(1, f.Layout().PageCount());
    ASSERT_EQ(1u, f.Items().size());
    const CPrintItem& number = f.Items().back();
    EXPECT_EQ("- 1 -", number.m_strText);
    // "- 1 -" is five characters of 30 units, centred over the full 85 columns: (2550 - 150) / 2 =
    // 1200, which is column 40.
    EXPECT_EQ((85 * 30 - 5 * 30) / 2, number.m_x);
    // The page number stands five lines above the page length: 66 - 5 = 61, at 50 units to a line.
    EXPECT_EQ(61 * 50, number.m_y);
}

TEST(PrintLayout, NormalFontNotSelectedRefuses)
{
    PrintFixture f;
    // A default font stands for no selection. The refusal comes before anything is laid out, so
    // the list stays empty, and comparing the whole vector also proves that the message appears
    // once.
    f.Doc().SetNormalFont(QdLogFont());
    EXPECT_EQ(PrintTestResult::kNoFont, f.Run());
    EXPECT_TRUE(f.Items().empty());
    EXPECT_EQ(std::vector<std::string>{"No font selected. You must select a printer font from the page setup window"},
              f.m_prompter.Texts());
}

// A device that cannot make the selected font stops the job part-way, which
// is no refusal: its callers still print the first page.
TEST(PrintLayout, FontTheDeviceCannotMakeFailsPartWay)
{
    PrintFixture f;
    // The device differs from the text printer in this one answer. It is passed to a layout made
    // here, since the fixture's Run builds its own device.
    struct Fontless : CTextPrintDevice {
        using CTextPrintDevice::CTextPrintDevice;
        bool CanCreateFont(const QdLogFont&) const override { return false; }
    } device(85, 66);
    CPrintLayout layout(device);
    EXPECT_EQ(PrintTestResult::kFailed, layout.print_test(f.Doc()));
    EXPECT_EQ(std::vector<std::string>{"Unable to create normal font. (print_test)"}, f.m_prompter.Texts());
}

TEST(PrintLayout, SectionStartingAtLinesPerPageMinus11BeginsANewPage)
{
    // The body starts on line 3; 3 + 12 > 14 but not > 15.
    const struct {
        // These are the page length and the page and row where the title is expected. With 14
        // lines the section moves to page 2 and starts on row 1; with 15 it stays below the
        // heading space on row 3.
        int lines, page, row;
    } cases[] = {{14, 2, 1}, {15, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        PrintFixture f;
        f.Setup([](PageSetup& ps) { ps.m_bSectionTitles = 1; });
        f.AddSection(kEssay, {});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run(85, c.lines));
        EXPECT_EQ(c.page, f.Layout().PageCount());
        EXPECT_EQ("     SEC", Row(f.Page(c.page), c.row));
    }
}

TEST(PrintLayout, TextReachingLinesPerPageMinus6BreaksWithMore)
{
    PrintFixture f;
    std::string text;
    // Starting at 1000001 keeps the words at nine characters up to the last, so the line breaks
    // can be counted: seven words and six blanks make 69 of 70 columns. The 75 words fill ten
    // lines and leave five words over.
    for (int i = 1; i <= 75; ++i) text += (i > 1 ? " wd" : "wd") + std::to_string(1000000 + i);
    f.Setup([](PageSetup& ps) { ps.m_nEssaySpace = 0; });
    f.AddSection(kEssay, {Essay(text)});
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run(85, 20));
    // Seven 9-character words to a 70-column line, lines 4 to 13; the
    // page breaks on line 14 = 20 - 6.
    const auto page1 = f.Page(1);
    // Five blanks, the five characters of "  1. " and one word make 19. The number stands at
    // column 5 and the text starts at column 10.
    EXPECT_EQ(Blanks(5) + "  1. wd1000001", Row(page1, 4).substr(0, 19));
    EXPECT_EQ("wd1000070", Row(page1, 13).substr(Row(page1, 13).size() - 9));
    EXPECT_EQ(Blanks(10) + "(MORE)", Row(page1, 14));
    // The page number is centred over the text's own width (80 columns).
    EXPECT_EQ(Blanks(37) + "- 1 -", Row(page1, 15));
    EXPECT_EQ(Blanks(10) + "wd1000071 wd1000072", Row(f.Page(2), 1).substr(0, 29));

    const auto& items = f.Items();
    // The order in the list matters as much as the places: the notice, the page number, the page
    // end, and then the first item of page 2.
    const auto more = std::find_if(items.begin(), items.end(), [](const CPrintItem& i) { return i.m_strText == "(MORE)"; });
    ASSERT_NE(items.end(), more);
    ASSERT_LT(more + 2, items.end());
    EXPECT_EQ("- 1 -", (more + 1)->m_strText);
    EXPECT_TRUE((more + 2)->IsPageEnd());
    // The page end is an item in the list too, with y 0 and a single blank as text. Code that
    // walks the items has to test IsPageEnd before it treats one as text.
    EXPECT_EQ(0, (more + 2)->m_y);
    EXPECT_EQ(" ", (more + 2)->m_strText);
    EXPECT_EQ(2, (more + 3)->m_nPage);
    // The last page's number ends the list, without a page end.
    EXPECT_EQ("- 2 -", items.back().m_strText);
    EXPECT_EQ(2, f.Layout().PageCount());
}

TEST(PrintLayout, WordsAndStylesInAColumn)
{
    // Places are relative to the column and to the first line, so the table does not depend on
    // where print_text is called. In the table -1 is the font of plain text, and {!u!}, {!b!},
    // {!i!} and {!s!} give 0, 1, 2 and 4.
    struct Placed {
        std::string text;
        int column; // from the column start
        int line;   // from the first line
        int font;
        int lift = 0; // below the line's top
    };
    struct Case {
        const char* text;
        std::vector<Placed> items;
        // This is the style still on when the text ends. A case that leaves its code open must
        // hand the style on to whatever prints next.
        int fontAfter = FONT_NORMAL;
    };
    // Runs of blanks shrink to one. Inside a style the blank is printed with the following word,
    // as in " red", so "dog" lands on 4 + 3 + 4 + 1 = 12. An opening code inside a word is dropped
    // and opens no style, though an ending code still splits the word: "H2" and "O". A style
    // opened while another is on is ignored. A code that is not closed prints as text.
    const Case cases[] = {
        {"A  B   C ", {{"A", 0, 0, -1}, {"B", 2, 0, -1}, {"C", 4, 0, -1}}},
        {"the {!u!}big red{!e!} dog", {{"the", 0, 0, -1}, {"big", 4, 0, 0}, {" red", 7, 0, 0}, {"dog", 12, 0, -1}}},
        {"{!b!}bold{!e!}plain", {{"bold", 0, 0, 1}, {"plain", 4, 0, -1}}},
        {"word{!b!}more", {{"wordmore", 0, 0, -1}}},
        {"H{!s!}2{!e!}O", {{"H2", 0, 0, -1}, {"O", 2, 0, -1}}},
        {"H {!s!}2{!e!}O", {{"H", 0, 0, -1}, {"2", 2, 0, 4, 17}, {"O", 3, 0, -1}}},
        {"x {! y", {{"x", 0, 0, -1}, {"{!", 2, 0, -1}, {"y", 5, 0, -1}}},
        {"{!b!}one {!i!}two{!e!}", {{"one", 0, 0, 1}, {" two", 3, 0, 1}}},
        {"{!b!}left open", {{"left", 0, 0, 1}, {" open", 4, 0, 1}}, FONT_BOLD},
        {"line one{!e!}{!n!}line two",
         {{"line", 0, 0, -1}, {"one", 5, 0, -1}, {"line", 0, 1, -1}, {"two", 5, 1, -1}}},
        // A line break after a blank while a style is on breaks nothing.
        {"{!b!}a {!n!}b", {{"a", 0, 0, 1}, {" b", 1, 0, 1}}, FONT_BOLD},
        {" ", {{"", 1, 0, -1}}},
        // Too long for the 20 columns: cut, and the piece loses its codes.
        {"{!i!}abcdefghijklmnopqrstuvwxyz", {{"abcdefghijklmno", 0, 0, 2}, {"pqrstuvwxyz", 0, 1, 2}}, FONT_ITALIC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingPrompter prompter;
        CTextPrintDevice device(40, 66);
        CPrintLayout layout(device);
        QdLogFont font;
        font.SetFaceName("Courier New");
        // There is no test document here, so the job is set up by hand: begin it, make the fonts,
        // work out the geometry. print_text can then be called on a bare column.
        layout.BeginJob(PrintSettings(), font, QdLogFont());
        ASSERT_EQ(1, layout.CreatePrintFonts());
        layout.ComputePageGeometry();
        int line = 10;
        // Columns 10 to 30.
        ASSERT_EQ(1, layout.print_text(10, 10, c.text, line));
        ASSERT_EQ(c.items.size(), layout.Items().size());
        // The count was asserted first, so indexing both lists with i is in range.
        for (size_t i = 0; i < c.items.size(); ++i) {
            const CPrintItem& item = layout.Items()[i];
            const Placed& want = c.items[i];
            EXPECT_EQ(want.text, item.m_strText) << i;
            EXPECT_EQ((10 + want.column) * 30, item.m_x) << i;
            // A line is 50 units high, so a piece on the second line stands at 11 * 50 = 550. A
            // {!s!} piece is 17 units lower but still belongs to its line.
            EXPECT_EQ((10 + want.line) * 50 + want.lift, item.m_y) << i;
            EXPECT_EQ(want.font, item.m_nFont) << i;
        }
        EXPECT_EQ(c.fontAfter, layout.state().nCurFont);
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST(PrintLayout, OverLongWordIsCutToTheColumn)
{
    PrintFixture f;
    // The second word carries a code of five characters. It is not printed but counts when the
    // word is cut, so the first piece shows 70 - 5 = 65 letters and the second the remaining 35.
    f.AddSection(kEssay, {Essay(std::string(100, 'x')), Essay("{!b!}" + std::string(100, 'y'))});
    f.Setup([](PageSetup& ps) { ps.m_nEssaySpace = 0; });
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
    const auto rows = f.Page(1);
    // Essay text runs from column 10 to 80: pieces of 70 characters.
    EXPECT_EQ(Blanks(5) + "  1. " + std::string(70, 'x'), Row(rows, 4));
    // The second piece starts at column 10, under the text and not under the number, and holds the
    // remaining 100 - 70 = 30 letters.
    EXPECT_EQ(Blanks(10) + std::string(30, 'x'), Row(rows, 5));
    EXPECT_EQ(Blanks(5) + "  2. " + std::string(65, 'y'), Row(rows, 6));
    EXPECT_EQ(Blanks(10) + std::string(35, 'y'), Row(rows, 7));
}

TEST(PrintLayout, NoInputLoopsForever)
{
    // A column narrower than nothing: words go through a character at a time.
    {
        RecordingPrompter prompter;
        CTextPrintDevice device(40, 66);
        CPrintLayout layout(device);
        QdLogFont font;
        font.SetFaceName("Courier New");
        layout.BeginJob(PrintSettings(), font, QdLogFont());
        layout.CreatePrintFonts();
        layout.ComputePageGeometry();
        int line = 1;
        // The column would start at 35 and end at 40 - 10 = 30. Each character becomes a piece of
        // its own, so the text still gets shorter at each step and the call returns.
        ASSERT_EQ(1, layout.print_text(35, 10, "abc", line));
        ASSERT_EQ(3u, layout.Items().size());
        EXPECT_EQ("c", layout.Items()[2].m_strText);
    }
    // Matching on a page too short for one item, a margin wider than the
    // page, a page shorter than its page number's line.
    const struct {
        int columns, lines, margin;
    } pages[] = {{85, 10, 5}, {85, 66, 50}, {20, 3, 0}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.lines);
        PrintFixture f;
        f.Setup([&](PageSetup& ps) {
            // A margin of 50 on both sides takes 100 of the 85 columns, so no width is left for
            // text.
            ps.m_nMargin = static_cast<int16_t>(p.margin);
            ps.m_bStdHeading = 1;
            ps.m_strTitle = "A title";
        });
        f.Doc().SetInstructions({"", "", "Match these words", "", "", ""});
        f.AddSection(kMatching, {QuestionFields::Match("left words here", "right words here", 7),
                                 QuestionFields::Match("more", "again", 7)});
        f.AddSection(kMultipleChoice, {Choice("question text", {"one", "two", "three", "four", "five"})});
        f.AddSection(kEssay, {Essay("some words to lay out")});
        // The result is not checked, because what matters is that the call returns. A layout that
        // made no progress would show as a test that does not end.
        f.Run(p.columns, p.lines);
        EXPECT_GE(f.Layout().PageCount(), 1);
    }
}

TEST(PrintLayout, OpenStyleCarriesToTheNextNumberUntilTheSectionEnds)
{
    PrintFixture f;
    // Without answer space the questions stay close together on one page, and the style is the one
    // thing that can differ between their numbers.
    f.Setup([](PageSetup& ps) { ps.m_nEssaySpace = 0; });
    f.AddSection(kEssay, {Essay("{!b!}bold"), Essay("plain")});
    f.AddSection(kEssay, {Essay("next")});
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
    const auto labels = f.TextsAt(5);
    std::vector<int> fonts;
    // Position 150 is column 5, where the numbers stand. Looking for the full stop leaves out
    // other items that start at the margin.
    for (const auto& item : f.Items())
        if (item.m_x == 150 && item.m_strText.find('.') != std::string::npos) fonts.push_back(item.m_nFont);
    // The first question leaves bold open, so number 2 prints bold. The second section starts in
    // the normal font again.
    EXPECT_EQ((std::vector<int>{FONT_NORMAL, FONT_BOLD, FONT_NORMAL}), fonts);
}

TEST(PrintLayout, NumberingRestartsOrRunsOnAcrossSections)
{
    for (int consecutive : {0, 1}) {
        SCOPED_TRACE(consecutive);
        PrintFixture f;
        f.Setup([&](PageSetup& ps) {
            ps.m_nEssaySpace = 0;
            ps.m_bNumberConsecutively = static_cast<int16_t>(consecutive);
        });
        // Three, two and one questions make the cases differ: running on, the Matching item is 3 +
        // 2 + 1 = 6; restarting, it is 1.
        f.AddSection(kEssay, {Essay("a"), Essay("b"), Essay("c")});
        f.AddSection(kTrueFalse, {QuestionFields::Text("d", "1"), QuestionFields::Text("e", "0")});
        f.AddSection(kMatching, {QuestionFields::Match("f", "g", 3)});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
        // Essay numbers have no answer blank, True/False has two underscores and Matching three.
        // They start at column 5 alike, so one call to TextsAt collects them from the three
        // sections.
        const std::vector<std::string> want =
            consecutive ? std::vector<std::string>{"  1.", "  2.", "  3.", "__  4.", "__  5.", "___  6."}
                        : std::vector<std::string>{"  1.", "  2.", "  3.", "__  1.", "__  2.", "___  1."};
        EXPECT_EQ(want, f.TextsAt(5));
    }
}

TEST(PrintLayout, GroupAnswerBlocksTakeNoNumbers)
{
    const std::array<std::string, 5> shared{"Red", "Blue", "", "", ""};
    for (int type : {kOutputTest, kOutputAnswerKey}) {
        SCOPED_TRACE(type);
        PrintFixture f;
        f.Setup([&](PageSetup& ps) { ps.m_nOutputType = static_cast<int16_t>(type); });
        // The second header starts a new set of choices but does not restart the numbers, so "Sea"
        // is question 3. Its answer, index 1, prints as B in the key.
        f.AddSection(kGroupAnswer, {Choice("[~ANSWER~]", shared), Choice("Sky", {}, 1), Choice("Rose", {}, 0),
                                    Choice("[~ANSWER~]", shared), Choice("Sea", {}, 1)});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
        const auto rows = f.Page(1);
        // In the test the choices print above their questions, with a blank line after each
        // question. In the key the headers print nothing, and a gap on row 7 is what remains
        // between the groups.
        if (type == kOutputTest) {
            EXPECT_EQ("     A. Red   B. Blue", Row(rows, 5));
            EXPECT_EQ("        __  1. Sky", Row(rows, 7));
            EXPECT_EQ("        __  2. Rose", Row(rows, 9));
            EXPECT_EQ("     A. Red   B. Blue", Row(rows, 12));
            EXPECT_EQ("        __  3. Sea", Row(rows, 14));
        } else {
            EXPECT_EQ((std::vector<std::string>{"B   1.", "A   2.", "B   3."}), f.TextsAt(8));
            EXPECT_EQ("        B   1.", Row(rows, 5));
            EXPECT_EQ("        A   2.", Row(rows, 6));
            EXPECT_EQ("        B   3.", Row(rows, 8));
        }
    }
}

TEST(PrintLayout, EssayAnswerSpaceRunsOverThePageEnd)
{
    PrintFixture f;
    f.AddSection(kEssay, {Essay("one"), Essay("two"), Essay("three")});
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run(85, 40));
    // "one" on line 4, space to line 20; "two" on line 20: 20 + 22 > 40, so
    // its space runs on and "three" starts on line 20 + 23 - 40 = 3.
    const auto page1 = f.Page(1);
    EXPECT_EQ("       1. one", Row(page1, 4));
    EXPECT_EQ("       2. two", Row(page1, 20));
    EXPECT_EQ(Blanks(40) + "- 1 -", Row(page1, 35));
    EXPECT_EQ("       3. three", Row(f.Page(2), 3));
}

TEST(PrintLayout, MultipleChoiceKeepsAQuestionWithItsChoices)
{
    const std::array<std::string, 5> five{"aa", "bb", "cc", "dd", "ee"};
    const struct {
        int lines;
        int page, row; // where question 3 starts
    } cases[] = {{30, 1, 18}, {28, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        PrintFixture f;
        f.Setup([](PageSetup& ps) { ps.m_bOneAnswerPerLine = 1; });
        f.AddSection(kMultipleChoice, {Choice("q1", five), Choice("q2", five), Choice("q3", five)});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run(85, c.lines));
        EXPECT_EQ("     __  3. q3", Row(f.Page(c.page), c.row));
        // A question that was moved whole has no choices left over, so the notice must not appear.
        EXPECT_EQ(nullptr, f.Find("(MORE ANSWERS ON NEXT PAGE)"));
    }
    // Longer than a page: it starts on a fresh page and still breaks. (The
    // section itself starts on page 2: 3 + 12 > 12.)
    PrintFixture f;
    f.Setup([](PageSetup& ps) { ps.m_bOneAnswerPerLine = 1; });
    f.AddSection(kMultipleChoice, {Choice("q1", five)});
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run(85, 12));
    EXPECT_EQ("", Row(f.Page(2), 2));
    const auto page3 = f.Page(3);
    EXPECT_EQ("     __  1. q1", Row(page3, 1));
    EXPECT_EQ("            D. dd", Row(page3, 5));
    EXPECT_EQ("            (MORE ANSWERS ON NEXT PAGE)", Row(page3, 6));
    EXPECT_EQ(Blanks(40) + "- 3 -", Row(page3, 7));
    EXPECT_EQ("            E. ee", Row(f.Page(4), 1));
}

TEST(PrintLayout, ChoicesShareALineOrTakeOneEach)
{
    // The expected rows start at the question's own line. The font of the letter is listed because
    // it depends on the setting: bold where choices share a line, normal where each has its own.
    const struct {
        int oneAnswerPerLine;
        std::array<std::string, 5> choices;
        std::vector<std::string> rows; // from the question's line
        int letterFont;
    } cases[] = {
        {0, {"Alpha", "Beta", "Gamma", "", ""}, {"     __  1. Which?", "            A. Alpha   B. Beta   C. Gamma"}, 1},
        {0, {"Alpha", "X", "Gamma", "", ""}, {"     __  1. Which?", "            A. Alpha   C. Gamma"}, 1},
        {1,
         {"Alpha", "Beta", "", "", ""},
         {"     __  1. Which?", "            A. Alpha", "            B. Beta"},
         -1},
        // Too wide for the rest of the line: the next choice starts a line
        // and its words wrap three columns in, under its text.
        {0,
         {"Alpha", std::string(60, 'b') + " " + std::string(20, 'c'), "", "", ""},
         {"     __  1. Which?", "            A. Alpha", "            B. " + std::string(60, 'b'),
          Blanks(15) + std::string(20, 'c')},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.back());
        PrintFixture f;
        f.Setup([&](PageSetup& ps) { ps.m_bOneAnswerPerLine = static_cast<int16_t>(c.oneAnswerPerLine); });
        f.AddSection(kMultipleChoice, {Choice("Which?", c.choices)});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
        const auto rows = f.Page(1);
        for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(c.rows[i], Row(rows, 4 + static_cast<int>(i)));
        // The letter and its text are separate items. The letter can therefore be bold while the
        // text beside it stays normal.
        EXPECT_EQ(c.letterFont, f.Find("A.")->m_nFont);
        EXPECT_EQ(FONT_NORMAL, f.Find("Alpha")->m_nFont);
    }
}

TEST(PrintLayout, TrueFalseAnswerKeyPrintsLettersAndNumbersOnly)
{
    PrintFixture f;
    f.Setup([](PageSetup& ps) { ps.m_nOutputType = kOutputAnswerKey; });
    // "1 " is stored with a trailing blank and must still count as true.
    f.AddSection(kTrueFalse, {QuestionFields::Text("Sky is blue", "1 "), QuestionFields::Text("Fire is cold", "0"),
                              QuestionFields::Text("Ice is cold", "1")});
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
    const auto rows = f.Page(1);
    EXPECT_EQ("     T   1.", Row(rows, 4));
    EXPECT_EQ("     F   2.", Row(rows, 5));
    // The key puts the answers on consecutive lines, with no blank line between them as there is
    // between questions in a test.
    EXPECT_EQ("     T   3.", Row(rows, 6));
    EXPECT_EQ(nullptr, f.Find("Sky is blue"));
}

TEST(PrintLayout, QuestionWithPictureReferenceAdvancesOneLine)
{
    PrintFixture f;
    f.Setup([](PageSetup& ps) { ps.m_nEssaySpace = 0; });
    // The test writes no picture file, and the reference prints as part of the text. It still
    // costs a line, so the question stands on row 5 where a plain one would be on row 4.
    f.AddSection(kEssay, {Essay("{~C:\\A.BMP:;100~}River")});
    ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
    EXPECT_EQ("       1. {~C:\\A.BMP:;100~}River", Row(f.Page(1), 5));
}

namespace {

// The last argument is the same in each record and each call. The test and its key are built from
// these records separately, and their letters have to agree.
std::vector<QuestionFields> MatchingQuestions(int n)
{
    std::vector<QuestionFields> questions;
    for (int i = 1; i <= n; ++i)
        questions.push_back(QuestionFields::Match("q" + std::to_string(i), "ans" + std::to_string(i), 1234));
    return questions;
}

} // namespace

TEST(PrintLayout, MatchingWithOneQuestion)
{
    // One question has one possible order, so its letter is A in both outputs. The test prints
    // both columns; the key prints the letter and the number.
    for (int type : {kOutputTest, kOutputAnswerKey}) {
        PrintFixture f;
        f.Setup([&](PageSetup& ps) { ps.m_nOutputType = static_cast<int16_t>(type); });
        f.AddSection(kMatching, MatchingQuestions(1));
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
        // Middle column 85 / 2 + 2 = 44.
        EXPECT_EQ(type == kOutputTest ? "     ___  1.  q1" + Blanks(28) + "A.  ans1" : "      A    1.", Row(f.Page(1), 4));
    }
}

TEST(PrintLayout, MatchingWithThirtyQuestionsLettersBothOutputsAlike)
{
    PrintFixture test;
    test.AddSection(kMatching, MatchingQuestions(30));
    ASSERT_EQ(PrintTestResult::kPrinted, test.Run());
    std::vector<std::string> letters;
    std::map<std::string, std::string> letterOfAnswer;
    std::string pending;
    for (const auto& item : test.Items()) {
        // The letters of the right column start at column 44, or at 43 when there are two, and the
        // answers at column 48. The range takes in both kinds of letter and stops short of the
        // answers.
        if (item.m_x >= 43 * 30 && item.m_x < 48 * 30) {
            letters.push_back(item.m_strText);
            // The full stop is cut off because the key prints the bare letter. The pairing relies
            // on a letter coming just before its answer in the list.
            pending = item.m_strText.substr(0, item.m_strText.size() - 1);
        } else if (item.m_x == 48 * 30) {
            letterOfAnswer[item.m_strText] = pending;
        }
    }
    std::vector<std::string> want;
    // Thirty answers need more than the alphabet: 26 single letters, then AA to AD. The list is in
    // printed order, so this also checks that the letters run down the column without a gap.
    for (char c = 'A'; c <= 'Z'; ++c) want.push_back(std::string(1, c) + ".");
    for (const char* s : {"AA.", "AB.", "AC.", "AD."}) want.push_back(s);
    EXPECT_EQ(want, letters);
    EXPECT_EQ(43 * 30, test.Find("AA.")->m_x);

    // The key is a separate document with the same records. If its shuffle differed from that of
    // the test, the letters gathered above would not match its rows.
    PrintFixture key;
    key.Setup([](PageSetup& ps) { ps.m_nOutputType = kOutputAnswerKey; });
    key.AddSection(kMatching, MatchingQuestions(30));
    ASSERT_EQ(PrintTestResult::kPrinted, key.Run());
    const auto rows = key.Page(1);
    int shuffled = 0;
    for (int i = 1; i <= 30; ++i) {
        const std::string letter = letterOfAnswer["ans" + std::to_string(i)];
        // Looking up an answer that was not found adds an empty string to the map. This stops the
        // test there, before a blank letter goes into the expected row.
        ASSERT_FALSE(letter.empty());
        char number[8];
        std::snprintf(number, sizeof number, "%3d.", i);
        const std::string row = Row(rows, 3 + i);
        // One letter one column in, two letters at the margin; the number at margin + 4.
        EXPECT_EQ(Blanks(7 - static_cast<int>(letter.size())) + letter + Blanks(2) + number, row);
        if (letter != std::string(1, static_cast<char>('A' + i - 1))) ++shuffled;
    }
    EXPECT_GT(shuffled, 0);
    // The key names the letter alone. The text of the answer must not print.
    EXPECT_EQ(nullptr, key.Find("ans1"));
}

TEST(PrintLayout, UnreadableSectionKeepsItsTitle)
{
    PrintFixture f;
    f.Setup([](PageSetup& ps) { ps.m_bSectionTitles = 1; });
    // The index promises two questions, but no file was written. The title comes from the index
    // and prints all the same, and the user gets one message for the section.
    f.Doc().AddSection(kEssay, 2, "Lost", ".009");
    f.Run();
    EXPECT_EQ("     Lost", Row(f.Page(1), 3));
    EXPECT_EQ(1u, f.m_prompter.messages.size());
}

TEST(PrintLayout, EssayAndIdentificationBodiesByOutputType)
{
    // A key prints the answer in the place of the question. A test with answers prints both, the
    // answer two lines below at the text column, and leaves out the essay space, so question 2
    // starts four lines after question 1.
    const struct {
        SectionType type;
        int outputType;
        std::map<int, std::string> rows;
    } cases[] = {
        // Identification space 3: the next question 3 + 1 lines down.
        {kIdentification, kOutputTest, {{4, "       1. Q1"}, {8, "       2. Q2"}}},
        {kIdentification, kOutputAnswerKey, {{4, "       1. A1"}, {6, "       2. A2"}}},
        {kEssay, kOutputTestWithAnswers, {{4, "       1. Q1"}, {6, "          A1"}, {8, "       2. Q2"}, {10, "          A2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputType);
        PrintFixture f;
        f.Setup([&](PageSetup& ps) { ps.m_nOutputType = static_cast<int16_t>(c.outputType); });
        f.AddSection(c.type, {Essay("Q1", "A1"), Essay("Q2", "A2")});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
        const auto rows = f.Page(1);
        for (const auto& [row, text] : c.rows) EXPECT_EQ(text, Row(rows, row)) << "row " << row;
    }
}

TEST(PrintLayout, TextPrinterDrawsOnePageOfItems)
{
    // The fields are x, y, font, page and text. A row is y divided by 50 and rounded down, so 99
    // still falls on row 1. The text there ends at column 70 on a device of 65 and is not cut.
    const CPrintItemList items = {
        {0, 50, FONT_NORMAL, 1, "abcdef"},
        {30, 50, FONT_BOLD, 1, "XY"},                   // over what is there
        {60 * 30, 99, FONT_NORMAL, 1, "0123456789"},     // row 1 again, past the right edge
        {150, 100, FONT_BITMAP, 1, "{~C:\\A.BMP:;50~}"}, // a picture
        {-1, 0, FONT_NORMAL, 1, " "},
        {0, 150, FONT_NORMAL, 2, "second page"},
    };
    CTextPrintDevice device(65, 4);
    std::string text;
    // A page is written as its four rows, blank ones included, with a form feed between pages. The
    // page end item adds no text of its own.
    ASSERT_TRUE(PrintItemsAsText(items, 2, MakePrintFonts(QdLogFont(), QdLogFont()), device, text));
    EXPECT_EQ("\n"
              "aXYdef" + Blanks(54) + "0123456789\n" +
              "     [picture {~C:\\A.BMP:;50~}]\n"
              "\n"
              "\f\n"
              "\n"
              "\n"
              "\n"
              "second page\n",
              text);
}

// A heading line reaching the standard heading column is cut from the
// margin on, however wide the margin; lines that do not reach it print as
// they always did. The column starts at 85 - 50 - margin.
TEST(PrintLayout, HeadingLineIsCutWhereverItWouldReachTheColumn)
{
    for (int margin : {0, 5, 10}) {
        // The lengths run across the point where the cut begins. At margin 5 the column is 30: 24
        // characters end at 29 and print whole, 25 reach it and are cut to 23. At margin 0 the
        // column is 35 and the longest title still fits.
        const int column = 35 - margin;
        for (int length = 8; length <= 30; ++length) {
            SCOPED_TRACE("margin " + std::to_string(margin) + ", " + std::to_string(length) + " characters");
            PrintFixture f;
            const std::string title(static_cast<size_t>(length), 'T');
            f.Setup([&](PageSetup& ps) {
                ps.m_nMargin = static_cast<int16_t>(margin);
                ps.m_bStdHeading = 1;
                ps.m_strTitle = title;
            });
            ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
            // The title is the first item at the margin, since the heading is laid out before the
            // rest. With nothing there, at() throws and the test fails at once.
            const std::string printed = f.TextsAt(margin).at(0);
            if (margin + length < column) {
                EXPECT_EQ(title, printed);
            } else {
                // Two blanks before the column, nothing printed over "Name".
                EXPECT_EQ(static_cast<size_t>(column - margin - 2), printed.size());
                // The printed part ends two columns before the heading, so the margin, the title,
                // two blanks and "Name" come to column + 4 characters.
                EXPECT_EQ(Blanks(margin) + printed + "  Name", Row(f.Page(1), 1).substr(0, static_cast<size_t>(column + 4)));
            }
        }
    }
}

TEST(PrintLayout, KeysCarryTheirLabelAfterTheTitle)
{
    // The label needs its ten characters and two blanks before it. With the heading at column 30 a
    // long title keeps 30 - 2 - 5 - 12 = 11 characters. An empty title leaves the label at the
    // margin without those blanks, and a plain test has no label even when one is asked for.
    const struct {
        int outputType;
        bool label;
        std::string title;
        std::string row1; // up to the standard heading column
    } cases[] = {
        {kOutputAnswerKey, true, "Biology", "     Biology  ANSWER KEY"},
        {kOutputTestWithAnswers, true, "Biology", "     Biology  WITH ANSWERS"},
        {kOutputTest, true, "Biology", "     Biology"},
        {kOutputAnswerKey, false, "Biology", "     Biology"},
        // A long title makes room for the label before the column.
        {kOutputAnswerKey, true, std::string(40, 'T'), "     " + std::string(11, 'T') + "  ANSWER KEY"},
        {kOutputAnswerKey, true, "", "     ANSWER KEY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row1);
        PrintFixture f;
        f.Setup([&](PageSetup& ps) {
            ps.m_bStdHeading = 1;
            ps.m_strTitle = c.title;
        });
        f.AddSection(kTrueFalse, {QuestionFields::Match("Cells divide.", "1", 0)});
        // The first run is there to create the layout, since choices can be set on an existing one
        // alone. The second print_test replaces its items.
        f.Run();
        // The page setup keeps a Test; the job prints its own choice.
        PrintJobChoices choices;
        choices.nOutputType = c.outputType;
        choices.bKeyLabel = c.label;
        f.Layout().SetChoices(choices);
        ASSERT_EQ(PrintTestResult::kPrinted, f.Layout().print_test(f.Doc()));
        const std::string row = Row(f.Page(1), 1);
        // The left part is filled up to column 30, where "Name" must follow. This catches a label
        // that is missing as well as one that pushes the heading along.
        EXPECT_EQ(c.row1 + Blanks(30 - static_cast<int>(c.row1.size())) + "Name", row.substr(0, 34));
        // The pointer is tested first because a plain test may have no such item. A label missing
        // from a key has already failed the row check above.
        if (const CPrintItem* label = f.Find(KeyLabelText(c.outputType)); label && c.label)
            EXPECT_EQ(FONT_BOLD, label->m_nFont);
        // The answer depends on the output type and not on the label: a key without its label
        // still prints T where a test prints the blank.
        EXPECT_EQ(c.outputType == kOutputTest ? "__  1." : "T   1.", f.TextsAt(5).back());
    }
}

// An open section prints as it stands in memory, the others from their
// files; the file of the open one is not touched.
TEST(PrintLayout, OpenSectionPrintsAsItStandsInMemory)
{
    PrintFixture f;
    f.AddSection(kEssay, {Essay("On disk one"), Essay("On disk two")});
    f.AddSection(kEssay, {Essay("Closed section")});
    const std::string path = f.Doc().GetBasePath() + ".001";
    const std::string before = ReadBytes(path);
    auto shown = CreateSectionDoc(kEssay, path);
    ASSERT_TRUE(shown->ReadSectionFile(2));
    // The second question is removed before the new one is inserted. Position 1 would otherwise
    // mean the inserted question, and "On disk two" would stay.
    shown->RemoveQuestionAt(shown->FindIndex(1));
    shown->SetQuestionFields(shown->GetQuestionAt(shown->FindIndex(0)), Essay("Edited on screen"));
    // The new question goes in after the first one. InsertQuestionAfter returns its place, which
    // is how the empty record is found and filled.
    shown->SetQuestionFields(shown->GetQuestionAt(shown->InsertQuestionAfter(shown->FindIndex(0))), Essay("Inserted"));
    f.Run();
    PrintJobChoices choices;
    // Path and type must both match. For the second section the answer is null, which sends the
    // layout to the file. The lambda holds references, so the path and the document have to live
    // until print_test returns.
    choices.findOpenSection = [&](const std::string& p, SectionType type) {
        return p == path && type == kEssay ? shown.get() : nullptr;
    };
    f.Layout().SetChoices(choices);
    ASSERT_EQ(PrintTestResult::kPrinted, f.Layout().print_test(f.Doc()));
    EXPECT_EQ((std::vector<std::string>{"Edited", "on", "screen", "Inserted", "Closed", "section"}),
              [&] {
                  std::vector<std::string> words;
                  // Words are separate items, and text starts at column 10, which leaves out the
                  // numbers at column 5. The page number lies to the right of that and is left out
                  // by its text.
                  for (const auto& item : f.Items())
                      if (item.m_x >= 10 * CTextPrintDevice::kCharWidth && item.m_strText != "- 1 -")
                          words.push_back(item.m_strText);
                  return words;
              }());
    // Printing from memory must not save: the edits are in the open document, and the bytes on
    // disk stay as they were.
    EXPECT_EQ(before, ReadBytes(path));
}

// A file of the old program with one-character choices prints exactly as
// it always did: no such choice, no letter. Stored with its trailing blank
// the choice prints, the blank dropped.
TEST(PrintLayout, OneCharacterChoicesPrintOnlyWithTheirBlank)
{
    // A letter belongs to its position, so when "5" is dropped the third choice is still C. A
    // choice that is one blank and nothing more does not print either.
    const struct {
        std::array<std::string, 5> choices;
        std::string row;
    } cases[] = {
        {{"1", "2", "3", "4", "5"}, ""},
        {{"1 ", "2 ", "3 ", "", " "}, "            A. 1   B. 2   C. 3"},
        {{"10", "5", "15", "", ""}, "            A. 10   C. 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        PrintFixture f;
        f.AddSection(kMultipleChoice, {Choice("2 + 3 =", c.choices, 1)});
        ASSERT_EQ(PrintTestResult::kPrinted, f.Run());
        EXPECT_EQ("     __  1. 2 + 3 =", Row(f.Page(1), 4));
        EXPECT_EQ(c.row, Row(f.Page(1), 5));
    }
}

namespace {

// Whether `part` stands in `all` as one run of the same items, moved down
// by one distance.
bool StandsIn(const CPrintItemList& all, const std::vector<CPrintItem>& part)
{
    // An empty part would match anywhere, so it counts as not found. A layout that printed nothing
    // cannot pass by accident.
    if (part.empty()) return false;
    for (size_t i = 0; i + part.size() <= all.size(); ++i) {
        // The first pair fixes the distance, and the remaining items must be moved by the same
        // amount. A change in line spacing inside the question is therefore found.
        const int dy = all[i].m_y - part[0].m_y;
        bool same = true;
        for (size_t k = 0; k < part.size() && same; ++k) {
            const CPrintItem& a = all[i + k];
            const CPrintItem& b = part[k];
            // The page number of an item is not compared, as the question may stand on a later
            // page of the test. A page end in the run is refused, so the match lies within one
            // page.
            same = a.m_x == b.m_x && a.m_y - b.m_y == dy && a.m_nFont == b.m_nFont && a.m_strText == b.m_strText &&
                   !a.IsPageEnd();
        }
        if (same) return true;
    }
    return false;
}

} // namespace

// One record laid out alone is what the whole test prints for it: the same
// items (number, text, picture, choices or answer) in the same columns and
// fonts, only higher on the page; its number counts the earlier section's
// questions, and a Matching item keeps its letter in the shuffled column.
TEST(PrintLayout, OneQuestionAloneIsWhatTheTestPrintsForIt)
{
    const std::array<std::string, 5> shared{"Red", "Blue", "Green", "", ""};
    const std::string picture = "{~" + std::string("P.BMP") + ":;1~}";
    const struct {
        SectionType type;
        std::vector<QuestionFields> records;
        // The number counts records, so in an answer group the header is 1 and "Grass" is 3. The
        // fifth case lays out a header by itself.
        int number; // the record laid out alone, from 1
    } cases[] = {
        {kEssay, {Essay("First"), Essay(picture + "Why do {!b!}cells{!e!} divide?", "To grow"), Essay("Third")}, 2},
        {kIdentification, {Essay("First"), Essay(picture + "Name the organelle.", "Nucleus")}, 2},
        {kTrueFalse, {QuestionFields::Text(picture + "Cells divide.", "1"), QuestionFields::Text("No", "0")}, 1},
        {kMultipleChoice,
         {Choice("First", {"a", "b", "", "", ""}), Choice(picture + "Which one?", {"One", "Two", "Three", "", ""}, 2)},
         2},
        {kGroupAnswer,
         {Choice("[~ANSWER~]", shared), Choice("Sky", {}, 1), Choice(picture + "Grass", {}, 2)}, 3},
        {kGroupAnswer, {Choice("[~ANSWER~]", shared), Choice("Sky", {}, 1)}, 1},
        {kMatching,
         {QuestionFields::Match("Dog", "Bark", 7), QuestionFields::Match("Cat", "Meow", 7),
          QuestionFields::Match("Cow", "Moo", 7), QuestionFields::Match("Owl", "Hoot", 7)},
         3},
    };
    for (const auto& c : cases) {
        for (int output : {kOutputTest, kOutputAnswerKey}) {
            SCOPED_TRACE(std::to_string(c.type) + " output " + std::to_string(output));
            PrintFixture f;
            WriteBytes(f.Dir() + "P.BMP", SolidBmp(4, 100, 0x00FF00).Bytes());
            f.Setup([](PageSetup& ps) {
                // Numbers run on, so the two questions of the first section have to show in the
                // number of a record laid out alone. With numbering restarted, a place that
                // ignored them would pass.
                ps.m_bNumberConsecutively = 1;
                ps.m_nEssaySpace = 2;
            });
            f.AddSection(kEssay, {Essay("Before one"), Essay("Before two")});
            f.AddSection(c.type, c.records);
            PrintJobChoices choices;
            choices.nOutputType = output;
            // This run creates the layout that takes the choices. The items compared below come
            // from the second print_test.
            f.Run();
            f.Layout().SetChoices(choices);
            ASSERT_EQ(PrintTestResult::kPrinted, f.Layout().print_test(f.Doc()));

            auto section = CreateSectionDoc(c.type, f.Doc().GetBasePath() + ".002");
            ASSERT_TRUE(section->ReadSectionFile(static_cast<int>(c.records.size())));
            // The place carries what a single record cannot know about itself, such as its number
            // after the earlier section and its row among the shuffled answers.
            const QuestionPrintPlace place = PrintPlaceOf(f.Doc(), *section, c.number);
            // The device has the same size as the one in Run. With another width the columns would
            // differ and the items could not match.
            CTextPrintDevice device(85, 66);
            CPrintLayout alone(device);
            alone.SetChoices(choices);
            // FindIndex counts from 0 and the table from 1.
            const CQdQuestion* record = section->GetQuestionAt(section->FindIndex(c.number - 1));
            ASSERT_EQ(1, alone.print_question(f.Doc(), c.type, record->Fields(), place));
            ASSERT_EQ(1, alone.PageCount());

            // Matching's right item stands in its own column, on its place's row.
            std::vector<CPrintItem> left, right;
            // This is the middle column of a Matching section: 85 / 2 + 2 = 44. The two sides are
            // compared apart because the right item stands on the row of its shuffled place, so
            // the distance moved differs from that of the left item.
            const int middle = (alone.conf().nCharsPerLine / 2 + 2) * alone.conf().nAveCharWidth;
            for (const CPrintItem& item : alone.Items())
                (c.type == kMatching && item.m_x >= middle ? right : left).push_back(item);
            // An answer group's header prints nothing in a key.
            const bool nothing = c.type == kGroupAnswer && c.number == 1 && output == kOutputAnswerKey;
            EXPECT_EQ(nothing, left.empty());
            if (!nothing) EXPECT_TRUE(StandsIn(f.Items(), left));
            // The right column is looked for in the test output alone, since a key prints no
            // answer texts.
            if (c.type == kMatching && output == kOutputTest) EXPECT_TRUE(StandsIn(f.Items(), right));
            // The reference stands at the start of the question when there is one. The picture is
            // expected in the key as well as in the test.
            const bool takesPicture = c.records[static_cast<size_t>(c.number - 1)].strQuestion.find("{~") == 0;
            EXPECT_EQ(takesPicture, std::any_of(left.begin(), left.end(), [](const CPrintItem& i) {
                          return i.m_nFont == FONT_BITMAP;
                      }));
        }
    }
    // The numbers the places give: after the two Essay questions, a header
    // taking none; the third Matching item's answer shuffled to its place.
    PrintFixture f;
    f.Setup([](PageSetup& ps) { ps.m_bNumberConsecutively = 1; });
    f.AddSection(kEssay, {Essay("Before one"), Essay("Before two")});
    f.AddSection(kGroupAnswer, {Choice("[~ANSWER~]", shared), Choice("Sky", {}, 1), Choice("Sea", {}, 1)});
    auto group = CreateSectionDoc(kGroupAnswer, f.Doc().GetBasePath() + ".002");
    // The count is of records, so the header is included: three for two questions.
    ASSERT_TRUE(group->ReadSectionFile(3));
    // Record 3 is the second question of its group, as the header takes no number: 2 Essay
    // questions + 2 = 4.
    EXPECT_EQ(4, PrintPlaceOf(f.Doc(), *group, 3).nNumber);
    f.Setup([](PageSetup& ps) { ps.m_bNumberConsecutively = 0; });
    // The same loaded section now gives 2, so the number is worked out from the page setup at the
    // time of the call.
    EXPECT_EQ(2, PrintPlaceOf(f.Doc(), *group, 3).nNumber);
}
