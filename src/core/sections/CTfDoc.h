#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionTypes.h"

class CTfQuestion final : public CQuestionOf<kTrueFalse> {};

class CTfDoc final : public CSectionDocOf<kTrueFalse> {
public:
    using CSectionDocOf::CSectionDocOf;
};
