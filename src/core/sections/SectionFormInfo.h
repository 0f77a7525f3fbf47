#pragma once
#include "core/sections/SectionTypes.h"

// What the section window of each type shows: its form (sizes and places
// in dialog units), its rows and fields, its answer dialog and caption.
// The window is one implementation that reads its entry here.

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

struct FormIcon {
    int nId; // 1042 "A:", 1047 "Q:"
    int x, y;
};

struct SectionFormInfo {
    SectionType nType;
    int nFormId;
    int nRows;               // N: questions on a page
    int cxForm, cyForm;      // the form's size
    int yRows[3];            // top of each row
    int xNumber;             // number field, 15 x 13
    int xQuestion;           // question field
    int cxQuestion, cyQuestion;
    int nNumberIds[3];
    int nQuestionIds[3];
    FormExtra extra;
    int nExtraIds[3];
    int xExtra, dyExtra;     // place of the extra field from the row top
    int cxExtra, cyExtra;
    FormIcon rowIcon;        // drawn in every row (id 0: none), y from the row top
    FormIcon headIcons[2];   // drawn once above the rows (id 0: none)
    AnswerDialogKind answerDialog;
    const char* pszAnswerCaption; // after the file name: " Answers - %d"
};

// Number fields are this size in every form.
constexpr int kNumberFieldCx = 15;
constexpr int kNumberFieldCy = 13;
// The answer mark under a row is this tall.
constexpr int kAnswerMarkCy = 9;
// Icons take this much room on a form.
constexpr int kIconCx = 18;
constexpr int kIconCy = 20;

// The entry of a type code 0 to 5; null for any other code.
const SectionFormInfo* FindSectionFormInfo(int type);
