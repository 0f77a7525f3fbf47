#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "core/common/CUndoStack.h"
#include "core/exchange/QuestionImport.h"
#include "core/sections/AnswerExchange.h"
#include "core/sections/CGroupDoc.h"
#include "core/sections/CQuestionCommands.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/CSectionUndo.h"
#include "core/sections/QuestionOrder.h"
#include "core/testindex/GetQuestions.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/testindex/CSectionListCommands.h"
#include "core/testindex/CTestUndo.h"

#include "NumberedSection.h"

namespace {

std::unique_ptr<CQdSectionDoc> Section(SectionType type, int count) { return NumberedSection(type, count, "B"); }

// Every record with every field, in section order.
std::string Records(CQdSectionDoc& doc)
{
    std::string s;
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;) {
        const QuestionFields& f = doc.GetNextQuestion(pos)->Fields();
        s += f.strQuestion + "|" + f.strAnswer + "|";
        for (const auto& c : f.strChoices) s += c + ",";
        s += std::to_string(f.nNumber) + "\n";
    }
    return s;
}

// The question texts only, for a readable expectation.
std::string Questions(CQdSectionDoc& doc)
{
    std::string s;
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;)
        s += (s.empty() ? "" : " ") + doc.GetNextQuestion(pos)->GetQuestionText();
    return s;
}

SectionSpot SpotOf(const CSectionPage& page) { return {page.First(), page.Focus()}; }

} // namespace

