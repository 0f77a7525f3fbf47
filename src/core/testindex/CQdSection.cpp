#include "core/testindex/CQdSection.h"
#include "core/sections/SectionTypes.h"

std::string FormatSectionLine(const CQdSection& section)
{
    return SectionTypeName(section.GetType()) + " - " + section.GetTitle() + " (" +
           std::to_string(section.GetCount()) + ")";
}
