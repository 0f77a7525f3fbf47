// Exports to learning platforms: the text conversion, the mapping of the six
// section types, numbering, and every question that is left out.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "BmpFixture.h"
#include "ExchangeFixture.h"
#include "core/common/Base64.h"
#include "core/pictures/PngWriter.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"
#include "core/exchange/TestExport.h"

namespace {

// A pair that is compared exactly, byte for byte. In the codes, text that stands straight before a
// new code is closed with {!e!}, as in H{!e!}{!s!}2, while a code after a blank needs none. The
// codes side is Windows-1252 and the HTML side UTF-8, so E9 in one is C3 A9 in the other.
struct HtmlCase {
    const char* codes; // as the editors write them
    const char* html;
};

// Each formatting code and the characters HTML must escape, both ways.
const HtmlCase kHtmlCases[] = {
    {"{!b!}bold{!e!} text", "<b>bold</b> text"},
    {"the {!i!}river{!e!}", "the <i>river</i>"},
    {"{!u!}H2O{!e!}", "<u>H2O</u>"},
    {"H{!e!}{!s!}2{!e!}O", "H<sub>2</sub>O"},
    {"x{!e!}{!p!}2{!e!} + 1", "x<sup>2</sup> + 1"},
    {"{!b!}one two{!e!} three", "<b>one two</b> three"},
    {"line one{!e!}{!n!}line two", "line one<br>line two"},
    {"a < b & \"c\" > d", "a &lt; b &amp; &quot;c&quot; &gt; d"},
    {"caf\xE9 \x80" "5", "caf\xC3\xA9 \xE2\x82\xAC" "5"},
    {"", ""},
};

TEST(ExchangeHtml, CodesAndHtmlConvertBothWays)
{
    for (const HtmlCase& c : kHtmlCases) {
        EXPECT_EQ(CodesToHtml(c.codes), c.html) << c.codes;
        std::string back;
        EXPECT_TRUE(HtmlToCodes(c.html, back).bOk) << c.html;
        EXPECT_EQ(back, c.codes) << c.html;
    }
}

TEST(ExchangeHtml, ReadsWhatPlatformEditorsWrite)
{
    // These go one way, since the writer would give different HTML. Blanks and line ends collapse
    // to one blank across comments and tags, and a blank at the end of a bold run moves out of it.
    // An entity with an unknown name stays as text. A bold run is closed at a line break and
    // opened again after it.
    const HtmlCase cases[] = {
        {"a{!e!}{!n!}b", "<p>a</p>\n<p>b</p>"},
        {"{!b!}strong{!e!} and {!i!}em{!e!}", "<strong>strong</strong> and <em>em</em>"},
        {"plain span", "<span style=\"x\">plain</span>  <!-- note -->\n span"},
        {"\xE9" "A x", "&#233;&#x41;&nbsp;x"},
        {"R&D; 5 &bogus; 3", "R&amp;D; 5 &bogus; 3"},
        {"{!b!}a{!e!}{!n!}{!e!}{!b!}b{!e!}", "<b>a<br>b</b>"},
        {"{!b!}one{!e!} two", "<b>one </b>two"},
    };
    for (const HtmlCase& c : cases) {
        std::string codes;
        EXPECT_TRUE(HtmlToCodes(c.html, codes).bOk) << c.html;
        EXPECT_EQ(codes, c.codes) << c.html;
    }
    std::string codes;
    EXPECT_TRUE(HtmlToCodes("See <img src=\"x.png\"> here", codes).bDroppedPicture);
    // The check mark is valid UTF-8 but has no place in Windows-1252, so the reader reports
    // failure and hands back all three of its bytes.
    const HtmlReadResult bad = HtmlToCodes("Tick \xE2\x9C\x93 here", codes);
    EXPECT_FALSE(bad.bOk);
    EXPECT_EQ(bad.strBadChar, "\xE2\x9C\x93");
}

TEST(ExchangeHtml, PlainTextDropsTheCodes)
{
    // A line break counts as a blank here, so the words on both sides stay apart, and runs of
    // blanks are cut to one with none at the ends.
    EXPECT_EQ(CodesToPlain("{!b!}H{!e!}{!s!}2{!e!}O{!e!}{!n!}caf\xE9"), "H2O caf\xC3\xA9");
    EXPECT_EQ(CodesToPlain("  spaced   out  "), "spaced out");
}

TEST(ExchangeHtml, BlocksBreakLinesAndPreKeepsBlanks)
{
    // The end of a block gives one break, and a br right before it adds no second one, while two
    // br elements in the text give two. Breaks before the first or after the last text vanish.
    // Where styles overlap, the inner one wins: x is both bold and italic and comes back as
    // italic. A control character becomes a blank, and a reference to a surrogate stays as text.
    const HtmlCase cases[] = {
        {"source code?{!e!}{!n!}#include", "<p>source code?</p>#include"},
        {"a{!e!}{!n!}b{!e!}{!n!}c", "<div>a</div><div>b</div>c"},
        {"one{!e!}{!n!}two", "<ul><li>one</li><li>two</li></ul>"},
        {"  x  y{!e!}{!n!}z", "<pre>  x  y</pre>z"},
        {"a{!e!}{!n!}  b", "<pre>a\r\n  b\n</pre>"},
        {"int x;", "<pre>\nint x;</pre>"},
        {"a{!e!}{!n!}{!e!}{!n!}b", "a<br><br>b"},
        {"a{!e!}{!n!}b", "<p>a<br></p><p>b</p>"},
        {"a", "<p><br></p><br>a<br>"},
        {"x", "</b></i></b></u>x"},
        {"{!i!}x y{!e!} z", "<b><i>x</b> y</i> z"},
        {"& &#38 &", "& &#38 &amp;"},
        {"&#xD800; &#55296;", "&#xD800; &#55296;"},
        {"a b c d", "a\x0B" "b\x01" "c\x1B" "d"},
        {"a b", "a&#11;b"},
    };
    for (const HtmlCase& c : cases) {
        std::string codes;
        EXPECT_TRUE(HtmlToCodes(c.html, codes).bOk) << c.html;
        EXPECT_EQ(codes, c.codes) << c.html;
    }
    std::string plain;
    EXPECT_TRUE(PlainToCodes("a\x0B\x01 b\x1A", plain).bOk);
    EXPECT_EQ(plain, "a b");

    // blankRun is set for two blanks in a row inside pre, where they are kept. Outside pre the
    // same run collapses to one blank, so there is nothing to flag.
    const struct {
        const char* html;
        bool link, media, blankRun;
    } flags[] = {
        {"<a href=\"x\">x</a>", true, false, false},
        {"<video src=\"v\"></video><audio></audio>", false, true, false},
        {"<iframe src=\"https://x\"></iframe>", false, true, false},
        {"<pre>a  b</pre>", false, false, true},
        {"<pre>a b</pre>a  b", false, false, false},
    };
    for (const auto& f : flags) {
        const HtmlReadResult r = HtmlToCodes(f.html, plain);
        EXPECT_EQ(r.bLink, f.link) << f.html;
        EXPECT_EQ(r.bMedia, f.media) << f.html;
        EXPECT_EQ(r.bBlankRun, f.blankRun) << f.html;
    }
}

// One section of each type, with the awkward cases the mapping must handle.
std::vector<SectionPlan> AllSixTypes()
{
    // The plan holds 13 questions and one group header, and the tests below rely on its counts: 8
    // questions come out, since the two matching rows become one, and 4 are left out. The correct
    // choice is counted from 0, so 1 is Beta. The one-character choices C, x and 3 are among those
    // that do not print.
    return {
        {kEssay, "Essays", {QuestionFields::Text("{~C:\\PIX\\MAP.BMP:;75~}Name the {!b!}river{!e!}.", "The Nile")}},
        {kMultipleChoice,
         "Choices",
         {Mc("Pick {!i!}one{!e!}", {"Alpha", "Beta", "C", "", "Delta"}, 1),
          Mc("Too few", {"Only", "x", "", "", ""}, 0),
          Mc("Correct does not print", {"First", "Second", "3", "", ""}, 2)}},
        {kMatching, "Pairs", {QuestionFields::Match("Left 1", "Right {!b!}1{!e!}", 5),
                              QuestionFields::Match("Left 2", "Right 2", 5)}},
        {kTrueFalse, "Truths", {QuestionFields::Text("Water is wet.", "1"), QuestionFields::Text("Fire is cold.", "0")}},
        {kIdentification, "Names", {QuestionFields::Text("Capital of France", "Paris"),
                                    QuestionFields::Text("Nothing to accept", "")}},
        {kGroupAnswer,
         "Groups",
         {QuestionFields::Choices("Before any group", {}, 0), GroupHeader({"Producer", "Consumer", "", "", ""}),
          QuestionFields::Choices("Grass", {}, 0), QuestionFields::Choices("Cow", {}, 1)}},
    };
}

std::vector<std::string> Names(const std::vector<ExchangeCategory>& categories)
{
    std::vector<std::string> names;
    for (const auto& c : categories)
        for (const auto& q : c.questions) names.push_back(q.strName);
    return names;
}

TEST(ExchangeExport, MapsTheSixTypesAndReportsWhatIsLeftOut)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const auto doc = MakeExchangeTest(dir, "Unit 1", AllSixTypes());
    ExchangeReport report;
    const auto categories = CollectTestQuestions(*doc, report);
    ASSERT_EQ(categories.size(), 6u);
    EXPECT_EQ(CategoryPath(categories[0]), "$course$/Unit 1/Essays");
    EXPECT_EQ(Names(categories),
              (std::vector<std::string>{"Essays - 1", "Choices - 1", "Pairs - 1-2", "Truths - 1", "Truths - 2",
                                        "Names - 1", "Groups - 2", "Groups - 3"}));
    // A question left out keeps its number, so Choices - 2 and Choices - 3 are named as printed,
    // and Grass is Groups - 2 after the skipped first question. The group header takes no number.
    EXPECT_EQ(report.skipped, (std::vector<std::string>{
                                  "Choices - 2: fewer than two choices that print",
                                  "Choices - 3: its correct choice does not print",
                                  "Names - 2: a short-answer question needs an answer",
                                  "Groups - 1: no answer group above it",
                              }));
    // The picture mark at the start of the text is split off: its path goes to strPicture, and the
    // wording that is left has no trace of it.
    const ExchangeQuestion& essay = categories[0].questions[0];
    EXPECT_EQ(essay.strPicture, "C:\\PIX\\MAP.BMP");
    EXPECT_EQ(essay.strText, "Name the {!b!}river{!e!}.");
    const ExchangeQuestion& mc = categories[1].questions[0];
    ASSERT_EQ(mc.choices.size(), 3u); // "C" and the empty choice do not print
    EXPECT_TRUE(mc.choices[1].bCorrect);
    // The choices of a group question are the names filled in in the header above it, and its
    // stored index picks the correct one: 1 for Cow is Consumer.
    const ExchangeQuestion& cow = categories[5].questions[1];
    ASSERT_EQ(cow.choices.size(), 2u);
    EXPECT_TRUE(cow.choices[1].bCorrect);
    EXPECT_EQ(cow.choices[1].strText, "Consumer");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(ExchangeExport, NamesFollowThePrintedNumbers)
{
    CTempDir dir;
    // An empty title falls back to the name of its type. The slash in G/H is doubled in the
    // category path, where a single one parts the levels, and is left as it is in question names.
    const std::vector<SectionPlan> sections = {
        {kEssay, "", {QuestionFields::Text("a", "x"), QuestionFields::Text("b", "y")}},
        {kGroupAnswer, "G/H", {GroupHeader({"Yes", "No", "", "", ""}), QuestionFields::Choices("q", {}, 0)}},
        {kMatching, "M", {QuestionFields::Match("l", "r", 1)}},
    };
    for (const bool consecutive : {false, true}) {
        const auto doc = MakeExchangeTest(dir, "T", sections, consecutive);
        ExchangeReport report;
        const auto categories = CollectTestQuestions(*doc, report);
        // With consecutive numbers the count runs on through the sections: two essays, then 3 and
        // 4. Otherwise it starts again at 1 in each.
        const std::vector<std::string> expected =
            consecutive ? std::vector<std::string>{"Essay - 1", "Essay - 2", "G/H - 3", "M - 4"}
                        : std::vector<std::string>{"Essay - 1", "Essay - 2", "G/H - 1", "M - 1"};
        EXPECT_EQ(Names(categories), expected);
        EXPECT_EQ(CategoryPath(categories[1]), "$course$/T/G//H");
        // A platform refuses a matching question of one pair.
        EXPECT_EQ(categories[2].questions[0].nKind, ExchangeKind::kShortAnswer);
        ASSERT_EQ(report.converted.size(), 1u);
    }
}

TEST(ExchangeExport, GiftEscapesItsSpecialCharacters)
{
    // The category line is written as it stands, while names, texts and choices have braces, =, ~,
    // #, : and the backslash escaped. The tags that bold and italic codes turn into are written
    // without escapes.
    ExchangeCategory category{"Quiz: 1", "Sets {A}", {}};
    ExchangeQuestion q;
    q.nKind = ExchangeKind::kMultiChoice;
    q.strName = "Sets {A} - 1";
    q.strText = "Is 1+1=2 {!b!}#1{!e!}? a~b: c\\d";
    q.choices = {{"Yes = {!i!}true{!e!}", true}, {"No", false}};
    category.questions.push_back(q);
    ExchangeQuestion e;
    e.nKind = ExchangeKind::kEssay;
    e.strName = "Sets {A} - 2";
    e.strPicture = "C:\\PIX\\MAP.BMP";
    category.questions.push_back(e);
    ExchangeQuestion s;
    s.nKind = ExchangeKind::kShortAnswer;
    s.strName = "Sets {A} - 3";
    s.strText = "Formula?";
    // A short answer is written without its codes, so the lowered 2 becomes plain H2O, and no note
    // is made of that.
    s.strAnswer = "H{!e!}{!s!}2{!e!}O";
    category.questions.push_back(s);
    ExchangeReport report;
    EXPECT_EQ(WriteGift({category}, report),
              "$CATEGORY: $course$/Quiz: 1/Sets {A}\n\n"
              "::Sets \\{A\\} - 1::[html]Is 1+1\\=2 <b>\\#1</b>? a\\~b\\: c\\\\d{\n"
              "\t=Yes \\= <i>true</i>\n"
              "\t~No\n"
              "}\n\n"
              "::Sets \\{A\\} - 2::[html][picture MAP.BMP]{}\n\n"
              "::Sets \\{A\\} - 3::[html]Formula?{=%100%H2O}\n\n");
    EXPECT_EQ(report.nDone, 3);
    EXPECT_EQ(report.converted, std::vector<std::string>{"Sets {A} - 2: the picture C:\\PIX\\MAP.BMP is named in the text"});
}

TEST(ExchangeExport, MoodleXmlHoldsWhatMoodleReads)
{
    CTempDir dir;
    const auto doc = MakeExchangeTest(dir, "Unit 1", AllSixTypes());
    ExchangeReport report;
    const std::string xml = WriteMoodleXml(CollectTestQuestions(*doc, report), report);
    // The parts are searched for one by one, so their order in the file is not checked. "Fire is
    // cold" is stored as 0, which makes false the answer worth 100. No picture loader is passed
    // here, so the map is left out with a note instead of embedded.
    const char* const expected[] = {
        "<question type=\"category\">\n    <category><text>$course$/Unit 1/Essays</text></category>",
        "<question type=\"essay\">\n    <name><text>Essays - 1</text></name>\n"
        "    <questiontext format=\"html\"><text><![CDATA[Name the <b>river</b>.]]></text></questiontext>",
        "<graderinfo format=\"html\"><text><![CDATA[The Nile]]></text></graderinfo>",
        "<answer fraction=\"0\" format=\"html\"><text><![CDATA[Alpha]]></text></answer>\n"
        "    <answer fraction=\"100\" format=\"html\"><text><![CDATA[Beta]]></text></answer>\n"
        "    <answer fraction=\"0\" format=\"html\"><text><![CDATA[Delta]]></text></answer>",
        "<subquestion format=\"html\"><text><![CDATA[Left 1]]></text><answer><text>Right 1</text></answer></subquestion>",
        "<answer fraction=\"0\" format=\"moodle_auto_format\"><text>true</text></answer>\n"
        "    <answer fraction=\"100\" format=\"moodle_auto_format\"><text>false</text></answer>",
        "<answer fraction=\"100\" format=\"moodle_auto_format\"><text>Paris</text></answer>",
    };
    for (const char* part : expected) EXPECT_NE(xml.find(part), std::string::npos) << part;
    EXPECT_EQ(xml.find("<generalfeedback"), std::string::npos); // empty parts are left out
    EXPECT_EQ(report.nDone, 8);
    EXPECT_EQ(report.converted.back(), "Essays - 1: the picture C:\\PIX\\MAP.BMP is left out");
}

TEST(ExchangeExport, MoodleXmlEmbedsPicturesAsPng)
{
    CTempDir dir;
    // An old test's reference names a drive this machine has not got; the
    // picture is found beside the test by its file name.
    BmpFile map = SolidBmp(2, 1, 0x102030);
    map.pixels[1] = 0xFFFFFF;
    WriteBytes(dir / "map.bmp", map.Bytes());
    WriteBytes(dir / "flat.bmp", std::string(60, 'x'));
    const auto doc = MakeExchangeTest(dir, "Unit 1",
                                      {{kEssay,
                                        "Maps",
                                        {QuestionFields::Text("{~C:\\PIX\\MAP.BMP:;50~}Where is {!b!}it{!e!}?", "Here"),
                                         QuestionFields::Text("{~" + dir / "gone.bmp" + ":;100~}Gone?", "Yes"),
                                         QuestionFields::Text("{~" + dir / "flat.bmp" + ":;100~}Flat?", "No")}}});
    ExchangeReport report;
    ASSERT_TRUE(ExportTest(*doc, ExchangeFormat::kMoodleXml, dir / "out.xml", report));
    const std::string xml = ReadBytes(dir / "out.xml");

    // The expected PNG is built from the red, green and blue bytes of the two pixels, 0x102030 and
    // white. The embedded name takes its stem MAP from the reference in the question, not from
    // map.bmp on disk.
    const std::string png = EncodePng({2, 1, {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF}});
    EXPECT_NE(xml.find("<questiontext format=\"html\"><text><![CDATA[<p><img src=\"@@PLUGINFILE@@/MAP.png\" "
                       "alt=\"MAP.png\"></p>Where is <b>it</b>?]]></text>\n"
                       "      <file name=\"MAP.png\" path=\"/\" encoding=\"base64\">" +
                       EncodeBase64(png) + "</file>\n    </questiontext>"),
              std::string::npos)
        << xml;
    // A picture that cannot be read is left out, the question kept.
    EXPECT_NE(xml.find("<text><![CDATA[Gone?]]></text></questiontext>"), std::string::npos);
    EXPECT_NE(xml.find("<text><![CDATA[Flat?]]></text></questiontext>"), std::string::npos);
    // All three questions count as done although two of them have a line in skipped: that list
    // holds lost pictures as well as lost questions.
    EXPECT_EQ(report.nDone, 3);
    EXPECT_EQ(report.converted, std::vector<std::string>{"Maps - 1: the picture C:\\PIX\\MAP.BMP is embedded as MAP.png"});
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_EQ(report.skipped[0].rfind("Maps - 2: the picture " + dir / "gone.bmp" + " is left out: ", 0), 0u);
    EXPECT_EQ(report.skipped[1].rfind("Maps - 3: the picture " + dir / "flat.bmp" + " is left out: ", 0), 0u);
}

// True when xmllint reads the file as well-formed XML.
bool XmllintAccepts(const std::string& path)
{
    // The path goes through the shell in single quotes, so it must not hold one. A machine without
    // xmllint also gives a status other than 0, and the tests that call this then fail.
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

TEST(ExchangeExport, MoodleXmlLeavesOutCharactersXmlCannotHold)
{
    // A vertical tab or a carriage return becomes a br, so the words stay apart, and reads back as
    // the codes of a line break. The others here, such as NUL and escape, are dropped without a
    // blank in their place, which is why the third case gives nulx.
    const struct {
        std::string codes; // a question text
        const char* html;  // what the file holds
        const char* back;  // what reading it gives
    } cases[] = {
        {"a\x0B" "b", "a<br>b", "a{!e!}{!n!}b"},
        {"a\r" "b", "a<br>b", "a{!e!}{!n!}b"},
        {std::string("nul\0x", 5), "nulx", "nulx"},
        {"esc\x1B[1m ff\x0C end\x1A", "esc[1m ff end", "esc[1m ff end"},
        {"{!b!}bold\x07{!e!}", "<b>bold</b>", "{!b!}bold{!e!}"},
    };
    CTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        ExchangeQuestion q;
        q.nKind = ExchangeKind::kShortAnswer;
        q.strName = "Q\x01 1";
        q.strText = c.codes;
        q.strAnswer = "ans\x0Bwer";
        ExchangeReport report;
        const std::string xml = WriteMoodleXml({{"T\x1B", "S", {q}}}, report);
        // The search set starts with NUL, so its length of 8 has to be given; without it the set
        // would be empty and the check would pass whatever the file holds.
        EXPECT_EQ(xml.find_first_of(std::string("\0\x01\x07\x0B\x0C\r\x1A\x1B", 8)), std::string::npos);
        EXPECT_NE(xml.find(std::string("<text><![CDATA[") + c.html + "]]></text>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<name><text>Q 1</text></name>"), std::string::npos);
        WriteBytes(dir / "out.xml", xml);
        EXPECT_TRUE(XmllintAccepts(dir / "out.xml"));
        // One note stands for the whole question, though its name and answer hold such characters
        // as well as its text. This check has to come before the file is read back, as the reader
        // gets the same report.
        EXPECT_EQ(report.converted,
                  (std::vector<std::string>{"section S: control characters XML cannot hold are left out of its path",
                                            "Q 1: control characters XML cannot hold are left out (a vertical tab or "
                                            "carriage return becomes a line break)"}));
        std::vector<ExchangeCategory> back;
        std::string error;
        ASSERT_TRUE(ReadMoodleXml(xml, back, report, error)) << error;
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].questions[0].strText, c.back);
        EXPECT_EQ(back[0].questions[0].strAnswer, "ans wer");
    }
}

