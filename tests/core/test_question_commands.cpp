#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/exchange/QuestionImport.h"
#include "core/sections/AnswerExchange.h"
#include "core/sections/CGroupDoc.h"
#include "core/sections/ChoiceText.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sections/SectionFormInfo.h"
#include "core/testindex/GetQuestions.h"
#include "core/sections/CQuestionCommands.h"
#include "core/sections/CQuestionFind.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/QuestionLimit.h"

#include "NumberedSection.h"

namespace {

std::unique_ptr<CQdSectionDoc> Section(SectionType type, int count) { return NumberedSection(type, count); }

// The question texts in section order, "-" for an empty one.
std::string Questions(CQdSectionDoc& doc)
{
    std::string s;
    CQuestionPos pos = doc.GetFirstQuestionPosition();
    while (pos) {
        const std::string& q = doc.GetNextQuestion(pos)->GetQuestionText();
        s += (s.empty() ? "" : " ") + (q.empty() ? std::string("-") : q);
    }
    return s;
}

const QuestionFields& Record(CQdSectionDoc& doc, int number)
{
    return doc.GetQuestionAt(doc.FindIndex(number - 1))->Fields();
}

} // namespace

// The current row is the row of the focused field; a Matching answer field
// (3 to 5) stands for its row.
TEST(QuestionCommands, CurrentRowAndQuestion)
{
    struct Case {
        SectionType type;
        int first, focus;
        int row, question;
    } const cases[] = {
        {kEssay, 1, 0, 0, 1},    {kEssay, 4, 2, 2, 6},    {kMultipleChoice, 3, 1, 1, 4},
        {kMatching, 1, 3, 0, 1}, {kMatching, 2, 5, 2, 4}, {kMatching, 2, 1, 1, 3},
    };
    for (const Case& c : cases) {
        auto doc = Section(c.type, 8);
        CSectionPage page = PageAt(c.type, c.first, c.focus);
        CQuestionCommands commands(*doc, page);
        EXPECT_EQ(commands.CurrentRow(), c.row) << c.type << " focus " << c.focus;
        EXPECT_EQ(commands.CurrentQuestion(), c.question) << c.type << " focus " << c.focus;
    }
}

// Where the new question goes, where the page stands afterwards and which
// row takes the focus.
TEST(QuestionCommands, InsertPlacesTheNewQuestion)
{
    struct Case {
        const char* what;
        SectionType type;
        int count, first, focus;
        NewQuestionKind kind;
        const char* order; // questions afterwards
        int first2, focusRow;
    } const cases[] = {
        {"after the first row", kEssay, 5, 1, 0, NewQuestionKind::kQuestion, "Q1 - Q2 Q3 Q4 Q5", 1, 1},
        {"after the middle row", kEssay, 5, 1, 1, NewQuestionKind::kQuestion, "Q1 Q2 - Q3 Q4 Q5", 1, 2},
        // The last row of a full page: the page moves down one and the new
        // question is again in the last row.
        {"after the last row", kEssay, 5, 1, 2, NewQuestionKind::kQuestion, "Q1 Q2 Q3 - Q4 Q5", 2, 2},
        {"after the last question", kEssay, 5, 3, 2, NewQuestionKind::kQuestion, "Q1 Q2 Q3 Q4 Q5 -", 4, 2},
        {"two rows", kMultipleChoice, 3, 2, 1, NewQuestionKind::kQuestion, "Q1 Q2 Q3 -", 3, 1},
        {"Matching answer field, last row", kMatching, 4, 1, 5, NewQuestionKind::kQuestion, "Q1 Q2 Q3 - Q4", 2, 2},
        {"Matching answer field, first row", kMatching, 4, 1, 3, NewQuestionKind::kQuestion, "Q1 - Q2 Q3 Q4", 1, 1},
        {"empty section", kEssay, 0, 1, 0, NewQuestionKind::kQuestion, "-", 1, 0},
        // Deleting the last questions left the page empty: the new one is
        // appended and stands in the first row.
        {"page past the end", kIdentification, 4, 5, 0, NewQuestionKind::kQuestion, "Q1 Q2 Q3 Q4 -", 5, 0},
        {"header in an empty section", kGroupAnswer, 0, 1, 0, NewQuestionKind::kAnswerGroup, "[~ANSWER~]", 1, 0},
        {"header after a member", kGroupAnswer, 3, 1, 1, NewQuestionKind::kAnswerGroup, "[~ANSWER~] Q2 [~ANSWER~] Q3", 1,
         2},
        {"member after a header", kGroupAnswer, 3, 1, 0, NewQuestionKind::kQuestion, "[~ANSWER~] - Q2 Q3", 1, 1},
    };
    for (const Case& c : cases) {
        RecordingPrompter prompter;
        auto doc = Section(c.type, c.count);
        CSectionPage page = PageAt(c.type, c.first, c.focus);
        const auto result = CQuestionCommands(*doc, page).InsertQuestion(c.kind);
        EXPECT_TRUE(result.bInserted) << c.what;
        EXPECT_EQ(Questions(*doc), c.order) << c.what;
        EXPECT_EQ(page.First(), c.first2) << c.what;
        EXPECT_EQ(result.nFocusRow, c.focusRow) << c.what;
        EXPECT_TRUE(doc->IsModified()) << c.what;
        EXPECT_TRUE(prompter.messages.empty()) << c.what;
    }
}

