/*
 * Drives the commands of the section list (rearrange, add, retitle, open, delete, copy and paste)
 * on a real test document with its files in a temporary directory. CLetterTest builds and saves
 * the document, CSectionListCommands changes it, and RecordingPrompter answers the prompts and
 * keeps them, so that texts, icons and their order can be compared. Sections are opened through
 * CFakeSectionSource, which owns the section documents. Copied sections travel as text of the form
 * path~title~type~count, so many tests turn on which file number a new section gets and which
 * texts are refused.
 */
#include <cerrno>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <sys/stat.h>

#include "TestSupport.h"
#include "core/common/FileUtil.h"
#include "core/common/TextToInt.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/testindex/CSectionListCommands.h"
#include "core/testindex/SectionReference.h"

namespace {

// A saved test with sections titled by the given letters, one file each.
struct CLetterTest {
    // Declared before doc, so the directory is still there while the document is destroyed.
    CTempDir dir;
    CQdIdxDoc doc;
    // Letters "AB" give MATH.001 with the question "A?", MATH.002 with "B?" and two essay entries
    // titled A and B. An empty string gives a test without sections.
    explicit CLetterTest(const std::string& letters, const std::string& name = "MATH")
    {
        doc.OnNewDocument();
        doc.SetNameAndDirectory(name, dir.Dir());
        for (size_t i = 0; i < letters.size(); ++i) {
            char ext[24];
            // i counts from 0 and the files from 1, so the first is ".001". 24 bytes hold the
            // period, the 20 digits of the largest 64-bit number and the final NUL.
            std::snprintf(ext, sizeof ext, ".%03zu", i + 1);
            WriteBytes(dir / (name + ext), std::string(1, letters[i]) + "?\r\nanswer\r\n");
            // The count of 1 must match the single question and answer written to the file just
            // above.
            doc.AddSection(kEssay, 1, std::string(1, letters[i]), ext);
        }
        // Saving also leaves the document unmodified, which the tests rely on when they check that
        // a refused move does not set the flag.
        doc.OnSaveDocument(dir / (name + ".idx"));
    }
    // Joins the titles in list order, so one string compare checks both the order and the number
    // of sections.
    std::string Order() const
    {
        std::string s;
        for (int i = 0; i < doc.GetSectionCount(); ++i) s += doc.GetSection(i)->GetTitle();
        return s;
    }
};

// Hands out one document per path, as the program's windows do; or none.
struct CFakeSectionSource : ISectionDocumentSource {
    // Owns the documents, so a pointer handed out is valid as long as the source lives.
    std::map<std::string, std::unique_ptr<CQdSectionDoc>> docs;
    bool bRefuse = false;
    CQdSectionDoc* OpenSectionDocument(const std::string& path, SectionType type) override
    {
        if (bRefuse) return nullptr;
        // Looking up a new path adds an empty entry, which is filled at once. A second call with
        // the same path gives the same document, whatever type is asked for.
        auto& doc = docs[path];
        if (!doc) doc = CreateSectionDoc(type);
        return doc.get();
    }
    bool CanOpenSectionType(SectionType) const override { return true; }
};

} // namespace

TEST(TextToInt, FollowsTheLibraryRule)
{
    // Leading blanks and one sign are taken, and reading stops at the first character that is no
    // digit, so "12 34" gives 12. Without digits the value is 0. 9223372036854775807 is the
    // largest signed 64-bit value and still counts as no overflow.
    struct Case { const char* text; long long value; } cases[] = {
        {"42", 42}, {"  -7x", -7}, {"+3", 3}, {"", 0}, {"abc", 0}, {"12 34", 12},
        {"70000", 70000}, {"-9223372036854775807", -9223372036854775807LL},
    };
    for (const auto& c : cases) {
        // Starts as true so that the call has to clear it; below it starts as false so that the
        // call has to set it.
        bool overflow = true;
        EXPECT_EQ(c.value, TextToInt(c.text, &overflow)) << c.text;
        EXPECT_FALSE(overflow) << c.text;
    }
    // Beyond 64 bits the value wraps and says so.
    bool overflow = false;
    TextToInt("99999999999999999999", &overflow);
    EXPECT_TRUE(overflow);
}

