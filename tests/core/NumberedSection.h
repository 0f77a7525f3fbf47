#pragma once
// A section of numbered questions for the command and undo tests.

#include <memory>
#include <string>

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionPage.h"
#include "core/sections/SectionDocFactory.h"
#include "core/sections/SectionFormInfo.h"
#include "core/sections/SectionTypes.h"

// A section of `count` questions "Q1" ... with answers or choices "A1" ...
// (and "B1" ... as a second choice when `secondChoice` is given); a Group
// Answer section starts with a header whose choices are "G1", "G2".
inline std::unique_ptr<CQdSectionDoc> NumberedSection(SectionType type, int count, const std::string& secondChoice = "")
{
    auto doc = CreateSectionDoc(type);
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        if (type == kGroupAnswer && i == 1)
            doc->AppendQuestion(QuestionFields::Choices("[~ANSWER~]", {"G1", "G2", "", "", ""}, 0));
        else if (type == kMultipleChoice || type == kGroupAnswer)
            doc->AppendQuestion(QuestionFields::Choices(
                "Q" + n, {"A" + n, secondChoice.empty() ? "" : secondChoice + n, "", "", ""}, 1));
        else
            doc->AppendQuestion(QuestionFields::Match("Q" + n, type == kTrueFalse ? "1" : "A" + n, 7));
    }
    doc->SetModifiedFlag(false);
    return doc;
}

// The page of a section window showing `first` on top, `focus` focused.
inline CSectionPage PageAt(SectionType type, int first, int focus)
{
    CSectionPage page(*FindSectionFormInfo(type));
    page.ShowFrom(first);
    page.MarkLoaded();
    page.OnFocus(focus);
    return page;
}
