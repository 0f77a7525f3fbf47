// Imports from learning platforms: round trips of a test through Moodle XML
// and GIFT, hand-typed Aiken and GIFT files, and every question reported
// as skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ExchangeFixture.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/exchange/ExchangeReaders.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"
#include "core/exchange/QuestionImport.h"
#include "core/sections/QuestionLimit.h"
#include "core/exchange/TestExport.h"
#include "core/sections/SectionDocFactory.h"

namespace {

// In stored text a run of codes is closed with {!e!} before the next code opens, and {!e!} also
// stands before {!n!}, as in "end{!e!}{!n!}next". The importers build the same spelling, so a
// round trip can be compared byte for byte. A string that closed its runs differently would print
// alike and still fail.
const char kAllCodes[] = "{!b!}Bold{!e!} {!i!}italic{!e!} {!u!}under{!e!} H{!e!}{!s!}2{!e!}O x{!e!}{!p!}2{!e!} end{!e!}{!n!}next";
// Holds the characters that XML escapes (<, &, the quote) and those that GIFT escapes (~ = # { } :
// \). The last two letters are single Windows-1252 bytes, the form records keep, while the
// exchange files are UTF-8, so each trip converts them both ways. The blank after \xE9 also ends
// that hex escape; a letter from a to f there would be taken into it.
const char kSpecial[] = "a < b & \"c\" ~=#{}:\\ caf\xE9 \x80";

// A test of all six types with every formatting code and GIFT's special
// characters, in the form the editors write.
std::vector<SectionPlan> RoundTripTest()
{
    // The members of the group have no choices of their own: they point into the header, so answer
    // 1 means "Consumer". The empty header slots must not come out as choices. The essays use both
    // strings in both fields, because question and answer are written to different places of a
    // file. The 7 in the matching records is a seed, which does not survive the trip.
    return {
        {kEssay, "Essays", {QuestionFields::Text(kAllCodes, kSpecial), QuestionFields::Text(kSpecial, kAllCodes)}},
        {kMultipleChoice, "Choices", {Mc(kAllCodes, {"Alpha", kSpecial, "{!b!}Gamma{!e!}", "Delta", "Epsilon"}, 2)}},
        {kMatching, "Pairs", {QuestionFields::Match(kAllCodes, "Right one", 7), QuestionFields::Match(kSpecial, kSpecial, 7)}},
        {kTrueFalse, "Truths", {QuestionFields::Text(kAllCodes, "1"), QuestionFields::Text(kSpecial, "0")}},
        {kIdentification, "Names", {QuestionFields::Text(kAllCodes, kSpecial)}},
        {kGroupAnswer, "Groups", {GroupHeader({"Producer", "{!i!}Consumer{!e!}", "", "", ""}),
                                  QuestionFields::Choices(kSpecial, {}, 1)}},
    };
}

// What comes back, by section type (Group Answer members come back as
// multiple-choice questions with the group's choices that print).
std::vector<ImportedSection> ExpectedBack()
{
    // Six sections go out and five come back. The group's question joins the "Choices" section as
    // its second record and carries the header's choices, with answer 1 still meaning "Consumer".
    // The title "Groups" is lost, since a type other than Matching gets one section, titled after
    // the first category that held it. The matching seeds are 0 here because ReadBack clears them.
    return {
        {kEssay, "Essays", {QuestionFields::Text(kAllCodes, kSpecial), QuestionFields::Text(kSpecial, kAllCodes)}},
        {kMultipleChoice, "Choices", {Mc(kAllCodes, {"Alpha", kSpecial, "{!b!}Gamma{!e!}", "Delta", "Epsilon"}, 2),
                                      Mc(kSpecial, {"Producer", "{!i!}Consumer{!e!}", "", "", ""}, 1)}},
        {kMatching, "Pairs", {QuestionFields::Match(kAllCodes, "Right one", 0), QuestionFields::Match(kSpecial, kSpecial, 0)}},
        {kTrueFalse, "Truths", {QuestionFields::Text(kAllCodes, "1"), QuestionFields::Text(kSpecial, "0")}},
        {kIdentification, "Names", {QuestionFields::Text(kAllCodes, kSpecial)}},
    };
}

// Runs the same two steps as a real import: a reader turns the text into categories, then
// MapImportedQuestions turns these into sections. Both steps add to the one report, so a test sees
// the reader's refusals and the mapper's in one list, the reader's first.
std::vector<ImportedSection> ReadBack(ExchangeFormat format, const std::string& text, ExchangeReport& report)
{
    std::vector<ExchangeCategory> categories;
    std::string error;
    // Any format other than the first two goes to the Aiken reader, so a new format needs a branch
    // of its own here.
    const bool ok = format == ExchangeFormat::kMoodleXml ? ReadMoodleXml(text, categories, report, error)
                    : format == ExchangeFormat::kGift    ? ReadGift(text, categories, report, error)
                                                         : ReadAiken(text, categories, report, error);
    // A failed read is recorded but does not stop the helper: a function that returns a value
    // cannot use ASSERT. The mapping then runs on whatever the reader left in the categories.
    EXPECT_TRUE(ok) << error;
    auto sections = MapImportedQuestions(categories, report);
    // Only matching records are cleared. In a multiple-choice record nNumber is the index of the
    // right choice and must stay as it is to be compared.
    for (auto& s : sections)
        for (auto& r : s.records)
            if (s.nType == kMatching) r.nNumber = 0; // seeds come from the clock
    return sections;
}

// Compares type, title and the four record fields, but not strInstruction, which callers check
// themselves where it matters. Order counts: sections are expected in the order in which their
// types first appear in the file, and questions in file order within a section.
void ExpectSections(const std::vector<ImportedSection>& got, const std::vector<ImportedSection>& expected)
{
    // The size checks are ASSERTs because the loops index both lists with one counter. An ASSERT
    // here leaves this helper only; the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Names the expected section type in each failure below, since the record number alone
        // does not say which section it belongs to.
        SCOPED_TRACE(SectionTypeName(expected[i].nType));
        EXPECT_EQ(got[i].nType, expected[i].nType);
        EXPECT_EQ(got[i].strTitle, expected[i].strTitle);
        ASSERT_EQ(got[i].records.size(), expected[i].records.size());
        for (size_t k = 0; k < got[i].records.size(); ++k) {
            const QuestionFields& g = got[i].records[k];
            const QuestionFields& e = expected[i].records[k];
            EXPECT_EQ(g.strQuestion, e.strQuestion) << k;
            EXPECT_EQ(g.strAnswer, e.strAnswer) << k;
            EXPECT_EQ(g.strChoices, e.strChoices) << k;
            EXPECT_EQ(g.nNumber, e.nNumber) << k;
        }
    }
}

