#pragma once
// A test of 1,002 questions, 167 in each of the six section types, with
// formatted text in every question: the print benchmarks' big test.
#include <string>

#include "BenchScratchDir.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

inline constexpr int kPerSection = 1000 / kSectionTypeCount + 1; // 167 x 6 = 1,002

inline QuestionFields MakeQuestion(int type, int i)
{
    const std::string n = std::to_string(i);
    const std::string text = "Question " + n +
                             ": explain how the {!b!}mitochondrion{!e!} supplies the cell with energy, and "
                             "why H {!s!}2{!e!}O and CO {!s!}2{!e!} matter in {!i!}aerobic respiration{!e!}.";
    switch (type) {
    case kMultipleChoice:
    case kGroupAnswer:
        if (type == kGroupAnswer && i % 5 == 0)
            return QuestionFields::Choices("[~ANSWER~]", {"Producer", "Consumer", "Decomposer", "Parasite", "Host"}, 0);
        return QuestionFields::Choices(text, {"Ribosome " + n, "Mitochondrion", "Golgi apparatus", "Nucleus", "Vacuole"},
                                       i % 5);
    case kMatching: return QuestionFields::Match("Organelle " + n, "Its role in the cell, number " + n, 4321);
    case kTrueFalse: return QuestionFields::Text(text, i % 2 ? "1" : "0");
    default: return QuestionFields::Text(text, "An answer of a few words for question " + n);
    }
}

class CBigTest {
public:
    explicit CBigTest(const char* face = "Courier New")
    {
        m_doc.SetNameAndDirectory("BIG", m_scratch.Dir());
        m_doc.SetNewTestDefaults();
        QdLogFont font;
        font.SetFaceName(face);
        font.lfHeight = -42;
        m_doc.SetNormalFont(font);
        for (SectionType type : kAllSectionTypes) {
            const std::string ext = ".00" + std::to_string(type + 1);
            m_doc.AddSection(type, kPerSection, SectionTypeName(type), ext);
            auto section = CreateSectionDoc(type, m_doc.GetBasePath() + ext);
            for (int i = 0; i < kPerSection; ++i) section->AppendQuestion(MakeQuestion(type, i));
            CSafeFileWriter::Write(section->GetSectionPath(), section->FormatSectionFile());
        }
    }
    CQdIdxDoc& Doc() { return m_doc; }

private:
    CBenchScratchDir m_scratch;
    CQdIdxDoc m_doc;
};

// The bundled sample test, opened once; null when it does not open.
inline const CQdIdxDoc* SampleTest()
{
    static CQdIdxDoc doc;
    static const bool opened = doc.OnOpenDocument(QUINDALE_EXAMPLES_DIR "/BIOLOGY.idx");
    return opened ? &doc : nullptr;
}
