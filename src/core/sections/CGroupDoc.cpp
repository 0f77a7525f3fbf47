#include "core/sections/CGroupDoc.h"

void CGroupDoc::AppendGroupCopies(const std::vector<AnswerGroupPick>& groups)
{
    for (const auto& group : groups) {
        std::vector<CQuestionPos> positions{group.header};
        positions.insert(positions.end(), group.members.begin(), group.members.end());
        AppendCopiesOf(positions, static_cast<int>(positions.size()));
    }
}
