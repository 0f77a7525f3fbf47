#pragma once
#include "core/sections/SectionDocOf.h"
#include "core/sections/SectionTypes.h"

class CIdentQuestion final : public CQuestionOf<kIdentification> {};

class CIdentDoc final : public CSectionDocOf<kIdentification> {
public:
    using CSectionDocOf::CSectionDocOf;
};
