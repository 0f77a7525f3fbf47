#pragma once
#include <cstddef>
#include <string>

#include "core/sections/SectionTypes.h"

class CQdQuestion;
struct QuestionFields;

// The fields of a question record. Which ones a type uses, and in what
// order its lines appear in the section file, is in its SectionTypeInfo.
enum class QuestionField {
    kQuestion, // question, statement or left item
    kAnswer,   // answer, truth marker or right item
    kChoiceA,
    kChoiceB,
    kChoiceC,
    kChoiceD,
    kChoiceE,
    kNumber,   // correct choice or shuffle seed
};

// How a line of a section file is written.
enum class SectionLineKind {
    kText,   // the text as it is
    kMarker, // the truth marker, written "1" or "0"
    kNumber, // a signed decimal integer
};

struct SectionLine {
    QuestionField field;
    SectionLineKind kind;
    size_t nLimit; // the most characters the reader takes for the line
};

// Everything in which the six section types differ.
struct SectionTypeInfo {
    SectionType nType;
    const char* pszTitleSuffix;
    SectionLine lines[7];
    int nLines;
    bool bTruthMarker;          // True/False: marker rules
    bool bSeedFromClock;        // Matching: new records take a seed from the clock
    bool bAnswerGroups;         // Group Answer: headers and members
    bool bDeclaresCommandState; // the window greys New and Open... (not Matching)
    const char* pszOpenFailed;
    const char* pszNoMemory;
    const char* pszSaveFailed;
    CQdQuestion* (*pfnNewQuestion)();
};

// The entry of a type code 0 to 5; null for any other code.
const SectionTypeInfo* FindSectionTypeInfo(int type);
