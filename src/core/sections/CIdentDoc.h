#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionQuestions.h"
#include "core/sections/SectionTypes.h"

class CIdentDoc final : public CSectionDocOf<kIdentification> {
public:
    using CSectionDocOf::CSectionDocOf;
};
