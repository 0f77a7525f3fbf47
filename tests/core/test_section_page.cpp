/*
 * Checks what the section form shows and takes back, without a window: a CSectionPage holds the
 * number of the question in its first row, LoadRow turns a question number into the row's
 * contents, and CommitRow puts an edited row back into the document. The answer dialogs make the
 * same round trip through AnswerValuesOf and StoreAnswerValues. Question numbers in these calls
 * start at 1 while FindIndex starts at 0, so question 1 is read back at FindIndex(0). Correct
 * choices are kept as numbers from 0 and shown as letters, 0 as A.
 */
#include <gtest/gtest.h>

#include "NumberedSection.h"
#include "TestSupport.h"
#include "core/sections/AnswerExchange.h"
#include "core/sections/CGroupDoc.h"
#include "core/sections/CMatchDoc.h"
#include "core/sections/CMultDoc.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/CTfDoc.h"
#include "core/sections/SectionDocFactory.h"

namespace {

using Choices = std::array<std::string, 5>;

// The pointer is used unchecked, so the type must be one that FindSectionFormInfo knows.
const SectionFormInfo& Form(SectionType type) { return *FindSectionFormInfo(type); }

// A Group Answer section: header, two members, header, one member.
void FillGroups(CGroupDoc& doc)
{
    // The last argument is the correct choice, counted from 0. A member has no choices of its own:
    // its number points into the header before it, so Rabbit's 1 means Consumer and Ice's 0 means
    // Solid.
    doc.AppendQuestion(QuestionFields::Choices("[~ANSWER~]", {"Producer", "Consumer", "D", "", ""}, 0));
    doc.AppendQuestion(QuestionFields::Choices("Grass", {}, 0));
    doc.AppendQuestion(QuestionFields::Choices("Rabbit", {}, 1));
    doc.AppendQuestion(QuestionFields::Choices("[~ANSWER~]", {"Solid", "Liquid", "", "", ""}, 0));
    doc.AppendQuestion(QuestionFields::Choices("Ice", {}, 0));
}

} // namespace

// The paging table of a three-row and a two-row window, and the numbers
// the rows then show ("-": an empty row).
TEST(SectionPage, Paging)
{
    struct Case {
        SectionType type;
        int count;
        int first;
        ScrollCode code;
        // Counts for kThumbPosition, and there just where a page can start: 10 questions in three
        // rows allow 1 to 8, so 6 is taken while 0 and 9 leave the page where it was.
        int position;
        // The highest first number is count - rows + 1, but not below 1: 10 questions in three
        // rows stop at 8, so page down from 7 gives 8 and not 10, and 2 questions stay at 1.
        int expectFirst;
        // What Scroll returns: true in just the cases where the first number changes.
        bool expectRefresh;
        const char* shown;
    } const cases[] = {
        // N + 1 questions: page down from 1 goes to the last useful page.
        {kEssay, 4, 1, ScrollCode::kPageDown, 0, 2, true, "2. 3. 4."},
        {kMultipleChoice, 3, 1, ScrollCode::kPageDown, 0, 2, true, "2. 3."},
        {kEssay, 4, 2, ScrollCode::kPageDown, 0, 2, false, "2. 3. 4."},
        {kEssay, 10, 1, ScrollCode::kPageDown, 0, 4, true, "4. 5. 6."},
        {kEssay, 10, 7, ScrollCode::kPageDown, 0, 8, true, "8. 9. 10."},
        // Page up from 3 goes to 1, from 5 to 2; nothing from 1.
        {kEssay, 10, 3, ScrollCode::kPageUp, 0, 1, true, "1. 2. 3."},
        {kEssay, 10, 5, ScrollCode::kPageUp, 0, 2, true, "2. 3. 4."},
        {kEssay, 10, 1, ScrollCode::kPageUp, 0, 1, false, "1. 2. 3."},
        {kEssay, 10, 4, ScrollCode::kLineUp, 0, 3, true, "3. 4. 5."},
        {kEssay, 10, 1, ScrollCode::kLineUp, 0, 1, false, "1. 2. 3."},
        {kEssay, 10, 7, ScrollCode::kLineDown, 0, 8, true, "8. 9. 10."},
        {kEssay, 10, 8, ScrollCode::kLineDown, 0, 8, false, "8. 9. 10."},
        // The thumb only counts where a page can start.
        {kEssay, 10, 4, ScrollCode::kThumbPosition, 6, 6, true, "6. 7. 8."},
        {kEssay, 10, 4, ScrollCode::kThumbPosition, 0, 4, false, "4. 5. 6."},
        {kEssay, 10, 4, ScrollCode::kThumbPosition, 9, 4, false, "4. 5. 6."},
        {kEssay, 10, 4, ScrollCode::kThumbTrack, 6, 4, false, "4. 5. 6."},
        {kEssay, 10, 4, ScrollCode::kTop, 0, 1, true, "1. 2. 3."},
        {kEssay, 10, 4, ScrollCode::kBottom, 0, 8, true, "8. 9. 10."},
        {kEssay, 10, 1, ScrollCode::kBottom, 0, 8, true, "8. 9. 10."},
        {kEssay, 2, 1, ScrollCode::kBottom, 0, 1, false, "1. 2. -"},
        {kEssay, 0, 1, ScrollCode::kPageDown, 0, 1, false, "- - -"},
    };
    for (const Case& c : cases) {
        const auto doc = NumberedSection(c.type, c.count);
        CSectionPage page(Form(c.type));
        page.ShowFrom(c.first);
        const std::string what =
            std::to_string(c.count) + " questions from " + std::to_string(c.first) + " code " + std::to_string(int(c.code));
        EXPECT_EQ(page.Scroll(c.code, c.position, c.count), c.expectRefresh) << what;
        EXPECT_EQ(page.First(), c.expectFirst) << what;
        std::string shown;
        for (int i = 0; i < page.Rows(); ++i) {
            // A number past the last question gives a row with bExists false, so 2 questions in
            // three rows read "1. 2. -".
            const RowContent row = LoadRow(*doc, page.First() + i);
            shown += (i ? " " : "") + (row.bExists ? row.strNumber : std::string("-"));
        }
        EXPECT_EQ(shown, c.shown) << what;
    }
}

