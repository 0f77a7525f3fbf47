#include "core/sections/ChoiceText.h"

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
