#include "ui/app/SectionTemplates.h"

#include "core/sections/CQdSectionDoc.h"

SectionTemplateFactories SectionFactories(int type)
{
    // The section windows register their view factory with the section
    // window work; until then a section cannot be opened from the list.
    return {[type] { return std::unique_ptr<CQdDocument>(CreateSectionDoc(static_cast<SectionType>(type))); }, {}};
}
