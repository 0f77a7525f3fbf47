#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionQuestions.h"
#include "core/sections/SectionTypes.h"

class CMultDoc final : public CSectionDocOf<kMultipleChoice> {
public:
    using CSectionDocOf::CSectionDocOf;
};
