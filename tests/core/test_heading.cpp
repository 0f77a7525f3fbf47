#include <functional>
#include <cerrno>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/pagesetup/HeadingFile.h"
#include "core/printing/PrintSettings.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

std::string Str(const std::string& s)
{
    if (s.size() < 255) return std::string(1, static_cast<char>(s.size())) + s;
    return "\xFF" + Le16(static_cast<int>(s.size())) + s;
}

std::string FontBytes(int height, int weight, const std::string& face)
{
    return Le16(height) + Le16(0) + Le16(0) + Le16(0) + Le16(weight) + std::string("\x01\x00\x00\x00\x03\x02\x01\x12", 8) +
           Field(face, 32);
}

struct HeadingParts {
    std::string head;  // items 1-8
    std::string body;  // items 9-17
    std::string tail;  // items 18-21
};

HeadingParts SampleParts(const std::string& essayInstr)
{
    HeadingParts p;
    p.head = Str(essayInstr) + Str("MC") + Str("Match") + Str("TF") + Str("Ident") + Str("Group") + Str("Mrs. Okafor") +
             Str("Biology 10");
    p.body = Le16(7) + Le16(12) + Le16(4) + FontBytes(-42, 400, "Times New Roman") + Le16(0) + Le16(1) + Le16(2) +
             FontBytes(-50, 700, "Arial") + Le16(1);
    p.tail = Str("Nom") + Str("No.") + Str("Le") + Le16(1);
    return p;
}

} // namespace

TEST(HeadingFile, EncodesEveryItemInOrder)
{
    const std::string instr300(300, 'i');
    const HeadingParts parts = SampleParts(instr300);
    const std::string bytes = parts.head + parts.body + parts.tail;
    EXPECT_EQ("\xFF\x2C\x01", bytes.substr(0, 3));

    PageSetup ps;
    ASSERT_TRUE(HeadingFile::Decode(bytes, ps));
    EXPECT_EQ(instr300, ps.m_strInstr[0]);
    EXPECT_EQ("Group", ps.m_strInstr[5]);
    EXPECT_EQ("Mrs. Okafor", ps.m_strTeacher);
    EXPECT_EQ("Biology 10", ps.m_strClass);
    EXPECT_EQ(7, ps.m_nMargin);
    EXPECT_EQ(12, ps.m_nEssaySpace);
    EXPECT_EQ(4, ps.m_nIdentSpace);
    EXPECT_EQ("Times New Roman", ps.m_lfNormal.FaceName());
    EXPECT_EQ(-42, ps.m_lfNormal.lfHeight);
    EXPECT_EQ(0x12, ps.m_lfNormal.lfPitchAndFamily);
    EXPECT_EQ(0, ps.m_bSectionTitles);
    EXPECT_EQ(2, ps.m_nOutputType);
    EXPECT_EQ(700, ps.m_lfInstr.lfWeight);
    EXPECT_EQ(1, ps.m_bOneAnswerPerLine);
    EXPECT_EQ("Le", ps.m_strStdHeading[2]);
    EXPECT_EQ(1, ps.m_bNumberConsecutively);
    EXPECT_EQ(bytes, HeadingFile::Encode(ps));
}

TEST(HeadingFile, KeepsFontBytesItNeverUses)
{
    // Garbage after the face name's NUL must come back unchanged.
    std::string font = FontBytes(-42, 400, "Arial");
    font[18 + 10] = 'Z';
    HeadingParts parts = SampleParts("E");
    parts.body.replace(6, 50, font);
    const std::string bytes = parts.head + parts.body + parts.tail;
    PageSetup ps;
    ASSERT_TRUE(HeadingFile::Decode(bytes, ps));
    EXPECT_EQ("Arial", ps.m_lfNormal.FaceName());
    EXPECT_EQ(bytes, HeadingFile::Encode(ps));
}