// The new record of each type, inserted after a question or appended to
// an empty section, with the clock at 0x1234ABCD.
TEST(QuestionCommands, NewRecordOfEachType)
{
    const CFixedClock clock(0x1234ABCD);
    const int seed = static_cast<int16_t>(0xABCD);
    using Choices = std::array<std::string, 5>;
    struct Case {
        SectionType type;
        NewQuestionKind kind;
        QuestionFields inserted, appended;
    } const cases[] = {
        {kEssay, NewQuestionKind::kQuestion, {}, {}},
        {kIdentification, NewQuestionKind::kQuestion, {}, {}},
        {kMultipleChoice, NewQuestionKind::kQuestion, {}, {}},
        {kMatching, NewQuestionKind::kQuestion, QuestionFields::Match("", "", seed),
         QuestionFields::Match("", "", seed)},
        // True however it is made: after a question or appended.
        {kTrueFalse, NewQuestionKind::kQuestion, QuestionFields::Text("", "1 "), QuestionFields::Text("", "1 ")},
        {kGroupAnswer, NewQuestionKind::kAnswerGroup, QuestionFields::Choices("[~ANSWER~]", Choices{}, 0),
         QuestionFields::Choices("[~ANSWER~]", Choices{}, 0)},
    };
    for (const Case& c : cases) {
        auto doc = Section(c.type, 2);
        doc->SetClock(clock);
        CSectionPage page = PageAt(c.type, 1, 0);
        ASSERT_TRUE(CQuestionCommands(*doc, page).InsertQuestion(c.kind).bInserted);
        EXPECT_EQ(Record(*doc, 2), c.inserted) << c.type << " inserted";

        auto empty = Section(c.type, 0);
        empty->SetClock(clock);
        CSectionPage emptyPage = PageAt(c.type, 1, 0);
        ASSERT_TRUE(CQuestionCommands(*empty, emptyPage).InsertQuestion(c.kind).bInserted);
        EXPECT_EQ(Record(*empty, 1), c.appended) << c.type << " appended";
    }
    // A Group Answer member is an empty question with correct letter A.
    auto group = Section(kGroupAnswer, 2);
    CSectionPage page = PageAt(kGroupAnswer, 1, 1);
    ASSERT_TRUE(CQuestionCommands(*group, page).InsertQuestion(NewQuestionKind::kQuestion).bInserted);
    EXPECT_EQ(Record(*group, 3), QuestionFields());
}