TEST(ExchangeExport, MoodleXmlEncodesEachPictureOnce)
{
    ExchangeCategory category{"T", "S", {}};
    for (int i = 0; i < 20; ++i) {
        ExchangeQuestion q;
        q.strName = "E " + std::to_string(i);
        q.strText = "Look";
        q.strPicture = i % 2 ? "C:\\PIX\\MAP.BMP" : "C:\\PIX\\SEA.BMP";
        category.questions.push_back(q);
    }
    std::vector<std::string> loaded;
    ExchangeReport report;
    // The loader takes the place of the disk and notes each call. Its bytes are no real PNG, so
    // the writer has to pass them on without looking inside.
    const std::string xml = WriteMoodleXml({category}, report, [&](const std::string& path, std::string& png, std::string&) {
        loaded.push_back(path);
        png = "PNG of " + path;
        return true;
    });
    EXPECT_EQ(loaded, (std::vector<std::string>{"C:\\PIX\\SEA.BMP", "C:\\PIX\\MAP.BMP"}));
    size_t embedded = 0;
    // Twenty questions share two pictures, so each is loaded once, in order of first use, and yet
    // embedded in ten questions. The position moves one character past each hit, or find would
    // return the same one again without end.
    for (size_t at = 0; (at = xml.find(EncodeBase64("PNG of C:\\PIX\\MAP.BMP"), at)) != std::string::npos; ++at)
        ++embedded;
    EXPECT_EQ(embedded, 10u);
    EXPECT_EQ(report.nDone, 20);
}

