// Move, Scramble and Get Questions without their dialogs: the button rules
// of the Move list, the scrambled order for a fixed clock, the list lines,
// and taking questions over from another test.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <tuple>

#include "TestSupport.h"
#include "core/sections/CMoveList.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/QuestionEntries.h"
#include "core/sections/QuestionOrder.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/GetQuestions.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

// Reads count records from bytes laid out as in a section file, then clears the modified flag so
// that a later IsModified() reflects only the call under test.
std::unique_ptr<CQdSectionDoc> DocOf(SectionType type, const std::string& bytes, int count)
{
    auto doc = CreateSectionDoc(type);
    doc->AppendFromSectionFile(bytes, count);
    doc->SetModifiedFlag(false);
    return doc;
}

// Essay questions "Q1" ... with answers "A1" ...
std::unique_ptr<CQdSectionDoc> EssayDoc(int n)
{
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "Q" + std::to_string(i) + "\r\nA" + std::to_string(i) + "\r\n";
    return DocOf(kEssay, bytes, n);
}

std::vector<std::string> Questions(CQdSectionDoc& doc)
{
    std::vector<std::string> texts;
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;) texts.push_back(doc.GetNextQuestion(pos)->GetQuestionText());
    return texts;
}

// Gives the selected positions in ascending order; they are places in the list as it now stands,
// not the entries' original numbers.
std::vector<int> Selected(const CMoveList& list)
{
    std::vector<int> selected;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.IsSelected(i)) selected.push_back(i);
    return selected;
}

// Lines are named after their starting places, so a line's text can be checked against Order()
// after a move.
CMoveList ListOf(int count, const std::vector<int>& selected)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    CMoveList list(lines);
    for (int s : selected) list.SetSelected(s, true);
    return list;
}

const char* NameOf(MoveButton b)
{
    switch (b) {
    case MoveButton::kUp: return "up";
    case MoveButton::kDown: return "down";
    case MoveButton::kTop: return "top";
    case MoveButton::kBottom: return "bottom";
    }
    return "";
}

} // namespace

// Order() lists, for each place, the entry's original index. With 2 and 3 selected, Up gives 0 2 3
// 1 4 5: entry 1 goes from place 1 to place 3 and the selection now stands at 1 and 2. Every row
// starts from a new list, so the presses do not build on one another.
TEST(MoveList, EachButtonOnSelectionsAtTheTopBottomAndMiddle)
{
    // Six entries 0 .. 5; the order after one press and where the
    // selection then stands.
    struct Case {
        std::vector<int> selected;
        MoveButton button;
        std::vector<int> order;
        std::vector<int> selectedAfter;
    } const cases[] = {
        // A block in the middle moves as a whole; the entry it passes goes round it.
        {{2, 3}, MoveButton::kUp, {0, 2, 3, 1, 4, 5}, {1, 2}},
        {{2, 3}, MoveButton::kDown, {0, 1, 4, 2, 3, 5}, {3, 4}},
        // Stacked against the edge: the first stays, the next swaps with it.
        {{0, 1}, MoveButton::kUp, {1, 0, 2, 3, 4, 5}, {0, 1}},
        {{4, 5}, MoveButton::kDown, {0, 1, 2, 3, 5, 4}, {4, 5}},
        {{0}, MoveButton::kUp, {0, 1, 2, 3, 4, 5}, {0}},
        {{5}, MoveButton::kDown, {0, 1, 2, 3, 4, 5}, {5}},
        // Apart from each other: each moves by one, the others keep theirs.
        {{1, 3}, MoveButton::kUp, {1, 0, 3, 2, 4, 5}, {0, 2}},
        {{0, 2, 4}, MoveButton::kDown, {1, 0, 3, 2, 5, 4}, {1, 3, 5}},
        // Top and bottom gather the selection in its present order.
        {{1, 4}, MoveButton::kTop, {1, 4, 0, 2, 3, 5}, {0, 1}},
        {{1, 4}, MoveButton::kBottom, {0, 2, 3, 5, 1, 4}, {4, 5}},
        {{0, 1}, MoveButton::kTop, {0, 1, 2, 3, 4, 5}, {0, 1}},
        {{4, 5}, MoveButton::kBottom, {0, 1, 2, 3, 4, 5}, {4, 5}},
        {{0, 5}, MoveButton::kTop, {0, 5, 1, 2, 3, 4}, {0, 1}},
        {{0, 5}, MoveButton::kBottom, {1, 2, 3, 4, 0, 5}, {4, 5}},
        {{3}, MoveButton::kTop, {3, 0, 1, 2, 4, 5}, {0}},
        {{3}, MoveButton::kBottom, {0, 1, 2, 4, 5, 3}, {5}},
    };
    for (const Case& c : cases) {
        RecordingPrompter prompter;
        CMoveList list = ListOf(6, c.selected);
        // Press returns true even when nothing can move, as with entry 0 and Up; true means the
        // press was accepted, not that the order changed.
        EXPECT_TRUE(list.Press(c.button));
        const std::string what = NameOf(c.button) + std::string(" from ") + std::to_string(c.selected.front());
        EXPECT_EQ(list.Order(), c.order) << what;
        EXPECT_EQ(Selected(list), c.selectedAfter) << what;
        // Each line goes with its position.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(list.GetLine(i), "line " + std::to_string(c.order[size_t(i)])) << what;
        EXPECT_TRUE(prompter.messages.empty()) << what;
    }
}

