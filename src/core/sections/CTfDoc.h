#pragma once
#include "sections/SectionDocOf.h"
#include "testindex/SectionTypes.h"

class CTfQuestion final : public CQuestionOf<kTrueFalse> {};

class CTfDoc final : public CSectionDocOf<kTrueFalse> {
public:
    using CSectionDocOf::CSectionDocOf;
};