TEST(ExchangeExport, MoodleXmlItemWithoutTextIsAnExtraAnswer)
{
    ExchangeQuestion q;
    q.nKind = ExchangeKind::kMatching;
    q.strName = "M - 1-3";
    // The second item has codes but no text to show. The writer keeps Moo as an answer without an
    // item, and it does not come back as a pair, so Dog and Woof move up to index 1.
    q.pairs = {{"Cat", "Meow"}, {"{!b!}{!e!}", "Moo"}, {"Dog", "Woof"}};
    ExchangeReport report;
    const std::string xml = WriteMoodleXml({{"T", "S", {q}}}, report);
    EXPECT_EQ(report.converted, std::vector<std::string>{"M - 1-3: an item without text, its answer \"Moo\" is an extra "
                                                         "answer there"});
    std::vector<ExchangeCategory> back;
    std::string error;
    ASSERT_TRUE(ReadMoodleXml(xml, back, report, error)) << error;
    ASSERT_EQ(back[0].questions[0].pairs.size(), 2u);
    EXPECT_EQ(back[0].questions[0].pairs[1].strRight, "Woof");
}

TEST(ExchangeExport, MoodleXmlFailedWriteKeepsTheOldFile)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const auto doc = MakeExchangeTest(dir, "Unit 1", AllSixTypes());
    WriteBytes(dir / "out.xml", "the last good export");
    {
        // Returning an errno value makes that step fail, and 0 lets it go on. The scope object
        // ends with this block, so the export after it writes as usual.
        struct : CSafeFileWriter::IFaults {
            int Fault(CSafeFileWriter::Step step, const std::string&) override
            {
                return step == CSafeFileWriter::Step::Write ? ENOSPC : 0;
            }
        } full;
        const CSafeFileWriter::FaultScope scope(full);
        ExchangeReport report;
        EXPECT_FALSE(ExportTest(*doc, ExchangeFormat::kMoodleXml, dir / "out.xml", report));
    }
    EXPECT_EQ(ReadBytes(dir / "out.xml"), "the last good export");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text.rfind("Unable to write " + dir / "out.xml", 0), 0u);
    // Written whole, the streamed file is the one the writer makes in memory.
    ExchangeReport again, inMemory;
    ASSERT_TRUE(ExportTest(*doc, ExchangeFormat::kMoodleXml, dir / "out.xml", again));
    // Notes and counts add up in a report, so each run gets its own. The in-memory text is made
    // without a picture loader; the two match because no map.bmp stands beside this test, and the
    // export leaves the picture out as well.
    EXPECT_EQ(ReadBytes(dir / "out.xml"), WriteMoodleXml(CollectTestQuestions(*doc, inMemory), inMemory));
    EXPECT_TRUE(XmllintAccepts(dir / "out.xml"));
}