// Sends one test out and back through each format that can hold all the types. Aiken is left out,
// as it knows multiple choice only. Nothing may be reported on the way back: a question that
// arrives intact but with a note in the converted list also fails.
TEST(ExchangeImport, RoundTripsKeepTheQuestions)
{
    CTempDir dir;
    const auto doc = MakeExchangeTest(dir, "Round/trip", RoundTripTest());
    for (const ExchangeFormat format : {ExchangeFormat::kMoodleXml, ExchangeFormat::kGift}) {
        SCOPED_TRACE(format == ExchangeFormat::kGift ? "GIFT" : "Moodle XML");
        ExchangeReport out;
        // Collected anew for each format, with a report of its own, so notes from one writer
        // cannot show up in the checks of the other.
        const auto categories = CollectTestQuestions(*doc, out);
        const std::string text =
            format == ExchangeFormat::kGift ? WriteGift(categories, out) : WriteMoodleXml(categories, out);
        // Checked before reading back: a question the writer had left out would otherwise show up
        // only as a missing record later on.
        EXPECT_TRUE(out.skipped.empty());
        ExchangeReport in;
        std::vector<ImportedSection> back = ReadBack(format, text, in);
        // Identification answers and matching answers are plain text there.
        for (auto& s : back)
            if (s.nType == kIdentification) {
                // The answer holds = ~ # { } and a backslash, which are syntax inside a GIFT
                // answer block. Getting the same bytes back shows that writer and reader agree on
                // escaping there too, and not just in the question text.
                EXPECT_EQ(s.records[0].strAnswer, kSpecial);
            }
        std::vector<ImportedSection> expected = ExpectedBack();
        expected[2].records[0].strAnswer = "Right one";
        ExpectSections(back, expected);
        EXPECT_TRUE(in.skipped.empty());
        EXPECT_TRUE(in.converted.empty());
        // The matching question's text is the section's instructions.
        EXPECT_EQ(back[2].strInstruction, doc->GetInstructions()[kMatching]);
    }
}

// Short answers and the right side of a matching pair are plain text on the platform, so codes
// have nothing to turn into and must vanish without leaving blanks: "H{!e!}{!s!}2{!e!}O" has to
// become "H2O", not "H 2 O". The loss is accepted, hence a separate test from the exact round
// trips.
TEST(ExchangeImport, PlainTextPlacesDropTheCodes)
{
    CTempDir dir;
    const auto doc = MakeExchangeTest(dir, "T", {{kIdentification, "N", {QuestionFields::Text("Q", "H{!e!}{!s!}2{!e!}O")}},
                                                  {kMatching, "M", {QuestionFields::Match("a", "{!b!}x{!e!}", 1),
                                                                    QuestionFields::Match("b", "y", 1)}}});
    for (const ExchangeFormat format : {ExchangeFormat::kMoodleXml, ExchangeFormat::kGift}) {
        ExchangeReport report;
        const auto categories = CollectTestQuestions(*doc, report);
        const auto back = ReadBack(format, format == ExchangeFormat::kGift ? WriteGift(categories, report)
                                                                          : WriteMoodleXml(categories, report),
                                   report);
        // Guards the fixed indexes below. Identification is first because it is the first section
        // of the test.
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].records[0].strAnswer, "H2O");
        EXPECT_EQ(back[1].records[0].strAnswer, "x");
    }
}

TEST(ExchangeImport, HandTypedAiken)
{
    const std::string aiken =
        "What is the {capital} of France?\n"
        "A. Berlin\n"
        "B) Paris\n"
        "C. Rome\n"
        "ANSWER: B\n"
        "\n"
        "Which of these\r\n"
        "is a mammal?\r\n"
        "A. Shark\r\n"
        "B. Whale\r\n"
        "ANSWER: B\r\n"
        "Pick one\n"
        "A. xx\n"
        "B. yy\n"
        "ANSWER: D\n"
        "\n"
        "Orphan question\n"
        "A. One\n"
        "B. Two\n"
        "\n"
        "Tick \xE2\x9C\x93 here\n"
        "A. Yes\n"
        "B. No\n"
        "ANSWER: A\n"
        "\n"
        "Choices of one character: 2 + 2 =\n"
        "A. 4\n"
        "B. 5\n"
        "ANSWER: A\n"
        "Saved as Windows-1252: caf\xE9\n"
        "A. aa\n"
        "B. bb\n"
        "ANSWER: A\n";
    ExchangeReport report;
    // Of seven questions three come back. The key letter turns into an index from 0, so "ANSWER:
    // B" gives 1, and unused choices up to the fifth are empty strings. The braces around
    // "capital" stay as typed, as they mean nothing in Aiken.
    const auto back = ReadBack(ExchangeFormat::kAiken, aiken, report);
    // A question is one line, as Moodle reads it: the line above it is
    // reported, not joined to it.
    ExpectSections(back, {{kMultipleChoice, "", {
        Mc("What is the {capital} of France?", {"Berlin", "Paris", "Rome", "", ""}, 1),
        Mc("is a mammal?", {"Shark", "Whale", "", "", ""}, 1),
        Mc("Choices of one character: 2 + 2 =", {"4 ", "5 ", "", "", ""}, 0),
    }}});
    // Aiken has no question names, so the report uses the question's text. "Pick one" has choices
    // A and B but the key D, so the whole question is dropped rather than stored without an
    // answer. The report is UTF-8: the lone byte \xE9 that made the last question unreadable is
    // shown there as \xC3\xA9.
    EXPECT_EQ(report.skipped, (std::vector<std::string>{
                                  "Which of these: no ANSWER line, so line 7 is not used",
                                  "Pick one: the answer key \"D\" names none of its choices",
                                  "Orphan question: no ANSWER line, so lines 17 to 19 are not used",
                                  "Tick \xE2\x9C\x93 here: it holds \"\xE2\x9C\x93\", which a test cannot store",
                                  "Saved as Windows-1252: caf\xC3\xA9: it is not UTF-8 text",
                              }));
    // A choice of a single character would not print, so it is stored as "4 " and the question is
    // kept with one note per choice. Long question texts are cut and end in "..." when they serve
    // as a name. Other cases use two-letter choices such as "aa" so that this rule does not add
    // notes to them.
    EXPECT_EQ(report.converted, (std::vector<std::string>{
                                    "Choices of one character: 2 +...: the choice \"4\" gets a blank after it so that it prints",
                                    "Choices of one character: 2 +...: the choice \"5\" gets a blank after it so that it prints",
                                }));
}