TEST(Rearrange, MovesAboveTheDoubleClickedLine)
{
    struct Case { int from; int to; std::string order; bool modified; std::string message; } cases[] = {
        {3, 0, "DABC", true, ""},
        {0, 2, "BACD", true, ""},
        {1, 2, "ABCD", true, ""}, // already just above: same order, still modified
        {2, 2, "ABCD", false, "You can not move an item onto itself"},
    };
    for (const auto& c : cases) {
        CLetterTest t("ABCD");
        RecordingPrompter prompter;
        CSectionListCommands cmd(t.doc);
        cmd.Rearrange(c.from);
        EXPECT_EQ(c.from + 1, cmd.MoveFrom());
        EXPECT_EQ(CSectionListCommands::DoubleClickResult::Handled, cmd.OnDoubleClick(c.to));
        EXPECT_EQ(c.order, t.Order());
        EXPECT_EQ(c.modified, t.doc.IsModified());
        // The move is over after the double-click, even when it was refused.
        EXPECT_EQ(0, cmd.MoveFrom());
        // The instruction always comes first; a second message appears just when the move is
        // refused.
        ASSERT_EQ(c.message.empty() ? 1u : 2u, prompter.messages.size());
        EXPECT_EQ("Double-click on the section BELOW where you wish to move to", prompter.messages[0].text);
        EXPECT_EQ(MsgButtons::OkCancel, prompter.messages[0].buttons);
        if (!c.message.empty()) {
            EXPECT_EQ(c.message, prompter.messages[1].text);
        }
    }
}

TEST(Rearrange, CancelRepeatAndNoSelection)
{
    CLetterTest t("ABC");
    RecordingPrompter prompter;
    CSectionListCommands cmd(t.doc);
    // Without a selection no move starts, so the next call is a first Rearrange and not a
    // cancelling one.
    cmd.Rearrange(-1);
    cmd.Rearrange(1);
    cmd.Rearrange(1); // a second Rearrange cancels
    // Answers the next prompt with Cancel. Where the script is empty, as in the calls before, the
    // prompt is taken as accepted.
    prompter.script = {MsgAnswer::Cancel};
    cmd.Rearrange(0);
    EXPECT_EQ(0, cmd.MoveFrom());
    const std::vector<std::pair<std::string, MsgIcon>> expected = {
        {"You must select a section to move", MsgIcon::Exclamation},
        {"Double-click on the section BELOW where you wish to move to", MsgIcon::Information},
        {"Rearrange canceled", MsgIcon::Information},
        {"Double-click on the section BELOW where you wish to move to", MsgIcon::Information},
        {"Rearrange canceled", MsgIcon::Information},
    };
    // Must stop the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(expected.size(), prompter.messages.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, prompter.messages[i].text);
        EXPECT_EQ(expected[i].second, prompter.messages[i].icon);
    }
    // With no move pending a double-click opens the section.
    EXPECT_EQ(CSectionListCommands::DoubleClickResult::OpenSection, cmd.OnDoubleClick(0));
}

TEST(Rearrange, APendingMoveFollowsItsSectionOrEndsWithIt)
{
    CLetterTest t("ABCD");
    RecordingPrompter prompter;
    CSectionListCommands cmd(t.doc);
    cmd.Rearrange(2); // C
    cmd.DeleteSection(0); // A goes: C is now line 1
    EXPECT_EQ("BCD", t.Order());
    cmd.OnDoubleClick(0);
    EXPECT_EQ("CBD", t.Order());

    cmd.Rearrange(2); // D
    cmd.DeleteSection(2); // D itself goes: the move is over
    EXPECT_EQ(0, cmd.MoveFrom());
    // The double-click opens a section again; a move left pending would have shifted another
    // section without being asked to.
    EXPECT_EQ(CSectionListCommands::DoubleClickResult::OpenSection, cmd.OnDoubleClick(0));
    EXPECT_EQ("CB", t.Order());
}

