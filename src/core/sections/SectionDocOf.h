#pragma once
#include <string>

#include "core/sections/CQdQuestion.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionTypes.h"

// The pieces the six named record and document classes are made of: all
// they add to the generic classes is their type code.
template <SectionType Type>
class CQuestionOf : public CQdQuestion {
public:
    CQuestionOf() : CQdQuestion(Type) {}
};

template <SectionType Type>
class CSectionDocOf : public CQdSectionDoc {
public:
    CSectionDocOf() : CQdSectionDoc(Type) {}
    // A temporary document for the section file at `sectionPath`.
    explicit CSectionDocOf(const std::string& sectionPath) : CQdSectionDoc(Type, sectionPath) {}
};