// One input and its exact outcome. Empty `records` stand for no section at all, not for a section
// without questions.
struct AikenCase {
    const char* what;
    const char* text;
    std::vector<QuestionFields> records; // of the one Multiple Choice section
    std::vector<std::string> skipped;
};

// The smallest files that show how Moodle's Aiken reader reads a file.
TEST(ExchangeImport, AikenReadsAsMoodleDoes)
{
    const AikenCase cases[] = {
        {"lone CR line ends", "Q1\rA. aa\rB. bb\rANSWER: B\rQ2\rA. cc\rB. dd\rANSWER: A\r",
         {Mc("Q1", {"aa", "bb", "", "", ""}, 1), Mc("Q2", {"cc", "dd", "", "", ""}, 0)}, {}},
        {"choices without a blank", "Q\r\nA)one\r\nB.two\r\nANSWER: A\r\n", {Mc("Q", {"one", "two", "", "", ""}, 0)}, {}},
        {"a blank line ends a question", "Q\nA. aa\n\nB. bb\nANSWER: A\n", {},
         {"Q: no ANSWER line, so lines 1 to 2 are not used", "line 4: \"B. bb\" is not used: a choice outside a question",
          "line 5: \"ANSWER: A\" is not used: an ANSWER line outside a question"}},
        {"the next question line ends one", "Q\nA. aa\nB. bb\nR\nA. cc\nB. dd\nANSWER: B\n",
         {Mc("R", {"cc", "dd", "", "", ""}, 1)}, {"Q: no ANSWER line, so lines 1 to 3 are not used"}},
        {"the key is its first letter", "Q\nA. aa\nB. bb\nANSWER: B (Paris)\n", {Mc("Q", {"aa", "bb", "", "", ""}, 1)}, {}},
    };
    for (const AikenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeReport report;
        const auto back = ReadBack(ExchangeFormat::kAiken, c.text, report);
        // The mapper returns no section for a type without questions, so an empty expectation is
        // tested on the list itself.
        if (c.records.empty())
            EXPECT_TRUE(back.empty());
        else
            ExpectSections(back, {{kMultipleChoice, "", c.records}});
        EXPECT_EQ(report.skipped, c.skipped);
    }
}

// One file with each kind of GIFT answer block, to show which section each goes to and what is
// dropped. A blank line ends a question and a single line break does not, so "This question" and
// "goes on" are one text.
TEST(ExchangeImport, HandTypedGift)
{
    // Backslashes are doubled for C++, so the file holds \= and \{. The last part of the $CATEGORY
    // path becomes the section title. In braces, {T} is true/false, = answers alone are short
    // answers, = with ~ is multiple choice, -> pairs are matching, # is numerical. The "####" text
    // is general feedback, which becomes the essay's answer once its HTML is stripped. "#good" and
    // "#bad" are feedback on a choice and are dropped.
    const std::string gift =
        "// a comment line\n"
        "$CATEGORY: $course$/Imported/Chapter 1\n"
        "\n"
        "::Escapes::What is 2 \\= 2 \\{really\\}\\: yes \\# no?{\n"
        "=Yes \\~ sure\n"
        "~No\n"
        "}\n"
        "\n"
        "::TF::[html]The sun is <b>hot</b>.{T}\n"
        "\n"
        "::Short::Name the gas{=Oxygen =O2}\n"
        "\n"
        "::Essay::[html]Write about <i>cells</i>.{####<p>Cells are units.</p>}\n"
        "\n"
        "::Match::Match them{\n"
        "=Cat -> Meow\n"
        "=Dog -> Woof\n"
        "}\n"
        "\n"
        "::Multi line::This question\n"
        "goes on{~%50%A ~%50%B ~C}\n"
        "\n"
        "::Numbers::How many?{#3}\n"
        "\n"
        "::Six::Too many{=a1 ~b1 ~c1 ~d1 ~e1 ~f1}\n"
        "\n"
        "::Weighted::Pick{=%100%Right#good ~Wrong#bad}\n"
        "\n"
        "Just a description\n";
    ExchangeReport report;
    // "Pick" is the last question with answers, yet it joins "Escapes" in the first section, as
    // questions are gathered by type. The matching question gets a section of its own instead,
    // titled by the question's name and not by its category.
    const auto back = ReadBack(ExchangeFormat::kGift, gift, report);
    // After "=" Moodle reads no weight: "%100%" stays in the text.
    ExpectSections(back, {
        {kMultipleChoice, "Chapter 1", {Mc("What is 2 = 2 {really}: yes # no?", {"Yes ~ sure", "No", "", "", ""}, 0),
                                        Mc("Pick", {"%100%Right", "Wrong", "", "", ""}, 0)}},
        {kTrueFalse, "Chapter 1", {QuestionFields::Text("The sun is {!b!}hot{!e!}.", "1")}},
        {kIdentification, "Chapter 1", {QuestionFields::Text("Name the gas", "Oxygen")}},
        {kEssay, "Chapter 1", {QuestionFields::Text("Write about {!i!}cells{!e!}.", "Cells are units.")}},
        {kMatching, "Match", {QuestionFields::Match("Cat", "Meow", 0), QuestionFields::Match("Dog", "Woof", 0)}},
    });
    // A matching section has no question text of its own, so the text of the platform's question
    // goes to its instructions.
    EXPECT_EQ(back[4].strInstruction, "Match them");
    // What the readers refuse comes first, then what no section can hold.
    EXPECT_EQ(report.skipped, (std::vector<std::string>{
                                  "Numbers: a numerical question has no section type to go to",
                                  "Just a description: a description without answers is not a question",
                                  "Multi line: more than one correct answer: the credit is shared among them (multiple response)",
                                  "Six: more than five choices",
                              }));
    // Both answers were typed with = and no weight, so both count 100 %. On equal credit the first
    // one is kept.
    EXPECT_EQ(report.converted, std::vector<std::string>{"Short: only the answer \"Oxygen\" is kept; the other accepted "
                                                         "answers \"O2\" (100 %) are left out"});
}

// Also used for the Moodle XML losses further down, where `text` holds the question elements that
// go inside <quiz>. Since the expected lists are compared whole, an empty one means that nothing
// may be reported.
struct GiftCase {
    const char* what;
    std::string text;
    std::vector<ImportedSection> sections;
    std::vector<std::string> converted;
    std::vector<std::string> skipped;
};

