#include "ui/app/SectionTemplates.h"

#include "core/sections/CQdSectionDoc.h"
#include "ui/sections/CSectionView.h"

SectionTemplateFactories SectionFactories(int type)
{
    return {[type] { return std::unique_ptr<CQdDocument>(CreateSectionDoc(static_cast<SectionType>(type))); },
            [](CQdDocument& doc) -> CView* { return CreateSectionView(static_cast<CQdSectionDoc&>(doc)); }};
}