// Each kind of step, done through the section's own commands, undone and
// redone: the records, and the page and field each way goes back to.
TEST(SectionUndo, EveryCommandKindUndoesAndRedoes)
{
    struct Case {
        const char* name;
        SectionType type;
        int count, first, focus;
        std::function<void(CQdSectionDoc&, CSectionPage&)> command;
        const char* questionsAfter;
    } const cases[] = {
        {"Insert Question", kEssay, 5, 2, 1,
         [](CQdSectionDoc& d, CSectionPage& p) { CQuestionCommands(d, p).InsertQuestion(NewQuestionKind::kQuestion); },
         "Q1 Q2 Q3  Q4 Q5"},
        {"Insert Question", kTrueFalse, 3, 1, 2,
         [](CQdSectionDoc& d, CSectionPage& p) { CQuestionCommands(d, p).InsertQuestion(NewQuestionKind::kQuestion); },
         "Q1 Q2 Q3 "},
        {"Insert Group Answer", kGroupAnswer, 3, 1, 0,
         [](CQdSectionDoc& d, CSectionPage& p) { CQuestionCommands(d, p).InsertQuestion(NewQuestionKind::kAnswerGroup); },
         "[~ANSWER~] [~ANSWER~] Q2 Q3"},
        {"Delete Question", kMultipleChoice, 6, 4, 1,
         [](CQdSectionDoc& d, CSectionPage& p) { CQuestionCommands(d, p).DeleteQuestion(); }, "Q1 Q2 Q3 Q4 Q6"},
        {"Delete Question", kMatching, 3, 1, 3,
         [](CQdSectionDoc& d, CSectionPage& p) { CQuestionCommands(d, p).DeleteQuestion(); }, "Q2 Q3"},
        {"Group Choices", kGroupAnswer, 2, 1, 0,
         [](CQdSectionDoc& d, CSectionPage& p) {
             CQuestionCommands c(d, p);
             c.StoreGroupChoices(c.GroupChoicesRecord(), {"x", "y", "z", "", ""});
         },
         "[~ANSWER~] Q2"},
        {"Typing", kIdentification, 4, 2, 2,
         [](CQdSectionDoc& d, CSectionPage&) { CommitRow(d, 4, "Q4 typed", nullptr); }, "Q1 Q2 Q3 Q4 typed"},
        {"Bold", kEssay, 2, 1, 0,
         [](CQdSectionDoc& d, CSectionPage&) { CommitRow(d, 1, "{!b!}Q1{!b!}", nullptr); }, "{!b!}Q1{!b!} Q2"},
        {"New Line", kEssay, 2, 1, 1,
         [](CQdSectionDoc& d, CSectionPage&) { CommitRow(d, 2, "Q{!n!}2", nullptr); }, "Q1 Q{!n!}2"},
        {"Edit Answer", kMultipleChoice, 2, 1, 1,
         [](CQdSectionDoc& d, CSectionPage&) {
             AnswerValues v = AnswerValuesOf(d, 2);
             v.strChoices[2] = "new";
             v.strLetter = "C";
             StoreAnswerValues(d, 2, v);
         },
         "Q1 Q2"},
        {"Move", kEssay, 4, 1, 0, [](CQdSectionDoc& d, CSectionPage&) { ApplyQuestionOrder(d, {3, 0, 1, 2}); },
         "Q4 Q1 Q2 Q3"},
        {"Scramble", kTrueFalse, 8, 1, 0, [](CQdSectionDoc& d, CSectionPage&) { ScrambleQuestions(d, {}); },
         nullptr},
        {"Get Questions", kEssay, 2, 1, 0,
         [](CQdSectionDoc& d, CSectionPage&) {
             auto other = Section(kEssay, 3);
             AppendChosenQuestions(d, *other, {0, 2}, true);
         },
         "Q1 Q2 Q3"},
        {"Import Questions", kMatching, 1, 1, 0,
         [](CQdSectionDoc& d, CSectionPage&) {
             ImportedSection s;
             s.nType = kMatching;
             s.records = {QuestionFields::Match("left", "right", 3)};
             ExchangeReport report;
             ImportIntoSection(d, {s}, report);
         },
         "Q1 left"},
    };
    RecordingPrompter prompter;
    CFixedClock clock(1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Section(c.type, c.count);
        doc->SetClock(clock);
        CSectionPage page = PageAt(c.type, c.first, c.focus);
        CSectionUndo undo(*doc);
        const std::string before = Records(*doc);
        const SectionSpot where = SpotOf(page);

        undo.Begin(c.name, where);
        c.command(*doc, page);
        ASSERT_TRUE(undo.End(SpotOf(page)));
        const std::string after = Records(*doc);
        ASSERT_NE(before, after);
        if (c.questionsAfter) {
            EXPECT_EQ(c.questionsAfter, Questions(*doc));
        }
        EXPECT_EQ("Undo " + std::string(c.name), UndoMenuText(undo.Stack()));
        EXPECT_TRUE(doc->IsModified());

        SectionSpot back;
        ASSERT_TRUE(undo.Undo(&back));
        EXPECT_EQ(before, Records(*doc));
        EXPECT_EQ(where, back);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ("Redo " + std::string(c.name), RedoMenuText(undo.Stack()));

        SectionSpot again;
        ASSERT_TRUE(undo.Redo(&again));
        EXPECT_EQ(after, Records(*doc));
        EXPECT_EQ(SpotOf(page), again);
        // Twice over: the records come and go as the same objects.
        undo.Undo(nullptr);
        undo.Redo(nullptr);
        EXPECT_EQ(after, Records(*doc));
        undo.Undo(nullptr);
        EXPECT_EQ(before, Records(*doc));
    }
}

