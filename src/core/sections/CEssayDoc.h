#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionQuestions.h"
#include "core/sections/SectionTypes.h"

class CEssayDoc final : public CSectionDocOf<kEssay> {
public:
    using CSectionDocOf::CSectionDocOf;
};