TEST(ExchangeExport, UnwritableOutputIsReported)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const auto doc = MakeExchangeTest(dir, "Unit 1", AllSixTypes());
    ExchangeReport report;
    // The directory in this path does not exist, so the file cannot be created. The same document
    // and report are then exported to a good path, which shows that the failure leaves nothing
    // behind that blocks the next try.
    EXPECT_FALSE(ExportTest(*doc, ExchangeFormat::kGift, dir / "missing/out.gift", report));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text.rfind("Unable to write " + dir / "missing/out.gift", 0), 0u);
    EXPECT_TRUE(ExportTest(*doc, ExchangeFormat::kMoodleXml, dir / "out.xml", report));
    EXPECT_EQ(ReadBytes(dir / "out.xml").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>", 0), 0u);
}

} // namespace

namespace {

ExchangeQuestion Question(ExchangeKind kind, const std::string& text)
{
    ExchangeQuestion q;
    q.nKind = kind;
    q.strName = "N";
    q.strText = text;
    return q;
}

struct GiftBackCase {
    const char* what;
    ExchangeQuestion question;
    ExchangeQuestion expected; // what reading the file gives back
    // An empty list asks for silence, even where the text changes a little, as when line feeds in
    // a name become blanks.
    std::vector<std::string> converted;
};

} // namespace