// Two limits of a press: with nothing selected in a list that has entries it is refused with a
// message, and a large selection is handled only up to its first 200 entries.
TEST(MoveList, NothingSelectedAndMoreThanTwoHundred)
{
    RecordingPrompter prompter;
    CMoveList list = ListOf(4, {});
    for (MoveButton b : {MoveButton::kUp, MoveButton::kDown, MoveButton::kTop, MoveButton::kBottom})
        EXPECT_FALSE(list.Press(b));
    EXPECT_EQ(list.Order(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[0].text, "You must select at least one question");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Exclamation);

    // An empty list has nothing to select and says nothing.
    prompter.Clear();
    CMoveList empty({});
    EXPECT_TRUE(empty.Press(MoveButton::kUp));
    EXPECT_TRUE(prompter.messages.empty());

    // All 250 selected: one press takes the first 200; the rest stay
    // selected where they are.
    std::vector<int> all(250);
    std::iota(all.begin(), all.end(), 0);
    CMoveList many = ListOf(250, all);
    EXPECT_TRUE(many.Press(MoveButton::kBottom));
    // Entries 200 to 249 close up to places 0 to 49 and the first 200 follow at places 50 to 249,
    // still in their own order.
    std::vector<int> expected(all.begin() + 200, all.end());
    expected.insert(expected.end(), all.begin(), all.begin() + 200);
    EXPECT_EQ(many.Order(), expected);
    EXPECT_EQ(Selected(many), all);
}

TEST(QuestionEntries, GroupHeadersStandUnnumberedWithTheirChoices)
{
    const std::string longText(320, 'x');
    // A Group Answer record takes seven lines: the question, five choices and the number of the
    // correct one, counted from 0. The first header's fourth choice, X, has one character and is
    // left out of its entry text.
    auto doc = DocOf(kGroupAnswer,
                     "[~ANSWER~]\r\nProducer\r\nConsumer\r\n\r\nX\r\n\r\n0\r\n"
                     "Grass\r\n\r\n\r\n\r\n\r\n\r\n0\r\n"
                     "Rabbit\r\n\r\n\r\n\r\n\r\n\r\n1\r\n"
                     "[~ANSWER~]\r\nA\r\n\r\n\r\n\r\n\r\n0\r\n" +
                         longText + "\r\n\r\n\r\n\r\n\r\n\r\n0\r\n",
                     5);
    const std::vector<std::string> texts = QuestionEntryTexts(*doc);
    const std::vector<std::string> expectedTexts = {
        "ANSWERS:    A) Producer    B) Consumer", "Grass", "Rabbit",
        // No choice longer than one character: the header's word alone.
        "ANSWERS:", std::string(300, 'x')};
    EXPECT_EQ(texts, expectedTexts);
    // Numbers are given from the texts alone. A header that lists choices takes no number and does
    // not advance the count, so Grass is 1; a bare "ANSWERS:" is numbered like a question and
    // takes 3. Numbers are padded to three places.
    const std::vector<std::string> expectedLines = {"ANSWERS:    A) Producer    B) Consumer", "  1. Grass", "  2. Rabbit",
                                                    "  3. ANSWERS:", "  4. " + std::string(300, 'x')};
    EXPECT_EQ(NumberedEntryLines(texts), expectedLines);

    // Elsewhere the marker is only text, and numbers pass 999 unpadded.
    auto essay = DocOf(kEssay, "[~ANSWER~]\r\n\r\n", 1);
    EXPECT_EQ(QuestionEntryTexts(*essay), std::vector<std::string>{"[~ANSWER~]"});
    std::vector<std::string> thousand(1000, "q");
    EXPECT_EQ(NumberedEntryLines(thousand).back(), "1000. q");
    EXPECT_EQ(LimitSelection({5, 1, 3}), (std::vector<int>{1, 3, 5}));
}

