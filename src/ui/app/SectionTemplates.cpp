#include "app/SectionTemplates.h"

SectionTemplateFactories SectionFactories(int /*type*/)
{
    // The section documents and their windows register here, one pair per
    // section type, e.g. {[] { return std::make_unique<CEssayDoc>(); }, ...}.
    return {};
}
