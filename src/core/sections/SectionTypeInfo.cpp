#include "core/sections/SectionTypeInfo.h"

#include "core/sections/SectionQuestions.h"

namespace {

// Line limits of the reader: texts, the truth marker, numbers.
constexpr size_t kText = 1998;
constexpr size_t kMarker = 7;
constexpr size_t kNumber = 17;

using F = QuestionField;
using L = SectionLineKind;

constexpr SectionLine kQuestionLine{F::kQuestion, L::kText, kText};
constexpr SectionLine kAnswerLine{F::kAnswer, L::kText, kText};
constexpr SectionLine kMarkerLine{F::kAnswer, L::kMarker, kMarker};
constexpr SectionLine kNumberLine{F::kNumber, L::kNumber, kNumber};
constexpr SectionLine kChoiceLines[5] = {
    {F::kChoiceA, L::kText, kText}, {F::kChoiceB, L::kText, kText}, {F::kChoiceC, L::kText, kText},
    {F::kChoiceD, L::kText, kText}, {F::kChoiceE, L::kText, kText},
};

template <class T>
CQdQuestion* New()
{
    return new T;
}

// In type-code order. The messages are the program's own, odd ones included.
const SectionTypeInfo kTypes[] = {
    {kEssay, "(Essay)", {kQuestionLine, kAnswerLine}, 2, false, false, false, true,
     "Unable to open Essay file", "Not enough memory to read Essay file", "Unable to Save Essay file",
     &New<CEssayQuestion>},
    {kMultipleChoice, "(Multiple Choice)",
     {kQuestionLine, kChoiceLines[0], kChoiceLines[1], kChoiceLines[2], kChoiceLines[3], kChoiceLines[4], kNumberLine},
     7, false, false, false, true,
     "Unable to open Mult file", "Not enough memory to read Mult file", "Unable to Save Multiple Choice file",
     &New<CMultQuestion>},
    {kMatching, "(Matching)", {kQuestionLine, kAnswerLine, kNumberLine}, 3, false, true, false, false,
     "Unable to open Match file", "Not enough memory to read Matching file", "Unable to Save Match file",
     &New<CMatchQuestion>},
    {kTrueFalse, "(True/False)", {kQuestionLine, kMarkerLine}, 2, true, false, false, true,
     "Unable to open Tf file", "Not enough memory to read Tf file", "Unable to Save Tf file",
     &New<CTfQuestion>},
    {kIdentification, "(Identification)", {kQuestionLine, kAnswerLine}, 2, false, false, false, true,
     "Unable to open Ident file", "Not enough memory to read Ident file", "Unable to Save Ident file",
     &New<CIdentQuestion>},
    {kGroupAnswer, "(Group Answer)",
     {kQuestionLine, kChoiceLines[0], kChoiceLines[1], kChoiceLines[2], kChoiceLines[3], kChoiceLines[4], kNumberLine},
     7, false, false, true, true,
     "Unable to open Group file", "Not enough memory to read Group file", "Unable to Save Groupiple Choice file",
     &New<CGroupQuestion>},
};

} // namespace

const SectionTypeInfo* FindSectionTypeInfo(int type)
{
    return IsValidSectionType(type) ? &kTypes[type] : nullptr;
}