TEST(QuestionCommands, InsertRefusals)
{
    // A member question needs a header before it.
    {
        RecordingPrompter prompter;
        auto doc = Section(kGroupAnswer, 0);
        CSectionPage page = PageAt(kGroupAnswer, 1, 0);
        EXPECT_FALSE(CQuestionCommands(*doc, page).InsertQuestion(NewQuestionKind::kQuestion).bInserted);
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"The first item must be an Answer Group"});
        EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(doc->GetQuestionCount(), 0);
        EXPECT_FALSE(doc->IsModified());
    }
    // Headers belong to Group Answer sections only.
    {
        RecordingPrompter prompter;
        auto doc = Section(kEssay, 2);
        CSectionPage page = PageAt(kEssay, 1, 0);
        EXPECT_FALSE(CQuestionCommands(*doc, page).InsertQuestion(NewQuestionKind::kAnswerGroup).bInserted);
        EXPECT_EQ(Questions(*doc), "Q1 Q2");
    }
    // A full section: the limit's message, and the page stays.
    for (int focus : {0, 2}) {
        RecordingPrompter prompter;
        auto doc = Section(kEssay, 0);
        doc->AppendFromSectionFile("", kMaxQuestions);
        CSectionPage page = PageAt(kEssay, 1, focus);
        EXPECT_FALSE(CQuestionCommands(*doc, page).InsertQuestion(NewQuestionKind::kQuestion).bInserted);
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{TooManyQuestionsMessage(kMaxQuestions, 1)});
        EXPECT_EQ(doc->GetQuestionCount(), kMaxQuestions);
        EXPECT_EQ(page.First(), 1);
    }
}

// Delete removes the current question; the page never moves.
TEST(QuestionCommands, DeleteRemovesTheCurrentQuestion)
{
    struct Case {
        const char* what;
        SectionType type;
        int count, first, focus;
        bool deleted;
        const char* order;
    } const cases[] = {
        {"middle row", kEssay, 5, 1, 1, true, "Q1 Q3 Q4 Q5"},
        {"last question at the end of the page", kEssay, 5, 3, 2, true, "Q1 Q2 Q3 Q4"},
        {"Matching answer field of row 0", kMatching, 3, 1, 3, true, "Q2 Q3"},
        {"two rows", kMultipleChoice, 3, 2, 1, true, "Q1 Q2"},
        {"a header", kGroupAnswer, 3, 1, 0, true, "Q2 Q3"},
        {"an empty row", kEssay, 4, 5, 0, false, "Q1 Q2 Q3 Q4"},
        {"an empty section", kTrueFalse, 0, 1, 0, false, ""},
    };
    for (const Case& c : cases) {
        auto doc = Section(c.type, c.count);
        CSectionPage page = PageAt(c.type, c.first, c.focus);
        EXPECT_EQ(CQuestionCommands(*doc, page).DeleteQuestion(), c.deleted) << c.what;
        EXPECT_EQ(Questions(*doc), c.order) << c.what;
        EXPECT_EQ(page.First(), c.first) << c.what;
        EXPECT_EQ(doc->IsModified(), c.deleted) << c.what;
    }
}

