#pragma once
#include <string>

// A choice prints, with its letter, when it holds at least 2 characters;
// shorter ones are placeholders that take no letter on paper.
inline bool ChoicePrints(const std::string& choice) { return choice.size() >= 2; }