TEST(SectionCommands, AddTitleOpenAndDelete)
{
    CLetterTest t("AB");
    // A file on disk that the index does not list. Its number still counts as used, and the new
    // section gets the one after the highest, .008, although .003 is free.
    WriteBytes(t.dir / "MATH.007", "stray");
    RecordingPrompter prompter;
    CSectionListCommands cmd(t.doc);
    int refills = 0;
    t.doc.AddObserver([&](int) { ++refills; });

    const int line = cmd.AddSection(kMatching);
    ASSERT_EQ(2, line);
    EXPECT_EQ(".008", t.doc.GetSection(line)->GetExt());
    // A new section starts with this placeholder text and a count of 0, so the file exists before
    // anything is entered.
    EXPECT_EQ("dummy", ReadBytes(t.dir / "MATH.008"));
    // The title is still empty, which leaves two spaces between the dash and the count.
    EXPECT_EQ("Matching -  (0)", FormatSectionLine(*t.doc.GetSection(line)));
    EXPECT_TRUE(t.doc.IsModified());
    EXPECT_FALSE(cmd.CanRetitle(-1));
    ASSERT_TRUE(cmd.CanRetitle(line));
    cmd.SetSectionTitle(line, "Cell parts");
    EXPECT_EQ("Matching - Cell parts (0)", FormatSectionLine(*t.doc.GetSection(line)));

    CFakeSectionSource source;
    EXPECT_EQ(nullptr, cmd.OpenSection(-1, source).pDoc);
    source.bRefuse = true; // no window could be made: the entry is not left open
    // The refusal gives no message of its own, as the list of expected texts at the end shows.
    EXPECT_EQ(nullptr, cmd.OpenSection(0, source).pDoc);
    CQdSection* s = t.doc.GetSection(0);
    EXPECT_FALSE(s->IsOpen());
    source.bRefuse = false;
    const auto opened = cmd.OpenSection(0, source);
    ASSERT_NE(nullptr, opened.pDoc);
    EXPECT_TRUE(opened.bNew);
    EXPECT_TRUE(s->IsOpen());
    EXPECT_EQ(t.dir / "MATH.001", opened.pDoc->GetSectionPath());
    ASSERT_EQ(1, opened.pDoc->GetQuestionCount()); // read with the entry's count
    EXPECT_EQ(static_cast<ISectionOwner*>(&t.doc), opened.pDoc->GetOwner());
    // The section opened just above is still open, so a second request gives a message and no
    // document.
    EXPECT_EQ(nullptr, cmd.OpenSection(0, source).pDoc);
    // The question comes first and is accepted, and then the open section is reported, so this
    // call adds two messages.
    cmd.DeleteSection(0); // refused while open
    EXPECT_EQ(3, t.doc.GetSectionCount());
    // Closing the document must clear the open mark of the entry, or the section could not be
    // opened or deleted again.
    opened.pDoc->OnCloseDocument();
    EXPECT_FALSE(s->IsOpen());

    // Applies to the next prompt alone: the first call is answered with No and changes nothing,
    // the second goes ahead.
    prompter.script = {MsgAnswer::No};
    cmd.DeleteSection(1);
    EXPECT_EQ(3, t.doc.GetSectionCount());
    cmd.DeleteSection(1);
    EXPECT_EQ("ACell parts", t.Order());
    // The file goes with the next save, so that undo can bring it back.
    EXPECT_TRUE(FileUtil::Exists(t.dir / "MATH.002"));
    EXPECT_TRUE(t.doc.IsModified());
    // Saving is the point at which the file of the deleted entry goes.
    ASSERT_TRUE(t.doc.OnSaveDocument(t.doc.GetPathName()));
    EXPECT_FALSE(FileUtil::Exists(t.dir / "MATH.002"));
    cmd.DeleteSection(-1);

    std::vector<std::string> texts;
    for (const auto& m : prompter.messages) texts.push_back(m.text);
    const std::string ask = "You are about to delete an entire test section. This data CAN NOT be recovered! Continue?";
    // In order: retitle without a selection, open without one, open twice, delete while open
    // (question and refusal), delete answered No, delete accepted, delete without a selection.
    const std::vector<std::string> expected = {
        "You must select a section title to change", "You must select a section to view",
        "That section is already open", ask, "The section is open", ask, ask, "You must select a section to delete",
    };
    EXPECT_EQ(expected, texts);
    EXPECT_EQ(MsgIcon::Question, prompter.messages[3].icon);
    EXPECT_EQ(MsgButtons::YesNo, prompter.messages[3].buttons);
    // Just a lower bound, so a command may notify its observers more than once.
    EXPECT_GE(refills, 4);
}

