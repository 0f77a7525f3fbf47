#pragma once
#include "sections/SectionDocOf.h"
#include "testindex/SectionTypes.h"

class CMultQuestion final : public CQuestionOf<kMultipleChoice> {};

class CMultDoc final : public CSectionDocOf<kMultipleChoice> {
public:
    using CSectionDocOf::CSectionDocOf;
};
