#pragma once
#include "core/sections/SectionTypes.h"

// What the section window of each type shows: how many rows, the field
// beside each question, its answer dialog and caption. The window is one
// implementation that reads its entry here (and its form's geometry in
// ui/sections/SectionFormGeometry).

// The field beside or below each question field.
enum class FormExtra {
    kNone,
    kChoiceSummary, // Multiple Choice: the choices of the row, read-only
    kMatchAnswer,   // Matching: the right item, editable
};

enum class AnswerDialogKind {
    kNone,      // Matching: the answers stand in the form
    kText,      // Essay and Identification: the answer text
    kChoices,   // Multiple Choice: five choices and the correct letter
    kTrueFalse, // the letter T or F
    kGroup,     // Group Answer: the correct letter
};

struct SectionFormInfo {
    SectionType nType;
    int nRows;        // N: questions on a page
    FormExtra extra;
    AnswerDialogKind answerDialog;
    const char* pszAnswerCaption; // after the file name: " Answers - %d"
};

// The entry of a type code 0 to 5; null for any other code.
const SectionFormInfo* FindSectionFormInfo(int type);