// The document is unmodified exactly at the saved step: a save keeps the
// history, undo past it marks the document, redo back clears the mark.
TEST(SectionUndo, CleanStateFollowsTheSave)
{
    CTempDir dir;
    RecordingPrompter prompter;
    auto doc = Section(kEssay, 3);
    doc->SetSectionPath(dir / "BIO.001");
    CSectionUndo undo(*doc);
    CSectionPage page = PageAt(kEssay, 1, 0);
    auto step = [&](const char* name, const std::function<void()>& change) {
        undo.Begin(name, SpotOf(page));
        change();
        undo.End(SpotOf(page));
    };
    step("Delete Question", [&] { CQuestionCommands(*doc, page).DeleteQuestion(); });
    step("Typing", [&] { CommitRow(*doc, 1, "first", nullptr); });
    ASSERT_TRUE(doc->OnSaveDocument(""));
    const std::string saved = ReadBytes(dir / "BIO.001");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(2, undo.Stack().Count());
    EXPECT_TRUE(undo.Stack().CanUndo());

    struct Move {
        bool undo;
        bool modified;
        const char* questions;
    } const moves[] = {
        {true, true, "Q2 Q3"}, {true, true, "Q1 Q2 Q3"}, {false, true, "Q2 Q3"}, {false, false, "first Q3"},
    };
    for (const Move& m : moves) {
        ASSERT_TRUE(m.undo ? undo.Undo(nullptr) : undo.Redo(nullptr));
        EXPECT_EQ(m.modified, doc->IsModified()) << m.questions;
        EXPECT_EQ(m.questions, Questions(*doc));
    }
    // Undo never writes a file.
    EXPECT_EQ(saved, ReadBytes(dir / "BIO.001"));

    // A new step after undoing past the save leaves no way back to it.
    undo.Undo(nullptr);
    step("Typing", [&] { CommitRow(*doc, 1, "other", nullptr); });
    EXPECT_FALSE(undo.Stack().CanRedo());
    undo.Undo(nullptr);
    EXPECT_TRUE(doc->IsModified());
}

// Changes outside any group become a step of their own; a group that
// changed nothing leaves none; groups nest into the outermost.
TEST(SectionUndo, GroupsAndStrayChanges)
{
    auto doc = Section(kEssay, 3);
    CSectionUndo undo(*doc);
    CommitRow(*doc, 2, "stray", nullptr);
    undo.Begin("Nothing", {1, 0});
    EXPECT_FALSE(undo.End({1, 0}));
    EXPECT_EQ(1, undo.Stack().Count());
    EXPECT_EQ("Undo Edit", UndoMenuText(undo.Stack()));

    undo.Begin("Outer", {1, 0});
    undo.Begin("Inner", {1, 1});
    CommitRow(*doc, 1, "x", nullptr);
    EXPECT_FALSE(undo.End({1, 1}));
    doc->RemoveQuestionAt(doc->FindIndex(2));
    EXPECT_TRUE(undo.End({1, 2}));
    EXPECT_EQ("Undo Outer", UndoMenuText(undo.Stack()));
    EXPECT_EQ("x stray", Questions(*doc));
    undo.Undo(nullptr);
    EXPECT_EQ("Q1 stray Q3", Questions(*doc));
    undo.Undo(nullptr);
    EXPECT_EQ("Q1 Q2 Q3", Questions(*doc));
}

// Many steps on a long section all come back, in order.
TEST(SectionUndo, ManyStepsUndoAllTheWayBack)
{
    RecordingPrompter prompter;
    CFixedClock clock(99);
    auto doc = Section(kEssay, 2000);
    doc->SetClock(clock);
    CSectionUndo undo(*doc);
    CSectionPage page = PageAt(kEssay, 1000, 0);
    const std::string original = Records(*doc);
    for (int i = 0; i < 500; ++i) {
        undo.Begin("Typing", SpotOf(page));
        CommitRow(*doc, 1 + i, "edited " + std::to_string(i), nullptr);
        undo.End(SpotOf(page));
    }
    undo.Begin("Scramble", SpotOf(page));
    ScrambleQuestions(*doc, {});
    undo.End(SpotOf(page));
    undo.Begin("Delete Question", SpotOf(page));
    CQuestionCommands(*doc, page).DeleteQuestion();
    undo.End(SpotOf(page));
    EXPECT_EQ(502, undo.Stack().Count());
    EXPECT_EQ(1999, doc->GetQuestionCount());
    while (undo.Undo(nullptr)) {
    }
    EXPECT_EQ(original, Records(*doc));
}

