#pragma once
#include "sections/SectionDocOf.h"
#include "testindex/SectionTypes.h"

class CEssayQuestion final : public CQuestionOf<kEssay> {};

class CEssayDoc final : public CSectionDocOf<kEssay> {
public:
    using CSectionDocOf::CSectionDocOf;
};