// Both ways of running out of a file give -1, a message and an unchanged section list.
TEST(SectionCommands, AddRefusesWhenNoFileCanBeMade)
{
    CLetterTest t("A");
    RecordingPrompter prompter;
    CSectionListCommands cmd(t.doc);
    ::mkdir((t.dir / "MATH.002").c_str(), 0755); // the new section's name is taken by a directory
    WriteBytes(t.dir / "MATH.001", "A?\r\nanswer\r\n");
    EXPECT_EQ(-1, cmd.AddSection(kEssay));
    EXPECT_EQ(1, t.doc.GetSectionCount());
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_NE(std::string::npos, prompter.messages[0].text.find("Unable to create the section file"));

    // The number after .999 would need four digits, so adding is refused although lower numbers
    // are free.
    WriteBytes(t.dir / "MATH.999", "x");
    EXPECT_EQ(-1, cmd.AddSection(kEssay));
    EXPECT_EQ(1, t.doc.GetSectionCount());
    EXPECT_NE(std::string::npos, prompter.messages[1].text.find(".999"));
}

TEST(SectionTransfer, CopyAndPasteWithinAndAcrossTests)
{
    CLetterTest source("ABC", "BIOLOGY");
    CLetterTest target("X", "CHEM");
    RecordingPrompter prompter;
    CSectionListCommands src(source.doc), dst(target.doc);
    // Changes the entry alone: the list now says 20 questions while BIOLOGY.003 still holds one,
    // so a count of 20 after pasting can come from the copied text and not from the file.
    source.doc.GetSection(2)->Set(kMultipleChoice, 20, "Cells and tissues", ".003");

    std::string text;
    EXPECT_FALSE(src.CopySection(-1, text));
    ASSERT_TRUE(src.CopySection(2, text));
    // The path is a full one, which lets another test find the file. The type is written as its
    // number, here 1 for multiple choice.
    EXPECT_EQ(source.dir / "BIOLOGY.003~Cells and tissues~1~20", text);

    // Both calls return the line of the new entry: 3 after A, B and C, and 1 after X.
    EXPECT_EQ(3, src.PasteSection(&text)); // within the test
    EXPECT_EQ(1, dst.PasteSection(&text)); // into another
    EXPECT_EQ("Multiple Choice - Cells and tissues (20)", FormatSectionLine(*source.doc.GetSection(3)));
    // Each test numbers the copy by its own files: .004 beside three sections, .002 beside one.
    EXPECT_EQ(".004", source.doc.GetSection(3)->GetExt());
    EXPECT_EQ(".002", target.doc.GetSection(1)->GetExt());
    EXPECT_EQ(ReadBytes(source.dir / "BIOLOGY.003"), ReadBytes(target.dir / "CHEM.002"));
    EXPECT_TRUE(target.doc.IsModified());

    // The source section deleted meanwhile: nothing is added.
    FileUtil::RemoveFile(source.dir / "BIOLOGY.003");
    EXPECT_EQ(-1, dst.PasteSection(&text));
    EXPECT_EQ(2, target.doc.GetSectionCount());
    // One message from the copy without a selection and one from the failed paste; the two good
    // pastes ask nothing.
    ASSERT_EQ(2u, prompter.messages.size());
    EXPECT_EQ("You must select a section to copy", prompter.messages[0].text);
    // The / binds tighter than +, so the colon and space belong to the name that is joined to the
    // directory.
    EXPECT_EQ("File " + source.dir / "BIOLOGY.003" + "not found\n" + source.dir / "BIOLOGY.003: " +
                  FileUtil::ErrorText(ENOENT),
              prompter.messages[1].text);
}

TEST(SectionTransfer, ClipboardTextThatIsNoSection)
{
    CLetterTest t("A");
    WriteBytes(t.dir / "notes.txt", "hello");
    // A valid section of this test; the texts built on it differ from a good reference in the part
    // under test.
    const std::string section = t.dir / "MATH.001";
    // NUL characters are added as std::string(1, '\0') because a NUL inside a literal would end
    // the text there when it becomes a string.
    const std::vector<std::string> texts = {
        "Remember to bring a pencil tomorrow.",
        section + "~title~1",                 // two separators only
        section + "~title~6~3",               // no such type
        section + "~title~-1~3",
        section + "~title~1~-5",              // negative count
        section + "~title~1~99999999999",     // absurd count
        section + "~title~1~18446744073709551617", // wraps to 1 in 64 bits
        t.dir / "notes.txt~title~1~3",       // not a section file
        section + "~\xE2\x86\x92 arrows~1~3", // a title the file cannot hold
        t.dir / "notes.txt" + std::string(1, '\0') + ".001~title~1~3", // a NUL cuts the path short
        section + "~ti" + std::string(1, '\0') + "tle~1~3",
        "MATH.001~title~1~3",                  // relative
        "../" + section.substr(section.rfind('/') + 1) + "~title~1~3",
        t.dir / "MA\tTH.001~title~1~3",       // a control character
        t.dir / "notes.001~title~1~3",         // no index beside it
        t.dir / "MATH.idx.001~title~1~3",
        section + "~\xC0\xAE~1~3",             // an overlong period in the title
    };
    // Both files exist, so the texts that name them cannot be refused merely because a file is
    // missing.
    WriteBytes(t.dir / "notes.001", "q\r\na\r\n");
    WriteBytes(t.dir / "MATH.idx.001", "q\r\na\r\n");
    RecordingPrompter prompter;
    CSectionListCommands cmd(t.doc);
    // A null pointer stands for a clipboard without text and gets the same message as unusable
    // text.
    EXPECT_EQ(-1, cmd.PasteSection(nullptr));
    for (const auto& text : texts) EXPECT_EQ(-1, cmd.PasteSection(&text)) << text;
    EXPECT_EQ(1, t.doc.GetSectionCount());
    // One message for each text and one more for the null pointer.
    ASSERT_EQ(texts.size() + 1, prompter.messages.size());
    for (const auto& m : prompter.messages) {
        EXPECT_EQ("Nothing to paste", m.text);
        EXPECT_EQ(MsgIcon::Exclamation, m.icon);
    }
}

