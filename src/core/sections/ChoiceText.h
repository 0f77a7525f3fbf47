#pragma once
#include <array>
#include <string>

// Printing skips a choice shorter than two characters, letter and all, so
// that an old test's placeholders stay off the page.
bool ChoicePrints(const std::string& choice);

// How the editors, the importers and Get Questions keep a choice: a single
// character that is not a blank gets a trailing blank, which printing
// drops, so that "5" prints as "5". Blank and empty choices stay
// placeholders; everything else is kept as it is.
std::string StoredChoice(const std::string& choice);
std::array<std::string, 5> StoredChoices(std::array<std::string, 5> choices);

class CQdSectionDoc;

// What is wrong when a key names a choice that does not print (empty or a
// lone blank), in words; empty when it prints. `choices` are the ones the
// question is answered from.
std::string HiddenCorrectChoiceText(const std::array<std::string, 5>& choices, int correct);
// The same for question `number` (from 1) of a Multiple Choice or Group
// Answer section (answered from the answer group before it); empty for
// other questions.
std::string HiddenCorrectChoiceText(CQdSectionDoc& doc, int number);
