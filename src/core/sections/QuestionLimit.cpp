#include "core/sections/QuestionLimit.h"

#include "core/common/IPrompter.h"

bool QuestionsFit(int have, int adding)
{
    return adding >= 0 && have >= 0 && have <= kMaxQuestions && adding <= kMaxQuestions - have;
}

std::string TooManyQuestionsMessage(int have, int adding)
{
    if (QuestionsFit(have, adding)) return "";
    return "A section can hold at most " + std::to_string(kMaxQuestions) + " questions. This one holds " +
           std::to_string(have) + "; " + std::to_string(adding) + " more " + (adding == 1 ? "does" : "do") +
           " not fit. No question was added.";
}

bool CheckQuestionRoom(int have, int adding)
{
    const std::string message = TooManyQuestionsMessage(have, adding);
    if (message.empty()) return true;
    QdMessage(message, MsgIcon::Exclamation);
    return false;
}
