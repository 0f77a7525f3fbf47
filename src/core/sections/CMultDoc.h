#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionTypes.h"

class CMultQuestion final : public CQuestionOf<kMultipleChoice> {};

class CMultDoc final : public CSectionDocOf<kMultipleChoice> {
public:
    using CSectionDocOf::CSectionDocOf;
};
