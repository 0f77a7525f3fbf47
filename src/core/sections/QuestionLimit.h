#pragma once
#include <string>

// The most questions a section holds: the index keeps its count in 16
// signed bits, and a count that wrapped would lose the section.
constexpr int kMaxQuestions = 32767;

// Whether `adding` more questions fit in a section that holds `have`.
bool QuestionsFit(int have, int adding);
// The message for adding past the limit; "" when they fit.
std::string TooManyQuestionsMessage(int have, int adding);
// Shows that message and returns false when they do not fit. Inserting,
// pasting, getting questions and batch generation all ask this first.
bool CheckQuestionRoom(int have, int adding);