// An order is valid only if it names each record exactly once. The four bad ones are too short,
// name 2 twice, go past the last index 3, and go below 0; since they leave the questions and the
// modified flag untouched, the check must come before the first move.
TEST(QuestionOrder, ApplyPutsEveryRecordInItsPlaceOrNothing)
{
    auto doc = EssayDoc(4);
    for (const std::vector<int>& bad :
         {std::vector<int>{0, 1, 2}, std::vector<int>{0, 1, 2, 2}, std::vector<int>{0, 1, 2, 4}, std::vector<int>{-1, 1, 2, 3}}) {
        EXPECT_FALSE(ApplyQuestionOrder(*doc, bad));
        EXPECT_EQ(Questions(*doc), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4"}));
        EXPECT_FALSE(doc->IsModified());
    }
    // The number at place i is the old index of the record that goes there, so 2 at place 0 brings
    // Q3 to the front.
    EXPECT_TRUE(ApplyQuestionOrder(*doc, {2, 0, 3, 1}));
    EXPECT_EQ(Questions(*doc), (std::vector<std::string>{"Q3", "Q1", "Q4", "Q2"}));
    // The whole record moves, answer and all.
    EXPECT_EQ(doc->GetQuestionAt(doc->FindIndex(0))->GetAnswerText(), "A3");
    EXPECT_TRUE(doc->IsModified());
}

// The generator must stay exactly as it is for these orders to hold. With 5 questions and seed 0
// the draws are 38, 7719, 21238, 2437 and 8855; draw % 4 + 1 gives partners 3, 4, 3, 2 and 4 for
// places 0 to 4. The order goes 3 1 2 0 4, then 3 4 2 0 1, 3 4 0 2 1, 3 4 2 0 1, and the last
// trade is place 4 with itself.
TEST(QuestionOrder, ScrambleOrderForFixedSeeds)
{
    // Worked out from the generator by hand: state * 214013 + 2531011,
    // bits 16 to 30; place i trades with draw % (n - 1) + 1.
    struct Case {
        // One question would make n - 1 zero and the remainder undefined, so counts 0 and 1 must
        // return without drawing. With 2 questions the partner is always place 1, so any seed
        // gives 1 0.
        int count;
        uint32_t seed;
        std::vector<int> order;
    } const cases[] = {
        {2, 0, {1, 0}}, {2, 12345, {1, 0}}, {5, 0, {3, 4, 2, 0, 1}}, {5, 1, {2, 0, 1, 4, 3}},
        {7, 4464, {1, 6, 0, 5, 3, 4, 2}}, {1, 7, {0}}, {0, 7, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrambleOrder(c.count, c.seed), c.order) << c.count << " " << c.seed;
    // Only the low 16 bits of the clock seed it.
    EXPECT_EQ(ScrambleSeed(70000), 4464u);
    EXPECT_EQ(ScrambleSeed(0x12345), 0x2345u);
    // Whatever the seed, the first question never stays first.
    for (uint32_t seed = 0; seed < 500; ++seed) {
        // Place 0 trades first, with a partner from 1 to 5, and no later trade involves place 0,
        // so entry 0 can never come back to it.
        const std::vector<int> order = ScrambleOrder(6, seed);
        EXPECT_NE(order[0], 0) << seed;
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 6u) << seed;
    }
}

TEST(QuestionOrder, ScrambleAsksCommitsThenReorders)
{
    CFixedClock clock(70000); // seed 4464
    RecordingPrompter prompter;
    int commits = 0;
    auto commit = [&commits] { ++commits; };

    auto one = EssayDoc(1);
    EXPECT_FALSE(ScrambleQuestions(*one, commit));
    EXPECT_TRUE(prompter.messages.empty());

    auto doc = EssayDoc(7);
    doc->SetClock(clock);
    prompter.script = {MsgAnswer::No};
    EXPECT_FALSE(ScrambleQuestions(*doc, commit));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Scramble the questions?");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(prompter.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(commits, 0);
    EXPECT_FALSE(doc->IsModified());

    // The edits are committed while the records still stand in their places.
    auto commitEdit = [&] {
        ++commits;
        // The edit goes to index 0. If the commit ran after the reordering, index 0 would hold Q2
        // and that record would be overwritten.
        doc->SetQuestionFields(doc->GetQuestionAt(doc->FindIndex(0)), QuestionFields::Text("Q1 edited", "A1"));
    };
    EXPECT_TRUE(ScrambleQuestions(*doc, commitEdit));
    EXPECT_EQ(commits, 1);
    // Order 1 6 0 5 3 4 2, as in the table of fixed seeds for 7 questions and seed 4464; the
    // edited Q1 lands in the third place.
    EXPECT_EQ(Questions(*doc), (std::vector<std::string>{"Q2", "Q7", "Q1 edited", "Q6", "Q4", "Q5", "Q3"}));
    EXPECT_TRUE(doc->IsModified());
}

namespace {

// A saved test OTHER in its own directory: sections given as (type, count,
// title, file bytes).
struct COtherTest {
    CTempDir dir;
    std::string idxPath;
    COtherTest(const std::vector<std::tuple<SectionType, int, std::string, std::string>>& sections)
    {
        CQdIdxDoc doc;
        doc.OnNewDocument();
        doc.SetNameAndDirectory("OTHER", dir.Dir());
        int n = 0;
        for (const auto& [type, count, title, bytes] : sections) {
            char ext[16];
            // Sections are numbered from 1 in the order given, so the first is written to
            // OTHER.001 and the fourth to OTHER.004.
            std::snprintf(ext, sizeof ext, ".%03d", ++n);
            WriteBytes(dir / (std::string("OTHER") + ext), bytes);
            doc.AddSection(type, count, title, ext);
        }
        idxPath = dir / "OTHER.idx";
        doc.OnSaveDocument(idxPath);
    }
    // Every file of the test and its bytes.
    std::map<std::string, std::string> Files() const
    {
        // Keyed by name, so comparing two snapshots shows added and removed files as well as
        // changed bytes.
        std::map<std::string, std::string> files;
        for (const std::string& name : AllNames(dir.Dir())) files[name] = ReadBytes(dir / name);
        return files;
    }
};

} // namespace

TEST(GetQuestions, SectionListOffersOnlyTheWindowsTypeAndReadsNothingElse)
{
    RecordingPrompter prompter;
    // Unit 2 is entered with 12 questions although its bytes hold one record, so the 12 in its
    // list line can come only from the index, not from the section file.
    COtherTest other({{kTrueFalse, 2, "Facts", "Sun is a star\r\n1\r\nIce is hot\r\n0\r\n"},
                      {kEssay, 12, "Unit 2", "E\r\n\r\n"},
                      {kTrueFalse, 0, "Empty", ""},
                      {kTrueFalse, 1, "More", "Bats fly\r\n1\r\n"}});
    const auto before = other.Files();

    auto test = ReadOtherTest(other.idxPath);
    ASSERT_TRUE(test);
    std::vector<std::string> lines;
    for (const CQdSection* s : SectionsOfType(*test, kEssay)) lines.push_back(SectionChoiceLine(*s));
    EXPECT_EQ(lines, std::vector<std::string>{"Essay - Unit 2(12)"});
    lines.clear();
    for (const CQdSection* s : SectionsOfType(*test, kTrueFalse)) lines.push_back(SectionChoiceLine(*s));
    EXPECT_EQ(lines, (std::vector<std::string>{"True/False - Facts(2)", "True/False - Empty(0)", "True/False - More(1)"}));
    EXPECT_TRUE(SectionsOfType(*test, kMatching).empty());

    // The line counts among the listed ones only: line 2 is OTHER.004.
    auto source = ReadChosenSection(*test, kTrueFalse, 2);
    ASSERT_TRUE(source);
    EXPECT_EQ(Questions(*source), std::vector<std::string>{"Bats fly"});
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(ReadChosenSection(*test, kTrueFalse, 1));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Empty section");
    EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Information);

    EXPECT_EQ(QuestionsTypeWord(kTrueFalse), "Tf");
    EXPECT_EQ(QuestionsTypeWord(kIdentification), "Ident");
    EXPECT_EQ(QuestionsTypeWord(kGroupAnswer), "Group Answer");

    // Released before the comparison, so anything written while closing the other test would show
    // as a difference.
    source.reset();
    test.reset();
    EXPECT_EQ(other.Files(), before);
}