TEST(SectionTransfer, ReferenceFieldsReadAsTheOldProgramReadThem)
{
    SectionReference ref;
    // A "~" inside the title shifts the rest: the title ends at it.
    ASSERT_TRUE(ParseSectionReference("/t/BIO.003~Part 1~2~1~20", ref));
    EXPECT_EQ("Part 1", ref.title);
    // The text splits at its first three separators into path, "Part 1", "2" and "1~20".
    EXPECT_EQ(2, ref.type);
    EXPECT_EQ(1, ref.count); // "1~20" reads as 1
    ASSERT_TRUE(ParseSectionReference("/t/BIO.003~" + std::string(90, 't') + "~ 4~ +7 questions", ref));
    // A title of 90 characters is cut to 70. The numbers follow the same rule as TextToInt: " 4"
    // gives 4 and " +7 questions" gives 7.
    EXPECT_EQ(70u, ref.title.size());
    EXPECT_EQ(4, ref.type);
    EXPECT_EQ(7, ref.count);
    ASSERT_TRUE(ParseSectionReference("/t/BIO.003~Caf\xC3\xA9~0~2", ref));
    // The clipboard text is UTF-8 and the title in memory has one byte per character, so C3 A9
    // becomes E9. FormatSectionReference turns it back, and the last check completes the round
    // trip.
    EXPECT_EQ("Caf\xE9", ref.title);
    EXPECT_EQ("/t/BIO.003~Caf\xC3\xA9~0~2", FormatSectionReference("/t/BIO", ".003", "Caf\xE9", kEssay, 2));
}

TEST(SectionCommands, NewSectionsNeverShareAFileWithAnEntry)
{
    // The files of .002 and .003 were removed outside the program; their
    // entries still stand, so their numbers are not free.
    CLetterTest t("ABC");
    FileUtil::RemoveFile(t.dir / "MATH.002");
    FileUtil::RemoveFile(t.dir / "MATH.003");
    RecordingPrompter prompter;
    CSectionListCommands cmd(t.doc);
    // MATH.001 is the last file left on disk, so the disk alone would suggest .002. The entries
    // hold .002 and .003, which makes .004 the next free number.
    const int added = cmd.AddSection(kEssay);
    ASSERT_EQ(3, added);
    EXPECT_EQ(".004", t.doc.GetSection(added)->GetExt());
    std::string text;
    ASSERT_TRUE(cmd.CopySection(0, text));
    // Pasting picks its number by the same rule as adding and so gets .005. Section 0 is the one
    // copied because its file still exists.
    const int pasted = cmd.PasteSection(&text);
    ASSERT_EQ(4, pasted);
    EXPECT_EQ(".005", t.doc.GetSection(pasted)->GetExt());
    EXPECT_TRUE(prompter.messages.empty());

    // Past .998 on disk the only number left is held by an entry.
    t.doc.AddSection(kEssay, 0, "last", ".999");
    // With .998 on disk the next number is .999, which the entry just added holds although it has
    // no file.
    WriteBytes(t.dir / "MATH.998", "x");
    EXPECT_EQ(-1, cmd.AddSection(kEssay));
    // Three original sections, the added one, the pasted one and "last"; the refused one is not
    // among them.
    EXPECT_EQ(6, t.doc.GetSectionCount());
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
}