TEST(SectionPage, FirstLoadSetsTheRangeOnlyForALongSection)
{
    // Three rows hold 3 questions without scrolling, so 4 is the first count that wants a range.
    for (auto [count, wantsRange] : {std::pair{0, false}, {3, false}, {4, true}}) {
        CSectionPage page(Form(kEssay));
        EXPECT_EQ(page.BeginRefresh(count), wantsRange) << count;
        EXPECT_EQ(page.First(), 1);
        EXPECT_FALSE(page.BeginRefresh(count)) << "only the first refresh is the first load";
    }
}

TEST(SectionPage, FocusRemembersThePreviousField)
{
    CSectionPage page(Form(kMatching));
    page.OnFocus(4); // the answer field of row 1
    page.OnFocus(2);
    EXPECT_EQ(page.PrevFocus(), 4);
    EXPECT_EQ(page.PrevFocusRow(), 1);
    EXPECT_EQ(page.FocusRow(), 2);
}

// Group Answer numbers count only member questions; headers show their
// choices, read-only and unnumbered.
TEST(SectionPage, GroupAnswerRowsAndNumbers)
{
    RecordingPrompter prompter;
    CGroupDoc doc;
    FillGroups(doc);
    // 0 stands for a header. The count runs on over the second header, so Ice, the fifth question,
    // is number 3.
    const int shown[] = {0, 1, 2, 0, 3};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(ShownNumber(doc, n), shown[n - 1]) << n;

    const RowContent header = LoadRow(doc, 4);
    EXPECT_TRUE(header.bReadOnly);
    EXPECT_EQ(header.strNumber, "");
    EXPECT_EQ(header.strQuestion, "    A) Solid    B) Liquid");
    const RowContent member = LoadRow(doc, 5);
    EXPECT_FALSE(member.bReadOnly);
    EXPECT_EQ(member.strNumber, "3.");
    EXPECT_FALSE(LoadRow(doc, 6).bExists);

    // A header is never changed from the form.
    EXPECT_EQ(CommitRow(doc, 1, "edited", nullptr), RowCommit::kSkipped);
    EXPECT_EQ(doc.GetQuestionAt(doc.FindIndex(0))->GetQuestionText(), "[~ANSWER~]");
    // The answer dialog's caption counts as the numbers do.
    doc.SetTitle("BIOLOGY.006");
    EXPECT_EQ(AnswerCaption(doc, 5), "BIOLOGY.006 Answer - 3");
}