TEST(HeadingFile, ShortFilesAndOddValues)
{
    const HeadingParts p = SampleParts(std::string(255, 'e'));
    EXPECT_EQ(std::string("\xFF\xFF\x00", 3), p.head.substr(0, 3));
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int margin;          // expected after reading
        std::string stdHeading0;
        int oneAnswerPerLine;
    } cases[] = {
        {"whole file", p.head + p.body + p.tail, true, 7, "Nom", 1},
        {"ends after item 17", p.head + p.body, true, 7, "Name", 1},
        {"ends inside the tail", p.head + p.body + p.tail.substr(0, 5), true, 7, "Name", 1},
        {"ends inside item 9", p.head + p.body.substr(0, 1), true, 5, "Name", 0},
        {"ends inside the normal font", p.head + p.body.substr(0, 30), true, 7, "Name", 0},
        {"ends inside item 8", p.head.substr(0, p.head.size() - 3), false, 5, "", 0},
        {"empty", "", false, 5, "", 0},
        {"one answer per line 2", p.head + p.body.substr(0, p.body.size() - 2) + Le16(2) + p.tail, true, 7, "Nom", 0},
        {"one answer per line -1", p.head + p.body.substr(0, p.body.size() - 2) + Le16(-1) + p.tail, true, 7, "Nom", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageSetup ps;
        ps.ApplyNewTestDefaults();
        ps.m_bNumberConsecutively = 1;
        const PageSetup before = ps;
        EXPECT_EQ(c.ok, HeadingFile::Decode(c.bytes, ps));
        if (!c.ok) {
            EXPECT_EQ(before.m_strInstr, ps.m_strInstr); // nothing half-loaded
            EXPECT_EQ(before.m_strTeacher, ps.m_strTeacher);
            continue;
        }
        EXPECT_EQ(std::string(255, 'e'), ps.m_strInstr[0]);
        EXPECT_EQ(c.margin, ps.m_nMargin);
        EXPECT_EQ(c.stdHeading0, ps.m_strStdHeading[0]);
        EXPECT_EQ(c.oneAnswerPerLine, ps.m_bOneAnswerPerLine);
        if (c.stdHeading0 == "Name") {
            EXPECT_EQ("Student No.", ps.m_strStdHeading[1]);
            EXPECT_EQ(0, ps.m_bNumberConsecutively);
        }
    }
}

TEST(HeadingFile, DefaultsForNewTestsAndMissingFiles)
{
    CTempDir dir;
    RecordingPrompter prompter;
    // An index with a title and no heading file beside it.
    WriteBytes(dir / "OLD.idx", Field("Old test", 52));
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "OLD.idx"));
    const PageSetup& ps = doc.PageSetupRecord();
    EXPECT_EQ("ESSAY -- Write your answer(s) to the following questions(s) in the space provided.", ps.m_strInstr[0]);
    EXPECT_EQ("MULTIPLE CHOICE -- Write the letter of your choice in the blank.", ps.m_strInstr[1]);
    EXPECT_EQ("MATCHING -- Select the letter in the right column that best matches the number in the left column.",
              ps.m_strInstr[2]);
    EXPECT_EQ("TRUE/FALSE -- Indicate whether each statement is True or False.", ps.m_strInstr[3]);
    EXPECT_EQ(5, ps.m_nMargin);
    EXPECT_EQ(15, ps.m_nEssaySpace);
    EXPECT_EQ(3, ps.m_nIdentSpace);
    EXPECT_EQ("Student No.", ps.m_strStdHeading[1]);

    CQdIdxDoc fresh;
    fresh.OnNewDocument();
    const PageSetup& n = fresh.PageSetupRecord();
    EXPECT_EQ("ESSAY -- Write your answer(s) to the following question(s) in the space provided.", n.m_strInstr[0]);
    EXPECT_EQ("MULTIPLE CHOICE -- Write the letter of your choice on the blank line.", n.m_strInstr[1]);
    EXPECT_EQ("MATCHING -- Select the letter from the right column that best matches the number in the left column.",
              n.m_strInstr[2]);
    EXPECT_EQ("IDENTIFICATION -- Write a brief answer to the following questions(s) in the space provided.",
              n.m_strInstr[4]);
    EXPECT_EQ("GROUP ANSWER -- Write the letter of your choice from the answers above the question.", n.m_strInstr[5]);
    EXPECT_EQ(1, n.m_bSectionTitles);
    EXPECT_EQ(1, n.m_bStdHeading);
    EXPECT_EQ(0, n.m_nOutputType);
    EXPECT_EQ("Name", n.m_strStdHeading[0]);
    EXPECT_EQ("Date", n.m_strStdHeading[2]);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(HeadingFile, DamagedHeadingFailsTheOpenAndKeepsTheFiles)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const std::string index = Field("Unit 3", 52);
    const std::string heading = SampleParts("E").head.substr(0, 20);
    WriteBytes(dir / "UNIT.idx", index);
    WriteBytes(dir / "UNIT.hed", heading);
    CQdIdxDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(dir / "UNIT.idx"));
    ASSERT_EQ(1u, prompter.messages.size());
    EXPECT_EQ("Failed to open document.", prompter.messages[0].text);
    EXPECT_EQ(index, ReadBytes(dir / "UNIT.idx"));
    EXPECT_EQ(heading, ReadBytes(dir / "UNIT.hed"));
}