// Group Choices is offered on a header row only; it edits the current
// record, or the last one when the current row is past the end.
TEST(QuestionCommands, GroupChoices)
{
    auto doc = Section(kGroupAnswer, 0);
    doc->AppendQuestion(QuestionFields::Choices("[~ANSWER~]", {"Producer", "Consumer", "", "", ""}, 3));
    doc->AppendQuestion(QuestionFields::Choices("Grass", {}, 0));
    doc->AppendQuestion(QuestionFields::Choices("[~ANSWER~]More", {"Solid", "", "", "", ""}, 0));
    doc->AppendQuestion(QuestionFields::Choices("Ice", {}, 0));
    struct Case {
        int first, focus;
        bool enabled;
        int record;
    } const cases[] = {
        {1, 0, true, 1}, {1, 1, false, 2}, {1, 2, true, 3}, {2, 1, true, 3}, {3, 2, false, 4}, {4, 1, false, 4},
    };
    for (const Case& c : cases) {
        CSectionPage page = PageAt(kGroupAnswer, c.first, c.focus);
        CQuestionCommands commands(*doc, page);
        EXPECT_EQ(commands.CanEditGroupChoices(), c.enabled) << c.first << "+" << c.focus;
        EXPECT_EQ(commands.GroupChoicesRecord(), doc->GetQuestionAt(doc->FindIndex(c.record - 1)))
            << c.first << "+" << c.focus;
    }
    // Only the choices change; one-character choices keep a blank to print.
    doc->SetModifiedFlag(false);
    CSectionPage page = PageAt(kGroupAnswer, 1, 0);
    CQuestionCommands commands(*doc, page);
    commands.StoreGroupChoices(commands.GroupChoicesRecord(), {"a", "b", "c", "d", "e"});
    EXPECT_EQ(Record(*doc, 1), QuestionFields::Choices("[~ANSWER~]", {"a ", "b ", "c ", "d ", "e "}, 3));
    EXPECT_TRUE(doc->IsModified());

    auto empty = Section(kGroupAnswer, 0);
    CSectionPage emptyPage = PageAt(kGroupAnswer, 1, 0);
    EXPECT_FALSE(CQuestionCommands(*empty, emptyPage).CanEditGroupChoices());
    EXPECT_EQ(CQuestionCommands(*empty, emptyPage).GroupChoicesRecord(), nullptr);
}

TEST(QuestionCommands, NewLineInEssayAndIdentificationOnly)
{
    for (SectionType type : kAllSectionTypes)
        EXPECT_EQ(OffersNewLine(type), type == kEssay || type == kIdentification) << type;
}

// Which texts each type searches: exact substrings, case and codes included.
TEST(QuestionFind, TextsEachTypeSearches)
{
    struct Case {
        SectionType type;
        QuestionFields fields;
        const char* text;
        bool found;
    } const cases[] = {
        {kEssay, QuestionFields::Text("Name the river", "Nile"), "river", true},
        {kEssay, QuestionFields::Text("Name the river", "Nile"), "Nil", true},
        {kEssay, QuestionFields::Text("Name the river", "Nile"), "River", false},
        {kEssay, QuestionFields::Text("the {!b!}river{!e!}", ""), "{!b!}ri", true},
        {kIdentification, QuestionFields::Text("", "mitochondria"), "chon", true},
        {kMatching, QuestionFields::Match("Left", "Right", 4), "Right", true},
        {kMatching, QuestionFields::Match("Left", "Right", 4), "4", false},
        {kMultipleChoice, QuestionFields::Choices("Q", {"", "", "", "", "Echo"}, 2), "Echo", true},
        {kMultipleChoice, QuestionFields::Choices("Q", {"", "", "", "", ""}, 2), "2", false},
        {kGroupAnswer, QuestionFields::Choices("[~ANSWER~]", {"Solid", "", "", "", ""}, 0), "Solid", true},
        {kGroupAnswer, QuestionFields::Choices("[~ANSWER~]", {}, 0), "ANSWER", true},
        // The marker is no text.
        {kTrueFalse, QuestionFields::Text("Cells divide", "1"), "1", false},
        {kTrueFalse, QuestionFields::Text("Cells divide", "1"), "divide", true},
    };
    for (const Case& c : cases) {
        auto doc = CreateSectionDoc(c.type);
        const CQdQuestion* record = doc->AppendQuestion(c.fields);
        EXPECT_EQ(QuestionContains(*record, c.text), c.found) << c.type << " " << c.text;
    }
}

