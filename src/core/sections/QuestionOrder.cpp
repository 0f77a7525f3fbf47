#include "core/sections/QuestionOrder.h"

#include <memory>
#include <numeric>

#include "core/common/CQdRandom.h"
#include "core/common/IClock.h"
#include "core/common/IPrompter.h"
#include "core/common/ShuffleArray.h"
#include "core/sections/CQdSectionDoc.h"

bool ApplyQuestionOrder(CQdSectionDoc& doc, const std::vector<int>& order)
{
    const int count = doc.GetQuestionCount();
    if (int(order.size()) != count) return false;
    std::vector<bool> seen(size_t(count), false);
    for (int p : order) {
        if (p < 0 || p >= count || seen[size_t(p)]) return false;
        seen[size_t(p)] = true;
    }
    std::vector<std::unique_ptr<CQdQuestion>> records = doc.DetachAllQuestions();
    for (int p : order) doc.AppendExistingQuestion(std::move(records[size_t(p)]));
    doc.SetModifiedFlag();
    return true;
}

std::vector<int> ScrambleOrder(int count, uint32_t seed)
{
    std::vector<int> order(size_t(count > 0 ? count : 0));
    std::iota(order.begin(), order.end(), 0);
    CQdRandom random(seed);
    ShuffleArray(random, true, order);
    return order;
}

uint32_t ScrambleSeed(int64_t now)
{
    return static_cast<uint32_t>(now) & 0xFFFFu;
}

bool ScrambleQuestions(CQdSectionDoc& doc, const std::function<void()>& commitRows)
{
    if (doc.GetQuestionCount() < 2) return false;
    if (GetPrompter().Prompt("Scramble the questions?", MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    if (commitRows) commitRows();
    return ApplyQuestionOrder(doc, ScrambleOrder(doc.GetQuestionCount(), ScrambleSeed(doc.Clock().Now())));
}