// Texts a GIFT reader would take for markup are written so that they read
// back as the same question, or the change is reported.
TEST(ExchangeExport, GiftTextsReadBackAsWritten)
{
    using K = ExchangeKind;
    const auto choices = [](ExchangeQuestion q, std::vector<ExchangeChoice> c) {
        q.choices = std::move(c);
        return q;
    };
    const auto answer = [](ExchangeQuestion q, const std::string& a) {
        q.strAnswer = a;
        return q;
    };
    const auto named = [](ExchangeQuestion q, const std::string& name) {
        q.strName = name;
        return q;
    };
    // Many of these hold something GIFT gives a meaning to: %100% is a weight, a word in square
    // brackets at the start is a format, -> parts a pair, :: closes a name and a blank line ends a
    // question. In the name, the two line feeds fold into one blank, and the carriage return
    // becomes another.
    const GiftBackCase cases[] = {
        {"a wrong choice like a weight", choices(Question(K::kMultiChoice, "Q"), {{"%100%wrong"}, {"right", true}}),
         choices(Question(K::kMultiChoice, "Q"), {{"%100%wrong"}, {"right", true}}), {}},
        {"choices like format tags", choices(Question(K::kMultiChoice, "[plain]Q"), {{"[html]a", true}, {"[markdown]b"}}),
         choices(Question(K::kMultiChoice, "[plain]Q"), {{"[html]a", true}, {"[markdown]b"}}), {}},
        {"an empty text keeps its format", choices(Question(K::kMultiChoice, ""), {{"a & b", true}, {"<c>"}}),
         choices(Question(K::kMultiChoice, ""), {{"a & b", true}, {"<c>"}}), {}},
        {"a short answer like a weight", answer(Question(K::kShortAnswer, "Q"), "%reset"),
         answer(Question(K::kShortAnswer, "Q"), "%reset"), {}},
        {"a short answer like a format tag", answer(Question(K::kShortAnswer, "Q"), "[plain]x"),
         answer(Question(K::kShortAnswer, "Q"), "[plain]x"), {}},
        {"a format tag after blanks that do not print", answer(Question(K::kShortAnswer, "Q"), "{!b!} [plain]x"),
         answer(Question(K::kShortAnswer, "Q"), "[plain]x"), {}},
        {"a format tag after a control character", answer(Question(K::kShortAnswer, "Q"), "\x01[html]x"),
         answer(Question(K::kShortAnswer, "Q"), "[html]x"), {}},
        {"a short answer holding ->", answer(Question(K::kShortAnswer, "Q"), "a->b"),
         answer(Question(K::kShortAnswer, "Q"), "a- >b"),
         {"N: \"->\" in its answer is written \"- >\": GIFT has no way to write it there"}},
        {"a name holding line feeds", named(Question(K::kTrueFalse, "Q"), "a\n\n::b::Evil{T}\r//c"),
         named(Question(K::kTrueFalse, "Q"), "a ::b::Evil{T} //c"), {}},
        // Control characters print as blanks; inside a bold run between two
        // words they are the blank that parts them.
        {"a style run of control characters", Question(K::kEssay, std::string("T {!bV\0\0{!e!}2", 15)),
         Question(K::kEssay, "T 2"), {}},
    };
    for (const GiftBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeReport report;
        const std::string gift = WriteGift({{"T", "S", {c.question}}}, report);
        EXPECT_EQ(report.converted, c.converted) << gift;
        std::vector<ExchangeCategory> back;
        std::string error;
        ASSERT_TRUE(ReadGift(gift, back, report, error)) << error;
        EXPECT_TRUE(report.skipped.empty()) << gift;
        ASSERT_EQ(back.size(), 1u);
        // A name or text that broke out of its place could show up here as a second question.
        ASSERT_EQ(back[0].questions.size(), 1u) << gift;
        const ExchangeQuestion& q = back[0].questions[0];
        EXPECT_EQ(q.nKind, c.expected.nKind);
        EXPECT_EQ(q.strName, c.expected.strName);
        EXPECT_EQ(q.strText, c.expected.strText);
        EXPECT_EQ(q.strAnswer, c.expected.strAnswer);
        ASSERT_EQ(q.choices.size(), c.expected.choices.size());
        for (size_t i = 0; i < q.choices.size(); ++i) {
            EXPECT_EQ(q.choices[i].strText, c.expected.choices[i].strText);
            EXPECT_EQ(q.choices[i].bCorrect, c.expected.choices[i].bCorrect);
        }
    }
}

