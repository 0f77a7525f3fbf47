#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionQuestions.h"
#include "core/sections/SectionTypes.h"

class CTfDoc final : public CSectionDocOf<kTrueFalse> {
public:
    using CSectionDocOf::CSectionDocOf;
};
