#include "core/sections/CGroupDoc.h"

#include "core/sections/QuestionLimit.h"

bool CGroupDoc::AppendGroupCopies(const std::vector<AnswerGroupPick>& groups)
{
    int adding = 0;
    for (const auto& group : groups) adding += 1 + static_cast<int>(group.members.size());
    if (!CheckQuestionRoom(GetQuestionCount(), adding)) return false;
    for (const auto& group : groups) {
        std::vector<CQuestionPos> positions{group.header};
        positions.insert(positions.end(), group.members.begin(), group.members.end());
        AppendCopiesOf(positions, static_cast<int>(positions.size()));
    }
    return true;
}