TEST(HeadingFile, SavedWithTheIndexAndFoundInCapitals)
{
    CTempDir dir;
    RecordingPrompter prompter;
    const HeadingParts p = SampleParts("Essay text");
    WriteBytes(dir / "UNIT.idx", Field("Unit 3", 52));
    WriteBytes(dir / "UNIT.HED", p.head + p.body + p.tail); // as copied from an old disk
    CQdIdxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir / "UNIT.idx"));
    EXPECT_EQ("Mrs. Okafor", doc.PageSetupRecord().m_strTeacher);
    ASSERT_TRUE(doc.OnSaveDocument(dir / "UNIT.idx"));
    EXPECT_EQ(p.head + p.body + p.tail, ReadBytes(dir / "UNIT.hed"));

}

// Page setup edits live only in the heading file: a save that cannot write
// it fails with the reason, writes no index and keeps the test modified.
TEST(HeadingFile, ASaveThatCannotWriteItFailsAndKeepsTheTestModified)
{
    struct Case {
        const char* what;
        std::string saveAs; // "" saves in place
        std::function<void(const CTempDir&)> obstacle;
        std::string reason;
    };
    const Case cases[] = {
        {"a directory in the way", "LOCKED.idx",
         [](const CTempDir& d) { ::mkdir((d / "LOCKED.hed").c_str(), 0755); },
         "LOCKED.hed: " + FileUtil::ErrorText(EISDIR)},
        {"the disk fills up", "", [](const CTempDir&) {}, "UNIT.hed: " + FileUtil::ErrorText(ENOSPC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        WriteBytes(dir / "UNIT.idx", Field("Unit 3", 52));
        CQdIdxDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(dir / "UNIT.idx"));
        c.obstacle(dir);
        PageSetup ps = doc.GetPageSetup();
        ps.m_strTitle = "Changed";
        ps.m_strTeacher = "Mr. Ruiz";
        doc.SetPageSetup(ps);
        RecordingPrompter prompter;
        {
            CWriterFault full(CSafeFileWriter::Step::Write, ".hed", ENOSPC);
            EXPECT_FALSE(doc.OnSaveDocument(dir / (c.saveAs.empty() ? "UNIT.idx" : c.saveAs)));
        }
        ASSERT_EQ(1u, prompter.messages.size());
        EXPECT_EQ("Unable to open Page Setup file for write\n" + dir / c.reason, prompter.messages[0].text);
        EXPECT_EQ(MsgIcon::Stop, prompter.messages[0].icon);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(dir / "UNIT.idx", doc.GetPathName());
        EXPECT_EQ(Field("Unit 3", 52), ReadBytes(dir / "UNIT.idx"));
        EXPECT_FALSE(FileUtil::Exists(dir / "LOCKED.idx"));
        // The next save, with room again, keeps the edits.
        ASSERT_TRUE(doc.OnSaveDocument(dir / "UNIT.idx"));
        EXPECT_FALSE(doc.IsModified());
        CQdIdxDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(dir / "UNIT.idx"));
        EXPECT_EQ("Mr. Ruiz", reopened.PageSetupRecord().m_strTeacher);
    }
}

TEST(PageSetupRecord, SetPageSetupLeavesFontsAndInstructionsAlone)
{
    CQdIdxDoc doc;
    doc.OnNewDocument();
    QdLogFont f;
    f.SetFaceName("Liberation Serif");
    doc.SetNormalFont(f);
    EXPECT_FALSE(doc.IsModified()); // font setters do not mark the test
    PageSetup ps = doc.GetPageSetup();
    ps.m_strTeacher = "Mr. Ruiz";
    ps.m_lfNormal = QdLogFont();
    ps.m_strInstr[0] = "changed";
    doc.SetPageSetup(ps);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ("Mr. Ruiz", doc.PageSetupRecord().m_strTeacher);
    EXPECT_EQ("Liberation Serif", doc.GetNormalFont().FaceName());
    EXPECT_EQ(kNewTestInstructions[0], doc.GetInstructions()[0]);
}

