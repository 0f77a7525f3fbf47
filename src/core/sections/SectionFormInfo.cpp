#include "core/sections/SectionFormInfo.h"

namespace {

constexpr FormIcon kNoIcon{0, 0, 0};
constexpr int kAnswerIcon = 1042;
constexpr int kQuestionIcon = 1047;

// In type-code order.
const SectionFormInfo kForms[] = {
    {kEssay, 1010, 3, 332, 212, {5, 75, 145}, 5, 20, 300, 60, {129, 135, 137}, {128, 134, 136},
     FormExtra::kNone, {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon},
     AnswerDialogKind::kText, " Answers - %d"},
    {kMultipleChoice, 1041, 2, 327, 212, {5, 110, 0}, 5, 25, 290, 45, {140, 141, 0}, {142, 143, 0},
     FormExtra::kChoiceSummary, {144, 145, 0}, 45, 50, 270, 45, {kAnswerIcon, 25, 50}, {kNoIcon, kNoIcon},
     AnswerDialogKind::kChoices, " Answers - %d"},
    {kMatching, 1046, 3, 327, 212, {20, 85, 150}, 5, 20, 145, 55, {157, 160, 163}, {158, 161, 164},
     FormExtra::kMatchAnswer, {159, 162, 165}, 170, 0, 145, 55, kNoIcon,
     {{kQuestionIcon, 80, 0}, {kAnswerIcon, 225, 0}}, AnswerDialogKind::kNone, ""},
    {kTrueFalse, 1048, 3, 337, 212, {5, 75, 145}, 5, 20, 300, 60, {168, 169, 170}, {171, 172, 173},
     FormExtra::kNone, {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon},
     AnswerDialogKind::kTrueFalse, " Answers - %d"},
    {kIdentification, 1052, 3, 337, 212, {5, 75, 145}, 5, 20, 300, 60, {176, 177, 178}, {179, 180, 181},
     FormExtra::kNone, {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon},
     AnswerDialogKind::kText, " Answers - %d"},
    {kGroupAnswer, 1056, 3, 332, 212, {5, 75, 145}, 5, 20, 300, 60, {188, 191, 193}, {189, 190, 192},
     FormExtra::kNone, {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon},
     AnswerDialogKind::kGroup, " Answer - %d"},
};

} // namespace

const SectionFormInfo* FindSectionFormInfo(int type)
{
    return IsValidSectionType(type) ? &kForms[type] : nullptr;
}
