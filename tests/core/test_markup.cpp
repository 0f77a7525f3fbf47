#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/sections/FormatCodes.h"
#include "core/sections/QuestionMarkup.h"

namespace {

// Applies a replacement the way an edit field does.
std::string ApplyWrap(const std::string& text, size_t start, size_t end, const std::string& code)
{
    auto replacement = WrapSelectionInCode(text, start, end, code);
    if (!replacement) return text;
    return text.substr(0, start) + *replacement + text.substr(end);
}

} // namespace

TEST(Markup, WrappingASelection)
{
    RecordingPrompter prompter;
    struct Case { std::string text; size_t start, end; const char* code; std::string expected; } cases[] = {
        {"the river", 4, 9, kCodeBold, "the {!b!}river{!e!}"},                // after a blank: no leading end code
        {"river", 1, 3, kCodeItalic, "r{!e!}{!i!}iv{!e!}er"},                  // inside a word
        {"H2O", 0, 3, kCodeUnderline, "{!u!}H2O{!e!}"},                        // at position 0
        {"H2O", 1, 2, kCodeSubscript, "H{!e!}{!s!}2{!e!}O"},
        {"{!b!}x{!e!}y", 11, 12, kCodeSuperscript, "{!b!}x{!e!}{!e!}{!p!}y{!e!}"}, // right after a code's "}"
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, ApplyWrap(c.text, c.start, c.end, c.code)) << c.text;
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(Markup, CommandsRefuseTheWrongSelection)
{
    RecordingPrompter prompter;
    EXPECT_FALSE(WrapSelectionInCode("the river", 4, 4, kCodeBold));
    EXPECT_FALSE(LineBreakInsertion(2, 5));
    ASSERT_EQ(2u, prompter.messages.size());
    EXPECT_EQ("You must select a text area before using this command", prompter.messages[0].text);
    EXPECT_EQ("You must not select a text area.", prompter.messages[1].text);
    for (const auto& m : prompter.messages) EXPECT_EQ(MsgIcon::Exclamation, m.icon);

    EXPECT_EQ("{!e!}{!n!}", LineBreakInsertion(3, 3).value());
    EXPECT_EQ("{!e!}{!n!}", LineBreakInsertion());
}

TEST(Markup, CollapseBlanksTouchesOnlyBlankRuns)
{
    EXPECT_EQ(" a b\t\tc ", CollapseBlanks("   a  b\t\tc    "));
    EXPECT_EQ("", CollapseBlanks(""));
}

TEST(Markup, PictureReferences)
{
    struct Case {
        std::string text;
        bool has, broken;
        std::string path, scale, rest; // when well-formed
    } cases[] = {
        {"{~C:\\A.BMP:;100~}Text", true, false, "C:\\A.BMP", "100", "Text"},
        {"{~C:\\MAP.BMP:;75~}Name the river ~} shown.", true, false, "C:\\MAP.BMP", "75", "Name the river ~} shown."},
        {"{~:;~}", true, false, "", "", ""},
        {"Text{~C:\\A.BMP:;100~}", false, false, "", "", ""},
        {"{~C:\\A.BMP~}Text", true, true, "", "", ""},  // no ":;"
        {"{~C:\\A.BMP:;100", true, true, "", "", ""},   // no "~}"
        {"{~C:\\A~}B.BMP:;1", true, true, "", "", ""},  // "~}" only before ":;"
        {"{~", true, true, "", "", ""},
        {"{", false, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.has, HasPictureReference(c.text));
        EXPECT_EQ(c.broken, IsPictureReferenceBroken(c.text));
        PictureReference ref;
        const bool wellFormed = c.has && !c.broken;
        ASSERT_EQ(wellFormed, ParsePictureReference(c.text, ref));
        if (wellFormed) {
            EXPECT_EQ(c.path, ref.strPath);
            EXPECT_EQ(c.scale, ref.strScale);
            EXPECT_EQ(c.rest, ref.strRest);
            EXPECT_EQ(c.text, MakePictureReference(ref.strPath, ref.strScale) + ref.strRest);
        }
    }
}

TEST(Markup, ReplacingAPictureReference)
{
    const std::string ref = MakePictureReference("C:\\NEW.BMP", "50");
    EXPECT_EQ("{~C:\\NEW.BMP:;50~}", ref);
    EXPECT_EQ(ref + "Text", ReplacePictureReference("{~C:\\OLD.BMP:;100~}Text", ref));
    EXPECT_EQ(ref + "Text", ReplacePictureReference("Text", ref));
    EXPECT_EQ(ref + "", ReplacePictureReference("", ref));
}

TEST(Markup, AnswerGroupMarker)
{
    struct Case { const char* text; bool group; } cases[] = {
        {"[~ANSWER~]", true},
        {"[~ANSWER~] Organelles", true}, // further characters after the marker
        {"[~ANSWER~", false},            // without the closing "]"
        {"[~answer~]", false},
        {" [~ANSWER~]", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.group, IsAnswerGroupText(c.text)) << c.text;
}

TEST(FormatWords, Division)
{
    struct Case { std::string text; std::vector<std::string> words; } cases[] = {
        {"one two", {"one", " two"}},
        {"{!b!}one two{!e!} three", {"{!b!}one", " two{!e!}", " three"}},
        {"r{!e!}{!i!}iv{!e!}er", {"r{!e!}", "{!i!}iv{!e!}", "er"}},
        {"{!e!}Hello", {"{!e!}", "Hello"}},
        {"ab{!e", {"ab{!e"}},                 // a cut-off end code still ends the word
        {"line one{!e!}{!n!}line two", {"line", " one{!e!}", "{!n!}line", " two"}},
        {"x {! y", {"x", " {!", " y"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        size_t end = 0;
        for (const auto& w : SplitFormatWords(c.text)) {
            got.push_back(w.strText);
            // Each word stands where it says, right after the one before.
            EXPECT_EQ(end, w.nStart) << c.text;
            EXPECT_EQ(w.strText, c.text.substr(w.nStart, w.nEnd - w.nStart)) << c.text;
            end = w.nEnd;
        }
        EXPECT_EQ(c.words, got) << c.text;
        EXPECT_EQ(c.text.size(), end) << c.text;
    }
    EXPECT_EQ("a b", PrepareFormattedText("a   b   "));
    EXPECT_EQ(" a", PrepareFormattedText(" a "));
}

// Printing cuts a word too wide for its column from the text itself and
// lays out the rest as the next word, found from the cut.
TEST(FormatWords, WordFoundFromAnyPlace)
{
    const std::string text = "{!b!}abcdefgh{!e!} x";
    struct Case { size_t start; const char* word; bool closing; size_t end; } cases[] = {
        {0, "{!b!}abcdefgh{!e!}", true, 18},
        {7, "cdefgh{!e!}", true, 18},
        {13, "{!e!}", true, 18},
        {14, "!e!}", false, 18}, // a cut inside the code leaves no end code to close on
        {18, " x", false, 20},
        {20, "", false, 20},
        {25, "", false, 20},
    };
    for (const auto& c : cases) {
        const FormatWord w = FindFormatWord(text, c.start);
        EXPECT_EQ(c.word, w.strText) << c.start;
        EXPECT_EQ(c.closing, w.bEndsWithEndCode) << c.start;
        EXPECT_EQ(c.end, w.nEnd) << c.start;
    }
}

TEST(FormatWords, RemovalRule)
{
    struct Case { const char* word; const char* left; } cases[] = {
        {"{!b!}river{!e!}", "river"},
        {"ab{!b!}cd", "abcd"},
        {"ab{!n!}cd", "abcd"},
        {"{!", "{!"},              // no "!}": kept
        {"{!x", "{!x"},
        {"!}a{!b", "!}a"},         // "!}" anywhere allows the removal, cut short by the end
        {"{!}x", ""},              // overlapping marks: five characters go
        {"{!q!}odd", "odd"},       // unknown letters are removed too
    };
    for (const auto& c : cases) EXPECT_EQ(c.left, StripFormatCodes(c.word)) << c.word;
}

TEST(FormatWords, StyleState)
{
    const int B = kStyleBase;
    // word text, style, plain space first, new line
    struct Out { std::string text; int style; bool space; bool newLine; };
    struct Case { std::string text; std::vector<Out> words; int styleAfter; } cases[] = {
        {"{!b!}one two{!e!} three",
         {{"one", kStyleBold, false, false}, {" two", kStyleBold, false, false}, {"three", B, true, false}}, B},
        {"{!b!}one {!i!}two{!e!}", {{"one", kStyleBold, false, false}, {" two", kStyleBold, false, false}}, B},
        {"ab{!b!}cd", {{"abcd", B, false, false}}, B},
        {"line one{!e!}{!n!}line two",
         {{"line", B, false, false}, {"one", B, true, false}, {"line", B, false, true}, {"two", B, true, false}}, B},
        {"{!e!}Hello", {{"", B, false, false}, {"Hello", B, false, false}}, B},
        {"x {! y", {{"x", B, false, false}, {"{!", B, true, false}, {"y", B, true, false}}, B},
        {"a {!u!}b c", {{"a", B, false, false}, {"b", kStyleUnderline, true, false}, {" c", kStyleUnderline, false, false}},
         kStyleUnderline}, // never closed: stays on for what follows
        {"{!s!}2{!e!} {!p!}3{!e!} {!q!}z",
         {{"2", kStyleSubscript, false, false}, {"3", kStyleSuperscript, true, false}, {"z", B, true, false}}, B},
        {"A  B   C ", {{"A", B, false, false}, {"B", B, true, false}, {"C", B, true, false}}, B},
        // The blank between underlined words is underlined; the one after is not.
        {"the {!u!}big red{!e!} dog",
         {{"the", B, false, false}, {"big", kStyleUnderline, true, false}, {" red", kStyleUnderline, false, false},
          {"dog", B, true, false}}, B},
        {"{!b!}bold{!e!}plain", {{"bold", kStyleBold, false, false}, {"plain", B, false, false}}, B},
        {"word{!b!}more", {{"wordmore", B, false, false}}, B},
        {"H{!s!}2{!e!}O", {{"H2", B, false, false}, {"O", B, false, false}}, B},
        {"H {!s!}2{!e!}O", {{"H", B, false, false}, {"2", kStyleSubscript, true, false}, {"O", B, false, false}}, B},
        {"ab{!n!}cd ef", {{"abcd", B, false, false}, {"ef", B, true, false}}, B}, // mid-word: no new line
        // Behind a blank while a style is on, the blank stays first: no new line.
        {"{!i!}a {!n!}b{!e!}", {{"a", kStyleItalic, false, false}, {" b", kStyleItalic, false, false}}, B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CFormatStyleState state;
        const auto words = state.ApplyText(c.text);
        ASSERT_EQ(c.words.size(), words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(c.words[i].text, words[i].strText) << i;
            EXPECT_EQ(c.words[i].style, words[i].nStyle) << i;
            EXPECT_EQ(c.words[i].space, words[i].bPlainSpace) << i;
            EXPECT_EQ(c.words[i].newLine, words[i].bNewLine) << i;
        }
        EXPECT_EQ(c.styleAfter, state.GetStyle());
    }
}

TEST(FormatWords, StyleCarriesOverToTheNextText)
{
    CFormatStyleState state;
    state.ApplyText("{!i!}open");
    const auto words = state.ApplyText("next{!e!} plain");
    EXPECT_EQ(kStyleItalic, words[0].nStyle);
    EXPECT_EQ(kStyleBase, words[1].nStyle);
    state.ApplyText("{!b!}again");
    state.Reset();
    EXPECT_EQ(kStyleBase, state.GetStyle());
}

TEST(FormatWords, FormatCodeLetters)
{
    struct Case { const char* word; int style; } cases[] = {
        {"{!b!}", kStyleBold}, {"{!i!}", kStyleItalic}, {"{!u!}", kStyleUnderline}, {"{!s!}", kStyleSubscript},
        {"{!p!}", kStyleSuperscript}, {"{!n!}", kStyleBase}, {"{!B!}", kStyleBase}, {"{!", kStyleBase},
    };
    for (const auto& c : cases) EXPECT_EQ(c.style, GetFormatCode(c.word)) << c.word;

    // The letter after the first "{!" wherever it is; anything else gives
    // the base style of the place printed (3 for instructions).
    struct Other { const char* text; int style; } others[] = {
        {"ab{!i!}cd{!b!}", kStyleItalic}, {"{!q!}", 3}, {"{!n!}", 3}, {"plain", 3}, {"", 3},
    };
    for (const auto& c : others) EXPECT_EQ(c.style, GetFormatCode(c.text, 3)) << c.text;
}

// Instructions print with their own font as the base style: an end code or
// an unknown code returns to it, not to the normal font.
TEST(FormatWords, BaseStyleOfThePlacePrinted)
{
    const int kInstr = 3;
    CFormatStyleState state(kInstr);
    const auto words = state.ApplyText("{!i!}Read{!e!} all {!q!}x {!b!}carefully");
    const int styles[] = {kStyleItalic, kInstr, kInstr, kStyleBold};
    const bool spaces[] = {false, true, true, true};
    ASSERT_EQ(4u, words.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(styles[i], words[i].nStyle) << i;
        EXPECT_EQ(spaces[i], words[i].bPlainSpace) << i;
    }
    EXPECT_TRUE(words[0].bClosing);
    EXPECT_EQ(kStyleBold, state.GetStyle());
    state.Reset();
    EXPECT_EQ(kInstr, state.GetStyle());
    state.SetBaseStyle(kStyleBase);
    EXPECT_EQ(kStyleBase, state.ApplyText("{!e!}x {!q!}y").back().nStyle);
}

TEST(FormatCodes, CodesInsideWordsAreFoundAndMended)
{
    const struct {
        std::string text;
        std::vector<size_t> inside;
    } cases[] = {
        {"H{!s!}2{!e!}O", {1}},
        {"H{!e!}{!s!}2{!e!}O", {}},
        {"{!b!}bold{!e!} plain", {}},
        {"a {!i!}word{!e!}", {}},
        {"10{!p!}th and CO{!s!}2", {2, 16}},
        {"word{!b!}more", {4}},
        {"abc{!n!}def", {3}},
        {"{!b!}{!i!}both", {5}},
        {"the end{!e!}", {}},
        {"{~pic.bmp:;100~}{!b!}Bold", {}},
        {"{! not a code", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.inside, FindCodesInsideWords(c.text));
        // The mend makes every such code open a word of its own.
        std::string mended = c.text;
        for (auto it = c.inside.rbegin(); it != c.inside.rend(); ++it) mended = EndCodeBefore(mended, *it);
        EXPECT_TRUE(FindCodesInsideWords(mended).empty()) << mended;
    }
    EXPECT_EQ("H{!e!}{!s!}2{!e!}O", EndCodeBefore("H{!s!}2{!e!}O", 1));
}