// Duplicates are found by question text without regard to letter case, against the target as it
// grows. In the first row the SUN matches the target's own question, while BATS FLY matches Bats
// fly, which this same call has just added; two of four are skipped. Without the check all four
// are appended.
TEST(GetQuestions, DuplicatesAndTrueFalseLetters)
{
    // Source: a true duplicate in other letter case, a false statement, a
    // true one, and the true one again.
    const std::string sourceBytes = "the SUN is a star\r\n1\r\nIce is hot\r\n0\r\nBats fly\r\n1\r\nBATS FLY\r\n1\r\n";
    struct Case {
        bool checkDup;
        std::vector<int> selected;
        std::vector<std::string> questions;
        std::vector<bool> truth;
        bool duplicates;
    } const cases[] = {
        {true, {0, 1, 2, 3}, {"The sun is a star", "Ice is hot", "Bats fly"}, {true, false, true}, true},
        {false, {0, 1, 2, 3}, {"The sun is a star", "the SUN is a star", "Ice is hot", "Bats fly", "BATS FLY"},
         {true, true, false, true, true}, false},
        {true, {1, 2}, {"The sun is a star", "Ice is hot", "Bats fly"}, {true, false, true}, false},
        {true, {}, {"The sun is a star"}, {true}, false},
    };
    for (const Case& c : cases) {
        RecordingPrompter prompter;
        auto target = DocOf(kTrueFalse, "The sun is a star\r\n1\r\n", 1);
        auto source = DocOf(kTrueFalse, sourceBytes, 4);
        const GetQuestionsResult result = AppendChosenQuestions(*target, *source, c.selected, c.checkDup);
        EXPECT_EQ(Questions(*target), c.questions);
        std::vector<bool> truth;
        for (CQuestionPos pos = target->GetFirstQuestionPosition(); pos;) truth.push_back(target->GetNextQuestion(pos)->IsTrue());
        EXPECT_EQ(truth, c.truth);
        EXPECT_EQ(result.nAppended, int(c.questions.size()) - 1);
        EXPECT_EQ(result.bDuplicates, c.duplicates);
        // What is written back says true as "1" and false as "0".
        if (c.questions.size() > 2) {
            EXPECT_NE(target->FormatSectionFile().find("Ice is hot\r\n0\r\n"), std::string::npos);
        }
        ReportSkippedDuplicates(result);
        const std::vector<std::string> expected =
            c.duplicates ? std::vector<std::string>{"One or more duplicate questions were selected. The duplicates were not added."}
                         : std::vector<std::string>{};
        EXPECT_EQ(prompter.Texts(), expected);
    }
}