TEST(SectionCommands, AFileListedTwiceIsOneSection)
{
    // An index written elsewhere names MATH.001 in two entries.
    CTempDir dir;
    // After the 52-byte heading each entry takes 60 bytes: type and count as 16-bit numbers, a
    // title of 51 bytes and an extension of 5.
    WriteBytes(dir / "MATH.idx", Field("Twice", 52) + Le16(0) + Le16(1) + Field("first", 51) + Field(".001", 5) +
                                     Le16(0) + Le16(1) + Field("second", 51) + Field(".001", 5));
    WriteBytes(dir / "MATH.001", "q\r\na\r\n");
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "MATH.idx"));
    CSectionListCommands cmd(doc);
    CFakeSectionSource source;
    const auto opened = cmd.OpenSection(1, source);
    ASSERT_NE(nullptr, opened.pDoc);
    // Entry 0 itself was not opened, but it names the file that entry 1 has open. Two documents on
    // one file would overwrite each other's edits.
    EXPECT_EQ(nullptr, cmd.OpenSection(0, source).pDoc);
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ("That section is already open", prompter.messages[0].text);
    opened.pDoc->OnCloseDocument();
    // Closing the one document must free both entries; a mark left on either would keep the test
    // from closing.
    EXPECT_FALSE(doc.HasOpenSection());
    EXPECT_TRUE(doc.CanCloseFrame());
}

TEST(SectionTransfer, PasteTakesTheFileAsSavedAndTheCountAsCopied)
{
    CLetterTest source("A", "BIOLOGY");
    CLetterTest target("", "CHEM");
    RecordingPrompter prompter;
    CSectionListCommands src(source.doc), dst(target.doc);
    std::string text;
    ASSERT_TRUE(src.CopySection(0, text));
    // The section is edited and saved after the copy.
    WriteBytes(source.dir / "BIOLOGY.001", "A?\r\nanswer\r\nnew?\r\nnew answer\r\n");
    // The source entry now counts 2 questions, while the text copied earlier still says 1.
    source.doc.OnSectionSaved(source.dir / "BIOLOGY.001", 2);
    ASSERT_EQ(0, dst.PasteSection(&text));
    EXPECT_EQ("A?\r\nanswer\r\nnew?\r\nnew answer\r\n", ReadBytes(target.dir / "CHEM.001"));
    // The bytes come from the file as it is now, with two questions, but the count comes from the
    // copied text and stays 1.
    EXPECT_EQ(1, target.doc.GetSection(0)->GetCount());
    EXPECT_TRUE(prompter.messages.empty());
}

// An open section window keeps saving into the test it was opened from, so a
// Save As under another name waits until every section is closed; the copy
// is made from files that then hold every edit.
TEST(SectionListCommands, SaveAsWaitsForTheSectionsToClose)
{
    CLetterTest t("AB");
    RecordingPrompter prompter;
    // Marks the entry as open without a window, which is enough for the check made when saving.
    t.doc.GetSection(1)->SetOpen(true);
    t.doc.SetModifiedFlag();
    EXPECT_FALSE(t.doc.OnSaveDocument(t.dir / "COPY.idx"));
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ("You must close all sections before saving the test under another name", prompter.messages[0].text);
    EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
    // The refusal comes before anything is written: neither the new index nor a copied section may
    // exist.
    EXPECT_FALSE(FileUtil::Exists(t.dir / "COPY.idx"));
    EXPECT_FALSE(FileUtil::Exists(t.dir / "COPY.002"));
    // The document keeps its old path and its modified flag, so a later plain save still goes to
    // MATH.idx and nothing counts as saved.
    EXPECT_EQ(t.dir / "MATH.idx", t.doc.GetPathName());
    EXPECT_TRUE(t.doc.IsModified());
    // Saving in place goes on as ever; once closed, Save As copies.
    EXPECT_TRUE(t.doc.OnSaveDocument(t.dir / "MATH.idx"));
    t.doc.GetSection(1)->SetOpen(false);
    EXPECT_TRUE(t.doc.OnSaveDocument(t.dir / "COPY.idx"));
    EXPECT_EQ(ReadBytes(t.dir / "MATH.002"), ReadBytes(t.dir / "COPY.002"));
    // Still the one message from the refusal: neither the save in place nor the later Save As
    // asked anything.
    EXPECT_EQ(1u, prompter.messages.size());
}
