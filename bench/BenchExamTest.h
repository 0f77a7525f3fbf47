#pragma once
// The test teachers make a batch from before an exam: 60 questions, ten of
// each section type, and the request for 30 versions with questions and
// choices shuffled. Shared by the batch benchmarks.
#include <string>

#include "BenchScratchDir.h"
#include "core/batch/CBatchGenerator.h"
#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionTypes.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

constexpr int kPerSection = 10;
constexpr int kVersions = 30;

// The closing message of every run would flood the output.
class CSilentPrompter : public IPrompter {
public:
    MsgAnswer Prompt(const std::string&, MsgIcon, MsgButtons) override { return MsgAnswer::Ok; }
};

QuestionFields Question(int type, int i)
{
    const std::string n = std::to_string(i);
    switch (type) {
    case kMultipleChoice:
        return QuestionFields::Choices("Question " + n + ": which organelle carries out {!b!}aerobic respiration{!e!}?",
                                       {"Ribosome", "Mitochondrion", "Golgi apparatus", "Nucleus", "Vacuole"}, i % 5);
    case kMatching: return QuestionFields::Match("Organelle " + n, "What organelle " + n + " does in the cell", i * 37);
    case kTrueFalse: return QuestionFields::Text("Statement " + n + ": plant cells have a cell wall.", i % 2 ? "1" : "0");
    case kGroupAnswer:
        if (i % 5 == 0) return QuestionFields::Choices("[~ANSWER~]", {"Mitosis", "Meiosis", "Both", "Neither", ""}, 0);
        return QuestionFields::Choices("Question " + n + ": which division gives four haploid cells?", {}, i % 4);
    default:
        return QuestionFields::Text("Question " + n + ": compare {!i!}mitosis{!e!} and {!i!}meiosis{!e!} in two ways.",
                                    "Answer " + n + ": mitosis gives two identical cells, meiosis four different ones.");
    }
}

class CExamTest {
public:
    CExamTest()
    {
        m_doc.OnNewDocument();
        m_doc.SetNameAndDirectory("EXAM", m_scratch.Dir());
        m_doc.SetNewTestDefaults();
        QdLogFont font; // printable as it is: a 10-point normal font
        font.SetFaceName("Times New Roman");
        font.lfHeight = -42;
        m_doc.SetNormalFont(font);
        for (SectionType type : kAllSectionTypes) {
            const std::string ext = ".00" + std::to_string(type + 1);
            auto section = CreateSectionDoc(type, m_doc.GetBasePath() + ext);
            for (int i = 0; i < kPerSection; ++i) section->AppendQuestion(Question(type, i));
            section->WriteSectionFile();
            m_doc.AddSection(type, kPerSection, SectionTypeName(type) + " questions", ext);
        }
    }
    const CQdIdxDoc& Doc() const { return m_doc; }

private:
    CBenchScratchDir m_scratch;
    CQdIdxDoc m_doc;
};

[[maybe_unused]] BatchRequest ExamBatch(const CExamTest& test)
{
    BatchRequest request;
    request.m_pSource = &test.Doc();
    request.m_nTests = kVersions;
    request.m_counters.assign(kSectionTypeCount, kPerSection);
    request.m_bShuffleChoices = true;
    return request;
}

} // namespace
