#include "core/sections/ChoiceText.h"

#include "core/sections/CQdSectionDoc.h"

bool ChoicePrints(const std::string& choice) { return choice.size() >= 2; }

std::string StoredChoice(const std::string& choice)
{
    if (choice.size() == 1 && choice[0] != ' ') return choice + ' ';
    return choice;
}

std::array<std::string, 5> StoredChoices(std::array<std::string, 5> choices)
{
    for (std::string& choice : choices) choice = StoredChoice(choice);
    return choices;
}

std::string HiddenCorrectChoiceText(const std::array<std::string, 5>& choices, int correct)
{
    if (correct < 0 || correct > 4) return "the correct answer is no letter from A to E";
    if (ChoicePrints(choices[static_cast<size_t>(correct)])) return {};
    return std::string("the correct answer, ") + char('A' + correct) +
           ", has no text that prints: the key names a letter the students never see";
}

std::string HiddenCorrectChoiceText(CQdSectionDoc& doc, int number)
{
    const SectionType type = doc.GetType();
    if (type != kMultipleChoice && type != kGroupAnswer) return {};
    static const std::array<std::string, 5> kNone{};
    const std::array<std::string, 5>* choices = &kNone;
    const CQdQuestion* record = nullptr;
    int k = 0;
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos && k < number; ++k) {
        record = doc.GetNextQuestion(pos);
        if (type == kMultipleChoice || record->IsAnswerGroup()) choices = &record->Fields().strChoices;
    }
    if (!record || k != number || record->IsAnswerGroup()) return {};
    return HiddenCorrectChoiceText(*choices, record->GetNumber());
}