TEST(SectionPage, LoadCollapsesBlanksAndSummarisesChoices)
{
    CMultDoc mult;
    // Runs of blanks are reduced in the question but kept in a listed choice, as "Iron  ore"
    // shows. Letters follow the choice's place and not the list, so the fourth choice stays D)
    // although B and C are left out.
    mult.AppendQuestion(QuestionFields::Choices("Which  is   a gas?", {"Oxygen", "X", "", "Iron  ore", ""}, 0));
    const RowContent row = LoadRow(mult, 1);
    EXPECT_EQ(row.strNumber, "1.");
    EXPECT_EQ(row.strQuestion, "Which is a gas?");
    // The load leaves out one-character choices.
    EXPECT_EQ(row.strExtra, "    A) Oxygen    D) Iron  ore");
    // With 1 as the second argument the one-character X is listed as well; empty choices are still
    // left out.
    EXPECT_EQ(ChoiceSummary({"Oxygen", "X", "", "", ""}, 1), "    A) Oxygen    B) X");

    CMatchDoc match;
    match.AppendQuestion(QuestionFields::Match("Nucleus", "holds  the DNA", 77));
    EXPECT_EQ(LoadRow(match, 1).strExtra, "holds the DNA");
}

// An edit that breaks the picture reference is discarded with a message
// naming the question; other edits are stored, the rest of the record kept.
TEST(SectionPage, CommitRow)
{
    RecordingPrompter prompter;
    CMultDoc doc;
    doc.AppendQuestion(QuestionFields::Choices("First", {"a", "b", "", "", ""}, 1));
    doc.AppendQuestion(QuestionFields::Choices("{~C:\\CELL.BMP:;50~}Name the part", {"x", "", "", "", ""}, 4));
    // Cleared so that the check after the discarded edit shows what that edit did to the flag.
    doc.SetModifiedFlag(false);

    std::string stored;
    // The edit has lost ":;50~}", the end of the picture constant. The last argument returns the
    // text the record still holds, which lets a caller put the row right again.
    EXPECT_EQ(CommitRow(doc, 2, "{~C:\\CELL.BMP Name the part", nullptr, &stored), RowCommit::kReverted);
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"Question 2 changes have been discarded. You have edited the BMP file constant."});
    EXPECT_EQ(stored, "{~C:\\CELL.BMP:;50~}Name the part");
    // A discarded edit still leaves the document marked as changed.
    EXPECT_TRUE(doc.IsModified());

    EXPECT_EQ(CommitRow(doc, 1, "First, edited", nullptr), RowCommit::kStored);
    const QuestionFields f = doc.GetQuestionAt(doc.FindIndex(0))->Fields();
    EXPECT_EQ(f, QuestionFields::Choices("First, edited", {"a", "b", "", "", ""}, 1));
    EXPECT_EQ(CommitRow(doc, 3, "gone", nullptr), RowCommit::kSkipped);

    // Matching stores both items, keeps the seed and makes no picture check.
    CMatchDoc match;
    match.AppendQuestion(QuestionFields::Match("Left", "Right", -12345));
    const std::string answer = "New right";
    EXPECT_EQ(CommitRow(match, 1, "{~broken", &answer), RowCommit::kStored);
    EXPECT_EQ(match.GetQuestionAt(match.FindIndex(0))->Fields(), QuestionFields::Match("{~broken", "New right", -12345));
}

TEST(AnswerExchange, CorrectLetters)
{
    // A rejected letter gives 0 as well: "G" ends as 0 just like an empty text, so a caller has to
    // ask IsAcceptableCorrectLetter first. Empty and blank texts are accepted and mean A.
    struct Case {
        const char* text;
        bool acceptable;
        int correct;
    } const cases[] = {
        {"c", true, 2}, {"E", true, 4}, {"", true, 0}, {" ", true, 0}, {"G", false, 0}, {"1", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptableCorrectLetter(c.text), c.acceptable) << c.text;
        EXPECT_EQ(CorrectFromLetter(c.text), c.correct) << c.text;
    }
    EXPECT_EQ(LetterOf(3), "D");
}

