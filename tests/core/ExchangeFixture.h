/*
 * Writes a complete test named QUIZ into a scratch directory and hands back its open document.
 * Each planned section is filled and written to its own file before the index lists it, and the
 * index is saved last. The scratch directory has to outlive the use of those files.
 */
#pragma once
// A test on disk made from section tables, for the exchange tests.
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

struct SectionPlan {
    SectionType type;
    std::string title;
    std::vector<QuestionFields> records; // True/False answers as "1" or "0"
};

inline std::unique_ptr<CQdIdxDoc> MakeExchangeTest(const CTempDir& dir, const std::string& title,
                                                   const std::vector<SectionPlan>& sections,
                                                   bool consecutive = false)
{
    auto doc = std::make_unique<CQdIdxDoc>();
    doc->OnNewDocument();
    doc->SetNameAndDirectory("QUIZ", dir.Dir());
    PageSetup ps = doc->GetPageSetup();
    ps.m_strTitle = title;
    ps.m_bNumberConsecutively = consecutive ? 1 : 0;
    doc->SetPageSetup(ps);
    int n = 0;
    for (const SectionPlan& wanted : sections) {
        // The plan's order sets the file: the first section gets .001, the second .002. Three
        // digits hold for up to nine sections.
        const std::string ext = ".00" + std::to_string(++n);
        auto section = CreateSectionDoc(wanted.type, doc->GetBasePath() + ext);
        for (const QuestionFields& f : wanted.records) section->AppendQuestion(f);
        section->WriteSectionFile();
        doc->AddSection(wanted.type, static_cast<int>(wanted.records.size()), wanted.title, ext);
    }
    doc->OnSaveDocument(dir / "QUIZ.idx");
    return doc;
}

inline QuestionFields Mc(const std::string& q, std::array<std::string, 5> choices, int correct)
{
    return QuestionFields::Choices(q, std::move(choices), correct);
}
// The marker text in place of a question makes the record a group's header, whose choices serve
// the members after it.
inline QuestionFields GroupHeader(std::array<std::string, 5> choices)
{
    return QuestionFields::Choices("[~ANSWER~]", std::move(choices), 0);
}