namespace {

// The test BIO with two Essay sections, .001 and .002, saved.
bool SaveTwoEssays(CQdIdxDoc& doc, const CTempDir& dir)
{
    doc.OnNewDocument();
    doc.SetNameAndDirectory("BIO", dir.Dir());
    for (const char* ext : {".001", ".002"}) {
        WriteBytes(dir / (std::string("BIO") + ext), std::string("Q") + ext + "\r\nA\r\n");
        doc.AddSection(kEssay, 1, ext + 1, ext);
    }
    return doc.OnSaveDocument(dir / "BIO.idx");
}

// BIO with its two essay sections saved, and the test window's undo and
// section-list commands over it.
struct SavedTwoEssays {
    CTempDir dir;
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    bool saved = SaveTwoEssays(doc, dir);
    CTestUndo undo{doc};
    CSectionListCommands cmd{doc};
};

} // namespace

// The test window: add, retitle, delete, rearrange and page setup are
// steps; a deleted section's file goes only at the save, and a section
// brought back after that save gets its file again at the next one.
TEST(TestUndo, SectionListStepsAndTheDeletedFile)
{
    SavedTwoEssays t;
    ASSERT_TRUE(t.saved);
    auto titles = [&] {
        std::string s;
        for (int i = 0; i < t.doc.GetSectionCount(); ++i) s += t.doc.GetSection(i)->GetTitle() + ";";
        return s;
    };
    auto step = [&](const char* name, const std::function<void()>& change) {
        const CTestUndo::Step s(t.undo, name);
        change();
    };

    step("Add Section", [&] { t.cmd.SetSectionTitle(t.cmd.AddSection(kMatching), "new"); });
    step("Section Title", [&] { t.cmd.SetSectionTitle(0, "first"); });
    step("Delete Section", [&] { t.cmd.DeleteSection(1); });
    EXPECT_TRUE(FileUtil::Exists(t.dir / "BIO.002"));
    step("Page Setup", [&] {
        PageSetup ps = t.doc.GetPageSetup();
        ps.m_strTitle = "BIOLOGY";
        t.doc.SetPageSetup(ps);
    });
    step("Nothing", [] {});
    EXPECT_EQ("Undo Page Setup", UndoMenuText(t.undo.Stack()));
    EXPECT_EQ("first;new;", titles());

    struct Move {
        bool undo;
        const char* titles;
        bool modified;
    } const moves[] = {
        {true, "first;new;", true},         {true, "first;002;new;", true}, {true, "001;002;new;", true},
        {true, "001;002;", false},          {false, "001;002;new;", true},  {false, "first;002;new;", true},
        {false, "first;new;", true},
    };
    for (const Move& m : moves) {
        ASSERT_TRUE(m.undo ? t.undo.Undo() : t.undo.Redo());
        EXPECT_EQ(m.titles, titles());
        EXPECT_EQ(m.modified, t.doc.IsModified()) << m.titles;
    }
    EXPECT_TRUE(FileUtil::Exists(t.dir / "BIO.002"));
    ASSERT_TRUE(t.doc.OnSaveDocument(t.doc.GetPathName()));
    EXPECT_FALSE(FileUtil::Exists(t.dir / "BIO.002"));
    EXPECT_FALSE(t.doc.IsModified());

    // Back past the save: the entry returns, and the next save brings its file.
    ASSERT_TRUE(t.undo.Undo());
    EXPECT_EQ("first;002;new;", titles());
    EXPECT_TRUE(t.doc.IsModified());
    ASSERT_TRUE(t.doc.OnSaveDocument(t.doc.GetPathName()));
    EXPECT_EQ("Q.002\r\nA\r\n", ReadBytes(t.dir / "BIO.002"));

    // An added section undone before a save leaves no file behind.
    t.undo.Undo();
    t.undo.Undo();
    EXPECT_EQ("001;002;", titles());
    ASSERT_TRUE(t.doc.OnSaveDocument(t.doc.GetPathName()));
    EXPECT_FALSE(FileUtil::Exists(t.dir / "BIO.003"));
    EXPECT_TRUE(FileUtil::Exists(t.dir / "BIO.002"));

    // An open section does not go by undo.
    t.undo.Redo();
    t.doc.GetSection(2)->SetOpen(true);
    t.prompter.Clear();
    EXPECT_FALSE(t.undo.Undo());
    EXPECT_EQ("001;002;new;", titles());
    EXPECT_EQ(std::vector<std::string>{"The section is open"}, t.prompter.Texts());
}