// What GIFT readers would drop is reported, never written as another question.
TEST(ExchangeExport, GiftReportsWhatReadersWouldDrop)
{
    // Choice B is blanks around a control character and shows nothing, so the whole question is
    // left out. The matching question with an empty item is kept with a note, since its answer 2
    // can stand without an item. That one and the essay make the 2 done.
    ExchangeQuestion blankChoice = Question(ExchangeKind::kMultiChoice, "Q");
    blankChoice.choices = {{"yes", true}, {"  \x02 "}};
    ExchangeQuestion noItem = Question(ExchangeKind::kMatching, "Q");
    noItem.pairs = {{"a", "1"}, {"  ", "2"}, {"b", "3"}};
    ExchangeQuestion spaced = Question(ExchangeKind::kEssay, "Q");
    spaced.strAnswer = "   [html]<b> \x01";
    ExchangeReport report;
    const std::string gift = WriteGift({{"T", "S", {blankChoice, noItem, spaced}}}, report);
    EXPECT_EQ(report.nDone, 2);
    EXPECT_EQ(report.skipped, std::vector<std::string>{"N: choice B shows no text, and GIFT readers drop an empty choice"});
    EXPECT_EQ(report.converted, std::vector<std::string>{"N: the answer \"2\" has an item that shows no text, so GIFT "
                                                         "readers take it for an answer of no item"});
    // The leading blanks go, and the bracket is written as character reference 91, with its #
    // escaped, so html is not taken for a format tag. The b between angle brackets is text here,
    // not a style.
    EXPECT_NE(gift.find("{#### &\\#91;html]&lt;b&gt;"), std::string::npos) << gift;
}

