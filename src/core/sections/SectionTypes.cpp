#include "core/sections/SectionTypes.h"

std::string SectionTypeName(int type)
{
    static const char* const kNames[kSectionTypeCount] = {
        "Essay", "Multiple Choice", "Matching", "True/False", "Identification", "Group Answer",
    };
    return IsValidSectionType(type) ? kNames[type] : "";
}