// Only member questions are compared. [~answer~] differs from the target's header in case alone,
// yet it is appended; ice matches Ice and is skipped; Steam is new. Skipping the header would put
// Steam under the Solid and Liquid group instead of its own.
TEST(GetQuestions, AnswerGroupHeadersAreNeverDuplicates)
{
    RecordingPrompter prompter;
    const std::string header = "[~ANSWER~]\r\nSolid\r\nLiquid\r\n\r\n\r\n\r\n0\r\n";
    auto target = DocOf(kGroupAnswer, header + "Ice\r\n\r\n\r\n\r\n\r\n\r\n0\r\n", 2);
    auto source = DocOf(kGroupAnswer, "[~answer~]\r\nGas\r\n\r\n\r\n\r\n\r\n0\r\nice\r\n\r\n\r\n\r\n\r\n\r\n0\r\nSteam\r\n\r\n\r\n\r\n\r\n\r\n0\r\n", 3);
    const GetQuestionsResult result = AppendChosenQuestions(*target, *source, {0, 1, 2}, true);
    EXPECT_EQ(Questions(*target), (std::vector<std::string>{"[~ANSWER~]", "Ice", "[~answer~]", "Steam"}));
    EXPECT_EQ(target->GetQuestionAt(target->FindIndex(2))->GetChoice(0), "Gas");
    EXPECT_EQ(result.nAppended, 2);
    EXPECT_TRUE(result.bDuplicates);
}