TEST(QuestionFind, OpensOnlyWithTwoQuestions)
{
    CQuestionFind find;
    EXPECT_FALSE(find.Open(1, 1));
    EXPECT_FALSE(find.IsOpen());
    EXPECT_TRUE(find.Open(2, 2));
    EXPECT_TRUE(find.IsOpen());
    EXPECT_EQ(find.m_nFindStart, 2);
}

// Searches one after another on one dialog: the question found goes to
// row 0; down continues after it, up before it but never before question 1.
TEST(QuestionFind, SearchOrderAndStartPoints)
{
    struct Step {
        bool up;
        int found; // First() afterwards; 0: "String was not found"
        int start; // m_nFindStart afterwards
    };
    struct Case {
        const char* what;
        const char* text;
        int first; // First() when the dialog opens
        std::vector<Step> steps;
    } const cases[] = {
        // "mito" only in the answer of question 5.
        {"down from the first page", "mito", 1, {{false, 5, 6}, {false, 0, 6}}},
        {"another capitalisation", "Mito", 1, {{false, 0, 1}}},
        // "cell" in questions 2 and 7 and in the answer of question 5.
        {"down, down, off the end", "cell", 4, {{false, 5, 6}, {false, 7, 8}, {false, 0, 8}}},
        {"up, up, off the start", "cell", 7, {{true, 5, 6}, {true, 2, 3}, {true, 0, 1}}},
        {"down then up", "cell", 1, {{false, 2, 3}, {false, 5, 6}, {true, 2, 3}}},
        // The first search up starts two before row 0, at least at 1.
        {"first search up", "cell", 2, {{true, 0, 0}}},
        {"first search up from 8", "cell", 8, {{true, 5, 6}}},
        // Up from question 1 finds question 1 again.
        {"question 1 again", "Q1", 1, {{false, 1, 2}, {true, 1, 2}, {true, 1, 2}}},
        {"found in row 0 at the end", "last", 1, {{false, 8, 9}, {false, 0, 9}}},
    };
    for (const Case& c : cases) {
        RecordingPrompter prompter;
        auto doc = Section(kEssay, 8);
        doc->SetQuestionFields(doc->GetQuestionAt(doc->FindIndex(1)), QuestionFields::Text("Q2 cell", "A2"));
        doc->SetQuestionFields(doc->GetQuestionAt(doc->FindIndex(4)), QuestionFields::Text("Q5", "mitochondria cell"));
        doc->SetQuestionFields(doc->GetQuestionAt(doc->FindIndex(6)), QuestionFields::Text("cell Q7", "A7"));
        doc->SetQuestionFields(doc->GetQuestionAt(doc->FindIndex(7)), QuestionFields::Text("Q8", "last"));
        doc->SetModifiedFlag(false);
        CSectionPage page = PageAt(kEssay, c.first, 0);
        CQuestionFind find;
        ASSERT_TRUE(find.Open(doc->GetQuestionCount(), page.First()));
        int first = c.first;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            ASSERT_TRUE(find.IsOpen()) << c.what << " step " << i;
            prompter.Clear();
            EXPECT_EQ(find.FindNext(*doc, page, c.text, step.up), step.found != 0) << c.what << " step " << i;
            if (step.found) first = step.found;
            EXPECT_EQ(page.First(), first) << c.what << " step " << i;
            EXPECT_EQ(find.m_nFindStart, step.start) << c.what << " step " << i;
            EXPECT_EQ(find.IsOpen(), step.found != 0) << c.what << " step " << i;
            if (!step.found) {
                ASSERT_EQ(prompter.Texts(), std::vector<std::string>{"String was not found"}) << c.what;
                EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Information);
            } else {
                EXPECT_TRUE(prompter.messages.empty()) << c.what << " step " << i;
            }
        }
        EXPECT_FALSE(doc->IsModified()) << c.what;
    }
}

