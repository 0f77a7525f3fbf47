#pragma once
#include <string>

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionTypes.h"

// What the six named document classes are made of: all they add to the
// generic document is their type code.
template <SectionType Type>
class CSectionDocOf : public CQdSectionDoc {
public:
    CSectionDocOf() : CQdSectionDoc(Type) {}
    // A temporary document for the section file at `sectionPath`.
    explicit CSectionDocOf(const std::string& sectionPath) : CQdSectionDoc(Type, sectionPath) {}
};
