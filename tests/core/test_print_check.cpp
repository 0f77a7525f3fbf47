// The check before printing: a test with one of each problem gives one
// finding each, in order; a clean test gives none.
#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "TestSupport.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/printing/PrintCheck.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

// Each section goes to a file of its own in the scratch directory, because the check is given the
// index document and reads the questions from disk.
class CheckFixture {
public:
    CheckFixture()
    {
        m_doc.SetNameAndDirectory("T", m_dir.Dir());
        m_doc.SetNewTestDefaults();
    }
    void AddSection(SectionType type, const std::vector<QuestionFields>& questions, const std::string& title)
    {
        // The number comes from the count before the section is added, so the first file is .001.
        // Taking it after AddSection would shift the names by one.
        char ext[16];
        std::snprintf(ext, sizeof ext, ".%03d", m_doc.GetSectionCount() + 1);
        m_doc.AddSection(type, static_cast<int>(questions.size()), title, ext);
        auto section = CreateSectionDoc(type, m_doc.GetBasePath() + ext);
        for (const auto& q : questions) section->AppendQuestion(q);
        // A failed ASSERT returns from this helper, not from the test that called it, so the test
        // runs on and its later checks fail too.
        ASSERT_TRUE(CSafeFileWriter::Write(section->GetSectionPath(), section->FormatSectionFile()));
    }
    std::string Dir() const { return m_dir.Dir(); }
    CQdIdxDoc& Doc() { return m_doc; }

    RecordingPrompter m_prompter;

private:
    CTempDir m_dir;
    CQdIdxDoc m_doc;
};

QuestionFields Text(const std::string& q) { return QuestionFields::Text(q, "answer"); }

} // namespace

TEST(PrintCheck, OneFindingForEachProblem)
{
    CheckFixture f;
    WriteBytes(f.Dir() + "/good.bmp", SolidBmp(4, 4, 0xFF0000).Bytes());
    // Question 1 is the control and gives no finding. Questions 2 to 5 give one each, and the last
    // shows that a text of blanks counts as empty.
    f.AddSection(kEssay,
                 {Text("{~good.bmp:;100~}A fine picture"), Text("{~missing.bmp:;100~}Where is it?"),
                  Text("{~good.bmp:;big~}Scaled by words"), Text("H{!s!}2{!e!}O"), Text("   ")},
                 "Essays");
    // The correct choice is index 1, which is B. It is empty in the first question, so the key
    // would name a letter that is not printed; in the second it reads "No".
    f.AddSection(kMultipleChoice,
                 {QuestionFields::Choices("Sum?", {"4 ", "", "6 ", "", ""}, 1),
                  QuestionFields::Choices("Fine?", {"Yes", "No", "", "", ""}, 1)},
                 "Choices");
    // The header record supplies the choices and takes no number, so "Which?" is record 2 but
    // question 1. Its answer, index 2, is C, and the header has text for A and B alone.
    f.AddSection(kGroupAnswer,
                 {QuestionFields::Choices("[~ANSWER~]", {"Alpha", "Beta", "", "", ""}, 0),
                  QuestionFields::Choices("Which?", {}, 2)},
                 "Groups");
    // This adds the index entry without writing a file. The finding belongs to the section as a
    // whole, so its question number is 0.
    f.Doc().AddSection(kEssay, 1, "Lost", ".004");

    const auto findings = CheckTestForPrinting(f.Doc());
    const struct {
        int section, number;
        PrintProblem problem;
    } expected[] = {
        {0, 2, PrintProblem::kUnreadablePicture}, {0, 3, PrintProblem::kBadScale},
        {0, 4, PrintProblem::kCodeInsideWord},    {0, 5, PrintProblem::kEmptyQuestion},
        {1, 1, PrintProblem::kCorrectChoiceHidden}, {2, 1, PrintProblem::kCorrectChoiceHidden},
        {3, 0, PrintProblem::kUnreadableSection},
    };
    // The sizes must agree before the loop, which uses the index of a finding to read the expected
    // table.
    ASSERT_EQ(std::size(expected), findings.size());
    for (size_t i = 0; i < findings.size(); ++i) {
        SCOPED_TRACE(FormatPrintFinding(findings[i]));
        EXPECT_EQ(expected[i].section, findings[i].nSection);
        EXPECT_EQ(expected[i].number, findings[i].nNumber);
        EXPECT_EQ(expected[i].problem, findings[i].problem);
    }
    EXPECT_EQ("Section 3 (Groups), question 1: the correct answer, C, has no text that prints: the key names a "
              "letter the students never see",
              FormatPrintFinding(findings[5]));
    EXPECT_EQ(2, findings[5].nRecord);
    // The check reads quietly: the unreadable file is a finding, not a message.
    EXPECT_TRUE(f.m_prompter.Texts().empty());
}

TEST(PrintCheck, CleanTestAndTheSampleGiveNone)
{
    CheckFixture f;
    // The extra {!e!} after the H ends the word there, so {!s!} starts a new piece and is not a
    // code inside a word.
    f.AddSection(kEssay, {Text("{!b!}Bold{!e!} and H{!e!}{!s!}2{!e!}O")}, "Essays");
    // "5 " is the correct choice. Its trailing blank makes the single character print, so it is
    // not reported as hidden.
    f.AddSection(kMultipleChoice, {QuestionFields::Choices("2 + 3 =", {"4 ", "5 ", "", " ", ""}, 1)}, "Sums");
    EXPECT_TRUE(CheckTestForPrinting(f.Doc()).empty());

    CQdIdxDoc sample;
    ASSERT_TRUE(sample.OnOpenDocument(std::string(QUINDALE_EXAMPLES_DIR) + "/BIOLOGY.idx"));
    for (const auto& finding : CheckTestForPrinting(sample)) ADD_FAILURE() << FormatPrintFinding(finding);
}

// The check sees an open section as its window shows it.
TEST(PrintCheck, OpenSectionIsCheckedAsShown)
{
    CheckFixture f;
    f.AddSection(kEssay, {Text("Fine on disk")}, "Essays");
    auto shown = CreateSectionDoc(kEssay, f.Doc().GetBasePath() + ".001");
    shown->AppendQuestion(Text(""));
    // The file holds a good question and the open document an empty one, so the finding can come
    // from memory alone. The test keeps ownership of the document and lends a plain pointer.
    const auto findings = CheckTestForPrinting(f.Doc(), [&](const std::string&, SectionType) { return shown.get(); });
    ASSERT_EQ(1u, findings.size());
    EXPECT_EQ(PrintProblem::kEmptyQuestion, findings[0].problem);
}
