#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionQuestions.h"
#include "core/sections/SectionTypes.h"

class CMatchDoc final : public CSectionDocOf<kMatching> {
public:
    using CSectionDocOf::CSectionDocOf;
    // The position of `record` in this section, null when it is not here.
    CQuestionPos FindQuestion(const CQdQuestion* record) { return FindQuestionImpl(record); }
};
