#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionTypes.h"

class CEssayQuestion final : public CQuestionOf<kEssay> {};

class CEssayDoc final : public CSectionDocOf<kEssay> {
public:
    using CSectionDocOf::CSectionDocOf;
};
