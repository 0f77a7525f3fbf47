#pragma once
#include "sections/SectionDocOf.h"
#include "testindex/SectionTypes.h"

class CIdentQuestion final : public CQuestionOf<kIdentification> {};

class CIdentDoc final : public CSectionDocOf<kIdentification> {
public:
    using CSectionDocOf::CSectionDocOf;
};