// Every way a choice is written keeps a one-character choice printable: a
// trailing blank, which printing drops; blank and empty choices stay
// placeholders and longer ones stay as they are.
TEST(ChoiceWriters, OneCharacterChoiceIsStoredWithATrailingBlank)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"5", "5 "}, {"x", "x "}, {" ", " "}, {"", ""}, {"12", "12"}, {"5 ", "5 "}, {"{!b!}5{!e!}", "{!b!}5{!e!}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        EXPECT_EQ(c.stored, StoredChoice(c.typed));

        // The answer dialog of Multiple Choice.
        auto mult = Section(kMultipleChoice, 1);
        AnswerValues values = AnswerValuesOf(*mult, 1);
        values.strChoices[2] = c.typed;
        ASSERT_TRUE(StoreAnswerValues(*mult, 1, values));
        EXPECT_EQ(c.stored, mult->GetQuestionAt(mult->FindIndex(0))->GetChoice(2));

        // The Group Choices dialog.
        auto group = Section(kGroupAnswer, 2);
        CSectionPage page(*FindSectionFormInfo(kGroupAnswer));
        CQdQuestion* header = group->GetQuestionAt(group->FindIndex(0));
        CQuestionCommands(*group, page).StoreGroupChoices(header, {"Alpha", c.typed, "", "", ""});
        EXPECT_EQ(c.stored, header->GetChoice(1));

        // Get Questions from an old test's file, which kept it as typed.
        auto source = CreateSectionDoc(kMultipleChoice);
        source->AppendQuestion(QuestionFields::Choices("Q", {"A", c.typed, "", "", ""}, 1));
        auto target = CreateSectionDoc(kMultipleChoice);
        AppendChosenQuestions(*target, *source, {0}, false);
        EXPECT_EQ(c.stored, target->GetQuestionAt(target->FindIndex(0))->GetChoice(1));
    }
    // The importers: a choice of one character comes in printable too.
    ExchangeQuestion q;
    q.nKind = ExchangeKind::kMultiChoice;
    q.strText = "2 + 3 =";
    q.choices = {{"4", false}, {"5", true}, {"six", false}};
    ExchangeCategory category;
    category.questions = {q};
    ExchangeReport report;
    const auto sections = MapImportedQuestions({category}, report);
    ASSERT_EQ(1u, sections.size());
    EXPECT_EQ((std::array<std::string, 5>{"4 ", "5 ", "six", "", ""}), sections[0].records[0].strChoices);
}

TEST(ChoiceWriters, CorrectChoiceThatDoesNotPrintIsNamed)
{
    auto mult = CreateSectionDoc(kMultipleChoice);
    mult->AppendQuestion(QuestionFields::Choices("Q1", {"One", "", "Three", "", ""}, 1));
    mult->AppendQuestion(QuestionFields::Choices("Q2", {"One", " ", "Three", "", ""}, 1));
    mult->AppendQuestion(QuestionFields::Choices("Q3", {"One", "2 ", "Three", "", ""}, 1));
    EXPECT_NE(std::string::npos, HiddenCorrectChoiceText(*mult, 1).find("the correct answer, B,"));
    EXPECT_NE("", HiddenCorrectChoiceText(*mult, 2));
    EXPECT_EQ("", HiddenCorrectChoiceText(*mult, 3));
    // A Group Answer question is answered from its group's choices.
    auto group = CreateSectionDoc(kGroupAnswer);
    group->AppendQuestion(QuestionFields::Choices("[~ANSWER~]", {"Alpha", "", "", "", ""}, 0));
    group->AppendQuestion(QuestionFields::Choices("Q1", {}, 0));
    group->AppendQuestion(QuestionFields::Choices("Q2", {}, 3));
    EXPECT_EQ("", HiddenCorrectChoiceText(*group, 1));
    EXPECT_EQ("", HiddenCorrectChoiceText(*group, 2));
    EXPECT_NE(std::string::npos, HiddenCorrectChoiceText(*group, 3).find("the correct answer, D,"));
}