// What each dialog shows, and how its values become the record's fields
// while the question text stays.
TEST(AnswerExchange, ValuesInAndOut)
{
    CMultDoc mult;
    mult.SetTitle("BIOLOGY.002");
    mult.AppendQuestion(QuestionFields::Choices("Q", {"a  b", "c", "", "", ""}, 3));
    AnswerValues v = AnswerValuesOf(mult, 1);
    EXPECT_EQ(v.strLetter, "D");
    // The values are shown with runs of blanks reduced, and storing them writes that form back: "a
    // b" ends as "a b" although this field was not edited.
    EXPECT_EQ(v.strChoices[0], "a b");
    v.strChoices[2] = "new";
    v.strLetter = "b";
    EXPECT_TRUE(StoreAnswerValues(mult, 1, v));
    // The old one-character choice goes back with the blank that makes it print.
    EXPECT_EQ(mult.GetQuestionAt(mult.FindIndex(0))->Fields(), QuestionFields::Choices("Q", {"a b", "c ", "new", "", ""}, 1));
    EXPECT_FALSE(StoreAnswerValues(mult, 2, v));
    EXPECT_EQ(AnswerCaption(mult, 1), "BIOLOGY.002 Answers - 1");

    CTfDoc tf;
    tf.AppendQuestion(QuestionFields::Text("Cells divide.", "0"));
    EXPECT_EQ(AnswerValuesOf(tf, 1).strLetter, "F");
    AnswerValues t;
    t.strLetter = "T";
    StoreAnswerValues(tf, 1, t);
    EXPECT_TRUE(tf.GetQuestionAt(tf.FindIndex(0))->IsTrue());
    EXPECT_EQ(tf.GetQuestionAt(tf.FindIndex(0))->GetQuestionText(), "Cells divide.");
}

TEST(AnswerExchange, CharChoiceCodes)
{
    EXPECT_EQ(CodeForCharChoice("Bold"), "{!b!}");
    EXPECT_EQ(CodeForCharChoice("Superscript"), "{!p!}");
    EXPECT_EQ(CodeForCharChoice(""), "");
    EXPECT_EQ(CodeForCharChoice("bold"), "");
}

// The answer each row shows under it.
TEST(SectionPage, AnswerMarks)
{
    CMultDoc mult;
    mult.AppendQuestion(QuestionFields::Choices("Gas?", {"Iron", "Oxygen  gas", "", "", ""}, 1));
    // Choice 3 is empty, so the mark is the bare letter, "Answer: D)".
    mult.AppendQuestion(QuestionFields::Choices("Empty?", {"", "", "", "", ""}, 3));
    CTfDoc tf;
    tf.AppendQuestion(QuestionFields::Match("Cells divide.", "1", 0));
    tf.AppendQuestion(QuestionFields::Match("Rocks breathe.", "0", 0));
    auto essay = CreateSectionDoc(kEssay);
    // The mark takes the text up to the line-break code and reduces blanks, which gives "Answer:
    // Cells split".
    essay->AppendQuestion(QuestionFields::Text("Explain.", "Cells  split{!e!}{!n!}then grow"));
    essay->AppendQuestion(QuestionFields::Text("Unanswered.", ""));
    auto ident = CreateSectionDoc(kIdentification);
    ident->AppendQuestion(QuestionFields::Text("Powerhouse?", "Mitochondrion"));
    CGroupDoc group;
    FillGroups(group);
    CMatchDoc match;
    match.AppendQuestion(QuestionFields::Match("Nucleus", "DNA", 7));

    struct Case {
        CQdSectionDoc* doc;
        int number;
        const char* mark;
    } const cases[] = {
        {&mult, 1, "Answer: B) Oxygen gas"}, {&mult, 2, "Answer: D)"},
        {&tf, 1, "Answer: T"},               {&tf, 2, "Answer: F"},
        {essay.get(), 1, "Answer: Cells split"}, {essay.get(), 2, ""},
        {ident.get(), 1, "Answer: Mitochondrion"},
        {&group, 1, ""},                     {&group, 3, "Answer: B) Consumer"},
        {&group, 5, "Answer: A) Solid"},     {&match, 1, ""},
        {&mult, 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mark, AnswerMark(*c.doc, c.number)) << c.doc->GetType() << " " << c.number;
        // LoadRow has to carry the same mark as AnswerMark, also for question 3 of mult, which
        // does not exist and gives an empty one.
        EXPECT_EQ(c.mark, LoadRow(*c.doc, c.number).strMark);
    }
    // nCorrect counts from 0, so 1 is B; a True/False row has no correct choice and gives -1.
    EXPECT_EQ(1, LoadRow(mult, 1).nCorrect);
    EXPECT_EQ(-1, LoadRow(tf, 1).nCorrect);
}
