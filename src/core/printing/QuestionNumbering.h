#pragma once
#include "core/sections/CQdQuestion.h"

// How a printed test numbers its questions, for the layouts and for anything
// that names questions as the test shows them: in a section, k counts the
// numbered questions from 1 and a question's number is base + k; answer
// group headers take no number. With Number Consecutively the base grows by
// each section's count, else every section starts again at 1.
inline bool IsNumberedQuestion(const CQdQuestion& q) { return !q.IsAnswerGroup(); }
inline int NextNumberBase(int base, int numberedInSection, bool consecutive)
{
    return consecutive ? base + numberedInSection : base;
}
