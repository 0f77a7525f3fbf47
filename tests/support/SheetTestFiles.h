#pragma once
// A test on disk for the answer sheet tests: sections written as files,
// the index and heading files saved, so that the sheet reads what a
// teacher's test would hold.
#include <cstdio>
#include <string>
#include <vector>

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

class CSheetTestFiles {
public:
    // `dir` ends with a separator.
    CSheetTestFiles(const std::string& dir, const std::string& name = "T")
    {
        m_doc.SetNameAndDirectory(name, dir);
        m_doc.SetNewTestDefaults();
        QdLogFont font;
        font.SetFaceName("Times New Roman");
        font.lfHeight = -50;
        m_doc.SetNormalFont(font);
        PageSetup ps = m_doc.GetPageSetup();
        ps.m_strTitle = "Unit Test";
        m_doc.SetPageSetup(ps);
    }

    CQdIdxDoc& Doc() { return m_doc; }
    void Consecutive(bool on)
    {
        PageSetup ps = m_doc.GetPageSetup();
        ps.m_bNumberConsecutively = on ? 1 : 0;
        m_doc.SetPageSetup(ps);
    }
    // Writes the section's file; Save writes the index that lists it.
    bool AddSection(SectionType type, const std::vector<QuestionFields>& questions, const std::string& title)
    {
        char ext[16];
        std::snprintf(ext, sizeof ext, ".%03d", m_doc.GetSectionCount() + 1);
        m_doc.AddSection(type, static_cast<int>(questions.size()), title, ext);
        auto section = CreateSectionDoc(type, m_doc.GetBasePath() + ext);
        for (const auto& q : questions) section->AppendQuestion(q);
        return CSafeFileWriter::Write(section->GetSectionPath(), section->FormatSectionFile());
    }
    bool Save() { return m_doc.OnSaveDocument(m_doc.GetBasePath() + ".idx"); }

    // One section of every type; Group Answer's group prints 3 choices.
    bool AddEveryType()
    {
        using F = QuestionFields;
        return AddSection(kEssay, {F::Text("Why?", "Because"), F::Text("How?", "So")}, "Essays") &&
               AddSection(kMultipleChoice,
                          {F::Choices("Pick", {"Alpha", "Beta", "", "x", "Epsilon"}, 4),
                           F::Choices("Lost", {"Alpha", "Beta", "Gamma", "x", ""}, 3)},
                          "Choices") &&
               AddSection(kMatching, {F::Match("a", "1a", 77), F::Match("b", "1b", 77), F::Match("c", "1c", 77)},
                          "Match") &&
               AddSection(kTrueFalse, {F::Text("Sky is blue", "1 "), F::Text("Fish fly", "0 ")}, "Truth") &&
               AddSection(kIdentification, {F::Text("Name it", "It")}, "Names") &&
               AddSection(kGroupAnswer,
                          {F::Choices("[~ANSWER~]", {"Red", "Green", " ", "Blue", ""}, 0),
                           F::Choices("Grass", {}, 1), F::Choices("Sea", {}, 3)},
                          "Colours");
    }

private:
    CQdIdxDoc m_doc;
};