// A section deleted before Save As and brought back by undo in the copy:
// the copy's next save writes the section's file beside its index, from
// the test it was copied from, so the index never lists a missing file.
TEST(TestUndo, ADeletedSectionUndoneAfterSaveAsComesWithItsFile)
{
    SavedTwoEssays t;
    ASSERT_TRUE(t.saved);
    {
        const CTestUndo::Step s(t.undo, "Delete Section");
        t.cmd.DeleteSection(1);
    }
    ASSERT_TRUE(t.doc.OnSaveDocument(t.dir / "COPY.idx"));
    EXPECT_FALSE(FileUtil::Exists(t.dir / "COPY.002"));
    ASSERT_TRUE(t.undo.Undo());
    ASSERT_EQ(2, t.doc.GetSectionCount());
    ASSERT_TRUE(t.doc.OnSaveDocument(t.doc.GetPathName()));
    EXPECT_EQ("Q.002\r\nA\r\n", ReadBytes(t.dir / "COPY.002"));
    // The test it was copied from is left as it was.
    EXPECT_EQ("Q.002\r\nA\r\n", ReadBytes(t.dir / "BIO.002"));
    // Only Delete Section's own question was asked.
    EXPECT_EQ(1u, t.prompter.Texts().size());
}

TEST(UndoStack, NamesAndPositions)
{
    struct Counter : CUndoCommand {
        int& value;
        Counter(int& v) : CUndoCommand("Count"), value(v) {}
        void Undo() override { --value; }
        void Redo() override { ++value; }
    };
    int value = 0;
    CUndoStack stack;
    int changes = 0;
    stack.SetChangedHandler([&] { ++changes; });
    EXPECT_EQ("Undo", UndoMenuText(stack));
    EXPECT_EQ("Redo", RedoMenuText(stack));
    EXPECT_FALSE(stack.Undo());
    for (int i = 0; i < 3; ++i) {
        ++value;
        stack.Push(std::make_unique<Counter>(value));
    }
    EXPECT_FALSE(stack.IsClean());
    stack.Undo();
    stack.Undo();
    EXPECT_EQ(1, value);
    stack.SetClean();
    ++value;
    stack.Push(std::make_unique<Counter>(value)); // the undone steps go
    EXPECT_EQ(2, stack.Count());
    EXPECT_FALSE(stack.CanRedo());
    stack.Undo();
    EXPECT_TRUE(stack.IsClean());
    EXPECT_EQ(1, value);
    EXPECT_EQ(8, changes);
}

// A document already modified when its history begins has no saved step to
// come back to: undoing everything leaves it modified.
TEST(SectionUndo, AModifiedDocumentStaysModified)
{
    auto doc = Section(kEssay, 2);
    doc->SetModifiedFlag(true);
    CSectionUndo undo(*doc);
    undo.Begin("Typing", {1, 0});
    CommitRow(*doc, 1, "x", nullptr);
    undo.End({1, 0});
    undo.Undo(nullptr);
    EXPECT_TRUE(doc->IsModified());
}

// A command that saves the test on its way (Import Questions) leaves it at
// the saved state; undo then marks it modified.
TEST(TestUndo, ACommandThatSavesEndsClean)
{
    CTempDir dir;
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    doc.OnNewDocument();
    doc.SetNameAndDirectory("BIO", dir.Dir());
    ASSERT_TRUE(doc.OnSaveDocument(dir / "BIO.idx"));
    CTestUndo undo(doc);
    {
        const CTestUndo::Step step(undo, "Import Questions");
        WriteBytes(dir / "BIO.001", "Q\r\nA\r\n");
        doc.AddSection(kEssay, 1, "Imported", ".001");
        ASSERT_TRUE(doc.OnSaveDocument(doc.GetPathName()));
    }
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(undo.Undo());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsEmpty());
}