// The smallest GIFT texts that show each reading Moodle gives a file.
TEST(ExchangeImport, GiftReadsAsMoodleDoes)
{
    const std::array<std::string, 5> itThere = {"It", "There", "", "", ""};
    // Credit decides the answer. "~%50%half =full ~none ~%25%quarter" gives index 1, as one choice
    // has full credit, and A and D are reported. Two choices of 50 % leave no single right one, so
    // the question is skipped. Short answers do read weights: "%100%%reset" is a weight followed
    // by "%reset". The arrow makes pairs just where no ~ is present. A typed {!b!} is refused
    // because the stored text could not tell it from a real code. An unnamed question is reported
    // by its place in the file.
    const GiftCase cases[] = {
        {"lone CR line ends", "::a::One{T}\r\r::b::Two{F}\r",
         {{kTrueFalse, "", {QuestionFields::Text("One", "1"), QuestionFields::Text("Two", "0")}}}, {}, {}},
        {"right answer typed ~=", "::a::Q{~=It ~There}", {{kMultipleChoice, "", {Mc("Q", itThere, 0)}}}, {}, {}},
        {"partial credit", "::p::Q{~%50%half =full ~none ~%25%quarter}",
         {{kMultipleChoice, "", {Mc("Q", {"half", "full", "none", "quarter", ""}, 1)}}},
         {"p: partial credit of choices A, D is not kept"}, {}},
        {"multiple response", "::m::Q{~%50%a ~%50%b ~%-100%c}", {}, {},
         {"m: more than one correct answer: the credit is shared among them (multiple response)"}},
        {"format tags on answers", "::f::[html]<i>Q</i>{=[html]<b>yes</b> ~[moodle]Nunca. ~[plain]<b>}",
         {{kMultipleChoice, "", {Mc("{!i!}Q{!e!}", {"{!b!}yes{!e!}", "Nunca.", "<b>", "", ""}, 0)}}}, {}, {}},
        {"format tags on matching items", "::t::Q{=[html]<u>a</u> -> 1 =[plain]<u>b</u> -> [html]2}",
         {{kMatching, "t", {QuestionFields::Match("{!u!}a{!e!}", "1", 0), QuestionFields::Match("<u>b</u>", "[html]2", 0)},
           "Q"}}, {}, {}},
        {"choices holding ->", "::c::Q{=go -> buy ~stay}", {{kMultipleChoice, "", {Mc("Q", {"go -> buy", "stay", "", "", ""}, 0)}}},
         {}, {}},
        {"answers of no item", "::d::Q{=a -> 1 =b -> 2 = -> 3 =->4}",
         {{kMatching, "d", {QuestionFields::Match("a", "1", 0), QuestionFields::Match("b", "2", 0)}, "Q"}},
         {"d: the answers \"3\", \"4\" that match no item are left out"}, {}},
        {"short answers with weights", "::s::Q{=%100%%reset =%50%re#half}",
         {{kIdentification, "", {QuestionFields::Text("Q", "%reset")}}},
         {"s: only the answer \"%reset\" is kept; the other accepted answers \"re\" (50 %) are left out"}, {}},
        {"no text", "::e::{T}", {}, {}, {"e: the question has no text"}},
        {"a typed code", "::k::Make it \\{!b!\\}bold{T}", {}, {}, {"k: it holds \"{!b!}\", which a test cannot store"}},
        {"a typed picture reference", "::r::\\{\\~C\\:\\\\X.BMP\\:;100\\~\\}Map{T}", {}, {},
         {"r: its text begins with \"{~\""}},
        {"unnamed questions", "Which planet is the largest of them all?{~Mars =Jupiter}\n\n{#1}", {{kMultipleChoice, "",
          {Mc("Which planet is the largest of them all?", {"Mars", "Jupiter", "", "", ""}, 1)}}}, {},
         {"question 2: a numerical question has no section type to go to"}},
        {"one Matching section per question", "::M1::First{=a -> 1 =b -> 2}\n\n::M2::Second{=c -> 3 =d -> 4}",
         {{kMatching, "M1", {QuestionFields::Match("a", "1", 0), QuestionFields::Match("b", "2", 0)}, "First"},
          {kMatching, "M2", {QuestionFields::Match("c", "3", 0), QuestionFields::Match("d", "4", 0)}, "Second"}}, {}, {}},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeReport report;
        const auto back = ReadBack(ExchangeFormat::kGift, c.text, report);
        ExpectSections(back, c.sections);
        // Stays within both lists, because ExpectSections may have returned on a size mismatch
        // without stopping this loop. Cases that give no instruction expect an empty one, so text
        // leaking into the other types is caught as well.
        for (size_t i = 0; i < back.size() && i < c.sections.size(); ++i)
            EXPECT_EQ(back[i].strInstruction, c.sections[i].strInstruction);
        EXPECT_EQ(report.converted, c.converted);
        EXPECT_EQ(report.skipped, c.skipped);
    }
}