TEST(ExchangeExport, GiftCategoryLineBreaksAreBlanks)
{
    ExchangeReport report;
    // A line break would end the category line early. Each of the two characters in the section
    // title becomes a blank of its own, so Sec and tion stand two blanks apart, while the note
    // quotes the title as it was.
    const std::string gift = WriteGift({{"Unit\n1", "Sec\r\ntion", {Question(ExchangeKind::kTrueFalse, "Q")}}}, report);
    EXPECT_EQ(gift.rfind("$CATEGORY: $course$/Unit 1/Sec  tion\n\n::N::", 0), 0u) << gift;
    EXPECT_EQ(report.converted, std::vector<std::string>{"section Sec\r\ntion: the line breaks of its category are written as blanks"});
}

// Section titles and question names show and print as they stand, so both
// writers carry them so: a code in a title is text there.
TEST(ExchangeExport, TitlesAndNamesTravelAsTheyStand)
{
    // The title holds what looks like a subscript code, and it must come back as the same
    // characters. In a question text a vertical tab becomes a line break in the Moodle file; in a
    // title it comes back as a blank.
    const struct {
        const char* format;
        std::string title;
        const char* back; // the title read back
    } cases[] = {
        {"GIFT", "CO{!s!}2 unit", "CO{!s!}2 unit"},
        {"Moodle XML", "CO{!s!}2 unit", "CO{!s!}2 unit"},
        // A vertical tab is a blank to every reader.
        {"GIFT", "!}{!eb\x0B{!", "!}{!eb {!"},
        {"Moodle XML", "!}{!eb\x0B{!", "!}{!eb {!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.title);
        ExchangeQuestion q = Question(ExchangeKind::kTrueFalse, "Q");
        q.strName = c.title + " - 1";
        ExchangeReport report;
        // Comparing with a std::string compares the text; two const char pointers would compare
        // addresses.
        const bool gift = c.format == std::string("GIFT");
        const std::string file = gift ? WriteGift({{"T", c.title, {q}}}, report) : WriteMoodleXml({{"T", c.title, {q}}}, report);
        std::vector<ExchangeCategory> back;
        std::string error;
        ASSERT_TRUE(gift ? ReadGift(file, back, report, error) : ReadMoodleXml(file, back, report, error)) << error;
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].strSection, c.back) << file;
        ASSERT_EQ(back[0].questions.size(), 1u) << file;
        EXPECT_EQ(back[0].questions[0].strName, std::string(c.back) + " - 1") << file;
    }
}

TEST(ExchangeReport, ARunOfNotesWithOneReasonIsOneLine)
{
    // q1 to q5 share a reason and run on in number, so they fold into one line with their count,
    // while the two Quiz notes stay apart. The total of 7 counts notes, not lines.
    ExchangeReport report;
    report.nDone = 4;
    report.nMatching = 1;
    report.nPairs = 3;
    for (int i = 1; i <= 5; ++i) report.skipped.push_back("q" + std::to_string(i) + ": a numerical question");
    report.skipped.push_back("Quiz: 1: other");
    report.skipped.push_back("Quiz: 2: other");
    EXPECT_EQ(report.Summary("Imported"), "Imported 4 questions, among them 1 Matching question (3 pairs); 0 converted, 7 skipped.\n"
                                          "Skipped: q1 to q5 (5 questions): a numerical question\n"
                                          "Skipped: Quiz: 1: other\n"
                                          "Skipped: Quiz: 2: other\n");
    // With the matching question as the one question done, the summary names it directly and
    // leaves out the "among them" part.
    report.nDone = 1;
    report.skipped.clear();
    EXPECT_EQ(report.Summary("Imported"), "Imported 1 Matching question (3 pairs); 0 converted, 0 skipped.\n");
}
