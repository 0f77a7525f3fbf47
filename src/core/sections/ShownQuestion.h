#pragma once
#include <string>

#include "core/sections/CQdQuestion.h"

class CQdSectionDoc;
struct AnswerValues;

// The fields of question `number` (from 1) as the window shows them before
// they are committed: the stored fields with the row's question text (and,
// in Matching, its answer) and the answer dialog's values put over them by
// the rules a commit follows, on a copy: the document is not touched and no
// undo step is made. A null text keeps what is stored; an answer group's
// header never takes the row's text. Empty fields when there is no such
// question.
QuestionFields ShownQuestionFields(CQdSectionDoc& doc, int number, const std::string* question,
                                   const std::string* matchAnswer, const AnswerValues* dialog);
