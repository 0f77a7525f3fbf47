#pragma once
#include <array>
#include <string>

class CQdSectionDoc;

// The answer part of a question as an answer dialog shows it. Which
// members a dialog uses depends on the section type (SectionFormInfo).
struct AnswerValues {
    std::string strText;                   // Essay, Identification answer
    std::array<std::string, 5> strChoices; // Multiple Choice choices
    std::string strLetter;                 // correct letter, or "T" / "F"
};

// The values of question `number` for its dialog: texts with blank runs
// collapsed, the correct choice as a letter. Empty when it does not exist.
AnswerValues AnswerValuesOf(CQdSectionDoc& doc, int number);

// Stores the dialog's values into question `number`, keeping its question
// text and everything the dialog does not show; marks the document
// modified. False when the question does not exist.
bool StoreAnswerValues(CQdSectionDoc& doc, int number, const AnswerValues& values);

// The correct choice a letter stands for: "A" to "E" in either case give 0
// to 4; anything else (empty, a blank, another character) gives 0.
int CorrectFromLetter(const std::string& letter);
std::string LetterOf(int correct);
// The correct-letter field accepts an empty text, one blank or A to E in
// either case.
bool IsAcceptableCorrectLetter(const std::string& text);

// The answer dialog's caption: the document's title up to its first "("
// followed by the type's " Answers - %d" with the question's shown number.
std::string AnswerCaption(CQdSectionDoc& doc, int number);

// The entries of the Character Choices list, in their order, and the code
// each one wraps a selection in; "" for any other entry.
extern const char* const kCharChoices[5];
std::string CodeForCharChoice(const std::string& entry);
