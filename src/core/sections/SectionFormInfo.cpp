#include "core/sections/SectionFormInfo.h"

namespace {

// In type-code order.
const SectionFormInfo kForms[] = {
    {kEssay, 3, FormExtra::kNone, AnswerDialogKind::kText, " Answers - %d"},
    {kMultipleChoice, 2, FormExtra::kChoiceSummary, AnswerDialogKind::kChoices, " Answers - %d"},
    {kMatching, 3, FormExtra::kMatchAnswer, AnswerDialogKind::kNone, ""},
    {kTrueFalse, 3, FormExtra::kNone, AnswerDialogKind::kTrueFalse, " Answers - %d"},
    {kIdentification, 3, FormExtra::kNone, AnswerDialogKind::kText, " Answers - %d"},
    {kGroupAnswer, 3, FormExtra::kNone, AnswerDialogKind::kGroup, " Answer - %d"},
};

} // namespace

const SectionFormInfo* FindSectionFormInfo(int type)
{
    return IsValidSectionType(type) ? &kForms[type] : nullptr;
}