TEST(ExchangeImport, HandTypedMoodleXml)
{
    // The file starts with a UTF-8 byte order mark, which must not count as text before the root.
    // "//" in a category path is a slash within a name, so the last part is "Sub/part". Answers
    // are decoded twice, first as XML and then as HTML: "&amp;lt;" becomes "&lt;" and then "<".
    // The essay has 1999 characters, one more than the 1998 that fit.
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
        "<!-- question: 0 -->\n"
        "<question type=\"category\"><category><text>$course$/Top/Sub//part</text></category></question>\n"
        "<question type=\"multichoice\"><name><text>Pic</text></name>"
        "<questiontext format=\"html\"><text><![CDATA[<p>See &amp; <img src=\"@@PLUGINFILE@@/a.png\"></p>]]></text>"
        "<file name=\"a.png\" encoding=\"base64\">AAAA</file></questiontext>"
        "<answer fraction=\"100\"><text>Yes &amp;lt;</text></answer><answer fraction=\"0\"><text>No</text></answer>"
        "</question>\n"
        "<question type=\"numerical\"><name><text>Num</text></name><questiontext><text>1+1</text></questiontext></question>\n"
        "<question type=\"shortanswer\"><name><text>Tick</text></name>"
        "<questiontext format=\"plain_text\"><text>Mark \xE2\x9C\x93</text></questiontext>"
        "<answer fraction=\"100\"><text>x</text></answer></question>\n"
        "<question type=\"multichoice\"><name><text>Two</text></name><questiontext><text>Q</text></questiontext>"
        "<answer fraction=\"50\"><text>aa</text></answer><answer fraction=\"50\"><text>bb</text></answer></question>\n"
        "<question type=\"essay\"><name><text>Long</text></name><questiontext><text>" +
        std::string(1999, 'x') + "</text></questiontext></question>\n"
        "</quiz>\n";
    ExchangeReport report;
    const auto back = ReadBack(ExchangeFormat::kMoodleXml, xml, report);
    ExpectSections(back, {{kMultipleChoice, "Sub/part", {Mc("See &", {"Yes <", "No", "", "", ""}, 0)}}});
    EXPECT_EQ(report.converted, std::vector<std::string>{"Pic: its picture is left out"});
    EXPECT_EQ(report.skipped, (std::vector<std::string>{
                                  "Num: a question of the type \"numerical\" has no section type to go to",
                                  "Tick: it holds \"\xE2\x9C\x93\", which a test cannot store",
                                  "Two: more than one correct answer: the credit is shared among them (multiple response)",
                                  "Long: a text longer than 1998 characters",
                              }));

    std::vector<ExchangeCategory> categories;
    std::string error;
    // A failed read returns false and leaves the reason in `error`, replacing the earlier text.
    // The line given is that of the closing tag that does not match, here 3, while the element
    // named is the one still open.
    EXPECT_FALSE(ReadMoodleXml("<quiz>\n<question type=\"x\">\n</quiz>", categories, report, error));
    EXPECT_EQ(error, "not well-formed XML (line 3): <question> is closed by another element");
    // Well-formed XML is not enough: an HTML page parses, but its root element shows that it is no
    // question file.
    EXPECT_FALSE(ReadMoodleXml("<html></html>", categories, report, error));
    EXPECT_EQ(error, "not a Moodle XML file: its root element is <html>, not <quiz>");
}

// One Moodle question in a file of its own.
std::string MoodleFile(const std::string& question)
{
    // Declares UTF-8, so a question with Windows-1252 bytes cannot use this wrapper and needs a
    // prologue of its own.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + question + "\n</quiz>\n";
}

// Reads `xml`, then writes what it read as Moodle XML and reads that again:
// the same records both times, or `reread` when printing changes them.
std::vector<ImportedSection> ReadAndReadAgain(const std::string& xml, ExchangeReport& report,
                                              const std::vector<ImportedSection>* reread = nullptr)
{
    // The text is read twice: once to keep the categories, which are what the writer takes, and
    // once through ReadBack to get mapped sections. The caller's report receives the notes of the
    // first import alone; those of the other passes go to local reports, so exact comparisons of
    // the notes still hold.
    std::vector<ExchangeCategory> categories;
    std::string error;
    ExchangeReport first;
    EXPECT_TRUE(ReadMoodleXml(xml, categories, first, error)) << error;
    const auto sections = ReadBack(ExchangeFormat::kMoodleXml, xml, report);
    ExchangeReport again;
    const std::string written = WriteMoodleXml(categories, again);
    // Without `reread` the second import must equal the first, so anything the reader accepts has
    // to survive the writer. The comparison shows stability only; the caller checks the returned
    // sections against the values it expects.
    ExpectSections(ReadBack(ExchangeFormat::kMoodleXml, written, again), reread ? *reread : sections);
    return sections;
}

// The fractions are strings and not numbers, so that "nan" and "100.0000000" reach the reader as a
// file would hold them.
struct TrueFalseCase {
    const char* first;  // <answer> texts and fractions, in file order
    const char* firstFraction;
    const char* second;
    const char* secondFraction;
    const char* stored; // "1", "0", or nullptr when skipped
    bool byPlace;       // neither reads as true/false: converted
};

TEST(ExchangeImport, MoodleXmlTrueFalseReadsAsMoodleDoes)
{
    // The words decide before the place does: with "false" first at 100 the stored answer is "0",
    // although the first answer has the credit. Case and surrounding blanks are ignored. When
    // neither word is recognised, the first answer counts as true, so "Vrai" at 0 and "Faux" at
    // 100 also give "0". A fraction of "nan" counts as no credit, which leaves the question
    // without a right answer.
    const TrueFalseCase cases[] = {
        {"true", "100", "false", "0", "1", false},
        {"false", "100", "true", "0", "0", false},
        {"True", "0", "FALSE", "100", "0", false},
        {"\n    true\n  ", "100", " false ", "0", "1", false},
        {"Vrai", "100", "Faux", "0", "1", true},
        {"Vrai", "0", "Faux", "100.0000000", "0", true},
        {"true", "0", "false", "0", nullptr, false},
        {"true", "nan", "false", "0", nullptr, false},
    };
    for (const TrueFalseCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        const std::string xml = MoodleFile(std::string("<question type=\"truefalse\"><name><text>TF</text></name>") +
                                           "<questiontext><text>Sky is blue</text></questiontext>"
                                           "<answer fraction=\"" + c.firstFraction + "\"><text>" + c.first +
                                           "</text></answer><answer fraction=\"" + c.secondFraction + "\"><text>" +
                                           c.second + "</text></answer></question>");
        ExchangeReport report;
        const auto back = ReadAndReadAgain(xml, report);
        // The `continue` also keeps the null `stored` from reaching QuestionFields::Text below.
        if (!c.stored) {
            EXPECT_TRUE(back.empty());
            EXPECT_EQ(report.skipped, std::vector<std::string>{"TF: a true/false question without a correct answer"});
            continue;
        }
        ExpectSections(back, {{kTrueFalse, "", {QuestionFields::Text("Sky is blue", c.stored)}}});
        // The note appears just when place had to decide, since a file that lists false first in a
        // foreign language would then be read the wrong way round.
        EXPECT_EQ(report.converted, c.byPlace ? std::vector<std::string>{"TF: its answers are not \"true\" and \"false\": "
                                                                         "the first is taken as true, the second as false"}
                                              : std::vector<std::string>{});
    }
}

// Each case is read, exported and read again, so it fixes both how HTML becomes codes and whether
// these codes are stable.
struct MoodleTextCase {
    const char* what;
    std::string question; // one <question> element
    std::vector<ImportedSection> expected;
    std::vector<std::string> converted;
    std::vector<std::string> skipped;
    // Empty means that the second read must give `expected` again. The default lets most cases
    // leave the field out.
    std::vector<ImportedSection> reread = {}; // after export and import, when it differs
};

// Takes the whole <questiontext> element, plus anything that belongs beside it, so a case controls
// the format attribute and the nesting. The fixed name E is the prefix of the notes expected
// below.
std::string Essay(const std::string& questionText)
{
    return "<question type=\"essay\"><name><text>E</text></name>" + questionText + "</question>";
}

