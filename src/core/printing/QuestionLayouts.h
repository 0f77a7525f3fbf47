#pragma once

#include "core/sections/SectionTypes.h"

// How the five question layouts that share one skeleton differ.
struct QuestionLayoutInfo {
    SectionType nType;
    const char* pszName;     // names the layout in its messages
    const char* pszTestLabel; // number label of a Test
    enum class KeyLabel { Number, TrueFalse, ChoiceLetter } keyLabel; // label with answers
    int nLabelColumn;        // columns right of the margin
    int nTextColumn;         // columns right of the margin
    enum class Body { WithAnswer, QuestionOnly, WithChoices, WithChoiceBlocks } body;
    enum class Space { None, Essay, Ident } space; // answer space of a Test
};

// The row of a section type; null for Matching and unknown types.
const QuestionLayoutInfo* FindQuestionLayout(SectionType type);