// The Default button, a new test and the print snapshot all take their
// numbers and headings from the one field list.
TEST(PageSetupFields, DefaultButtonNewTestAndSnapshotShareTheList)
{
    PageSetup ps;
    ps.m_strTitle = "Unit 3";
    ps.m_strTeacher = "Mr. Ruiz";
    ps.m_strClass = "Biology";
    ps.m_nMargin = 40;
    ps.m_nEssaySpace = 2;
    ps.m_nIdentSpace = 19;
    ps.m_nOutputType = kOutputAnswerKey;
    ps.m_bSectionTitles = 0;
    ps.m_bStdHeading = 0;
    ps.m_bOneAnswerPerLine = 1;
    ps.m_bNumberConsecutively = 1;
    ps.m_strStdHeading = {"Nom", "No", "Jour"};
    ps.m_strInstr[0] = "mine";
    ps.m_lfNormal.SetFaceName("Liberation Serif");

    PageSetup button = ps;
    button.ApplyDefaultButton();
    struct Case { PageSetupNumberId id; int16_t newTest, buttonValue; int max; } const cases[] = {
        {kPageMargin, 5, 5, 50}, {kEssaySpace, 15, 16, 30}, {kIdentSpace, 3, 3, 20}};
    PageSetup fresh;
    fresh.ApplyNewTestDefaults();
    for (const Case& c : cases) {
        EXPECT_EQ(c.buttonValue, button.Number(c.id)) << c.id;
        EXPECT_EQ(c.newTest, fresh.Number(c.id)) << c.id;
        EXPECT_EQ(c.newTest, PageSetup().Number(c.id)) << c.id;
        EXPECT_EQ(0, kPageSetupNumbers[c.id].nMin) << c.id;
        EXPECT_EQ(c.max, kPageSetupNumbers[c.id].nMax) << c.id;
    }
    EXPECT_EQ(&ps.m_nEssaySpace, &ps.Number(kEssaySpace));
    EXPECT_EQ("Unit 3", button.m_strTitle);
    EXPECT_EQ("", button.m_strTeacher);
    EXPECT_EQ("", button.m_strClass);
    EXPECT_EQ(kOutputTest, button.m_nOutputType);
    EXPECT_EQ(1, button.m_bSectionTitles);
    EXPECT_EQ(1, button.m_bStdHeading);
    EXPECT_EQ(0, button.m_bOneAnswerPerLine);
    EXPECT_EQ(0, button.m_bNumberConsecutively);
    EXPECT_EQ((std::array<std::string, 3>{"Name", "Student No.", "Date"}), button.m_strStdHeading);
    EXPECT_EQ(fresh.m_strStdHeading, button.m_strStdHeading);
    // Fonts and instructions are not the button's.
    EXPECT_EQ("mine", button.m_strInstr[0]);
    EXPECT_EQ("Liberation Serif", button.m_lfNormal.FaceName());

    // The dialog's fields go over; fonts and instructions stay.
    PageSetup taken = fresh;
    taken.TakeDialogFields(ps);
    EXPECT_EQ(40, taken.m_nMargin);
    EXPECT_EQ("Mr. Ruiz", taken.m_strTeacher);
    EXPECT_EQ(ps.m_strStdHeading, taken.m_strStdHeading);
    EXPECT_EQ(fresh.m_strInstr, taken.m_strInstr);
    EXPECT_EQ(fresh.m_lfNormal, taken.m_lfNormal);

    // The snapshot starts where a new test starts, keeps numbers at least
    // their lowest and cuts texts to the list's lengths.
    const PrintSettings start;
    const PrintSettings newTest = PrintSettings::FromPageSetup(fresh);
    EXPECT_EQ(start.nMargin, newTest.nMargin);
    EXPECT_EQ(start.nEssaySpace, newTest.nEssaySpace);
    EXPECT_EQ(start.nIdentSpace, newTest.nIdentSpace);
    ps.m_nEssaySpace = -7;
    ps.m_strTeacher = std::string(60, 'T');
    ps.m_strStdHeading[2] = std::string(45, 'D');
    const PrintSettings damaged = PrintSettings::FromPageSetup(ps);
    EXPECT_EQ(0, damaged.nEssaySpace);
    EXPECT_EQ(40, damaged.nMargin);
    EXPECT_EQ(size_t(kHeadingChars), damaged.strTeacher.size());
    EXPECT_EQ(size_t(kStdHeadingChars), damaged.strStdHeading[2].size());
}