TEST(ExchangeImport, MoodleXmlTextsAsPlatformsWriteThem)
{
    // The question is imported all the same; the note leaves it to the user to judge. Audio and
    // video in one question share a single note.
    const std::string link = "E: it holds a link, which paper cannot follow: the question may be unanswerable on paper";
    const std::string media = "E: it holds audio, video or an embedded page, which paper cannot play: the question may "
                              "be unanswerable on paper";
    // The end of a block becomes {!e!}{!n!}, but not at the very end of a text: two paragraphs
    // give one break. In <pre> each line end becomes such a break and the two blanks before
    // "return 0;" are stored. The export then writes the text as it prints, without blanks at a
    // line start, so the second read gives "return 0;" and this case needs its own `reread`.
    // Plain-text places keep the text of nested elements and drop the tags: "<b>Paris</b> city"
    // gives "Paris city".
    const MoodleTextCase cases[] = {
        {"HTML written as elements in <text>",
         Essay("<questiontext format=\"html\"><text><p>Hello <b>you</b> &amp; me</p><p>again</p></text></questiontext>"),
         {{kEssay, "", {QuestionFields::Text("Hello {!b!}you{!e!} & me{!e!}{!n!}again", "")}}}, {}, {}},
        {"elements in a plain-text answer give their text",
         "<question type=\"shortanswer\"><name><text>S</text></name><questiontext><text>Capital?</text></questiontext>"
         "<answer fraction=\"100\"><text><b>Paris</b> city</text></answer></question>",
         {{kIdentification, "", {QuestionFields::Text("Capital?", "Paris city")}}}, {}, {}},
        {"a fraction that is no number is no credit",
         "<question type=\"shortanswer\"><name><text>S</text></name><questiontext><text>Q?</text></questiontext>"
         "<answer fraction=\"nan\"><text>Yes</text></answer></question>",
         {}, {}, {"S: a short-answer question without a correct answer"}},
        {"Moodle 1.9 picture beside the question",
         Essay("<questiontext><text>Look</text></questiontext><image>pic.png</image>"
               "<image_base64>iVBORw0KGgo=</image_base64>"),
         {{kEssay, "", {QuestionFields::Text("Look", "")}}}, {"E: its picture is left out"}, {}},
        {"blocks break lines",
         Essay("<questiontext><text><![CDATA[<div>source code?</div><ul><li>one</li><li>two</li></ul>end]]></text>"
               "</questiontext>"),
         {{kEssay, "", {QuestionFields::Text("source code?{!e!}{!n!}one{!e!}{!n!}two{!e!}{!n!}end", "")}}}, {}, {}},
        {"preformatted text keeps its blanks",
         Essay("<questiontext><text><![CDATA[Run:<pre>int main()\n{\n  return 0;\n}</pre>done]]></text></questiontext>"),
         {{kEssay, "", {QuestionFields::Text("Run:{!e!}{!n!}int main(){!e!}{!n!}{{!e!}{!n!}  return 0;{!e!}{!n!}}{!e!}{!n!}done", "")}}},
         {"E: runs of blanks in its preformatted text print as one blank"}, {},
         // As on paper: the blanks that start a line are gone, a run is one.
         {{kEssay, "", {QuestionFields::Text("Run:{!e!}{!n!}int main(){!e!}{!n!}{{!e!}{!n!}return 0;{!e!}{!n!}}{!e!}{!n!}done", "")}}}},
        {"a link",
         Essay("<questiontext><text><![CDATA[Read <a href=\"https://x.org\">this</a>.]]></text></questiontext>"),
         {{kEssay, "", {QuestionFields::Text("Read this.", "")}}}, {link}, {}},
        {"audio and video",
         Essay("<questiontext><text><![CDATA[Listen: <audio src=\"a.mp3\"></audio><video src=\"v.mp4\"></video>]]></text>"
               "</questiontext>"),
         {{kEssay, "", {QuestionFields::Text("Listen:", "")}}}, {media}, {}},
        {"a file declared as Windows-1252",
         "<question type=\"essay\"><name><text>E</text></name><questiontext><text>caf\xE9 \x80</text></questiontext>"
         "</question>",
         {{kEssay, "", {QuestionFields::Text("caf\xE9 \x80", "")}}}, {}, {}},
    };
    for (const MoodleTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xml = MoodleFile(c.question);
        // The case's description picks the prologue: "1252" in `what` makes the file declare that
        // code page. Rewording the description without that number would send the raw bytes \xE9
        // and \x80 as UTF-8, which the reader refuses.
        if (std::string(c.what).find("1252") != std::string::npos)
            xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<quiz>" + c.question + "</quiz>";
        ExchangeReport report;
        ExpectSections(ReadAndReadAgain(xml, report, c.reread.empty() ? nullptr : &c.reread), c.expected);
        EXPECT_EQ(report.converted, c.converted);
        EXPECT_EQ(report.skipped, c.skipped);
    }
}

