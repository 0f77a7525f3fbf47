#pragma once
#include "core/sections/CQdQuestion.h"
#include "core/sections/SectionTypes.h"

// The six named record classes: all they add to the generic record is
// their type code.
template <SectionType Type>
class CQuestionOf : public CQdQuestion {
public:
    CQuestionOf() : CQdQuestion(Type) {}
};

class CEssayQuestion final : public CQuestionOf<kEssay> {};
class CMultQuestion final : public CQuestionOf<kMultipleChoice> {};
class CMatchQuestion final : public CQuestionOf<kMatching> {};
class CTfQuestion final : public CQuestionOf<kTrueFalse> {};
class CIdentQuestion final : public CQuestionOf<kIdentification> {};
class CGroupQuestion final : public CQuestionOf<kGroupAnswer> {};