TEST(ExchangeImport, MoodleXmlRefusesWhatIsNotXml)
{
    // 40000 nested elements, which can exhaust the stack of code that makes one call per level.
    // The opening tags take 40000 * 3 = 120000 characters after the 6 of "<quiz>", so substr(6,
    // 120000) below is the opening half alone. Taking 13 off the full size removes "<quiz>" and
    // "</quiz>" and leaves the balanced nest, which is then put into a question's text to send the
    // depth through the HTML conversion too.
    const std::string deep = std::string("<quiz>") + [] {
        std::string open, close;
        for (int i = 0; i < 40000; ++i) {
            open += "<a>";
            close += "</a>";
        }
        return open + close;
    }() + "</quiz>";
    // A DTD written inside the file is refused outright, which also rules out entities that expand
    // to more text, while a mere reference to an outside DTD is skipped over. 55296 is 0xD800 in
    // decimal: both spellings are caught, and the message quotes the one that was typed. An empty
    // <quiz/> is a valid read here, as the reader does not demand questions.
    const struct {
        std::string xml;
        const char* error; // nullptr: read
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY a \"aaaaaaaaaa\">\n]>\n<quiz>&a;</quiz>",
         "not well-formed XML (line 2): the file declares a DTD of its own, and DTDs are not read"},
        {"<quiz>\n<question>&#xD800;</question></quiz>",
         "not well-formed XML (line 2): &#xD800; refers to a surrogate, which is no character"},
        {"<quiz>&#55296;</quiz>", "not well-formed XML (line 1): &#55296; refers to a surrogate, which is no character"},
        {"<quiz>&#1;</quiz>", "not well-formed XML (line 1): &#1; refers to no character XML can hold"},
        {"<quiz>\n<question>", "not well-formed XML (line 2): <question> is not closed"},
        {"<quiz></quiz>\ntext", "not well-formed XML (line 2): text after the end of the document"},
        {"", "not well-formed XML (line 1): an element was expected"},
        {"<quiz><question><text>caf\xE9</text></question></quiz>",
         "not well-formed XML (line 1): a byte that is not UTF-8 (the file may be saved in another code page)"},
        {"<quiz><question type=\"essay\"><questiontext><text><p><b>x</p></text></questiontext></question></quiz>",
         "not well-formed XML (line 1): <b> is closed by another element"},
        {deep, nullptr},
        {"<quiz>" + deep.substr(6, 120000) + "</quiz>", "not well-formed XML (line 1): <a> is closed by another element"},
        {MoodleFile(Essay("<questiontext><text>" + deep.substr(6, deep.size() - 13) + "x</text></questiontext>")),
         nullptr},
        {"<!DOCTYPE quiz SYSTEM \"quiz.dtd\">\n<quiz/>", nullptr},
    };
    for (const auto& c : cases) {
        // Cut to 80 characters because the nested cases are some 280000 characters long.
        SCOPED_TRACE(c.xml.substr(0, 80));
        std::vector<ExchangeCategory> categories;
        ExchangeReport report;
        std::string error;
        // The null `error` doubles as the expected result, so a case cannot ask for success and a
        // message at once.
        EXPECT_EQ(ReadMoodleXml(c.xml, categories, report, error), c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

// What any reader gives goes through the same mapping: Moodle XML's
// partial credit, distractors, other answers and typed codes.
TEST(ExchangeImport, MoodleXmlLossesAreReported)
{
    const auto xml = [](const std::string& questions) { return "<quiz>" + questions + "</quiz>"; };
    // Builds one <answer>. The text goes in unescaped, so a case that needs < or & has to write
    // the entity itself.
    const auto answer = [](const char* fraction, const char* text) {
        return std::string("<answer fraction=\"") + fraction + "\"><text>" + text + "</text></answer>";
    };
    // The order of answers does not decide: "O2" comes first at 50 %, but "Oxygen" at 100 % is
    // kept. A subquestion with empty text is a distractor, and as a section pairs each item with
    // an answer, its "3" is reported and dropped. In the last case &lt;b&gt; decodes to a real
    // <b>, which would be fine, but the {!u!} was typed as text and makes the question unusable.
    const GiftCase cases[] = {
        {"partial credit", "<question type=\"multichoice\"><name><text>P</text></name><questiontext><text>Q</text>"
                           "</questiontext>" + answer("50", "half") + answer("100", "full") + answer("0", "none") + "</question>",
         {{kMultipleChoice, "", {Mc("Q", {"half", "full", "none", "", ""}, 1)}}}, {"P: partial credit of choice A is not kept"}, {}},
        {"other answers", "<question type=\"shortanswer\"><name><text>S</text></name><questiontext><text>Q</text>"
                          "</questiontext>" + answer("50", "O2") + answer("100", "Oxygen") + "</question>",
         {{kIdentification, "", {QuestionFields::Text("Q", "Oxygen")}}},
         {"S: only the answer \"Oxygen\" is kept; the other accepted answers \"O2\" (50 %) are left out"}, {}},
        {"a distractor", "<question type=\"matching\"><name><text>M</text></name><questiontext><text>Q</text></questiontext>"
                         "<subquestion><text>a</text><answer><text>1</text></answer></subquestion>"
                         "<subquestion><text>b</text><answer><text>2</text></answer></subquestion>"
                         "<subquestion><text></text><answer><text>3</text></answer></subquestion></question>",
         {{kMatching, "M", {QuestionFields::Match("a", "1", 0), QuestionFields::Match("b", "2", 0)}, "Q"}},
         {"M: the answers \"3\" that match no item are left out"}, {}},
        {"a typed code", "<question type=\"truefalse\"><name><text>T</text></name><questiontext><text>"
                         "&lt;b&gt;{!u!}x&lt;/b&gt;</text></questiontext>" + answer("100", "true") + answer("0", "false") + "</question>",
         {}, {}, {"T: it holds \"{!u!}\", which a test cannot store"}},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeReport report;
        const auto back = ReadBack(ExchangeFormat::kMoodleXml, xml(c.text), report);
        ExpectSections(back, c.sections);
        EXPECT_EQ(report.converted, c.converted);
        EXPECT_EQ(report.skipped, c.skipped);
    }
}

// Takes the whole path from a file on disk to a saved test. The old essay section must stay, and
// the new one is added after it.
TEST(ExchangeImport, IntoATestAddsOneSectionPerType)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const auto doc = MakeExchangeTest(dir, "Old", {{kEssay, "Kept", {QuestionFields::Text("q", "a")}}});
    WriteBytes(dir / "in.txt", "Q1\nA. aa\nB. bb\nANSWER: A\n\nQ2\nA. cc\nB. dd\nANSWER: B\n");
    ExchangeReport report;
    std::vector<ExchangeCategory> categories;
    ASSERT_TRUE(ReadExchangeFile(dir / "in.txt", ExchangeFormat::kAiken, categories, report));
    const auto sections = MapImportedQuestions(categories, report);
    // Aiken has no categories, so the imported section has no title and the one passed in is used.
    // Its 60 characters are cut to the 50 that a section title holds.
    const std::string longTitle(60, 't');
    // The return value counts sections and nDone counts questions: two questions of one type give
    // 1 and 2.
    EXPECT_EQ(ImportIntoTest(*doc, sections, longTitle, report), 1);
    EXPECT_EQ(report.nDone, 2);

    // Opened anew from disk, so the checks cover what was saved and not just what the document
    // holds in memory.
    CQdIdxDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(dir / "QUIZ.idx"));
    ASSERT_EQ(reread.GetSectionCount(), 2);
    const CQdSection& added = *reread.GetSection(1);
    EXPECT_EQ(added.GetType(), kMultipleChoice);
    EXPECT_EQ(added.GetCount(), 2);
    EXPECT_EQ(added.GetTitle(), std::string(50, 't'));
    auto section = CreateSectionDoc(kMultipleChoice, dir / ("QUIZ" + added.GetExt()));
    // The argument is the number of questions to read, the same count that the index lists for
    // this section.
    ASSERT_TRUE(section->ReadSectionFile(2));
    CQuestionPos pos = section->GetFirstQuestionPosition();
    // GetNextQuestion returns the question at the position and moves on, so this call steps over
    // Q1 and the next one returns Q2.
    section->GetNextQuestion(pos);
    EXPECT_EQ(section->CopyQuestionFields(section->GetNextQuestion(pos)), Mc("Q2", {"cc", "dd", "", "", ""}, 1));
    EXPECT_TRUE(prompter.messages.empty());

}

// Why a file could not be read, and which format a file of another looks like.
TEST(ExchangeImport, ReadFailuresSayWhy)
{
    CTempDir dir;
    RecordingPrompter prompter;
    ::mkdir((dir / "folder.gift").c_str(), 0755);
    // Sparse: the size counts, not the disk it takes.
    WriteBytes(dir / "big.gift", "");
    // One byte above the limit, the smallest size that must be refused. The ASSERT matters: if the
    // file stayed empty, the case would fail with a message about its content instead.
    ASSERT_EQ(::truncate((dir / "big.gift").c_str(), FileUtil::kMaxWholeFileBytes + 1), 0);
    WriteBytes(dir / "quiz.xml", "<?xml version=\"1.0\"?>\n<quiz>\n</quiz>\n");
    WriteBytes(dir / "quiz.gift", "::a::Q{T}\n");
    WriteBytes(dir / "quiz.txt", "Q\nA. aa\nB. bb\nANSWER: A\n");
    // "Unable to read" means that the file could not be loaded; "Unable to import" means that it
    // was loaded but the chosen reader got nothing from it. In the second group the content is
    // looked at again, and the format it resembles is appended after a semicolon. The slash binds
    // tighter than the plus, so each path is complete before it is joined to the message.
    const struct {
        const char* file;
        ExchangeFormat format;
        std::string message;
    } cases[] = {
        {"missing.gift", ExchangeFormat::kGift, "Unable to read " + dir / "missing.gift" + ": the file does not exist"},
        {"folder.gift", ExchangeFormat::kGift, "Unable to read " + dir / "folder.gift" + ": it is a directory, not a file"},
        {"big.gift", ExchangeFormat::kGift, "Unable to read " + dir / "big.gift" + ": the file is larger than 16 MB"},
        {"quiz.xml", ExchangeFormat::kGift,
         "Unable to import " + dir / "quiz.xml" + ": no GIFT questions were found; the file looks like Moodle XML"},
        {"quiz.gift", ExchangeFormat::kMoodleXml,
         "Unable to import " + dir / "quiz.gift" + ": not well-formed XML (line 1): an element was expected; the file looks like GIFT"},
        {"quiz.txt", ExchangeFormat::kGift,
         "Unable to import " + dir / "quiz.txt" + ": no GIFT questions were found; the file looks like Aiken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // All cases share the prompter, so without this each case would also see the messages of
        // those before it.
        prompter.messages.clear();
        ExchangeReport report;
        std::vector<ExchangeCategory> categories;
        EXPECT_FALSE(ReadExchangeFile(dir / c.file, c.format, categories, report));
        // Exactly one message per failure: the reason and the hint on the format come together,
        // not as two prompts.
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{c.message});
    }
}

// A section counts when the saved index lists it; a section file the
// index does not list is gone again.
TEST(ExchangeImport, ASectionCountsWhenTheIndexListsIt)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const std::vector<ImportedSection> sections = {
        {kEssay, "E", {QuestionFields::Text("e1", "a"), QuestionFields::Text("e2", "b")}},
        {kTrueFalse, "T", {QuestionFields::Text("t", "1")}},
    };
    // With 0 the first save of the index fails and no section counts. With 1 the first save goes
    // through and the second fails, so the essays stay and the True/False section is undone. This
    // needs the index to be saved after each section, not once at the end.
    for (const int failing : {0, 1}) {
        SCOPED_TRACE(failing);
        const auto test = MakeExchangeTest(dir, "Old", {{kEssay, "Kept", {QuestionFields::Text("q", "a")}}});
        ExchangeReport report;
        int added = 0;
        {
            // The block ends the fault before the index is read again and the next round builds
            // its test.
            CWriterFault fault(CSafeFileWriter::Step::Rename, "QUIZ.idx", ENOSPC, failing);
            added = ImportIntoTest(*test, sections, "", report);
        }
        // The expected numbers follow from `failing`: 0 or 1 sections added, and 0 or 2 questions
        // done, as the first section holds two essays. Questions of the section that failed are
        // not counted, even though its file had been written.
        EXPECT_EQ(added, failing);
        EXPECT_EQ(report.nDone, failing == 0 ? 0 : 2);
        CQdIdxDoc reread;
        // The index on disk and the document in memory must agree. If the failed section stayed in
        // memory, a later save would list a file that has been removed.
        ASSERT_TRUE(reread.OnOpenDocument(dir / "QUIZ.idx"));
        EXPECT_EQ(reread.GetSectionCount(), 1 + failing);
        EXPECT_EQ(test->GetSectionCount(), 1 + failing);
        // No section file beside the test that its index does not list.
        EXPECT_FALSE(FileUtil::Exists(dir / (failing == 0 ? "QUIZ.002" : "QUIZ.003")));
    }
}

TEST(ExchangeImport, IntoAnOpenSectionKeepsItsTypeAndLimit)
{
    auto section = CreateSectionDoc(kMultipleChoice);
    // Leaves room for exactly one more question, so the two that are offered below fall on both
    // sides of the limit.
    for (int i = 0; i < kMaxQuestions - 1; ++i) section->AppendQuestion(Mc("q", {"aa", "bb", "", "", ""}, 0));
    std::vector<ImportedSection> sections = {
        {kTrueFalse, "", {QuestionFields::Text("s", "1")}},
        {kMultipleChoice, "", {Mc("new 1", {"aa", "bb", "", "", ""}, 1), Mc("new 2", {"aa", "bb", "", "", ""}, 1)}},
    };
    ExchangeReport report;
    // A section of another type is refused as a whole and reported with its question count. Of the
    // two multiple-choice questions the first takes the last place and the second is reported as
    // over the limit. The return value counts questions here, unlike ImportIntoTest, which counts
    // sections.
    EXPECT_EQ(ImportIntoSection(*section, sections, report), 1);
    EXPECT_EQ(section->GetQuestionCount(), kMaxQuestions);
    EXPECT_EQ(report.skipped, (std::vector<std::string>{
                                  "1 True/False question(s): they do not fit this Multiple Choice section",
                                  "1 question(s): a section holds at most 32767 questions",
                              }));
    EXPECT_TRUE(section->IsModified());
}

} // namespace
